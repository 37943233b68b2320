#include "Runtime/Objects/Component.h"

#include "Runtime/Foundation/Log/FormatString.h"
#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Serialize/ObjectTransfer.h"

void Component::Awaken(AwakeMode)
{
    GetGameObject();
}

void Component::CheckConsistency()
{
    GameObject* gameObject = GetGameObject();
    if (gameObject == nullptr)
        return;
    for (size_t i = 0; i < gameObject->GetComponentCount(); ++i)
    {
        if (gameObject->GetComponentAtIndex(i) == this)
            return;
    }
    const std::string message =
        FormatString("CheckConsistency: GameObject does not reference component %s. Fixing.", GetClassName());
    ReportLogMessage(message.c_str(), 0, "", __LINE__, kLogModeError, gameObject->GetInstanceID());
    gameObject->TakeBackComponent(this);
}

std::string Component::GetName() const
{
    if (const GameObject* gameObject = GetGameObject())
        return gameObject->GetName();
    return GetClassName();
}

void Component::SetName(const char* text)
{
    if (GameObject* gameObject = GetGameObject())
        gameObject->SetName(text);
}

GameObject* Component::GetGameObject()
{
    return static_cast<GameObject*>(m_GameObject.ResolveAs(GameObject::kClassID));
}

const GameObject* Component::GetGameObject() const
{
    return static_cast<const GameObject*>(m_GameObject.ResolveAs(GameObject::kClassID));
}

void Component::SetGameObjectInternal(GameObject* gameObject)
{
    m_GameObject.SetObject(gameObject);
}

void Component::SendMessageToGameObject(const MessageDefinition& definition, const MessagePayload& payload)
{
    if (GameObject* gameObject = GetGameObject())
        gameObject->SendMessageToComponents(definition, payload);
}

KESTO_IMPLEMENT_OBJECT_TRANSFERS(Component)

void Component::RegisterClassCallbacks()
{
    ClassRegistration<Component>::RegisterClassCallbacks();
}
