#pragma once

#include "Runtime/Foundation/Math/Vector3.h"
#include "Runtime/Objects/PPtr.h"

#include <cstdint>

class TerrainData;

// One camera's grass and detail objects of a terrain: the terrain data, the lightmap index they
// draw with and the terrain's position when the set was made. The detail patch meshes stand on
// this record when detail drawing lands; until then it holds none.
class DetailRenderer
{
public:
    DetailRenderer(PPtr<TerrainData> terrainData, int32_t lightmapIndex, const Vector3f& position)
        : m_TerrainData(terrainData), m_LightmapIndex(lightmapIndex), m_Position(position)
    {
    }
    DetailRenderer(const DetailRenderer&) = delete;
    DetailRenderer& operator=(const DetailRenderer&) = delete;

    PPtr<TerrainData> GetTerrainDataReference() const { return m_TerrainData; }
    const Vector3f& GetPosition() const { return m_Position; }
    int32_t GetLightmapIndex() const { return m_LightmapIndex; }
    void SetLightmapIndex(int32_t index) { m_LightmapIndex = index; }

    // Drops the meshes of the patches the detail database marks dirty.
    void ReloadDirtyDetails() {}
    // Drops every patch mesh (the heightmap, the density or the whole detail set changed).
    void ReloadAllDetails() {}

private:
    PPtr<TerrainData> m_TerrainData;
    int32_t m_LightmapIndex;
    Vector3f m_Position;
};
