// With KESTO_WRITE_LIGHT_PROBES_SEEDS=<corpus folder> set, writes the seed inputs of the light
// probe reader's fuzz driver (<folder>/light_probes_read): the box of eight probes with its inner
// and hull cells in both hull forms, an empty asset, and damaged ones (corner and neighbour
// indices at and past their arrays, negative ones, counts that disagree, values that are not
// finite, a cut stream and a count far past its bytes). Without it, does nothing.
#include "Runtime/Camera/LightProbes.h"
#include "Tests/Camera/LightProbeFixture.h"
#include "Tests/Camera/ObjectBytes.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>

namespace light_probes_seeds
{
using namespace light_probe_fixture;

void WriteSeed(const std::filesystem::path& file, const std::vector<uint8_t>& bytes)
{
    std::FILE* out = std::fopen(file.c_str(), "wb");
    ASSERT_NE(out, nullptr) << file;
    std::fwrite(bytes.data(), 1, bytes.size(), out);
    std::fclose(out);
}

std::vector<uint8_t> Bytes(BoxProbes box)
{
    ConsoleCapture quiet;
    LightProbes probes(kMemBaseObject, ObjectCreationMode::Default);
    probes.SetName("Seed");
    Load(probes, std::move(box));
    return ObjectBytes(probes);
}

TEST(LightProbesReadSeeds, WrittenOnRequest)
{
    const char* folder = std::getenv("KESTO_WRITE_LIGHT_PROBES_SEEDS");
    if (folder == nullptr || *folder == 0)
        GTEST_SKIP() << "KESTO_WRITE_LIGHT_PROBES_SEEDS is not set";
    const std::filesystem::path read = std::filesystem::path(folder) / "light_probes_read";
    std::filesystem::create_directories(read);

    const std::vector<uint8_t> cubic = Bytes(MakeBoxProbes(-1, HullRays::Diagonal));
    WriteSeed(read / "box_cubic_hull", cubic);
    WriteSeed(read / "box_quadratic_hull", Bytes(MakeBoxProbes(-2, HullRays::Horizontal)));
    WriteSeed(read / "empty", Bytes(BoxProbes()));

    const std::pair<const char*, std::function<void(BoxProbes&)>> damages[] = {
        {"corner_at_probe_count", [](BoxProbes& b) { b.tetrahedra[2].indices[1] = 8; }},
        {"corner_far_out", [](BoxProbes& b) { b.tetrahedra[4].indices[3] = 0x7fffffff; }},
        {"hull_corner_negative", [](BoxProbes& b) { b.tetrahedra[9].indices[2] = -3; }},
        {"neighbour_at_cell_count", [](BoxProbes& b) { b.tetrahedra[0].neighbors[1] = 18; }},
        {"neighbour_negative", [](BoxProbes& b) { b.tetrahedra[12].neighbors[3] = -1; }},
        {"coefficients_short", [](BoxProbes& b) { b.coefficients.resize(5); }},
        {"hull_rays_missing", [](BoxProbes& b) { b.hullRays.clear(); }},
        {"position_nan", [](BoxProbes& b) { b.positions[6].x = NAN; }},
        {"matrix_infinite", [](BoxProbes& b) { b.tetrahedra[7].matrix.Get(1, 1) = INFINITY; }},
    };
    for (const auto& [name, damage] : damages)
    {
        BoxProbes box = MakeBoxProbes(-1, HullRays::Diagonal);
        damage(box);
        WriteSeed(read / name, Bytes(box));
    }
    std::vector<uint8_t> cut = cubic;
    cut.resize(cut.size() / 2);
    WriteSeed(read / "cut", cut);
    // The cell count sits after the name, the positions and the coefficients.
    std::vector<uint8_t> hugeCount = cubic;
    const size_t cellCount = cubic.size() - (4 + 18 * 80 + 4 + 8 * 12);
    hugeCount[cellCount + 3] = 0x7f;
    WriteSeed(read / "cell_count_huge", hugeCount);
}
} // namespace light_probes_seeds
