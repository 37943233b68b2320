#include "Modules/Animation/AnimationClasses.h"

#include "Modules/Animation/AnimationEventBindings.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/ModuleRegistration.h"

void RegisterAnimationClasses()
{
    AddClassCallbacksOfAll<Motion, AnimationClip, Animation>();
}

void RegisterAnimationModule()
{
    // The curve calls scripts make are in the engine's own list; the event and state calls are
    // the module's.
    SetEngineModuleRegistration(EngineModule::Animation, {&RegisterAnimationClasses, &RegisterAnimationBindings});
}
