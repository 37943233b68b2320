#pragma once

#include "Runtime/Foundation/Math/Vector3.h"
#include "Runtime/Objects/PPtr.h"

#include <cstdint>

class TerrainData;
class TreeDatabase;

// One camera's trees of a terrain: the terrain data whose tree database they are planted in (held
// by reference, so that a set outliving its data reads nothing freed), the terrain's position
// when the set was made and the lightmap index they draw with. The tree meshes, billboards and
// their renderers stand on this record when tree drawing lands; until then it draws nothing.
class TreeRenderer
{
public:
    TreeRenderer(PPtr<TerrainData> terrainData, const Vector3f& position, int32_t lightmapIndex)
        : m_TerrainData(terrainData), m_Position(position), m_LightmapIndex(lightmapIndex)
    {
    }
    TreeRenderer(const TreeRenderer&) = delete;
    TreeRenderer& operator=(const TreeRenderer&) = delete;

    // Null once the terrain data is gone.
    TreeDatabase* GetDatabase() const;
    const Vector3f& GetPosition() const { return m_Position; }
    int32_t GetLightmapIndex() const { return m_LightmapIndex; }
    void SetLightmapIndex(int32_t index) { m_LightmapIndex = index; }

    // Every tree anew, after the heightmap or the tree list changed.
    void ReloadTrees() {}
    // The tree the database appended last, after it was planted.
    void InjectTree() {}

private:
    PPtr<TerrainData> m_TerrainData;
    Vector3f m_Position;
    int32_t m_LightmapIndex;
};
