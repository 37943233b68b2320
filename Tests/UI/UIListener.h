#pragma once
// A bare component (a tree, class 193) stands in for the components that listen to UI messages: it records the
// messages its game object receives as "<message> <game object name>".
#include "Runtime/Objects/BareClasses.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageTables.h"

#include <string>
#include <vector>

using UIListener = BareClass<193>;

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
