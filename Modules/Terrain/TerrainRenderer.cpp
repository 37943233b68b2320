#include "Modules/Terrain/TerrainRenderer.h"

#include "Modules/Terrain/TerrainData.h"
#include "Runtime/Objects/ObjectOfClass.h"

TerrainRenderer::TerrainRenderer(PPtr<TerrainData> terrainData, const Vector3f& position, int32_t lightmapIndex)
    : m_Position(position), m_LightmapIndex(lightmapIndex)
{
    m_Links.terrainData = terrainData;
}

TerrainData* TerrainRenderer::GetTerrainData() const
{
    return ResolveObjectOfClass(m_Links.terrainData);
}

void TerrainRenderer::SetNeighbors(const TerrainRenderer* left, const TerrainRenderer* top,
                                   const TerrainRenderer* right, const TerrainRenderer* bottom)
{
    m_Links.left = left != nullptr ? &left->m_Links : nullptr;
    m_Links.top = top != nullptr ? &top->m_Links : nullptr;
    m_Links.right = right != nullptr ? &right->m_Links : nullptr;
    m_Links.bottom = bottom != nullptr ? &bottom->m_Links : nullptr;
}
