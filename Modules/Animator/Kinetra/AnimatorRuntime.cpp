#include "Modules/Animator/Kinetra/AnimatorRuntime.h"

#include "Modules/Animator/Kinetra/AvatarSteps.h"
#include "Modules/Animator/Kinetra/ControllerStep.h"
#include "Modules/Animator/Kinetra/MotionEvaluation.h"
#include "Modules/Animator/Kinetra/PoseMath.h"
#include "Modules/Animator/Kinetra/RuntimeArrays.h"

#include <new>

namespace kinetra
{
AnimatorRuntime* CreateAnimatorRuntime(const EvaluationBindings& bindings, bool hasTransformHierarchy,
                                       memory::Allocator& allocator)
{
    if (bindings.avatar == nullptr || bindings.controller == nullptr || bindings.animationSet == nullptr ||
        bindings.valueConstant == nullptr || bindings.defaultValues == nullptr)
        return nullptr;
    void* storage = allocator.Allocate(sizeof(AnimatorRuntime), alignof(AnimatorRuntime));
    if (storage == nullptr)
        return nullptr;
    auto* runtime = new (storage) AnimatorRuntime();
    const AvatarConstant& avatar = *bindings.avatar;
    const ControllerConstant& controller = *bindings.controller;
    const AnimationSet& set = *bindings.animationSet;
    const ValueArrayConstant& values = *bindings.valueConstant;

    bool complete = (runtime->memory = CreateAvatarMemory(allocator)) != nullptr;
    if (complete)
    {
        ControllerMemory* controllerMemory = CreateControllerMemory(controller, avatar, set, values, allocator);
        runtime->memory->m_ControllerMemory.Set(controllerMemory);
        complete = controllerMemory != nullptr;
    }
    if (complete && (runtime->input = CreateAvatarInput(allocator)) != nullptr)
    {
        runtime->input->m_GotoStateRequests = AllocateRuntimeArray<GotoStateRequest>(controller.m_LayerCount, allocator);
        complete = controller.m_LayerCount == 0 || runtime->input->m_GotoStateRequests != nullptr;
    }
    else
        complete = false;
    if (complete && (runtime->workspace = CreateAvatarWorkspace(avatar, allocator)) != nullptr)
        complete = (runtime->workspace->m_ControllerWorkspace =
                        CreateControllerWorkspace(controller, avatar, set, values, allocator)) != nullptr;
    else
        complete = false;
    if (complete && (runtime->output = CreateAvatarOutput(avatar, hasTransformHierarchy, allocator)) != nullptr)
        complete = (runtime->output->m_DynamicValuesOutput = CreateValueArray(values, allocator)) != nullptr;
    else
        complete = false;
    if (complete)
        complete = (runtime->setMemory = CreateAnimationSetMemory(set, false, allocator)) != nullptr;
    if (!complete)
    {
        DestroyAnimatorRuntime(runtime, allocator);
        return nullptr;
    }
    ValueArrayCopy(*bindings.defaultValues, *runtime->output->m_DynamicValuesOutput);
    return runtime;
}

void DestroyAnimatorRuntime(AnimatorRuntime* runtime, memory::Allocator& allocator)
{
    if (runtime == nullptr)
        return;
    DestroyAnimationSetMemory(runtime->setMemory, allocator);
    DestroyAvatarOutput(runtime->output, allocator);
    if (runtime->workspace != nullptr)
        DestroyControllerWorkspace(runtime->workspace->m_ControllerWorkspace, allocator);
    DestroyAvatarWorkspace(runtime->workspace, allocator);
    DestroyAvatarInput(runtime->input, allocator);
    if (runtime->memory != nullptr)
        DestroyControllerMemory(runtime->memory->m_ControllerMemory.Get(), allocator);
    DestroyAvatarMemory(runtime->memory, allocator);
    runtime->~AnimatorRuntime();
    allocator.Deallocate(runtime);
}

float4 EvaluateAnimatorPassOne(const EvaluationBindings& bindings, AnimatorRuntime& runtime)
{
    const AvatarConstant& avatar = *bindings.avatar;
    ControllerStep(avatar, *runtime.input, *runtime.output, *runtime.memory, *runtime.workspace, bindings.controller,
                   *bindings.animationSet);
    EvaluateAnimationSet(bindings, *runtime.input, *runtime.output, *runtime.memory, *runtime.workspace,
                         *runtime.setMemory);
    const bool human = AvatarIsHuman(avatar);
    if (!human && !AvatarHasRootMotionBone(avatar))
        return float4{0.0f, 0.0f, 0.0f, 0.0f};
    MotionOutput& motion = *runtime.output->m_MotionOutput;
    const xform& root = runtime.memory->m_AvatarX;
    float4 step = motion.m_DX.t * root.s;
    if (human)
    {
        const float scale = avatar.m_Human.Get()->m_Scale;
        motion.m_TargetX.t = motion.m_TargetX.t * scale;
        step = step * scale;
    }
    const float4 delta = QuaternionRotate(NormalizeQuaternion(root.q), step);
    AvatarRootStep(avatar, *runtime.input, *runtime.output, *runtime.memory, *runtime.workspace);
    return delta;
}

void EvaluateAnimatorHumanPose(const EvaluationBindings& bindings, AnimatorRuntime& runtime)
{
    const AvatarConstant& avatar = *bindings.avatar;
    if (AvatarIsHuman(avatar))
        AvatarHumanPoseStep(avatar, *runtime.input, *runtime.output, *runtime.memory, *runtime.workspace,
                            bindings.controller);
}

void EvaluateAnimatorGoalsAndSkeleton(const EvaluationBindings& bindings, AnimatorRuntime& runtime)
{
    const AvatarConstant& avatar = *bindings.avatar;
    if (!AvatarIsHuman(avatar))
        return;
    AvatarGoalsStep(avatar, *runtime.input, *runtime.output, *runtime.memory, *runtime.workspace, bindings.controller);
    AvatarHumanSkeletonStep(avatar, *runtime.input, *runtime.output, *runtime.memory, *runtime.workspace,
                            bindings.controller);
}

float4 EvaluateAnimatorPassOne(const EvaluationBindings& bindings, AnimatorRuntime& runtime, float deltaTime)
{
    runtime.input->m_DeltaTime = deltaTime;
    return EvaluateAnimatorPassOne(bindings, runtime);
}

void EvaluateAnimatorPassTwo(const EvaluationBindings& bindings, AnimatorRuntime& runtime)
{
    EvaluateAnimatorHumanPose(bindings, runtime);
    EvaluateAnimatorGoalsAndSkeleton(bindings, runtime);
    if (runtime.input->m_DeltaTime != 0.0f)
        runtime.memory->m_FirstEval = false;
}
} // namespace kinetra
