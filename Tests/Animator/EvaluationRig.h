#pragma once
// A bound animator made in code for the evaluation tests: a controller and avatar from the
// constant builders, clips compiled from plain samples, the animation set mapping the clips'
// curves onto a small value layout, the evaluation bindings and every runtime record.

#include "Modules/Animation/Kinetra/ChainedAllocator.h"
#include "Modules/Animator/Kinetra/AnimatorRuntime.h"
#include "Modules/Animator/Kinetra/KinetraAllocator.h"
#include "Tools/KinetraBuilder/AnimationSetBuilder.h"
#include "Tools/KinetraBuilder/AvatarBuilder.h"
#include "Tools/KinetraBuilder/ClipBuilder.h"
#include "Tools/KinetraBuilder/ControllerBuilder.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

namespace evaluationrig
{
using namespace kinetra;

// A one-second clip of dense curves, each running linearly from its first to its second value
// (equal values hold still).
inline builder::ClipDescription LinearClip(const std::vector<std::pair<float, float>>& curves, bool loop = false)
{
    builder::ClipDescription clip;
    constexpr int kFrames = 31;
    for (const auto& [from, to] : curves)
    {
        std::vector<float> samples;
        for (int f = 0; f < kFrames; ++f)
            samples.push_back(from + (to - from) * static_cast<float>(f) / (kFrames - 1));
        clip.denseCurves.push_back(samples);
    }
    clip.denseSampleRate = kFrames - 1;
    clip.loopTime = loop;
    return clip;
}

// A clip holding the values still.
inline builder::ClipDescription StillClip(const std::vector<float>& values)
{
    std::vector<std::pair<float, float>> curves;
    for (float v : values)
        curves.push_back({v, v});
    return LinearClip(curves);
}

// A state playing one clip in motion set 0.
inline builder::StateDescription ClipState(std::string_view name, std::string_view clip)
{
    builder::StateDescription state;
    state.nameID = builder::NameID(name);
    builder::BlendTreeDescription tree;
    builder::BlendNodeDescription leaf;
    leaf.clipID = builder::NameID(clip);
    tree.nodes.push_back(leaf);
    state.blendTrees.push_back(tree);
    return state;
}

inline builder::TransitionDescription OnTrigger(uint32_t destination, std::string_view trigger, float duration,
                                                bool atomic = true)
{
    builder::TransitionDescription transition;
    transition.destinationState = destination;
    transition.duration = duration;
    transition.atomic = atomic;
    transition.conditions.push_back({kConditionIf, builder::NameID(trigger), 0.0f, 0.0f});
    return transition;
}

inline builder::AvatarDescription GenericAvatar(int32_t rootMotionBone = -1)
{
    builder::AvatarDescription avatar;
    avatar.skeleton.names = {"", "Body", "Arm"};
    avatar.skeleton.parents = {-1, 0, 1};
    avatar.rootMotionBoneIndex = rootMotionBone;
    return avatar;
}

class EvaluationRig
{
public:
    // Clip i of clips is the controller's clip i (leaves number clips in order of appearance).
    EvaluationRig(const builder::ControllerDescription& controllerDescription,
                  const builder::AvatarDescription& avatarDescription,
                  const std::vector<builder::ClipDescription>& clipDescriptions, const builder::ValueLayout& layout,
                  const std::vector<builder::ClipCurveMaps>& maps)
    {
        controller = builder::BuildControllerConstant(controllerDescription, constants);
        avatar = builder::BuildAvatarConstant(avatarDescription, constants);
        std::vector<const ClipMuscleConstant*> clipConstants;
        for (const builder::ClipDescription& clip : clipDescriptions)
            clipConstants.push_back(builder::BuildClipMuscleConstant(clip, constants));
        set = builder::BuildAnimationSet(*controller, layout, clipConstants, maps, constants);
        bindings = builder::BuildEvaluationBindings(*avatar, *controller, *set, constants);
    }
    // Bind once the set's and the bindings' details are as the test wants them.
    void Bind()
    {
        runtime = CreateAnimatorRuntime(bindings, true, allocator);
        ASSERT_NE(runtime, nullptr);
    }
    ~EvaluationRig() { DestroyAnimatorRuntime(runtime, allocator); }

    void Step(float deltaTime) { EvaluateAnimatorPassOne(bindings, *runtime, deltaTime); }
    ValueArray& Output() const { return *runtime->output->m_DynamicValuesOutput; }
    ControllerWorkspace& Workspace() const { return *runtime->workspace->m_ControllerWorkspace; }
    ControllerMemory& Memory() const { return *runtime->memory->m_ControllerMemory.Get(); }
    StateMachineOutput& MachineOutput(uint32_t machine = 0) const
    {
        return *Workspace().m_StateMachineOutput[machine];
    }
    StateMachineMemory& MachineMemory(uint32_t machine = 0) const
    {
        return *Memory().m_StateMachineMemory[machine].Get();
    }
    // A parameter's slot in its storage type.
    uint32_t Parameter(std::string_view name) const
    {
        const ValueArrayConstant* definitions = controller->m_Values.Get();
        return definitions->m_ValueArray[FindValueIndex(definitions, builder::NameID(name))].m_Index;
    }
    void SetTrigger(std::string_view name) { Memory().m_Values->m_BoolValues[Parameter(name)] = 1; }
    bool GetBool(std::string_view name) const { return Memory().m_Values->m_BoolValues[Parameter(name)] != 0; }

    memory::ChainedAllocator constants;
    memory::KinetraAllocator allocator{kMemAnimation};
    ControllerConstant* controller = nullptr;
    AvatarConstant* avatar = nullptr;
    AnimationSet* set = nullptr;
    EvaluationBindings bindings;
    AnimatorRuntime* runtime = nullptr;
};
} // namespace evaluationrig
