#include "Tests/Physics2D/ContactMessageRecorder.h"

#include "Runtime/Objects/Component.h"
#include "Runtime/Objects/MessageDefinition.h"
#include "Runtime/Objects/MessageTables.h"

namespace
{
constexpr int32_t kTransformClassID = 4;

void Record(Object* receiver, int32_t messageID, const MessagePayload& payload)
{
    RecordedContactMessage recorded;
    recorded.receiver = static_cast<Component*>(receiver)->GetGameObject();
    for (const MessageDefinition* definition : GetMessageDefinitionList())
    {
        if (definition->messageID == messageID)
            recorded.message = definition->name;
    }
    if (payload.kind == kMessageParameterCollision2D)
        recorded.collision = ViewCollision2D(*static_cast<const ContactRecord2D*>(payload.value.pointer));
    else
        recorded.other = static_cast<Collider2D*>(payload.value.pointer);
    RecordedContactMessages().push_back(recorded);
    if (ContactMessageCallback())
        ContactMessageCallback()(recorded);
}
} // namespace

std::vector<RecordedContactMessage>& RecordedContactMessages()
{
    static std::vector<RecordedContactMessage> s_Messages;
    return s_Messages;
}

std::function<void(const RecordedContactMessage&)>& ContactMessageCallback()
{
    static std::function<void(const RecordedContactMessage&)> s_Callback;
    return s_Callback;
}

void RegisterContactMessageRecorder()
{
    for (const MessageDefinition* trigger : {&kOnTriggerEnter2D, &kOnTriggerStay2D, &kOnTriggerExit2D})
        RegisterMessageHandler(kTransformClassID, *trigger, &Record, 53);
    for (const MessageDefinition* collision : {&kOnCollisionEnter2D, &kOnCollisionStay2D, &kOnCollisionExit2D})
        RegisterMessageHandler(kTransformClassID, *collision, &Record, kMessageParameterCollision2D);
}
