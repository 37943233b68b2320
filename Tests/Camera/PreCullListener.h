#pragma once
// A stand-in for a camera's script: objects of a still-bare behaviour class whose handler of
// "OnPreCull" (installed by the test environment) records each receiver and may run a test's
// action.
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageDefinition.h"

#include <functional>
#include <string>
#include <vector>

struct PreCullListener
{
    // WindZone: a behaviour nothing in the camera library defines.
    static constexpr int32_t kClassID = 182;

    static std::vector<Object*>& Heard()
    {
        static std::vector<Object*> heard;
        return heard;
    }
    static std::function<void(Object*)>& OnHear()
    {
        static std::function<void(Object*)> onHear;
        return onHear;
    }
    static void Hear(Object* receiver, int32_t, const MessagePayload&)
    {
        Heard().push_back(receiver);
        Messages().push_back("OnPreCull");
        if (OnHear())
            OnHear()(receiver);
    }
    // The names of the messages heard, in order ("OnPreCull" and those TracedMessages lists).
    static std::vector<std::string>& Messages()
    {
        static std::vector<std::string> messages;
        return messages;
    }
    static std::function<void(const std::string&)>& OnMessage()
    {
        static std::function<void(const std::string&)> onMessage;
        return onMessage;
    }
    static const std::vector<const MessageDefinition*>& TracedMessages()
    {
        static const std::vector<const MessageDefinition*> traced = {&kOnPreRender, &kOnPostRender,
                                                                     &kOnWillRenderObject, &kOnBecameVisible};
        return traced;
    }
    static void HearTraced(Object*, int32_t messageID, const MessagePayload&)
    {
        for (const MessageDefinition* definition : TracedMessages())
            if (definition->messageID == messageID)
            {
                Messages().push_back(definition->name);
                if (OnMessage())
                    OnMessage()(definition->name);
            }
    }
    // A listener on the game object; the caller owns it.
    static Object* AddTo(GameObject& gameObject)
    {
        Object* listener = ClassRegistry::CreateObject(kClassID, 0, kMemBaseObject, ObjectCreationMode::Default);
        gameObject.AddComponentEntry(static_cast<Component*>(listener));
        listener->Awaken(AwakeMode::LoadedOnDemand);
        return listener;
    }
    static void Reset()
    {
        Heard().clear();
        OnHear() = nullptr;
        Messages().clear();
        OnMessage() = nullptr;
    }
};
