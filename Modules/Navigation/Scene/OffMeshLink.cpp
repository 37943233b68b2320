#include "Modules/Navigation/Scene/OffMeshLink.h"

#include "Modules/Navigation/Core/dtNavMesh.h"
#include "Modules/Navigation/Scene/NavMeshManager.h"
#include "Modules/Navigation/Scene/NavMeshSettings.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/GameObject.h"

namespace
{
dtNavMesh* LinkSceneStore()
{
    const NavMeshSettings* settings = GetNavMeshSettings();
    return settings != nullptr ? settings->GetTileStore() : nullptr;
}

// The baked connections' settings go through the scene's settings; without them nothing changes.
bool SetOffMeshLinkUserId(PolyRef ref, uint32_t userId)
{
    NavMeshSettings* settings = GetNavMeshSettings();
    return settings != nullptr && settings->SetOffMeshLinkUserId(ref, userId);
}

void SetOffMeshLinkCost(PolyRef ref, float cost)
{
    if (NavMeshSettings* settings = GetNavMeshSettings())
        settings->SetOffMeshLinkCost(ref, cost);
}

void SetOffMeshLinkActive(PolyRef ref, bool active)
{
    if (NavMeshSettings* settings = GetNavMeshSettings())
        settings->SetOffMeshLinkActive(ref, active);
}

Transform* ResolveLinkEnd(PPtr<Transform> reference)
{
    Object* object = DereferenceInstanceID(reference.GetInstanceID());
    return object != nullptr && object->GetClassID() == Transform::kClassID ? static_cast<Transform*>(object) : nullptr;
}

float SquaredDistanceTo(const Vector3f& a, const float* b)
{
    const float dx = a.x - b[0];
    const float dy = a.y - b[1];
    const float dz = a.z - b[2];
    return dx * dx + dy * dy + dz * dz;
}
} // namespace

OffMeshLink::~OffMeshLink()
{
    ReleaseDynamicLink(true);
}

void OffMeshLink::RegisterClassCallbacks()
{
    ClassRegistration<OffMeshLink>::RegisterClassCallbacks();
}

void OffMeshLink::Register()
{
    if (NavMeshManager* manager = GetNavMeshManager(); manager != nullptr && !IsRegistered())
        manager->RegisterOffMeshLink(*this, m_ManagerIndex);
}

void OffMeshLink::Awaken(AwakeMode mode)
{
    Base::Awaken(mode);
    if (m_DtPolyRef == 0 || m_AutoUpdatePositions)
    {
        m_NeedsUpdate = true;
        Register();
        return;
    }
    ReleaseDynamicLink(true);
    if (SetOffMeshLinkUserId(m_DtPolyRef, static_cast<uint32_t>(GetInstanceID())))
    {
        SetOffMeshLinkCost(m_DtPolyRef, m_CostOverride);
        SetOffMeshLinkActive(m_DtPolyRef, m_Activated);
    }
}

void OffMeshLink::AddToManager()
{
    if (m_DtPolyRef != 0)
        SetOffMeshLinkActive(m_DtPolyRef, m_Activated);
    else
        RebuildDynamicLink();
}

void OffMeshLink::RemoveFromManager()
{
    if (m_DtPolyRef != 0)
        SetOffMeshLinkActive(m_DtPolyRef, m_Activated);
    ReleaseDynamicLink(true);
}

void OffMeshLink::RebuildDynamicLink()
{
    GameObject* gameObject = GetGameObject();
    if (gameObject == nullptr || !gameObject->IsActiveInHierarchy())
        return;
    // A baked connection whose ends follow their transforms gives way to the run-time link.
    SetOffMeshLinkActive(m_DtPolyRef, false);
    ReleaseDynamicLink(false);
    CreateDynamicLink();
    m_NeedsUpdate = false;
}

void OffMeshLink::CreateDynamicLink()
{
    Register();
    const Transform* start = ResolveLinkEnd(m_Start);
    const Transform* end = ResolveLinkEnd(m_End);
    dtNavMesh* store = LinkSceneStore();
    if (m_DynamicLinkRef != 0 || !m_Activated || start == nullptr || end == nullptr ||
        m_NavMeshLayer == kNotWalkableLayer || store == nullptr)
        return;
    const Vector3f from = start->GetPosition();
    const Vector3f to = end->GetPosition();
    const float a[3] = {from.x, from.y, from.z};
    const float b[3] = {to.x, to.y, to.z};
    m_DynamicLinkRef = store->addDynamicOffMeshLink(a, b, static_cast<uint32_t>(GetInstanceID()), m_BiDirectional,
                                                    static_cast<uint8_t>(m_NavMeshLayer & 0xFF));
    if (m_DynamicLinkRef != 0)
        SetOffMeshLinkCost(m_DynamicLinkRef, m_CostOverride);
}

void OffMeshLink::ReleaseDynamicLink(bool unregister)
{
    if (unregister && IsRegistered())
        if (NavMeshManager* manager = GetNavMeshManager())
            manager->UnregisterOffMeshLink(m_ManagerIndex);
    if (m_DynamicLinkRef == 0)
        return;
    if (dtNavMesh* store = LinkSceneStore())
        store->removeDynamicOffMeshLink(m_DynamicLinkRef);
    m_DynamicLinkRef = 0;
}

bool OffMeshLink::EndsMoved() const
{
    const Transform* start = ResolveLinkEnd(m_Start);
    const Transform* end = ResolveLinkEnd(m_End);
    if (start == nullptr || end == nullptr)
        return false;
    if (m_DynamicLinkRef == 0)
        return true;
    const dtNavMesh* store = LinkSceneStore();
    if (store == nullptr)
        return false;
    const dtDynamicOffMeshLink* link = store->dynamicOffMeshLink(m_DynamicLinkRef);
    if (link == nullptr)
        return true;
    const float radiusSquared = link->radius * link->radius;
    return !(SquaredDistanceTo(start->GetPosition(), link->start) < radiusSquared &&
             SquaredDistanceTo(end->GetPosition(), link->end) < radiusSquared);
}

void OffMeshLink::FrameUpdate()
{
    if (!m_NeedsUpdate && m_AutoUpdatePositions)
        m_NeedsUpdate = EndsMoved();
    if (m_NeedsUpdate)
        RebuildDynamicLink();
}

KESTO_IMPLEMENT_OBJECT_TRANSFERS(OffMeshLink)
