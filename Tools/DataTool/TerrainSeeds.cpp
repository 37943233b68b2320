#include "Tools/DataTool/TerrainSeeds.h"

#include "Modules/Terrain/PatchIndexStrips.h"
#include "Modules/Terrain/TerrainCollider.h"
#include "Modules/Terrain/TerrainData.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Tools/Fixtures/ObjectTransferHelpers.h"
#include "Tools/TerrainWriter/TerrainAssetWriter.h"

#include <cstring>
#include <filesystem>
#include <tuple>
#include <fstream>
#include <vector>

namespace
{
bool WriteSeed(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

// The heightmap closes the terrain data's bytes: width, length and levels, then the scale.
constexpr size_t kWidthFromEnd = 24;
constexpr size_t kLevelsFromEnd = 16;

std::vector<uint8_t> WithWordFromEnd(std::vector<uint8_t> bytes, size_t fromEnd, int32_t value)
{
    std::memcpy(bytes.data() + bytes.size() - fromEnd, &value, sizeof(value));
    return bytes;
}

std::vector<uint8_t> IndexBytes(const std::vector<uint32_t>& indices)
{
    std::vector<uint8_t> bytes;
    for (uint32_t index : indices)
    {
        bytes.push_back(uint8_t(index));
        bytes.push_back(uint8_t(index >> 8));
    }
    return bytes;
}

bool WriteTerrainDataSeeds(const std::string& folder)
{
    TerrainAssetOptions small;
    small.levels = 1;
    small.detailsAndTrees = true;
    const std::vector<uint8_t> smallBytes = WriteTerrainAsset(small).terrainData;
    TerrainAssetOptions marked;
    marked.levels = 1;
    marked.patchTablesComputed = false;
    TerrainAssetOptions smallest;
    smallest.levels = 0;
    TerrainAssetOptions medium;
    medium.levels = 2;
    TerrainAssetOptions meadow;
    meadow.levels = 1;
    meadow.meadow = true;
    int32_t width = 0;
    std::memcpy(&width, smallBytes.data() + smallBytes.size() - kWidthFromEnd, sizeof(width));
    return WriteSeed(folder + "hills_33", smallBytes) && WriteSeed(folder + "hills_65", WriteTerrainAsset(medium).terrainData) &&
           WriteSeed(folder + "tables_marked", WriteTerrainAsset(marked).terrainData) &&
           WriteSeed(folder + "hills_17", WriteTerrainAsset(smallest).terrainData) &&
           WriteSeed(folder + "meadow_33", WriteTerrainAsset(meadow).terrainData) &&
           WriteSeed(folder + "width_does_not_fit", WithWordFromEnd(smallBytes, kWidthFromEnd, width + 2)) &&
           WriteSeed(folder + "levels_far_too_many", WithWordFromEnd(smallBytes, kLevelsFromEnd, 30)) &&
           WriteSeed(folder + "cut_short", std::vector<uint8_t>(smallBytes.begin(), smallBytes.begin() + smallBytes.size() / 2));
}

// The smallest hills with splat settings of their own: five layers over two alphamaps (whose
// textures the fuzz driver cannot resolve) at small resolutions, and resolutions refused.
bool WriteSplatSeeds(const std::string& folder)
{
    bool written = true;
    for (const auto& [name, layers, basemap, alphamap] :
         {std::tuple{"five_layers_basemap_16", 5, 16, 8}, {"basemap_resolution_refused", 2, 20000, 8},
          {"alphamap_resolution_refused", 1, 16, -5}, {"no_layers_basemap_8", 0, 8, 8}})
    {
        auto* terrain = ConstructEngineObject<TerrainData>(kMemBaseObject, ObjectCreationMode::Default);
        terrain->Reset();
        TerrainAssetOptions options;
        options.levels = 0;
        FillTerrainData(*terrain, options, TerrainSplatTextures{});
        SplatDatabase& splats = terrain->GetSplatDatabase();
        splats.GetSplatPrototypes().resize(size_t(layers));
        splats.GetAlphaTextures().resize(size_t((layers + 3) / 4));
        splats.SetBaseMapResolution(basemap);
        splats.SetAlphamapResolution(alphamap);
        written = written && WriteSeed(folder + name, WriteObjectBytes(*terrain));
        DeleteObject(terrain);
    }
    return written;
}

// A terrain collider's own bytes: trees on (as made), off, and a trigger.
bool WriteTerrainColliderSeeds(const std::string& folder)
{
    bool written = true;
    for (const auto& [name, trees, trigger] :
         {std::tuple{"collider_with_trees", true, false}, {"collider_without_trees", false, false},
          {"collider_trigger", true, true}})
    {
        auto* collider = ConstructEngineObject<TerrainCollider>(kMemBaseObject, ObjectCreationMode::Default);
        collider->Reset();
        collider->SetCreateTreeColliders(trees);
        collider->SetIsTrigger(trigger);
        written = written && WriteSeed(folder + name, WriteObjectBytes(*collider));
        DeleteObject(collider);
    }
    return written;
}

bool WriteStripifySeeds(const std::string& folder)
{
    bool written = true;
    for (uint32_t mask : {0u, 5u, 10u, 15u})
    {
        DynamicArray<uint32_t> triangles(kMemTempAlloc);
        BuildPatchTriangleList(mask, triangles);
        written = written && WriteSeed(folder + "patch_mask_" + std::to_string(mask),
                                       IndexBytes(std::vector<uint32_t>(triangles.begin(), triangles.end())));
    }
    return written && WriteSeed(folder + "one_triangle", IndexBytes({4, 9, 2})) &&
           WriteSeed(folder + "two_sharing_an_edge", IndexBytes({0, 1, 2, 2, 1, 3})) &&
           WriteSeed(folder + "two_apart", IndexBytes({0, 1, 2, 3, 4, 5})) &&
           WriteSeed(folder + "three_on_one_edge", IndexBytes({0, 1, 2, 1, 0, 3, 0, 1, 4})) &&
           WriteSeed(folder + "degenerate", IndexBytes({0, 0, 1, 1, 2, 3, 2, 2, 2})) &&
           WriteSeed(folder + "both_windings", IndexBytes({0, 1, 2, 0, 2, 1})) &&
           WriteSeed(folder + "fan", IndexBytes({0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 5, 0, 5, 1}));
}
} // namespace

bool WriteTerrainSeeds(const std::string& folder)
{
    std::error_code error;
    std::filesystem::create_directories(folder + "/terrain_data_read", error);
    std::filesystem::create_directories(folder + "/stripify", error);
    return WriteTerrainDataSeeds(folder + "/terrain_data_read/") && WriteSplatSeeds(folder + "/terrain_data_read/") &&
           WriteTerrainColliderSeeds(folder + "/terrain_data_read/") &&
           WriteStripifySeeds(folder + "/stripify/");
}
