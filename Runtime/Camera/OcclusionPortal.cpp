#include "Runtime/Camera/OcclusionPortal.h"

#include "Runtime/Camera/SceneRendererRegistry.h"
#include "Runtime/Objects/GameObject.h"

KESTO_IMPLEMENT_OBJECT_TRANSFERS(OcclusionPortal)

bool OcclusionPortal::IsGateOpen() const
{
    GameObject* gameObject = const_cast<OcclusionPortal*>(this)->GetGameObject();
    return gameObject == nullptr || !gameObject->IsActiveInHierarchy() || m_Open;
}

void OcclusionPortal::Awaken(AwakeMode mode)
{
    Base::Awaken(mode);
    if (m_GateIndex != -1 && HasSceneRendererRegistry())
        GetSceneRendererRegistry().SetGateOpen(m_GateIndex, IsGateOpen());
}

void OcclusionPortal::Deactivate(int32_t mode)
{
    Base::Deactivate(mode);
    if (m_GateIndex != -1 && HasSceneRendererRegistry())
        GetSceneRendererRegistry().SetGateOpen(m_GateIndex, true);
}

void OcclusionPortal::SetOpen(bool open)
{
    m_Open = open;
    if (m_GateIndex != -1 && HasSceneRendererRegistry())
        GetSceneRendererRegistry().SetGateOpen(m_GateIndex, IsGateOpen());
}
