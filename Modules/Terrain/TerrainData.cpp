#include "Modules/Terrain/TerrainData.h"

#include "Modules/Terrain/TerrainManager.h"

#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/MessageDefinition.h"
#include "Runtime/Objects/ObjectOfClass.h"

#include <vector>

KESTO_IMPLEMENT_OBJECT_TRANSFERS(TerrainData)

TerrainData::TerrainData(MemoryLabel label, ObjectCreationMode mode)
    : NamedObject(label, mode), m_SplatDatabase(*this), m_TreeDatabase(*this), m_DetailDatabase(*this, m_TreeDatabase),
      m_Heightmap(*this)
{
}

TerrainData::~TerrainData()
{
    NotifyUsers(kTerrainWillBeDestroyed);
    m_Users.clear();
}

void TerrainData::RegisterClassCallbacks()
{
    ClassRegistration<TerrainData>::RegisterClassCallbacks(&CreateTerrainManager, nullptr, &DestroyTerrainManager);
}

void TerrainData::AwakeOnLoadingThread()
{
    m_SplatDatabase.RecalculateBasemap(false);
    m_DetailDatabase.SetPrototypesDirty();
    m_DetailDatabase.BuildPreloadedAtlas();
}

void TerrainData::Awaken(AwakeMode mode)
{
    m_SplatDatabase.Awaken(static_cast<int32_t>(mode));
    m_DetailDatabase.SetPrototypesDirty();
    // Read from a file, its loading-thread step packed the atlas this refresh registers.
    constexpr int32_t kLoadingThreadRan = 2;
    if ((static_cast<int32_t>(mode) & kLoadingThreadRan) != 0)
        m_DetailDatabase.RefreshPrototypesIfDirty();
    // Users redraw from the patch tables, so those are complete before anyone hears.
    DynamicArray<int32_t> recomputed(kMemTempAlloc);
    m_Heightmap.RecomputeInvalidPatches(recomputed);
    // Tells the users to flush too: the tree renderers are rebuilt on the new prototypes.
    m_TreeDatabase.RefreshPrototypes();
    NotifyUsers(kTerrainFlushEverythingImmediately);
    m_Heightmap.UpdatePhysics();
    // The loading thread computed the base map from the file's layers, unless their textures
    // were not there yet; made from code, it is computed here.
    if ((static_cast<int32_t>(mode) & kLoadingThreadRan) != 0 && !m_SplatDatabase.IsBasemapDirty())
        m_SplatDatabase.UploadBasemap();
    else
        m_SplatDatabase.RecalculateBasemapIfDirty();
}

void TerrainData::CheckConsistency()
{
    Base::CheckConsistency();
    m_TreeDatabase.ValidateTrees();
}

void TerrainData::AddUser(const GameObject* user)
{
    m_Users.insert(user != nullptr ? user->GetInstanceID() : 0);
}

void TerrainData::RemoveUser(const GameObject* user)
{
    m_Users.erase(user != nullptr ? user->GetInstanceID() : 0);
}

bool TerrainData::HasUser(const GameObject* user) const
{
    return m_Users.count(user != nullptr ? user->GetInstanceID() : 0) != 0;
}

void TerrainData::NotifyUsers(int32_t flags)
{
    // A receiver may register or unregister users while it hears the notice.
    const std::vector<int32_t> users(m_Users.begin(), m_Users.end());
    for (int32_t instanceID : users)
        if (GameObject* user = ResolveObjectOfClass(PPtr<GameObject>(instanceID)))
            user->SendMessageToComponents(kOnTerrainChanged, MessagePayload::Int(flags));
}
