#include "Modules/Terrain/TerrainInstance.h"

#include "Modules/Terrain/TerrainChangedFlags.h"
#include "Modules/Terrain/TerrainData.h"

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectOfClass.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Player/ModuleInterfaces.h"
#include "Runtime/Player/TimeManager.h"

#include <algorithm>
#include <new>

TerrainCameraRenderers::~TerrainCameraRenderers()
{
    trees.reset();
    terrain.reset();
    details.reset();
}

uint32_t GetTerrainFrameNumber()
{
    const TimeManager* time = GetTimeManagerIfExists();
    return time != nullptr ? static_cast<uint32_t>(time->GetFrameCount()) : 0;
}

TerrainInstance* CreateTerrainInstance(GameObject* gameObject)
{
    void* storage = MemoryNewWithLabel(sizeof(TerrainInstance), kMemTerrain, 16, "", __LINE__);
    return storage != nullptr ? new (storage) TerrainInstance(gameObject) : nullptr;
}

void DestroyTerrainInstance(TerrainInstance* terrain)
{
    if (terrain == nullptr)
        return;
    terrain->~TerrainInstance();
    MemoryDeleteWithLabel(terrain, kMemTerrain);
}

TerrainInstance::TerrainInstance(GameObject* gameObject) : m_GameObject(gameObject)
{
}

TerrainInstance::~TerrainInstance()
{
    // The component disables its terrain before it ends it; should it not, the manager must
    // still not keep a terrain that is gone.
    if (ITerrainManager* manager = GetITerrainManager())
        manager->RemoveTerrain(*this);
    Flush();
}

TerrainData* TerrainInstance::GetTerrainData() const
{
    return ResolveObjectOfClass(m_TerrainData);
}

void TerrainInstance::SetLightmapIndex(int32_t index)
{
    m_LightmapIndex = index;
    for (TerrainCameraRenderers& set : m_CameraRenderers)
    {
        set.terrain->SetLightmapIndex(index);
        set.trees->SetLightmapIndex(index);
        set.details->SetLightmapIndex(index);
    }
}

void TerrainInstance::SetDetailObjectDensity(float value)
{
    const float clamped = std::clamp(value, 0.0f, 1.0f);
    if (clamped == m_DetailObjectDensity)
        return;
    m_DetailObjectDensity = clamped;
    for (TerrainCameraRenderers& set : m_CameraRenderers)
        set.details->ReloadAllDetails();
}

void TerrainInstance::SetNeighbors(TerrainInstance* left, TerrainInstance* top, TerrainInstance* right,
                                   TerrainInstance* bottom)
{
    m_Left = left;
    m_Top = top;
    m_Right = right;
    m_Bottom = bottom;
}

Vector3f TerrainInstance::GetPosition() const
{
    Transform* transform = m_GameObject != nullptr ? m_GameObject->GetTransform() : nullptr;
    return transform != nullptr ? transform->GetPosition() : Vector3f(0.0f, 0.0f, 0.0f);
}

float TerrainInstance::SampleHeight(const Vector3f& worldPosition) const
{
    const TerrainData* terrainData = GetTerrainData();
    if (terrainData == nullptr)
        return 0.0f;
    const Heightmap& heightmap = terrainData->GetHeightmap();
    const Vector3f position = GetPosition();
    const Vector3f size = heightmap.GetSize();
    return heightmap.GetInterpolatedHeight((worldPosition.x - position.x) / size.x,
                                           (worldPosition.z - position.z) / size.z);
}

void TerrainInstance::ApplyDelayedHeightmapModification()
{
    TerrainData* terrainData = GetTerrainData();
    if (terrainData == nullptr)
        return;
    DynamicArray<int32_t> changed(kMemTempAlloc);
    terrainData->GetHeightmap().RecomputeInvalidPatches(changed);
    if (changed.empty())
        return;
    terrainData->GetTreeDatabase().RecalculateTreePositions();
    for (TerrainCameraRenderers& set : m_CameraRenderers)
    {
        set.terrain->ReloadPrecomputedError();
        set.terrain->ReloadBounds();
        set.details->ReloadAllDetails();
    }
}

bool TerrainInstance::AddTreeInstance(const TreeInstance& tree)
{
    TerrainData* terrainData = GetTerrainData();
    if (terrainData == nullptr)
        return false;
    TreeDatabase& trees = terrainData->GetTreeDatabase();
    const bool hadTrees = !trees.GetInstances().empty();
    if (!trees.AddTree(tree))
        return false;
    for (TerrainCameraRenderers& set : m_CameraRenderers)
    {
        if (hadTrees)
            set.trees->InjectTree();
        else
            set.trees = std::make_unique<TreeRenderer>(m_TerrainData, GetPosition(), m_LightmapIndex);
    }
    return true;
}

