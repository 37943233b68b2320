#include "Modules/Navigation/Scene/HeightMeshQuery.h"

#include "Modules/Navigation/Core/NavGeometry.h"
#include "Modules/Navigation/Core/dtNavMesh.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Player/ModuleInterfaces.h"

#include <cmath>
#include <limits>

NavStatus HeightMeshQuery::getHeight(const dtMeshTile* tile, const dtTilePoly* poly, const float* position,
                                     float* height) const
{
    const Vector3f raised(position[0], position[1] + m_VerticalOffset, position[2]);
    float detail = raised.y;
    float terrain = raised.y;
    const bool onDetail = tile != nullptr && poly != nullptr && HeightFromDetailMesh(*tile, *poly, raised, detail);
    const bool onTerrain = HeightFromTerrains(raised, terrain);
    if (onDetail && onTerrain)
        *height = std::fabs(raised.y - detail) < std::fabs(raised.y - terrain) ? detail : terrain;
    else if (onDetail || onTerrain)
        *height = onDetail ? detail : terrain;
    else
    {
        *height = position[1];
        return kNavFailure;
    }
    return kNavSuccess;
}

bool HeightMeshQuery::HeightFromDetailMesh(const dtMeshTile& tile, const dtTilePoly& poly, const Vector3f& point,
                                           float& height)
{
    height = point.y;
    // Connection polygons have no detail record.
    const ptrdiff_t index = &poly - tile.polys;
    if (tile.header == nullptr || index < 0 || index >= tile.header->detailMeshCount)
        return false;
    const dtDetailSubMesh& detail = tile.detailMeshes[index];
    const float p[3] = {point.x, point.y, point.z};
    float best = std::numeric_limits<float>::infinity();
    bool found = false;
    for (uint32_t t = 0; t < detail.triCount; ++t)
    {
        const float* corners[3];
        DetailTriangleCorners(tile, poly, detail, t, corners);
        float y = 0.0f;
        if (HeightOnTriangle(p, corners[0], corners[1], corners[2], y) && std::fabs(point.y - y) < std::fabs(point.y - best))
        {
            height = y;
            best = y;
            found = true;
        }
    }
    return found;
}

bool HeightMeshQuery::HeightFromTerrains(const Vector3f& point, float& height) const
{
    height = point.y;
    ITerrainManager* terrains = GetITerrainManager();
    if (m_HeightmapSource == nullptr || m_HeightmapSource->empty() || terrains == nullptr)
        return false;
    float bestDistance = std::numeric_limits<float>::infinity();
    bool found = false;
    for (const HeightmapData& heightmap : *m_HeightmapSource)
    {
        const Object* terrainData = ResolveInstanceIDThreadSafe(heightmap.terrainData.GetInstanceID());
        float y = 0.0f;
        if (terrainData == nullptr || !terrains->GetHeightAtPoint(terrainData, heightmap.position, point, y))
            continue;
        if (std::fabs(y - point.y) < bestDistance)
        {
            bestDistance = std::fabs(y - point.y);
            height = y;
            found = true;
        }
    }
    return found;
}
