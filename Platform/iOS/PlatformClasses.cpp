#include "Platform/iOS/PlatformClasses.h"

#include "Runtime/Objects/ClassRegistration.h"

void RegisterPlatformClasses()
{
    AddClassCallbacksOfAll<InputManager>();
}
