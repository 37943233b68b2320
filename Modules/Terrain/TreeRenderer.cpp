#include "Modules/Terrain/TreeRenderer.h"

#include "Modules/Terrain/TerrainData.h"
#include "Runtime/Objects/ObjectOfClass.h"

TreeDatabase* TreeRenderer::GetDatabase() const
{
    TerrainData* terrainData = ResolveObjectOfClass(m_TerrainData);
    return terrainData != nullptr ? &terrainData->GetTreeDatabase() : nullptr;
}
