#include "Modules/Animation/AnimationClasses.h"

#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/ModuleRegistration.h"

void RegisterAnimationClasses()
{
    AddClassCallbacksOfAll<Motion, AnimationClip>();
}

void InstallAnimationModule()
{
    // The curve calls scripts make are in the engine's own list of internal calls.
    SetEngineModuleRegistration(EngineModule::Animation, {&RegisterAnimationClasses, nullptr});
}
