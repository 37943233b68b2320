#include "Modules/Animation/AnimationClasses.h"

#include "Modules/Animation/AnimationBindingCache.h"
#include "Modules/Animation/AnimationEventBindings.h"
#include "Runtime/Foundation/Utilities/StartupTable.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/ModuleRegistration.h"

namespace
{
// Before the class initialisations run, so the renderers and scripts register their custom
// bindings with a cache that exists.
const StartupShutdownRegistration s_BindingCacheRegistration(&CreateAnimationBindingCache,
                                                             &DestroyAnimationBindingCache, 0);
} // namespace

void RegisterAnimationClipClasses()
{
    AddClassCallbacksOfAll<Animation, AnimationClip>();
}

void RegisterAnimationClasses()
{
    RegisterAnimationClipClasses();
    AddClassCallbacksOf<Motion>();
}

void RegisterAnimationModule()
{
    // The curve calls scripts make are in the engine's own list; the event and state calls are
    // the module's.
    SetEngineModuleRegistration(EngineModule::Animation, {&RegisterAnimationClasses, &RegisterAnimationBindings});
}
