#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageDefinition.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Player/PlayerLoop.h"

void SendMessageToEveryone(const MessageDefinition& message, const MessagePayload& payload)
{
    DynamicArray<int32_t> ids(kMemTempAlloc);
    FindObjectIDsOfClass(GameObject::kClassID, &ids, true);
    for (int32_t id : ids)
    {
        if (Object* object = FindObjectByInstanceID(id))
            static_cast<GameObject*>(object)->SendMessageToComponents(message, payload);
    }
}
