#include "Tools/ContentBuilder/NavMeshBaking.h"

#include "Modules/Terrain/Heightmap.h"
#include "Tools/NavMeshBuilder/NavMeshGrid.h"

namespace Content
{
std::vector<uint8_t> BakeTerrainNavMesh(const Heightmap& heightmap, const Vector3f& position)
{
    const Vector3f size = heightmap.GetSize();
    navbuilder::GridDescription grid = navbuilder::Grid(kNavTilesPerSide, kNavTilesPerSide, kNavCellsPerTile,
                                                        size.x / static_cast<float>(kNavTilesPerSide));
    grid.origin[0] = position.x;
    grid.origin[1] = position.y;
    grid.origin[2] = position.z;
    grid.heightAt = [&heightmap, position, size](float x, float z) {
        return position.y + heightmap.GetInterpolatedHeight((x - position.x) / size.x, (z - position.z) / size.z);
    };
    return navbuilder::WriteGridSet(grid);
}
} // namespace Content
