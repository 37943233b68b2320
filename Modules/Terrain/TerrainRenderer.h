#pragma once

#include "Modules/Terrain/TerrainNeighborLinks.h"
#include "Modules/Terrain/TerrainPatch.h"

#include "Runtime/Camera/AssetUserList.h"
#include "Runtime/Foundation/Math/Vector3.h"
#include "Runtime/Foundation/Utilities/DynamicArray.h"

#include <cstdint>
#include <memory>

class Camera;
class Heightmap;
class Material;
class QuadTreeNodeRenderer;
class SplatMaterials;

// A place in the circular list of one terrain renderer's queued node renderers.
using TerrainNodeLink = UserListNode<QuadTreeNodeRenderer>;

// One camera's drawing of a terrain's heightmap: the complete patch quadtree (every patch of
// every level in one array, finest level first, the root last), the level of detail picked each
// frame from the patches' height errors and the camera's projection, neighbours kept at most one
// level apart (across neighbouring terrains too) so that the stitched strips close every crack,
// and one-frame QuadTreeNodeRenderers for the drawn patches. Patch vertex buffers are pooled
// here. The terrain manager calls it in three passes per cull: SelectLOD, EnforceLevelDifference
// (after every terrain's selection and neighbour wiring), RenderStep. Main thread only.
class TerrainRenderer
{
public:
    TerrainRenderer(PPtr<TerrainData> terrainData, const Vector3f& position, int32_t lightmapIndex);
    // Detaches the node renderers still queued, gives every buffer back to the device.
    ~TerrainRenderer();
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
    void SetNeighbors(TerrainRenderer* left, TerrainRenderer* top, TerrainRenderer* right, TerrainRenderer* bottom);

    // Picks the patches to draw: down to level max(0, min(maximumLOD, levels)), a patch drawn
    // once its error seen from the camera is within the pixel error (a camera whose near plane is
    // not positive sees every patch at the finest allowed level).
    void SelectLOD(const Camera& camera, int32_t maximumLOD, float pixelError, float basemapDistance);
    // Splits any region drawn two levels coarser than a drawn neighbour, in whichever renderer.
    void EnforceLevelDifference();
    // Hands the drawn patches' renderers to the camera (the scene's list without one), buffers of
    // patches no longer drawn back to the pool.
    void RenderStep(Camera* camera, int32_t layer, bool castShadows, Material* materialTemplate);

    // The patch errors, after the heightmap recomputed some (a delayed heightmap change).
    void ReloadPrecomputedError() { RecomputeErrors(); }
    // The patch bounds, after the same.
    void ReloadBounds() { RecomputeBounds(); }
    // The whole patch quadtree and the splat materials, after the heightmap changed.
    void ReloadAll();
    void RecomputeErrors();
    void RecomputeBounds();
    // Every patch's buffer back to the device; every patch refills when next drawn.
    void ReleaseAllBuffers();

    // The pool: the most recently returned buffer, else a new one of the current device (null
    // without one).
    VBO* TakeBuffer();
    void ReturnBuffer(TerrainPatch& patch);
    size_t GetFreeBufferCount() const { return m_FreeBuffers.size(); }

    int32_t GetLevels() const { return m_Levels; }
    size_t GetPatchCount() const { return m_Patches.size(); }
    // Null outside the level's grid or the levels.
    TerrainPatch* GetPatch(int32_t x, int32_t y, int32_t level);
    // The patch at (x, y, level), searched across neighbours when it lies past a border.
    TerrainPatch* FindPatch(int32_t x, int32_t y, int32_t level, TerrainRenderer*& owner);
    SplatMaterials& GetSplatMaterials() { return *m_SplatMaterials; }
    // This frame's splat material count (after RenderStep).
    int32_t GetSplatMaterialCount() const { return m_SplatMaterialCount; }

    // Node renderers link themselves here while queued, so that a renderer that goes first can
    // detach them.
    void LinkNode(QuadTreeNodeRenderer& node);

private:
    void BuildPatches();
    void DetachNodes();
    int32_t IndexOf(int32_t x, int32_t y, int32_t level) const;
    TerrainPatch& Root() { return m_Patches[m_Patches.size() - 1]; }
    TerrainPatch* Child(const TerrainPatch& patch, int32_t child);
    void SelectPatch(TerrainPatch& patch);
    void HideDescendants(TerrainPatch& patch);
    void SetBasemapBit(TerrainPatch& patch) const;
    void EnforceFrom(TerrainPatch& patch);
    void ForceSplit(TerrainPatch& patch);
    uint32_t EdgeMaskOf(const TerrainPatch& patch);
    void UpdatePatch(TerrainPatch& patch);
    void ReleaseSubtree(TerrainPatch& patch);
    void AddRenderers(TerrainPatch& patch);
    void QueueNode(TerrainPatch& patch, Material* material);
    void DeleteFreeBuffers();

    TerrainNeighborLinks m_Links;
    TerrainRenderer* m_Left = nullptr;
    TerrainRenderer* m_Top = nullptr;
    TerrainRenderer* m_Right = nullptr;
    TerrainRenderer* m_Bottom = nullptr;
    DynamicArray<TerrainPatch> m_Patches{kMemTerrain};
    // Index of each level's first patch.
    DynamicArray<int32_t> m_LevelStarts{kMemTerrain};
    int32_t m_Levels = 0;
    std::unique_ptr<SplatMaterials> m_SplatMaterials;
    Vector3f m_Position;
    bool m_CastShadows = true;
    // This frame's.
    Vector3f m_CameraPosition = Vector3f(0.0f, 0.0f, 0.0f);
    int32_t m_FinestLevel = 0;
    float m_LODScale = 0.0f;
    float m_SqrBasemapDistance = 0.0f;
    int32_t m_Layer = 0;
    Camera* m_Camera = nullptr;
    Material* m_BasemapMaterial = nullptr;
    int32_t m_SplatMaterialCount = 0;
    Material* const* m_SplatMaterialList = nullptr;
    int32_t m_LightmapIndex;
    DynamicArray<VBO*> m_FreeBuffers{kMemTerrain};
    // The queued node renderers, a circular list through them.
    TerrainNodeLink m_Nodes;
};
