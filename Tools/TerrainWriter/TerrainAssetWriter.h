#pragma once
// Terrain assets as the data tool writes them for scenes and fuzz seeds, and as tests and
// benchmarks build them: rolling hills with their patch tables, two splat layers over textures of
// their own with an alphamap that gives steep ground to rock, and, when asked, grass and detail
// prototypes with their patches and a few trees.

#include "Runtime/Foundation/Math/Vector3.h"
#include "Runtime/Objects/PPtr.h"

#include <cstdint>
#include <string>
#include <vector>

class Heightmap;
class TerrainData;
class Texture2D;

struct TerrainAssetOptions
{
    std::string name = "Hills";
    // 16 × 2^levels + 1 samples a side.
    int32_t levels = 3;
    // The size of a cell along x and z, and the full height.
    Vector3f scale = Vector3f(2.0f, 40.0f, 2.0f);
    bool detailsAndTrees = false;
    // The meadow: grass tufts standing thick where the hills are flat, and stones (their
    // prototypes' texture and prefab left for the caller to name).
    bool meadow = false;
    // With the meadow: a grove of a few hundred trees of one prototype (its prefab left for the
    // caller to name) on the slopes, where the grass thins out.
    bool trees = false;
    // Off: every patch's error is left marked for the loader to compute.
    bool patchTablesComputed = true;
};

// The levels of a heightmap of that many samples a side (16 × 2^levels + 1, from 17 to 4097);
// false for any other count.
bool TerrainLevelsForSamples(int64_t samples, int32_t& levels);
constexpr const char* kTerrainSamplesRule = "16 x 2^k + 1 samples from 17 to 4097 (17, 33, 65, 129, ...)";

// The hills' height in 0..1 of the full height at a point (u, v) in 0..1 over the terrain (u
// along x, v along z); the heightmap samples it at its grid.
float HillHeight(float u, float v);

// The hills' heights on a heightmap of the levels, patch tables computed when asked.
void FillHillHeights(Heightmap& heightmap, int32_t levels, const Vector3f& scale, bool patchTablesComputed = true);

struct TerrainSplatTextures
{
    PPtr<Texture2D> grass;
    PPtr<Texture2D> rock;
    PPtr<Texture2D> alphamap;
};

// One of the hills' own textures, as their assets carry them: "grass" or "rock" (their layers'
// colours), "tuft" (blades of grass over a transparent ground, for the meadow's billboards) or
// "alphamap" (grass where the hills of those levels are flat, rock where steep); false for
// another name.
bool FillHillsTexture(Texture2D& texture, const std::string& which, int32_t levels);

// The meadow's two detail prototypes (0 grass billboards, 1 vertex-lit stones) and the counts of
// every patch of 16 × 16 m: grass by how flat the ground is, a stone in about one cell in sixteen.
void FillMeadow(TerrainData& terrain);

// The grove: one tree prototype and its trees on a jittered grid of 8 m where the ground slopes
// (the flattest half of the hills stays open meadow), about one candidate in two.
void FillGrove(TerrainData& terrain);

// Every record of the terrain data filled from the options, its splat layers on the textures.
void FillTerrainData(TerrainData& terrain, const TerrainAssetOptions& options, const TerrainSplatTextures& textures);

struct WrittenTerrainAsset
{
    // A serialized file of the terrain data (path ID 1), its two splat textures and its alphamap.
    std::vector<uint8_t> file;
    // The terrain data's own bytes in the file, as its read transfer takes them.
    std::vector<uint8_t> terrainData;
};
WrittenTerrainAsset WriteTerrainAsset(const TerrainAssetOptions& options);
