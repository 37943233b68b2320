// The motion evaluation of a two-layer controller in the middle of a transition (three clips of
// 60 curves each) against sampling those three clips alone, in the same run (the target:
// sampling_vs_evaluation at least 1 / 2), with the allocations the evaluation makes counted
// (the target: none). And a full human update, from the human pose step through the goals to
// the avatar's skeleton pose, with both feet as IK goals, against the retargeting (with the
// limbs' twist) and goal solving alone (the target: parts_vs_update at least 1 / 1.5).
#include "Modules/Animation/Kinetra/ChainedAllocator.h"
#include "Modules/Animator/Kinetra/AnimatorRuntime.h"
#include "Modules/Animator/Kinetra/AvatarSteps.h"
#include "Modules/Animator/Kinetra/ControllerStep.h"
#include "Modules/Animator/Kinetra/HumanGoals.h"
#include "Modules/Animator/Kinetra/HumanModel.h"
#include "Modules/Animator/Kinetra/HumanPoseOps.h"
#include "Modules/Animator/Kinetra/HumanToSkeleton.h"
#include "Modules/Animator/Kinetra/KinetraAllocator.h"
#include "Modules/Animator/Kinetra/MotionEvaluation.h"
#include "Modules/Animator/Kinetra/Skeleton.h"
#include "Runtime/Foundation/Memory/MemoryHub.h"
#include "Tools/KinetraBuilder/AnimationSetBuilder.h"
#include "Tools/KinetraBuilder/AvatarBuilder.h"
#include "Tools/KinetraBuilder/ClipBuilder.h"
#include "Tools/KinetraBuilder/ControllerBuilder.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <string>
#include <vector>

