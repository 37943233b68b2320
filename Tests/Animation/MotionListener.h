#pragma once
// A stand-in user of motions: objects of a still-bare controller class whose handler of
// "OnDidModifyMotion" (installed by the test environment) records each receiver and may run a
// test's action.
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ObjectRegistry.h"

#include <functional>
#include <vector>

struct MotionListener
{
    // RuntimeAnimatorController's concrete bare subclass, AnimatorController.
    static constexpr int32_t kClassID = 91;

    static std::vector<Object*>& Heard();
    static std::function<void(Object*)>& OnHear();

    static Object* Make()
    {
        return ClassRegistry::CreateObject(kClassID, 0, kMemBaseObject, ObjectCreationMode::Default);
    }
    static void Reset()
    {
        Heard().clear();
        OnHear() = nullptr;
    }
};
