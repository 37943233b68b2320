#pragma once

#include "Modules/Terrain/DetailRenderer.h"
#include "Modules/Terrain/TerrainRenderFlags.h"
#include "Modules/Terrain/TerrainRenderer.h"
#include "Modules/Terrain/TreeRenderer.h"

#include "Runtime/Foundation/Math/Vector3.h"
#include "Runtime/Objects/PPtr.h"

#include <cstdint>
#include <memory>
#include <vector>

class GameObject;
class Material;
class TerrainData;

// The renderers one camera draws a terrain with, and the frame it last did.
struct TerrainCameraRenderers
{
    // The camera's instance ID: a camera that is gone drops its set at the next cull.
    int32_t cameraID = 0;
    std::unique_ptr<TerrainRenderer> terrain;
    std::unique_ptr<TreeRenderer> trees;
    std::unique_ptr<DetailRenderer> details;
    uint32_t lastUsedFrame = 0;

    TerrainCameraRenderers() = default;
    TerrainCameraRenderers(TerrainCameraRenderers&&) = default;
    TerrainCameraRenderers& operator=(TerrainCameraRenderers&&) = default;
    // Trees first, then the patches, then the details.
    ~TerrainCameraRenderers();
};

// The native side of a scripting Terrain component: the settings its renderers read (the
// component keeps the authoritative copy and pushes them here), its neighbouring terrains, the
// changes its terrain data reported since the last cull, and one renderer set per camera that
// draws it. The terrain manager lists the enabled instances and drives them at each cull.
// Main thread only.
class TerrainInstance
{
public:
    // A set unused for more than this many frames is dropped at the terrain's next cull.
    static constexpr uint32_t kMaxUnusedFrames = 100;

    explicit TerrainInstance(GameObject* gameObject);
    ~TerrainInstance();
    TerrainInstance(const TerrainInstance&) = delete;
    TerrainInstance& operator=(const TerrainInstance&) = delete;

    GameObject* GetGameObject() const { return m_GameObject; }

    PPtr<TerrainData> GetTerrainDataReference() const { return m_TerrainData; }
    // Null when it does not resolve.
    TerrainData* GetTerrainData() const;
    // The renderer sets made before keep the data they were made with.
    void SetTerrainData(PPtr<TerrainData> terrainData) { m_TerrainData = terrainData; }

    float GetHeightmapPixelError() const { return m_HeightmapPixelError; }
    void SetHeightmapPixelError(float value) { m_HeightmapPixelError = value; }
    int32_t GetHeightmapMaximumLOD() const { return m_HeightmapMaximumLOD; }
    void SetHeightmapMaximumLOD(int32_t value) { m_HeightmapMaximumLOD = value; }
    float GetBasemapDistance() const { return m_BasemapDistance; }
    void SetBasemapDistance(float value) { m_BasemapDistance = value; }
    int32_t GetLightmapIndex() const { return m_LightmapIndex; }
    // Stored and given to every renderer of every set.
    void SetLightmapIndex(int32_t index);
    // Read back by scripts only; nothing sets it.
    int32_t GetLightmapSize() const { return m_LightmapSize; }
    float GetTreeDistance() const { return m_TreeDistance; }
    void SetTreeDistance(float value) { m_TreeDistance = value; }
    float GetTreeBillboardDistance() const { return m_TreeBillboardDistance; }
    void SetTreeBillboardDistance(float value) { m_TreeBillboardDistance = value; }
    float GetTreeCrossFadeLength() const { return m_TreeCrossFadeLength; }
    void SetTreeCrossFadeLength(float value) { m_TreeCrossFadeLength = value; }
    int32_t GetTreeMaximumFullLODCount() const { return m_TreeMaximumFullLODCount; }
    void SetTreeMaximumFullLODCount(int32_t value) { m_TreeMaximumFullLODCount = value; }
    float GetDetailObjectDistance() const { return m_DetailObjectDistance; }
    void SetDetailObjectDistance(float value) { m_DetailObjectDistance = value; }
    float GetDetailObjectDensity() const { return m_DetailObjectDensity; }
    // Clamped to 0..1; a change drops every set's detail meshes.
    void SetDetailObjectDensity(float value);
    bool GetCastShadows() const { return m_CastShadows; }
    void SetCastShadows(bool value) { m_CastShadows = value; }
    bool GetDrawTreesAndFoliage() const { return m_DrawTreesAndFoliage; }
    void SetDrawTreesAndFoliage(bool value) { m_DrawTreesAndFoliage = value; }
    bool GetCollectDetailPatches() const { return m_CollectDetailPatches; }
    void SetCollectDetailPatches(bool value) { m_CollectDetailPatches = value; }
    PPtr<Material> GetMaterialTemplate() const { return m_MaterialTemplate; }
    void SetMaterialTemplate(PPtr<Material> material) { m_MaterialTemplate = material; }
    int32_t GetEditorRenderFlags() const { return m_EditorRenderFlags; }
    void SetEditorRenderFlags(int32_t flags) { m_EditorRenderFlags = flags; }

