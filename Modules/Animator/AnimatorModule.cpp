#include "Modules/Animator/AnimatorModule.h"

#include "Modules/Animation/AnimationClasses.h"
#include "Modules/Animation/AnimationEventBindings.h"
#include "Modules/Animation/AnimationPathHash.h"
#include "Modules/Animator/AnimatorBindings.h"
#include "Modules/Animator/Kinetra/ClipMuscle.h"
#include "Modules/Animator/Kinetra/PlugID.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/ModuleRegistration.h"
#include "Runtime/Serialize/FormerFieldNameRegistry.h"

void RegisterAnimatorClasses()
{
    // The animation module's class list, the animator's classes in among the clip classes.
    RegisterAnimationClipClasses();
    AddClassCallbacksOfAll<Animator, RuntimeAnimatorController, AnimatorController, Avatar, Motion,
                           AnimatorOverrideController>();
    // Path hashes read zlib's table; built here, before any hierarchy is hashed on a job.
    BuildCrc32Table();
    // Older controller and avatar data name some constant fields differently.
    for (const char* className : {"ControllerConstant", "StateConstant", "AvatarConstant"})
        RegisterRenamedFieldsOfClass(className);
    // Built now, on the main thread, so the animators' worker jobs only ever read them.
    kinetra::GetPlugTable();
    kinetra::InitClipMuscleSlotNames();
}

namespace
{
void RegisterAnimationAndAnimatorBindings()
{
    RegisterAnimationBindings();
    RegisterAnimatorBindings();
}
} // namespace

void InstallAnimatorModule()
{
    SetEngineModuleRegistration(EngineModule::Animation, {&RegisterAnimatorClasses, &RegisterAnimationAndAnimatorBindings});
}
