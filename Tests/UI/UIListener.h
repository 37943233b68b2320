#pragma once
// A component of the tests' own stands in for the components that listen to UI messages: it records the
// messages its game object receives as "<message> <game object name>".
#include "Runtime/Objects/Component.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageTables.h"

#include <string>
#include <vector>

// Its class ID is one the class table leaves free, so no engine class can take it.
class UIListener : public Component
{
public:
    using Base = Component;
    static constexpr int32_t kClassID = 228;
    static constexpr int32_t kBaseClassID = Component::kClassID;
    static constexpr const char* kClassName = "UIListener";
    static constexpr bool kIsAbstract = false;

    UIListener(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}
    int32_t GetClassID() const override { return kClassID; }
};

inline std::vector<std::string>& HeardByUIListeners()
{
    static std::vector<std::string> trace;
    return trace;
}

inline void RecordUIListenerMessage(Object* receiver, int32_t messageID, const MessagePayload&)
{
    GameObject* gameObject = static_cast<Component*>(receiver)->GetGameObject();
    HeardByUIListeners().push_back(GetMessageHandlerTable()->GetMessageName(messageID) + std::string(" ") +
                                   gameObject->GetName());
}