int32_t TerrainInstance::RemoveTrees(const Vector2f& position, float radius, int32_t prototypeIndex)
{
    TerrainData* terrainData = GetTerrainData();
    if (terrainData == nullptr)
        return 0;
    const int32_t removed = terrainData->GetTreeDatabase().RemoveTrees(position, prototypeIndex, radius);
    if (removed > 0)
        for (TerrainCameraRenderers& set : m_CameraRenderers)
            set.trees->ReloadTrees();
    return removed;
}

void TerrainInstance::OnTerrainChanged(int32_t flags)
{
    if ((flags & kTerrainRemoveDirtyDetailsImmediately) != 0)
        for (TerrainCameraRenderers& set : m_CameraRenderers)
            set.details->ReloadDirtyDetails();
    if ((flags & kTerrainFlushEverythingImmediately) != 0)
    {
        Flush();
        return;
    }
    m_PendingChanges |= flags;
}

void TerrainInstance::OnEnable()
{
    if (TerrainData* terrainData = GetTerrainData())
        terrainData->AddUser(m_GameObject);
    if (ITerrainManager* manager = GetITerrainManager())
        manager->AddTerrain(*this);
}

void TerrainInstance::OnDisable()
{
    if (ITerrainManager* manager = GetITerrainManager())
        manager->RemoveTerrain(*this);
    if (TerrainData* terrainData = GetTerrainData())
        terrainData->RemoveUser(m_GameObject);
    Flush();
}

void TerrainInstance::Flush()
{
    // A set's destruction reaches no script, so the list cannot change under the walk; the
    // storage goes with it.
    std::vector<TerrainCameraRenderers>().swap(m_CameraRenderers);
}

void TerrainInstance::FlushWhenMoved()
{
    const Vector3f position = GetPosition();
    if (position.x == m_CachedPosition.x && position.y == m_CachedPosition.y && position.z == m_CachedPosition.z)
        return;
    m_CachedPosition = position;
    Flush();
}

void TerrainInstance::DropStaleRenderers()
{
    const uint32_t frame = GetTerrainFrameNumber();
    std::erase_if(m_CameraRenderers, [frame](const TerrainCameraRenderers& set) {
        return FindLoadedObjectOfClass<Camera>(set.cameraID) == nullptr || frame - set.lastUsedFrame > kMaxUnusedFrames;
    });
}

void TerrainInstance::ApplyPendingChanges()
{
    const int32_t pending = m_PendingChanges;
    m_PendingChanges = 0;
    if ((pending & kTerrainDelayedHeightmapUpdate) != 0)
        for (TerrainCameraRenderers& set : m_CameraRenderers)
            set.terrain->ReloadPrecomputedError();
    if ((pending & (kTerrainHeightmap | kTerrainTreeInstances)) != 0)
        for (TerrainCameraRenderers& set : m_CameraRenderers)
            set.trees->ReloadTrees();
    if ((pending & kTerrainHeightmap) != 0)
    {
        for (TerrainCameraRenderers& set : m_CameraRenderers)
            set.details->ReloadAllDetails();
        for (TerrainCameraRenderers& set : m_CameraRenderers)
            set.terrain->ReloadAll();
    }
}

TerrainCameraRenderers* TerrainInstance::GetCurrentRenderers()
{
    const Camera* camera = GetCameraRegistry().GetCurrentCamera();
    if (camera == nullptr || m_GameObject == nullptr || (camera->GetCullingMask() & (1u << m_GameObject->GetLayer())) == 0)
        return nullptr;
    const int32_t cameraID = camera->GetInstanceID();
    for (TerrainCameraRenderers& set : m_CameraRenderers)
    {
        if (set.cameraID != cameraID)
            continue;
        if (set.terrain->GetTerrainData() != nullptr)
        {
            set.lastUsedFrame = GetTerrainFrameNumber();
            return &set;
        }
        // The terrain data the sets were made with is gone: every set goes, and one is made anew
        // when the current data resolves.
        Flush();
        break;
    }
    if (GetTerrainData() == nullptr)
        return nullptr;
    const Vector3f position = GetPosition();
    TerrainCameraRenderers& set = m_CameraRenderers.emplace_back();
    set.cameraID = cameraID;
    set.terrain = std::make_unique<TerrainRenderer>(m_TerrainData, position, m_LightmapIndex);
    set.trees = std::make_unique<TreeRenderer>(m_TerrainData, position, m_LightmapIndex);
    set.details = std::make_unique<DetailRenderer>(m_TerrainData, m_LightmapIndex, position);
    set.lastUsedFrame = GetTerrainFrameNumber();
    return &set;
}

TerrainRenderer* TerrainInstance::FindTerrainRenderer(int32_t cameraID) const
{
    for (const TerrainCameraRenderers& set : m_CameraRenderers)
        if (set.cameraID == cameraID)
            return set.terrain.get();
    return nullptr;
}

TreeRenderer* TerrainInstance::FindTreeRenderer(int32_t cameraID) const
{
    for (const TerrainCameraRenderers& set : m_CameraRenderers)
        if (set.cameraID == cameraID)
            return set.trees.get();
    return nullptr;
}
