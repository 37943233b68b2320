#include "Modules/Animator/Kinetra/MotionEvaluation.h"

#include "Modules/Animator/Kinetra/HumanModel.h"
#include "Modules/Animator/Kinetra/HumanPoseOps.h"
#include "Modules/Animator/Kinetra/PoseMath.h"
#include "Modules/Animator/Kinetra/StateClips.h"

#include <algorithm>
#include <cmath>

namespace kinetra
{
namespace
{
// A lone slot within this of full weight is taken as it is.
constexpr float kFullWeightTolerance = 1e-6f;

bool LayerSideHasLeaves(const StateOutput& side, uint32_t motionSet)
{
    return motionSet < side.m_MotionSetCount && side.m_MotionSets.Get() != nullptr &&
           side.m_MotionSets[motionSet].m_LeafCount > 0;
}

bool IsLoneFullWeight(const ClipSlotSet& slots, uint32_t count)
{
    return count == 1 && std::fabs(slots.m_Weights[0] - 1.0f) < kFullWeightTolerance;
}

// The largest speeds of both feet over every slot, from each slot's delta and goals against the
// previous feet.
void UpdateFootSpeeds(const ClipSlotSet& slots, uint32_t count, float deltaTime, AvatarWorkspace& workspace)
{
    if (slots.m_Motions == nullptr || slots.m_HumanPoses == nullptr)
        return;
    auto speeds = [deltaTime](const xform& delta, const xform& goal, const xform& previous, float& speedT,
                              float& speedQ) {
        const xform g = XformMul(delta, goal);
        const float4 moved = g.t - previous.t;
        const float translation = Length3(moved) / deltaTime;
        const float4 r = NormalizeQuaternion(QuaternionMultiply(QuaternionConjugate(previous.q), g.q));
        const float4 angles{2.0f * std::atan(r.x / r.w), 2.0f * std::atan(r.y / r.w), 2.0f * std::atan(r.z / r.w),
                            0.0f};
        const float rotation = Length3(angles) / deltaTime;
        speedT = std::max(speedT, translation);
        speedQ = std::max(speedQ, rotation);
    };
    for (uint32_t i = 0; i < count; ++i)
    {
        const MotionOutput* motion = slots.m_Motions[i];
        const HumanPose* pose = slots.m_HumanPoses[i];
        if (motion == nullptr || pose == nullptr)
            continue;
        speeds(motion->m_DX, pose->m_GoalArray[0].m_X, motion->m_PrevLeftFootX, workspace.m_LeftFootSpeedT,
               workspace.m_LeftFootSpeedQ);
        speeds(motion->m_DX, pose->m_GoalArray[1].m_X, motion->m_PrevRightFootX, workspace.m_RightFootSpeedT,
               workspace.m_RightFootSpeedQ);
    }
}

// Parameters driven by a curve take the curve's evaluated value.
void GatherParameterCurves(const AnimationSet& set, const ControllerConstant& controller, const ValueArray& output,
                           ValueArray& parameters)
{
    const int32_t* map = set.m_ParameterMap.Get();
    const ValueArrayConstant* definitions = controller.m_Values.Get();
    if (map == nullptr || definitions == nullptr || definitions->m_ValueArray.Get() == nullptr)
        return;
    const uint32_t count = std::min(set.m_ValueCount, definitions->m_Count);
    for (uint32_t p = 0; p < count; ++p)
    {
        const int32_t source = map[p];
        const ValueConstant& parameter = definitions->m_ValueArray[p];
        if (source < 0 || static_cast<uint32_t>(source) >= output.m_FloatCount || parameter.m_Type != kFloatType ||
            parameter.m_Index >= parameters.m_FloatCount)
            continue;
        parameters.m_FloatValues[parameter.m_Index] = output.m_FloatValues[source];
    }
}

// The human's pivot between the feet: last update's pivot pulls the delta back by how far the
// previous feet's pivot moved, then the feet's speeds choose the new pivot.
void MovePivot(const Human& human, const AvatarInput& input, AvatarOutput& output, AvatarMemory& memory,
               AvatarWorkspace& workspace)
{
    MotionOutput& motion = *output.m_MotionOutput;
    if (!memory.m_FirstEval)
    {
        const float w = memory.m_PivotWeight;
        const float4 previous = motion.m_PrevLeftFootX.t + (motion.m_PrevRightFootX.t - motion.m_PrevLeftFootX.t) * w;
        float4 d = memory.m_Pivot - previous;
        d.y = 0.0f;
        d = d * input.m_FeetPivotActive;
        motion.m_DX.t = motion.m_DX.t + QuaternionRotate(motion.m_DX.q, motion.m_DX.s * d);
    }
    const float left = workspace.m_LeftFootSpeedT;
    const float right = workspace.m_RightFootSpeedT;
    memory.m_PivotWeight = Clamp01(((2.0f * left + 0.5f) * 0.5f) / (left + 0.5f + right));
    const HumanPose& pose = *output.m_HumanPoseOutput;
    const float4& leftGoal = pose.m_GoalArray[0].m_X.t;
    const float4& rightGoal = pose.m_GoalArray[1].m_X.t;
    memory.m_Pivot = leftGoal + (rightGoal - leftGoal) * memory.m_PivotWeight;

    xform delta = motion.m_DX;
    delta.t = delta.t * human.m_Scale;
    workspace.m_AvatarX = XformMul(memory.m_AvatarX, delta);
}
} // namespace

const ValueArray* BlendSlotValues(const ValueArray& defaults, const ValueArrayMask& layerMask, const ClipSlotSet& slots,
                                  uint32_t count, ValueArray& layerValues, BlendingState* blending,
                                  ValueArray* outputValues, bool additive, bool& direct)
{
    direct = false;
    const ValueArray* result = &layerValues;
    ValueArray* kept = blending != nullptr ? blending->m_DynamicValuesBlending.Get() : nullptr;
    ValueArrayMask* keptMask = blending != nullptr ? blending->m_DynamicValuesBlendingMask.Get() : nullptr;
    if (keptMask == nullptr)
        kept = nullptr;
    bool keptWritten = false;
    if (count == 0)
        ValueArrayMaskedCopy(defaults, layerValues, layerMask);
    else if (IsLoneFullWeight(slots, count))
    {
        // Layer 0's slot was sampled straight into the output; another layer's slot serves as it is.
        direct = outputValues != nullptr;
        result = direct ? outputValues : slots.m_Values[0];
    }
    else
    {
        // Layer 0's first slot was sampled straight into the output. An overriding layer 0 takes
        // its blend as it is, so the blend goes there too: every entry's slots are read before it
        // is written.
        ValueArray* first = slots.m_Values[0];
        if (outputValues != nullptr)
            slots.m_Values[0] = outputValues;
        direct = outputValues != nullptr && !additive;
        ValueArray& blended = direct ? *outputValues : layerValues;
        // The kept blend of a running transition is written by the blend itself where it can be.
        keptWritten = kept != nullptr && layerMask.m_BoolCount == 0 && SameValueArrayCounts(blended, *kept);
        ValueArrayBlend(additive ? nullptr : &defaults, blended, slots.m_Values, slots.m_Weights, count, layerMask,
                        keptWritten ? kept : nullptr);
        slots.m_Values[0] = first;
        result = &blended;
    }
    if (kept != nullptr)
    {
        if (!keptWritten)
            ValueArrayMaskedCopy(*result, *kept, layerMask);
        CopyValueArrayMask(*keptMask, layerMask);
    }
    return result;
}

void BlendSlotMotions(const ClipSlotSet& slots, uint32_t count, MotionOutput& layerMotion, BlendingState* blending,
                      uint32_t rootMotion, bool human, const HumanPoseMask& mask)
{
    if (count == 0 || slots.m_Motions == nullptr)
        return;
    if (IsLoneFullWeight(slots, count))
        MotionOutputCopy(layerMotion, *slots.m_Motions[0], rootMotion, human, mask);
    else
        MotionOutputBlend(layerMotion, slots.m_Motions, slots.m_Weights, count, rootMotion, human, mask);
    if (blending != nullptr && blending->m_MotionBlending.Get() != nullptr)
        MotionOutputCopy(*blending->m_MotionBlending.Get(), layerMotion, rootMotion, human, mask);
}

void BlendSlotHumanPoses(const ClipSlotSet& slots, uint32_t count, HumanPose& layerPose, BlendingState* blending)
{
    if (count == 0 || slots.m_HumanPoses == nullptr)
        return;
    if (IsLoneFullWeight(slots, count))
        HumanPoseCopy(layerPose, *slots.m_HumanPoses[0]);
    else
        HumanPoseBlend(layerPose, slots.m_HumanPoses, slots.m_Weights, count);
    if (blending != nullptr && blending->m_HumanPoseBlending.Get() != nullptr)
        HumanPoseCopy(*blending->m_HumanPoseBlending.Get(), layerPose);
}

void MixLayerMotion(const MotionOutput& layerMotion, uint32_t layerIndex, bool additive, MotionOutput& output,
                    bool rootMotion, bool human, const HumanPoseMask& mask, float weight)
{
    if (layerIndex == 0)
    {
        output = layerMotion;
        return;
    }
    if (!(weight > 0.0f))
        return;
    const uint32_t rootMotionFlag = rootMotion ? 1u : 0u;
    if (!additive)
    {
        MotionOutputLerp(output, layerMotion, rootMotionFlag, human, mask, weight);
        return;
    }
    auto add = [weight](xform& x, const xform& layer) { x = XformMul(x, XformWeight(layer, weight)); };
    const bool rootBit = HumanPoseMaskBit(mask, kHumanPoseMaskRootBit);
    if (rootMotion || (human && rootBit))
    {
        add(output.m_DX, layerMotion.m_DX);
        output.m_GravityWeight += layerMotion.m_GravityWeight * weight;
    }
    if (rootMotion)
    {
        add(output.m_MotionX, layerMotion.m_MotionX);
        add(output.m_MotionStartX, layerMotion.m_MotionStartX);
        add(output.m_MotionStopX, layerMotion.m_MotionStopX);
    }
    if (human && HumanPoseMaskHasBothLegs(mask))
    {
        add(output.m_PrevRootX, layerMotion.m_PrevRootX);
        add(output.m_PrevLeftFootX, layerMotion.m_PrevLeftFootX);
        add(output.m_PrevRightFootX, layerMotion.m_PrevRightFootX);
    }
    if (human && rootBit)
        add(output.m_TargetX, layerMotion.m_TargetX);
}

void MixLayerHumanPose(const Human& human, const HumanPose& layerPose, const HumanPoseMask& mask, uint32_t layerIndex,
                       bool additive, HumanPose& poseB, HumanPose& poseA, float weight)
{
    if (layerIndex == 0)
    {
        HumanPoseCopyMasked(poseA, layerPose, mask);
        HumanPoseCopyMasked(poseB, layerPose, mask);
        return;
    }
    if (!(weight > 0.0f))
        return;
    HumanPoseMask adjusted = mask;
    HumanPoseMaskSetBit(adjusted, kHumanPoseMaskLeftHandBit,
                        human.m_HasLeftHand && HumanPoseMaskBit(mask, kHumanPoseMaskLeftHandBit));
    HumanPoseMaskSetBit(adjusted, kHumanPoseMaskRightHandBit,
                        human.m_HasRightHand && HumanPoseMaskBit(mask, kHumanPoseMaskRightHandBit));
    auto apply = additive ? HumanPoseAdditive : HumanPoseOverride;
    apply(poseB, layerPose, adjusted, weight);
    if (HumanPoseMaskBit(adjusted, kHumanPoseMaskRootBit))
        apply(poseA, layerPose, adjusted, weight);
}

namespace
{
// What every layer of one evaluation reads, resolved once for all of them.
struct LayerEvaluation
{
    const EvaluationBindings* bindings = nullptr;
    const AvatarInput* input = nullptr;
    AvatarWorkspace* workspace = nullptr;
    const ControllerConstant* controller = nullptr;
    ControllerMemory* controllerMemory = nullptr;
    ControllerWorkspace* cw = nullptr;
    bool human = false;
    bool rootMotionBone = false;
    // Filled when every record sampling needs is there; the layer's own fields are set per layer.
    bool canSample = false;
    StateClipSampling sampling;
};

// False when a record every layer needs is missing.
bool ResolveLayerEvaluation(const EvaluationBindings& bindings, const AvatarInput& input, AvatarMemory& memory,
                            AvatarWorkspace& workspace, AnimationSetMemory& setMemory, LayerEvaluation& evaluation)
{
    ControllerMemory* controllerMemory = memory.m_ControllerMemory.Get();
    ControllerWorkspace* cw = workspace.m_ControllerWorkspace;
    if (bindings.controller == nullptr || controllerMemory == nullptr || cw == nullptr || cw->m_ClipSlots == nullptr ||
        bindings.avatar == nullptr || bindings.defaultValues == nullptr)
        return false;
    evaluation.bindings = &bindings;
    evaluation.input = &input;
    evaluation.workspace = &workspace;
    evaluation.controller = bindings.controller;
    evaluation.controllerMemory = controllerMemory;
    evaluation.cw = cw;
    evaluation.human = AvatarIsHuman(*bindings.avatar);
    evaluation.rootMotionBone = AvatarHasRootMotionBone(*bindings.avatar);
    evaluation.canSample = ResolveStateClipSampling(bindings, input, 0, false, workspace, nullptr, setMemory,
                                                    evaluation.sampling);
    return true;
}

uint32_t EvaluateResolvedLayer(LayerEvaluation& evaluation, uint32_t layerIndex, ValueArray& layerValues,
                               AvatarOutput* output, bool& direct, const ValueArray*& layerResult)
{
    direct = false;
    layerResult = &layerValues;
    const EvaluationBindings& bindings = *evaluation.bindings;
    const AvatarInput& input = *evaluation.input;
    AvatarWorkspace& workspace = *evaluation.workspace;
    const ControllerConstant* controller = evaluation.controller;
    ControllerMemory* controllerMemory = evaluation.controllerMemory;
    ControllerWorkspace* cw = evaluation.cw;
    if (layerIndex >= controller->m_LayerCount || layerIndex >= controllerMemory->m_LayerCount)
        return 0;
    const LayerConstant* layer = controller->m_LayerArray[layerIndex].Get();
    const uint32_t machine = layer != nullptr ? layer->m_StateMachineIndex : kNoIndex;
    if (machine >= cw->m_StateMachineCount || machine >= controllerMemory->m_StateMachineCount ||
        cw->m_StateMachineOutput[machine] == nullptr || controllerMemory->m_StateMachineMemory[machine].Get() == nullptr)
        return 0;
    const StateMachineOutput& machineOutput = *cw->m_StateMachineOutput[machine];
    const StateMachineMemory& machineMemory = *controllerMemory->m_StateMachineMemory[machine].Get();
    BlendingState& blending = controllerMemory->m_InteruptedTransitionsBlendingStateArray[layerIndex];
    ClipSlotSet& slots = *cw->m_ClipSlots;
    const bool human = evaluation.human;
    const bool hasMotion = human || evaluation.rootMotionBone;
    const uint32_t rootMotion =
        evaluation.rootMotionBone && bindings.layerRootMotion != nullptr && layerIndex < bindings.layerCount
            ? bindings.layerRootMotion[layerIndex]
            : 0u;
    const bool additive = layer->m_LayerBlendingMode == 1;
    const float bf = machineOutput.m_BlendFactor;
    const uint32_t motionSet = layer->m_StateMachineMotionSetIndex;
    ValueArray* outputValues = output != nullptr ? output->m_DynamicValuesOutput : nullptr;

    SetValueArrayMask(*cw->m_LayerMask, false);
    uint32_t count = 0;
    const bool interrupted = machineMemory.m_InInterruptedTransition;
    const bool currentLeaves = LayerSideHasLeaves(machineOutput.m_Current, motionSet);
    const bool nextLeaves = LayerSideHasLeaves(machineOutput.m_Next, motionSet);
    if (interrupted && slots.m_Count > 0)
    {
        // The interrupted blend, as it stood, takes the current state's place.
        slots.m_Weights[0] = 1.0f - bf;
        ValueArray& slotValues = outputValues != nullptr ? *outputValues : *slots.m_Values[0];
        if (const ValueArray* kept = blending.m_DynamicValuesBlending.Get())
            ValueArrayCopy(*kept, slotValues);
        if (const ValueArrayMask* keptMask = blending.m_DynamicValuesBlendingMask.Get())
            CopyValueArrayMask(*cw->m_ClipMask, *keptMask);
        // The layer owns what the snapshot holds.
        OrValueArrayMask(*cw->m_LayerMask, *cw->m_ClipMask);
        if (hasMotion && slots.m_Motions != nullptr && blending.m_MotionBlending.Get() != nullptr)
            MotionOutputCopy(*slots.m_Motions[0], *blending.m_MotionBlending.Get(), rootMotion, human,
                             layer->m_BodyMask);
        if (human && slots.m_HumanPoses != nullptr && blending.m_HumanPoseBlending.Get() != nullptr)
            HumanPoseCopy(*slots.m_HumanPoses[0], *blending.m_HumanPoseBlending.Get());
        count = 1;
    }
    if ((currentLeaves || nextLeaves) && evaluation.canSample)
    {
        StateClipSampling& sampling = evaluation.sampling;
        sampling.layerIndex = layerIndex;
        sampling.additive = additive;
        sampling.outputValues = outputValues;
        if (currentLeaves && !(interrupted && slots.m_Count > 0))
            SampleStateClips(sampling, machineOutput.m_Current, motionSet, nextLeaves ? 1.0f - bf : 1.0f, count);
        if (nextLeaves)
            SampleStateClips(sampling, machineOutput.m_Next, motionSet, currentLeaves || interrupted ? bf : 1.0f, count);
    }

    BlendingState* kept = machineMemory.m_InTransition ? &blending : nullptr;
    layerResult = BlendSlotValues(*bindings.defaultValues, *cw->m_LayerMask, slots, count, layerValues, kept,
                                  outputValues, additive, direct);
    if (hasMotion && cw->m_LayerMotion.Get() != nullptr)
        BlendSlotMotions(slots, count, *cw->m_LayerMotion.Get(), kept, rootMotion, human, layer->m_BodyMask);
    if (human && cw->m_LayerHumanPose.Get() != nullptr)
        BlendSlotHumanPoses(slots, count, *cw->m_LayerHumanPose.Get(), kept);
    if (human && input.m_DeltaTime != 0.0f && count > 0)
        UpdateFootSpeeds(slots, count, input.m_DeltaTime, workspace);
    return count;
}
} // namespace

uint32_t EvaluateLayerMotion(const EvaluationBindings& bindings, const AvatarInput& input, uint32_t layerIndex,
                             ValueArray& layerValues, AvatarMemory& memory, AvatarWorkspace& workspace,
                             AvatarOutput* output, AnimationSetMemory& setMemory, bool& direct,
                             const ValueArray** layerResult)
{
    direct = false;
    if (layerResult != nullptr)
        *layerResult = &layerValues;
    LayerEvaluation evaluation;
    if (!ResolveLayerEvaluation(bindings, input, memory, workspace, setMemory, evaluation))
        return 0;
    const ValueArray* result = &layerValues;
    const uint32_t count = EvaluateResolvedLayer(evaluation, layerIndex, layerValues, output, direct, result);
    if (layerResult != nullptr)
        *layerResult = result;
    return count;
}

void EvaluateAnimationSet(const EvaluationBindings& bindings, const AvatarInput& input, AvatarOutput& output,
                          AvatarMemory& memory, AvatarWorkspace& workspace, AnimationSetMemory& setMemory)
{
    const AvatarConstant* avatar = bindings.avatar;
    ControllerWorkspace* cw = workspace.m_ControllerWorkspace;
    if (avatar == nullptr || cw == nullptr || cw->m_FirstWriteMask == nullptr)
        return;
    const bool human = AvatarIsHuman(*avatar);
    const bool rootMotionBone = AvatarHasRootMotionBone(*avatar);
    MotionOutput* outputMotion = human || rootMotionBone ? output.m_MotionOutput : nullptr;
    HumanPose* poseA = human ? output.m_HumanPoseBaseOutput : nullptr;
    HumanPose* poseB = human ? output.m_HumanPoseOutput : nullptr;

    SetValueArrayMask(*cw->m_FirstWriteMask, true);
    cw->m_EventCount = 0;
    if (outputMotion != nullptr)
        MotionOutputClear(*outputMotion);
    if (human)
        workspace.m_LeftFootSpeedT = workspace.m_LeftFootSpeedQ = workspace.m_RightFootSpeedT =
            workspace.m_RightFootSpeedQ = 0.0f;

    const ControllerConstant* controller = bindings.controller;
    ControllerMemory* controllerMemory = memory.m_ControllerMemory.Get();
    ValueArray* outputValues = output.m_DynamicValuesOutput;
    ValueArray* layerValues = cw->m_LayerValues.Get();
    const AnimationSet* set = bindings.animationSet;
    const bool evaluate = controller != nullptr && controllerMemory != nullptr &&
                          controllerMemory->m_StateMachineCount != 0 && outputValues != nullptr &&
                          layerValues != nullptr && bindings.defaultValues != nullptr && set != nullptr;
    if (evaluate)
    {
        const ValueArray& defaults = *bindings.defaultValues;
        const uint32_t layerCount = std::min(controller->m_LayerCount, controllerMemory->m_LayerCount);
        bool defaultsLeft = true;
        LayerEvaluation evaluation;
        const bool resolved = ResolveLayerEvaluation(bindings, input, memory, workspace, setMemory, evaluation);
        for (uint32_t i = 0; i < layerCount; ++i)
        {
            const LayerConstant* layer = controller->m_LayerArray[i].Get();
            if (layer == nullptr || layer->m_StateMachineIndex == kNoIndex ||
                layer->m_StateMachineIndex >= controllerMemory->m_StateMachineCount)
                continue;
            const StateMachineMemory* machineMemory =
                controllerMemory->m_StateMachineMemory[layer->m_StateMachineIndex].Get();
            const uint32_t motionSet = layer->m_StateMachineMotionSetIndex;
            float weight = 1.0f;
            if (i != 0)
            {
                const float autoWeight = machineMemory != nullptr && motionSet < machineMemory->m_MotionSetCount
                                             ? machineMemory->m_MotionSetAutoWeightArray[motionSet]
                                             : 0.0f;
                weight = controllerMemory->m_LayerWeights[i] * autoWeight;
            }
            const bool additive = layer->m_LayerBlendingMode == 1;

            bool direct = false;
            const ValueArray* layerResult = layerValues;
            const uint32_t count =
                resolved ? EvaluateResolvedLayer(evaluation, i, *layerValues, i == 0 ? &output : nullptr, direct,
                                                 layerResult)
                         : 0u;
            if (i < set->m_LayerCount && set->m_LayerMasks.Get() != nullptr)
                if (const ValueArrayMask* layerMask = set->m_LayerMasks[i].Get())
                    AndValueArrayMask(*cw->m_LayerMask, *layerMask);
            // Layer 0 is the first to write: what it left in the output is its own. Later layers
            // only clear first-write flags, so once none is left no default is filled in.
            if (direct)
            {
                CopyInvertedValueArrayMask(*cw->m_FirstWriteMask, *cw->m_LayerMask);
                defaultsLeft = AnyValueArrayMaskFlag(*cw->m_FirstWriteMask);
            }
            else
                ValueArrayMix(defaults, *layerResult, *cw->m_LayerMask, additive, *outputValues, *cw->m_FirstWriteMask,
                              weight);

            if (outputMotion != nullptr && cw->m_LayerMotion.Get() != nullptr)
            {
                if (count == 0 && i == 0)
                    MotionOutputClear(*outputMotion);
                else
                {
                    const bool rootMotion = rootMotionBone && bindings.layerRootMotion != nullptr &&
                                            i < bindings.layerCount && bindings.layerRootMotion[i] != 0;
                    MixLayerMotion(*cw->m_LayerMotion.Get(), i, additive, *outputMotion, rootMotion, human,
                                   layer->m_BodyMask, weight);
                }
            }
            if (poseA != nullptr && poseB != nullptr && cw->m_LayerHumanPose.Get() != nullptr)
            {
                if (count == 0 && i == 0)
                {
                    HumanPoseClear(*poseB);
                    HumanPoseClear(*poseA);
                }
                else
                    MixLayerHumanPose(*avatar->m_Human.Get(), *cw->m_LayerHumanPose.Get(), layer->m_BodyMask, i,
                                      additive, *poseB, *poseA, weight);
            }
        }
        if (defaultsLeft)
            ValueArrayMaskedCopy(defaults, *outputValues, *cw->m_FirstWriteMask);
        if (ValueArray* parameters = controllerMemory->m_Values.Get())
            GatherParameterCurves(*set, *controller, *outputValues, *parameters);
    }

    if (human && outputMotion != nullptr && poseB != nullptr)
        MovePivot(*avatar->m_Human.Get(), input, output, memory, workspace);
}
} // namespace kinetra