    // Each may be null.
    void SetNeighbors(TerrainInstance* left, TerrainInstance* top, TerrainInstance* right, TerrainInstance* bottom);
    TerrainInstance* GetLeftNeighbor() const { return m_Left; }
    TerrainInstance* GetRightNeighbor() const { return m_Right; }
    TerrainInstance* GetBottomNeighbor() const { return m_Bottom; }
    TerrainInstance* GetTopNeighbor() const { return m_Top; }

    // The world position of the game object's transform.
    Vector3f GetPosition() const;
    // The surface height under the point, above the terrain's position (the point's y is not
    // used, and the heightmap clamps points beyond the terrain); 0 without terrain data.
    float SampleHeight(const Vector3f& worldPosition) const;
    // Computes the patches the heightmap left marked; when there were any, the trees are put back
    // on the ground and the sets refresh their patch errors and bounds and drop their details.
    void ApplyDelayedHeightmapModification();
    // Plants the tree in the terrain data's tree database (false, nothing planted, without terrain
    // data or for a prototype that does not exist); each camera's tree renderer takes it.
    bool AddTreeInstance(const TreeInstance& tree);
    // Removes the trees of the prototype (-1: every prototype) within the radius of the position,
    // both in the terrain's normalized x and z; each camera's trees are rebuilt when any went.
    int32_t RemoveTrees(const Vector2f& position, float radius, int32_t prototypeIndex);
    // What the terrain data reports: flag 16 drops the dirty details, flag 8 every set; any
    // other flags wait for the next cull.
    void OnTerrainChanged(int32_t flags);
    int32_t GetPendingChanges() const { return m_PendingChanges; }

    // Joins the terrain data's users, then the terrain manager (as its active terrain).
    void OnEnable();
    // Leaves the terrain manager and the terrain data's users, and drops every set.
    void OnDisable();
    // Destroys every renderer set.
    void Flush();

    // The cull's steps, in the order the terrain manager takes them.
    // Drops every set when the game object moved since the last cull.
    void FlushWhenMoved();
    // Drops the sets of cameras that are gone or unused for more than kMaxUnusedFrames frames.
    void DropStaleRenderers();
    // The changes waiting since the last cull, applied to every set and cleared.
    void ApplyPendingChanges();
    // The current camera's set, made when missing; null when the camera does not see the
    // terrain's layer or the terrain data does not resolve.
    TerrainCameraRenderers* GetCurrentRenderers();
    // The camera's patch renderer when it has a set, without making one.
    TerrainRenderer* FindTerrainRenderer(int32_t cameraID) const;
    TreeRenderer* FindTreeRenderer(int32_t cameraID) const;

    const std::vector<TerrainCameraRenderers>& GetCameraRenderers() const { return m_CameraRenderers; }

private:
    PPtr<TerrainData> m_TerrainData;
    Vector3f m_CachedPosition = Vector3f(0.0f, 0.0f, 0.0f);
    GameObject* m_GameObject;
    float m_HeightmapPixelError = 5.0f;
    int32_t m_HeightmapMaximumLOD = 0;
    float m_BasemapDistance = 1000.0f;
    int32_t m_LightmapIndex = -1;
    int32_t m_LightmapSize = 1024;
    float m_TreeDistance = 5000.0f;
    float m_TreeBillboardDistance = 50.0f;
    float m_TreeCrossFadeLength = 5.0f;
    int32_t m_TreeMaximumFullLODCount = 50;
    float m_DetailObjectDistance = 80.0f;
    float m_DetailObjectDensity = 1.0f;
    bool m_CastShadows = true;
    bool m_DrawTreesAndFoliage = true;
    bool m_CollectDetailPatches = true;
    PPtr<Material> m_MaterialTemplate;
    TerrainInstance* m_Left = nullptr;
    TerrainInstance* m_Right = nullptr;
    TerrainInstance* m_Bottom = nullptr;
    TerrainInstance* m_Top = nullptr;
    int32_t m_EditorRenderFlags = kTerrainDrawAll;
    int32_t m_PendingChanges = 0;
    std::vector<TerrainCameraRenderers> m_CameraRenderers;
};

// An instance for the game object in the terrain's memory, and its end (null is ignored).
TerrainInstance* CreateTerrainInstance(GameObject* gameObject);
void DestroyTerrainInstance(TerrainInstance* terrain);

// The frame number renderer sets are aged by: the time manager's frame count, 0 without one.
uint32_t GetTerrainFrameNumber();
