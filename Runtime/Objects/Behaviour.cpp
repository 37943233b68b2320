#include "Runtime/Objects/Behaviour.h"

#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Serialize/ObjectTransfer.h"

bool Behaviour::IsGameObjectActive()
{
    GameObject* gameObject = GetGameObject();
    return gameObject != nullptr && gameObject->IsActiveInHierarchy();
}

void Behaviour::Awaken(AwakeMode mode)
{
    Component::Awaken(mode);
    UpdateManagerState(IsGameObjectActive());
}

void Behaviour::Deactivate(int32_t)
{
    if (!m_IsAdded)
        return;
    m_IsAdded = 0;
    RemoveFromManager();
}

void Behaviour::SetEnabled(bool enabled)
{
    if (enabled == (m_Enabled != 0))
        return;
    m_Enabled = enabled ? 1 : 0;
    UpdateManagerState(IsGameObjectActive());
}

void Behaviour::UpdateManagerState(bool active)
{
    const bool enabled = m_Enabled != 0;
    if (active && (m_IsAdded != 0) == enabled)
        return;
    if (active && enabled)
    {
        m_IsAdded = 1;
        AddToManager();
    }
    else if (m_IsAdded)
    {
        m_IsAdded = 0;
        RemoveFromManager();
    }
}

KESTO_IMPLEMENT_OBJECT_TRANSFERS(Behaviour)

void Behaviour::InitializeClass()
{
    CreateBehaviourManagers();
}

void Behaviour::CleanupClass()
{
    DestroyBehaviourManagers();
}

void Behaviour::RegisterClassCallbacks()
{
    ClassRegistration<Behaviour>::RegisterClassCallbacks(&Behaviour::InitializeClass, nullptr, &Behaviour::CleanupClass);
}
