#pragma once

#include "Modules/Terrain/TerrainNeighborLinks.h"

#include "Runtime/Foundation/Math/Vector3.h"

#include <cstdint>

// One camera's view of a terrain's patches: the terrain data and the terrain's position when the
// set was made (its patches are built there), the lightmap index they draw with and the renderers
// of the neighbouring terrains for the same camera, whose borders its patches meet. The patch
// quadtree with its level of detail and splat materials stands on this record when the drawing
// lands; until then the patch steps below keep nothing and draw nothing.
class TerrainRenderer
{
public:
    TerrainRenderer(PPtr<TerrainData> terrainData, const Vector3f& position, int32_t lightmapIndex);
    TerrainRenderer(const TerrainRenderer&) = delete;
    TerrainRenderer& operator=(const TerrainRenderer&) = delete;

    PPtr<TerrainData> GetTerrainDataReference() const { return m_Links.terrainData; }
    // Null once the terrain data is gone.
    TerrainData* GetTerrainData() const;
    const Vector3f& GetPosition() const { return m_Position; }
    int32_t GetLightmapIndex() const { return m_LightmapIndex; }
    void SetLightmapIndex(int32_t index) { m_LightmapIndex = index; }

    const TerrainNeighborLinks& GetNeighborLinks() const { return m_Links; }
    // Each may be null.
    void SetNeighbors(const TerrainRenderer* left, const TerrainRenderer* top, const TerrainRenderer* right,
                      const TerrainRenderer* bottom);

    // The patch errors, after the heightmap recomputed some (a delayed heightmap change).
    void ReloadPrecomputedError() {}
    // The patch bounds, after the same.
    void ReloadBounds() {}
    // The whole patch quadtree and the splat materials, after the heightmap changed.
    void ReloadAll() {}

private:
    TerrainNeighborLinks m_Links;
    Vector3f m_Position;
    int32_t m_LightmapIndex;
};
