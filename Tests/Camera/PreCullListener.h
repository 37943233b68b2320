#pragma once
// A stand-in for a camera's script: objects of a still-bare behaviour class whose handler of
// "OnPreCull" (installed by the test environment) records each receiver and may run a test's
// action.
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"

#include <functional>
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
        if (OnHear())
            OnHear()(receiver);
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
    }
};
