#include "Modules/Navigation/Scene/NavMeshSettings.h"

#include "Modules/Navigation/Core/dtNavMesh.h"
#include "Modules/Navigation/Scene/NavMeshManager.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/ManagerContext.h"

namespace
{
NavMesh* ResolveNavMesh(PPtr<NavMesh> reference)
{
    Object* object = DereferenceInstanceID(reference.GetInstanceID());
    return object != nullptr && object->GetClassID() == NavMesh::kClassID ? static_cast<NavMesh*>(object) : nullptr;
}
} // namespace

NavMeshSettings::~NavMeshSettings()
{
    // A scene change: its agents stay registered, out of the crowd, until the next scene's mesh.
    // Settings that are not the scene's (a writer's copy) leave the crowd alone.
    if (NavMeshManager* manager = GetNavMeshManager(); manager != nullptr && GetNavMeshSettings() == this)
        manager->UnloadNavMesh();
}

void NavMeshSettings::RegisterClassCallbacks()
{
    ClassRegistration<NavMeshSettings>::RegisterClassCallbacks(&CreateNavMeshManager, nullptr,
                                                               &DestroyNavMeshManager);
}

void NavMeshSettings::Awaken(AwakeMode mode)
{
    Base::Awaken(mode);
    NavMeshManager* manager = GetNavMeshManager();
    if (manager == nullptr)
        return;
    if (NavMesh* mesh = ResolveNavMesh(m_NavMesh))
    {
        // Built afresh, so run-time changes to an earlier store are gone.
        mesh->Create();
        manager->LoadNavMesh(mesh->GetTileStore(), mesh->GetHeightMeshQuery());
        return;
    }
    manager->UnloadNavMesh();
}

NavMesh* NavMeshSettings::GetResolvedNavMesh() const
{
    return ResolveNavMesh(m_NavMesh);
}

dtNavMesh* NavMeshSettings::GetTileStore() const
{
    const NavMesh* mesh = ResolveNavMesh(m_NavMesh);
    return mesh != nullptr ? mesh->GetTileStore() : nullptr;
}

bool NavMeshSettings::SetOffMeshLinkUserId(PolyRef ref, uint32_t userId)
{
    dtNavMesh* store = GetTileStore();
    return store != nullptr && store->setOffMeshLinkUserId(ref, userId) == kNavSuccess;
}

void NavMeshSettings::SetOffMeshLinkCost(PolyRef ref, float cost)
{
    if (dtNavMesh* store = GetTileStore())
        store->setOffMeshLinkCost(ref, cost);
}

void NavMeshSettings::SetOffMeshLinkActive(PolyRef ref, bool active)
{
    if (dtNavMesh* store = GetTileStore())
        store->setOffMeshLinkActive(ref, active);
}

NavMeshSettings* GetNavMeshSettings()
{
    Object* settings = GetGlobalManagerIfExists(kNavMeshSettingsSlot);
    return settings != nullptr && settings->GetClassID() == NavMeshSettings::kClassID
               ? static_cast<NavMeshSettings*>(settings)
               : nullptr;
}

KESTO_IMPLEMENT_OBJECT_TRANSFERS(NavMeshSettings)
