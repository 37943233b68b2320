#pragma once
// A stand-in user of motions: animator controllers whose handler of "OnDidModifyMotion" is
// replaced by the test environment's, which records each receiver and may run a test's action.
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ObjectRegistry.h"

#include <functional>
#include <vector>

struct MotionListener
{
    // AnimatorController.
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
