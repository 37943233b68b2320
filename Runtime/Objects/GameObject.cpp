#include "Runtime/Objects/GameObject.h"

#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/Component.h"
#include "Runtime/Objects/MessageTables.h"

GameObject::GameObject(MemoryLabel label, ObjectCreationMode mode) : EditorExtension(label, mode), m_Component(kMemBaseObject)
{
    m_Name.SetEmpty();
}

void GameObject::SetName(const char* text)
{
    m_Name.Set(text, GetMemoryLabel());
}

Component* GameObject::GetComponentAtIndex(size_t index)
{
    if (index >= m_Component.size())
        return nullptr;
    return static_cast<Component*>(m_Component[index].component.Resolve());
}

int32_t GameObject::GetComponentIndex(const Component* component)
{
    for (size_t i = 0; i < m_Component.size(); ++i)
    {
        if (GetComponentAtIndex(i) == component)
            return static_cast<int32_t>(i);
    }
    return -1;
}

void GameObject::AddComponentInternal(Component* component)
{
    if (component == nullptr)
        return;
    AddComponentEntry(component);
    component->SetHideFlags(GetHideFlags());
    component->Awaken(AwakeMode::ManagerFromCode);
    SendMessageToComponents(kOnDidAddComponent, MessagePayload::ObjectPointer(component, Component::kClassID));
    UpdateSupportedMessages();
}

void GameObject::AddComponentEntry(Component* component)
{
    if (component == nullptr)
        return;
    m_Component.push_back(ComponentPair{component->GetClassID(), TaggedObjectRef(component)});
    component->SetGameObjectInternal(this);
}

void GameObject::SendMessageToComponents(const MessageDefinition& definition, const MessagePayload& payload)
{
    const MessageHandlerTable* table = GetMessageHandlerTable();
    if (table == nullptr)
        return;
    // Handlers may change the list, so it is read again after each delivery.
    for (size_t i = 0; i < m_Component.size(); ++i)
    {
        const int32_t classID = m_Component[i].classID;
        if (!table->HasMessageSupport(classID, definition.messageID))
            continue;
        Component* component = GetComponentAtIndex(i);
        if (component != nullptr)
            table->GetClassHandlers(classID).HandleMessage(component, definition.messageID, payload);
    }
}

void GameObject::UpdateSupportedMessages()
{
    const int32_t previous = m_SupportedMessages;
    int32_t mask = 0;
    for (size_t i = 0; i < m_Component.size(); ++i)
    {
        if (Component* component = GetComponentAtIndex(i))
            mask |= component->GetSupportedMessages();
    }
    m_SupportedMessages = mask;
    if (mask == previous)
        return;
    for (size_t i = 0; i < m_Component.size(); ++i)
    {
        if (Component* component = GetComponentAtIndex(i))
            component->SetSupportedMessages(mask);
    }
}

void GameObject::RegisterClassCallbacks()
{
    ClassRegistration<GameObject>::RegisterClassCallbacks();
}
