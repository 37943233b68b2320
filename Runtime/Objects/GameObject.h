#pragma once

#include "Runtime/Foundation/Utilities/DynamicArray.h"
#include "Runtime/Objects/EditorExtension.h"
#include "Runtime/Objects/MessageDefinition.h"
#include "Runtime/Objects/SharedNameString.h"
#include "Runtime/Objects/TaggedObjectRef.h"

#include <string>

class Component;

// The class ID of a component when it was added, and the component itself.
struct ComponentPair
{
    int32_t classID;
    TaggedObjectRef component;
};

// A scene object: a name and an ordered list of components. This is the part components
// rely on (the list, the name, message delivery); layers, tags, activation and serialization
// come with the rest of the class.
class GameObject : public EditorExtension
{
public:
    using Base = EditorExtension;
    static constexpr int32_t kClassID = 1;
    static constexpr int32_t kBaseClassID = 18;
    static constexpr const char* kClassName = "GameObject";
    static constexpr bool kIsAbstract = false;

    GameObject(MemoryLabel label, ObjectCreationMode mode);

    std::string GetName() const override { return m_Name.GetText(); }
    void SetName(const char* text) override;
    int32_t GetClassID() const override { return kClassID; }

    size_t GetComponentCount() const { return m_Component.size(); }
    // The stored class ID, without resolving the component.
    int32_t GetComponentClassIDAtIndex(size_t index) const { return m_Component[index].classID; }
    Component* GetComponentAtIndex(size_t index);
    int32_t GetComponentIndex(const Component* component);

    // Appends, copies the hide flags, attaches, awakens the component and tells every
    // component with "OnDidAddComponent".
    void AddComponentInternal(Component* component);
    // Appends and attaches, nothing else.
    void AddComponentEntry(Component* component);

    void SendMessageToComponents(const MessageDefinition& definition, const MessagePayload& payload);
    void UpdateSupportedMessages();
    int32_t GetSupportedMessages() const { return m_SupportedMessages; }

    static void RegisterClassCallbacks();

private:
    DynamicArray<ComponentPair> m_Component;
    int32_t m_SupportedMessages = 0;
    SharedNameString m_Name;
};
