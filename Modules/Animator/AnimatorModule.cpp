#include "Modules/Animator/AnimatorModule.h"

#include "Modules/Animation/AnimationClasses.h"
#include "Modules/Animation/AnimationEventBindings.h"
#include "Modules/Animator/Kinetra/ClipMuscle.h"
#include "Modules/Animator/Kinetra/PlugID.h"
#include "Runtime/Objects/ModuleRegistration.h"
#include "Runtime/Serialize/FormerFieldNameRegistry.h"

void RegisterAnimatorClasses()
{
    RegisterAnimationClasses();
    // Older controller and avatar data name some constant fields differently.
    for (const char* className : {"ControllerConstant", "StateConstant", "AvatarConstant"})
        RegisterRenamedFieldsOfClass(className);
    // Built now, on the main thread, so the animators' worker jobs only ever read them.
    kinetra::GetPlugTable();
    kinetra::InitClipMuscleSlotNames();
}

void InstallAnimatorModule()
{
    SetEngineModuleRegistration(EngineModule::Animation, {&RegisterAnimatorClasses, &RegisterAnimationBindings});
}
