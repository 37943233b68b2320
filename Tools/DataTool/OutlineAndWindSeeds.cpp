#include "Tools/DataTool/OutlineAndWindSeeds.h"

#include "Runtime/Renderers/WindZone.h"
#include "Tools/Fixtures/ObjectTransferHelpers.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

namespace
{
bool WriteSeedFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

// The driver's header, then one alpha byte per pixel where solid(x, y) holds.
std::vector<uint8_t> OutlineInput(int width, int height, uint8_t tolerance, uint8_t holes, int8_t extrusion,
                                  uint8_t mode, float detail, const std::function<uint8_t(int, int)>& alpha)
{
    std::vector<uint8_t> bytes = {static_cast<uint8_t>(width), static_cast<uint8_t>(height), tolerance, holes,
                                  static_cast<uint8_t>(extrusion), mode, 0, 0, 0, 0};
    std::memcpy(bytes.data() + 6, &detail, sizeof(detail));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            bytes.push_back(alpha(x, y));
    return bytes;
}
} // namespace

bool WriteSpriteOutlineSeeds(const std::string& folder)
{
    const std::string seeds = folder + "/sprite_outline/";
    std::error_code error;
    std::filesystem::create_directories(seeds, error);
    const auto ring = [](int x, int y) {
        const int d = (x - 12) * (x - 12) + (y - 12) * (y - 12);
        return static_cast<uint8_t>(d < 100 && d > 20 ? 255 : 0);
    };
    const auto checker = [](int x, int y) { return static_cast<uint8_t>(((x / 2 + y / 2) % 2) * 255); };
    const auto ramp = [](int x, int y) { return static_cast<uint8_t>((x * 13 + y * 7) % 256); };
    return WriteSeedFile(seeds + "ring_with_hole", OutlineInput(24, 24, 0, 1, 0, 1, 0.25f, ring)) &&
           WriteSeedFile(seeds + "ring_dilated_auto_detail", OutlineInput(24, 24, 0, 1, 3, 1, -1.0f, ring)) &&
           WriteSeedFile(seeds + "checker_farthest_points", OutlineInput(16, 16, 128, 0, 1, 2, 0.5f, checker)) &&
           WriteSeedFile(seeds + "alpha_ramp_tolerance", OutlineInput(20, 12, 200, 1, 0, 1, 0.9f, ramp));
}

bool WriteWindZoneSeeds(const std::string& folder)
{
    const std::string seeds = folder + "/wind_zone_read/";
    std::error_code error;
    std::filesystem::create_directories(seeds, error);
    WindZone plain(kMemBaseObject, ObjectCreationMode::FromLoadingThread);
    WindZone spherical(kMemBaseObject, ObjectCreationMode::FromLoadingThread);
    spherical.SetMode(1);
    spherical.SetRadius(0.0f);
    spherical.SetWindMain(3.5f);
    spherical.SetWindPulseMagnitude(2.0f);
    spherical.SetWindPulseFrequency(0.25f);
    std::vector<uint8_t> cut = WriteObjectBytes(spherical);
    cut.resize(cut.size() - 6);
    return WriteSeedFile(seeds + "wind_zone", WriteObjectBytes(plain)) &&
           WriteSeedFile(seeds + "wind_zone_spherical_zero_radius", WriteObjectBytes(spherical)) &&
           WriteSeedFile(seeds + "wind_zone_truncated", cut);
}
