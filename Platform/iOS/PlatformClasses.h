#pragma once

#include "Platform/iOS/InputManager.h"
#include "Runtime/Objects/ClassType.h"

// The platform layer's classes: the input manager.

template <>
struct ClassType<InputManager::kClassID>
{
    using type = InputManager;
};

void RegisterPlatformClasses();