namespace
{
using namespace kinetra;
using builder::NameID;

constexpr uint32_t kCurves = 60;
uint64_t s_Allocations = 0;

void CountAllocation(size_t, MemoryLabel)
{
    ++s_Allocations;
}

double SecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

builder::StateDescription ClipState(const char* name, const char* clip)
{
    builder::StateDescription state;
    state.nameID = NameID(name);
    builder::BlendTreeDescription tree;
    builder::BlendNodeDescription leaf;
    leaf.clipID = NameID(clip);
    tree.nodes.push_back(leaf);
    state.blendTrees.push_back(tree);
    return state;
}

// 20 positions of three curves each, every curve a different wave keyed every tenth of a second
// (streamed Hermite keys, the form keyed curves compile to).
builder::ClipDescription WaveClip(float phase)
{
    builder::ClipDescription clip;
    for (uint32_t c = 0; c < kCurves; ++c)
    {
        const float offset = phase + 0.1f * static_cast<float>(c);
        std::vector<builder::HermiteKey> keys;
        for (int k = 0; k <= 10; ++k)
        {
            const float t = 0.1f * static_cast<float>(k);
            const float slope = 5.0f * std::cos(offset + 5.0f * t);
            keys.push_back({t, std::sin(offset + 5.0f * t), slope, slope});
        }
        clip.streamedCurves.push_back(keys);
    }
    clip.loopTime = true;
    return clip;
}

void BM_TwoLayerTransitionAgainstSamplingItsClips(benchmark::State& state)
{
    memory::ChainedAllocator constants;
    memory::KinetraAllocator allocator(kMemAnimation);
    builder::ControllerDescription description;
    description.stateMachines.resize(2);
    description.stateMachines[0].states = {ClipState("Walk", "A"), ClipState("Run", "B")};
    builder::TransitionDescription toRun;
    toRun.destinationState = 1;
    toRun.duration = 100.0f;
    toRun.conditions.push_back({kConditionIf, NameID("Go"), 0.0f, 0.0f});
    description.stateMachines[0].states[0].transitions = {toRun};
    description.stateMachines[1].states = {ClipState("Wave", "C")};
    description.layers.resize(2);
    description.layers[1].stateMachineIndex = 1;
    description.layers[1].defaultWeight = 0.5f;
    description.parameters = {{NameID("Go"), kTriggerType}};
    ControllerConstant* controller = builder::BuildControllerConstant(description, constants);

    builder::AvatarDescription avatarDescription;
    avatarDescription.skeleton.names = {""};
    avatarDescription.skeleton.parents = {-1};
    AvatarConstant* avatar = builder::BuildAvatarConstant(avatarDescription, constants);
    std::vector<const ClipMuscleConstant*> clips;
    std::vector<builder::ClipCurveMaps> maps(3);
    for (uint32_t c = 0; c < 3; ++c)
    {
        clips.push_back(builder::BuildClipMuscleConstant(WaveClip(static_cast<float>(c)), constants));
        for (uint32_t p = 0; p < kCurves / 3; ++p)
            maps[c].positions.push_back(static_cast<int16_t>(3 * p));
    }
    const builder::ValueLayout layout{kCurves / 3, 0, 0, 0, 0};
    AnimationSet* set = builder::BuildAnimationSet(*controller, layout, clips, maps, constants);
    EvaluationBindings bindings = builder::BuildEvaluationBindings(*avatar, *controller, *set, constants);
    AnimatorRuntime* runtime = CreateAnimatorRuntime(bindings, true, allocator);
    if (runtime == nullptr)
    {
        state.SkipWithError("the runtime records could not be made");
        return;
    }
    // Into the long transition, which the evaluation then finds in place on every iteration.
    ControllerMemory& controllerMemory = *runtime->memory->m_ControllerMemory.Get();
    controllerMemory.m_Values->m_BoolValues[0] = 1;
    EvaluateAnimatorPassOne(bindings, *runtime, 0.1f);
    EvaluateAnimatorPassOne(bindings, *runtime, 0.3f);

    // The parts alone: each clip sampled at its state's time.
    const StateMachineOutput& layer0 = *runtime->workspace->m_ControllerWorkspace->m_StateMachineOutput[0];
    const StateMachineOutput& layer1 = *runtime->workspace->m_ControllerWorkspace->m_StateMachineOutput[1];
    const float times[3] = {layer0.m_Current.m_NormalizedTime, layer0.m_Next.m_NormalizedTime,
                            layer1.m_Current.m_NormalizedTime};
    AnimationSetMemory& setMemory = *runtime->setMemory;

    double evaluationSeconds = 0.0;
    double samplingSeconds = 0.0;
    s_Allocations = 0;
    for (auto _ : state)
    {
        SetAllocationObserver(&CountAllocation);
        auto start = std::chrono::steady_clock::now();
        EvaluateAnimationSet(bindings, *runtime->input, *runtime->output, *runtime->memory, *runtime->workspace,
                             setMemory);
        benchmark::ClobberMemory();
        evaluationSeconds += SecondsSince(start);
        SetAllocationObserver(nullptr);

        start = std::chrono::steady_clock::now();
        for (uint32_t c = 0; c < 3; ++c)
            EvaluateClip(*clips[c]->m_Clip.Get(), times[c], *setMemory.m_ClipMemory[c], *setMemory.m_ClipOutput);
        benchmark::ClobberMemory();
        samplingSeconds += SecondsSince(start);
    }
    state.counters["evaluation_us"] = evaluationSeconds / static_cast<double>(state.iterations()) * 1e6;
    state.counters["sampling_us"] = samplingSeconds / static_cast<double>(state.iterations()) * 1e6;
    state.counters["sampling_vs_evaluation"] = samplingSeconds / evaluationSeconds;
    state.counters["allocations"] =
        benchmark::Counter(static_cast<double>(s_Allocations), benchmark::Counter::kAvgIterations);
    state.counters["slots"] = static_cast<double>(runtime->workspace->m_ControllerWorkspace->m_EventCount);
    DestroyAnimatorRuntime(runtime, allocator);
}
BENCHMARK(BM_TwoLayerTransitionAgainstSamplingItsClips);

void BM_HumanUpdateAgainstRetargetingAndGoals(benchmark::State& state)
{
    memory::ChainedAllocator constants;
    memory::KinetraAllocator allocator(kMemAnimation);
    builder::AvatarDescription description = builder::SampleHumanoidDescription();
    AvatarConstant* avatar = builder::BuildAvatarConstant(description, constants);
    avatar->m_Human->m_FeetSpacing = 0.05f;
    builder::ControllerDescription controllerDescription;
    controllerDescription.layers.resize(1);
    controllerDescription.stateMachines.resize(1);
    controllerDescription.stateMachines[0].states = {ClipState("Stand", "A")};
    ControllerConstant* controller = builder::BuildControllerConstant(controllerDescription, constants);
    AvatarMemory* memory = CreateAvatarMemory(allocator);
    AvatarInput* input = CreateAvatarInput(allocator);
    AvatarOutput* output = CreateAvatarOutput(*avatar, true, allocator);
    AvatarWorkspace* workspace = CreateAvatarWorkspace(*avatar, allocator);
    if (memory == nullptr || input == nullptr || output == nullptr || workspace == nullptr)
    {
        state.SkipWithError("the runtime records could not be made");
        return;
    }
    const Human& human = *avatar->m_Human.Get();
    HumanPose& base = *output->m_HumanPoseBaseOutput;
    for (int m = 0; m < kHumanDoFCount; ++m)
        base.m_DoFArray[m] = 0.2f * std::sin(static_cast<float>(m));
    workspace->m_IKOnFeet = true;

    // The parts alone, on poses of their own.
    SkeletonPose* local = CreateSkeletonPose(*human.m_Skeleton.Get(), allocator);
    SkeletonPose* global = CreateSkeletonPose(*human.m_Skeleton.Get(), allocator);
    HumanPose work;
    HumanPoseInit(work);

    double updateSeconds = 0.0;
    double partsSeconds = 0.0;
    s_Allocations = 0;
    for (auto _ : state)
    {
        SetAllocationObserver(&CountAllocation);
        auto start = std::chrono::steady_clock::now();
        AvatarHumanPoseStep(*avatar, *input, *output, *memory, *workspace, controller);
        AvatarGoalsStep(*avatar, *input, *output, *memory, *workspace, controller);
        AvatarHumanSkeletonStep(*avatar, *input, *output, *memory, *workspace, controller);
        benchmark::ClobberMemory();
        updateSeconds += SecondsSince(start);
        SetAllocationObserver(nullptr);

        start = std::chrono::steady_clock::now();
        HumanPoseToSkeletonPose(human, base, nullptr, memory->m_AvatarX, work, *local, *global);
        for (int g = 0; g < 2; ++g)
        {
            work.m_GoalArray[g].m_WeightT = 1.0f;
            work.m_GoalArray[g].m_WeightR = 1.0f;
        }
        local->m_X[0] = work.m_RootX;
        SkeletonPoseLocalToGlobal(*human.m_Skeleton.Get(), *local, *global);
        HumanApplyGoalsAndLookAt(human, work, *local, *global);
        HumanDistributeTwist(human, *local, *global);
        benchmark::ClobberMemory();
        partsSeconds += SecondsSince(start);
    }
    state.counters["update_us"] = updateSeconds / static_cast<double>(state.iterations()) * 1e6;
    state.counters["parts_us"] = partsSeconds / static_cast<double>(state.iterations()) * 1e6;
    state.counters["parts_vs_update"] = partsSeconds / updateSeconds;
    state.counters["allocations"] =
        benchmark::Counter(static_cast<double>(s_Allocations), benchmark::Counter::kAvgIterations);
    DestroySkeletonPose(local, allocator);
    DestroySkeletonPose(global, allocator);
    DestroyAvatarWorkspace(workspace, allocator);
    DestroyAvatarOutput(output, allocator);
    DestroyAvatarInput(input, allocator);
    DestroyAvatarMemory(memory, allocator);
}
BENCHMARK(BM_HumanUpdateAgainstRetargetingAndGoals);
} // namespace
