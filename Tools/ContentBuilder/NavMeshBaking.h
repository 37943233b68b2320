#pragma once

#include "Runtime/Foundation/Math/Vector3.h"

#include <cstdint>
#include <vector>

class Heightmap;

namespace Content
{
// The walkable surface of a terrain placed with its corner at `position`: its heightmap in
// square cells of kNavCellsPerTile x kNavCellsPerTile a tile, 8 x 8 tiles, as a set blob the
// NavMesh asset stores. Heights between the vertices come from the terrain itself at run time.
constexpr int32_t kNavTilesPerSide = 8;
constexpr int32_t kNavCellsPerTile = 8;
std::vector<uint8_t> BakeTerrainNavMesh(const Heightmap& heightmap, const Vector3f& position);
} // namespace Content
