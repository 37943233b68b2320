#pragma once

#include "Runtime/Camera/RendererNode.h"
#include "Runtime/Foundation/Geometry/AABB.h"
#include "Runtime/Foundation/Utilities/DynamicArray.h"
#include "Runtime/Player/ModuleInterfaces.h"

#include <cstdint>

class Camera;
class Light;
class TerrainInstance;

// The terrain module's side of ITerrainManager: the enabled terrains in the order they were
// first enabled, the active one (the last enabled), and what cameras, terrain colliders,
// navigation and scripts ask of terrains. The terrain data class publishes one when it
// initialises and withdraws it when it cleans up. Main thread only, but for GetHeightAtPoint.
class TerrainManager final : public ITerrainManager
{
public:
    TerrainManager() = default;
    TerrainManager(const TerrainManager&) = delete;
    TerrainManager& operator=(const TerrainManager&) = delete;

    PhysicsHeightField* GetPhysicsHeightField(Heightmap& heightmap) override;
    int32_t GetPhysicMaterialIndex(const Heightmap& heightmap) override;
    Vector3f GetHeightmapSize(const Heightmap& heightmap) override;
    bool GetHeightAtPoint(const Object* terrainData, const Vector3f& terrainPosition, const Vector3f& point,
                          float& height) override;
    // For every enabled terrain on a layer of the mask: the sets of the terrains that moved go,
    // stale sets go, pending changes are applied and the current camera's set is made; then the
    // sets' patch renderers learn their neighbours' for the same camera. The drawing passes
    // (levels of detail, patches, details and trees) follow these when the renderers draw.
    void CullAllTerrains(uint32_t cullingMask) override;
    void AddTerrain(TerrainInstance& terrain) override;
    void RemoveTerrain(TerrainInstance& terrain) override;
    TerrainInstance* GetActiveTerrain() override { return m_ActiveTerrain; }
    const DynamicArray<TerrainInstance*>& GetTerrainList() override { return m_Terrains; }
    // The renderers of the trees drawn as meshes by every enabled terrain that draws trees, for
    // the current camera (whose sets are made when missing), with their world boxes.
    void CollectTerrainRenderers(const RendererNode*& nodes, const AABB*& bounds, size_t& count) override;

    // The terrains the last cull found on its mask's layers.
    const DynamicArray<TerrainInstance*>& GetCulledTerrains() const { return m_CulledTerrains; }

private:
    bool IsListed(const TerrainInstance* terrain) const;
    static bool DrawsTrees(const TerrainInstance& terrain);
    // The tree pass of the cull: each culled terrain's trees for the camera, lit by the
    // directional lights of its layer.
    void RenderTrees(Camera& camera);

    DynamicArray<TerrainInstance*> m_CulledTerrains{kMemRenderer};
    DynamicArray<Light*> m_TreeLights{kMemRenderer};
    DynamicArray<RendererNode> m_TreeNodes{kMemRenderer};
    DynamicArray<AABB> m_TreeBounds{kMemRenderer};
    DynamicArray<TerrainInstance*> m_Terrains{kMemRenderer};
    TerrainInstance* m_ActiveTerrain = nullptr;
};

// Creates the terrain manager and publishes it unless one is; the class start-up of the terrain
// data.
void CreateTerrainManager();
// Withdraws the published terrain manager and destroys it; the class clean-up of the terrain data.
void DestroyTerrainManager();
