// With KESTO_WRITE_PARTICLE_SEEDS=<corpus folder> set, writes the seed inputs of the particle
// system reader's fuzz driver (<folder>/particle_system_read): a system as constructed, one with
// every module changed, one cut short and one whose curve holds a key count far past its bytes.
// Without it, does nothing.
#include "Modules/Particles/ParticleSystem.h"
#include "Modules/Particles/ParticleSystemRenderer.h"
#include "Tools/Fixtures/ObjectTransferHelpers.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace
{
void WriteSeed(const std::filesystem::path& file, const std::vector<uint8_t>& bytes)
{
    std::FILE* out = std::fopen(file.c_str(), "wb");
    ASSERT_NE(out, nullptr) << file;
    std::fwrite(bytes.data(), 1, bytes.size(), out);
    std::fclose(out);
}
} // namespace

TEST(ParticleSystemReadSeeds, WrittenOnRequest)
{
    const char* folder = std::getenv("KESTO_WRITE_PARTICLE_SEEDS");
    if (folder == nullptr || *folder == 0)
        GTEST_SKIP() << "KESTO_WRITE_PARTICLE_SEEDS is not set";
    const std::filesystem::path read = std::filesystem::path(folder) / "particle_system_read";
    std::filesystem::create_directories(read);

    ParticleSystem plain(kMemBaseObject, ObjectCreationMode::Default);
    WriteSeed(read / "defaults", WriteObjectBytes(plain));

    ParticleSystem changed(kMemBaseObject, ObjectCreationMode::Default);
    changed.GetMainState().lengthInSec = 2.0f;
    changed.GetInitialModule().startLifetime.minMaxState = MinMaxCurveMode::TwoCurves;
    const Keyframe keys[3] = {Keyframe(0.0f, 1.0f, 0.0f, 2.0f), Keyframe(0.4f, 3.0f), Keyframe(1.0f, 0.5f)};
    changed.GetInitialModule().startLifetime.maxCurve.Assign(keys, keys + 3);
    changed.GetShapeModule().type = ShapeModule::kSphere;
    changed.GetUVModule().enabled = true;
    changed.GetUVModule().tilesX = 4;
    changed.GetCollisionModule().enabled = true;
    changed.GetSizeBySpeedModule().range = Vector2f(1.0f, 5.0f);
    changed.GetColorModule().gradient.minMaxState = MinMaxGradientMode::TwoGradients;
    const std::vector<uint8_t> bytes = WriteObjectBytes(changed);
    WriteSeed(read / "changed", bytes);

    std::vector<uint8_t> cut = bytes;
    cut.resize(bytes.size() / 3);
    WriteSeed(read / "cut", cut);

    // The first curve's key count sits after the game object reference, the main state (20
    // bytes), the Initial module's "enabled" word and the curve's scalar.
    std::vector<uint8_t> hugeCount = bytes;
    const size_t countOffset = 8 + 20 + 4 + 4;
    hugeCount[countOffset + 3] = 0x7f;
    WriteSeed(read / "huge_key_count", hugeCount);
}

TEST(ParticleSystemRendererReadSeeds, WrittenOnRequest)
{
    const char* folder = std::getenv("KESTO_WRITE_PARTICLE_SEEDS");
    if (folder == nullptr || *folder == 0)
        GTEST_SKIP() << "KESTO_WRITE_PARTICLE_SEEDS is not set";
    const std::filesystem::path read = std::filesystem::path(folder) / "particle_system_renderer_read";
    std::filesystem::create_directories(read);

    ParticleSystemRenderer plain(kMemBaseObject, ObjectCreationMode::Default);
    plain.Reset();
    WriteSeed(read / "defaults", WriteObjectBytes(plain));

    ParticleSystemRenderer changed(kMemBaseObject, ObjectCreationMode::Default);
    changed.Reset();
    changed.m_RenderMode = 4;
    changed.m_SortMode = 1;
    changed.m_MaxParticleSize = -2.0f;
    changed.m_NormalDirection = 7.0f;
    changed.m_LengthScale = 0.5f;
    const std::vector<uint8_t> bytes = WriteObjectBytes(changed);
    WriteSeed(read / "changed", bytes);

    std::vector<uint8_t> cut = bytes;
    cut.resize(bytes.size() / 2);
    WriteSeed(read / "cut", cut);
}
