#include "Modules/Animator/Kinetra/StateClips.h"

#include "Modules/Animator/Kinetra/ClipMuscle.h"
#include "Modules/Animator/Kinetra/GenericClipMotion.h"
#include "Modules/Animator/Kinetra/HumanClipMotion.h"
#include "Modules/Animator/Kinetra/HumanModel.h"
#include "Modules/Animator/Kinetra/HumanPoseOps.h"
#include "Modules/Animator/Kinetra/PoseMath.h"
#include "Modules/Animator/Kinetra/Skeleton.h"

#include <algorithm>

namespace kinetra
{
namespace
{
// The curve of value i, or -1 for a missing map or a curve whose components lie past the
// sampled curves.
int32_t CurveOf(const int16_t* map, uint32_t i, uint32_t components, uint32_t curveCount)
{
    if (map == nullptr)
        return -1;
    const int32_t k = map[i];
    return k >= 0 && static_cast<uint32_t>(k) + components <= curveCount ? k : -1;
}

bool ValidDelta(int32_t k, uint32_t components, const ClipMuscleConstant& constant)
{
    return k >= 0 && constant.m_ValueArrayDelta.Get() != nullptr &&
           static_cast<uint32_t>(k) + components <= constant.m_ValueArrayDeltaCount;
}

// The value index of a skeleton node's part (0 position, 1 rotation, 2 scale), or -1.
int32_t NodeValueIndex(const EvaluationBindings& bindings, int32_t node, int part, uint32_t count)
{
    if (bindings.skeletonValueIndices == nullptr || node < 0 || static_cast<uint32_t>(node) >= bindings.skeletonNodeCount)
        return -1;
    const int32_t index = bindings.skeletonValueIndices[3 * node + part];
    return index >= 0 && static_cast<uint32_t>(index) < count ? index : -1;
}

// An int takes the clip's object-table entry of its sampled index.
void IntValuesFromClip(const ValueArray& defaults, const float* c, uint32_t curves, const AnimationSetClip& clip,
                       uint32_t objectTableStride, ValueArray& values, ValueArrayMask& clipMask, ValueArrayMask& joined)
{
    if (values.m_IntCount == 0)
        return;
    const int16_t* intMap = clip.m_IntCurveMap.Get();
    const int32_t* table = clip.m_ObjectTable.Get();
    const uint32_t tableCount = table != nullptr ? clip.m_ObjectCount : 0;
    for (uint32_t i = 0; i < values.m_IntCount; ++i)
    {
        const int32_t k = CurveOf(intMap, i, 1, curves);
        const float sampled = k < 0 ? -1.0f : c[k];
        // The sampled index must address an entry of the table; anything else (negative, past
        // the end, not a number) keeps the default.
        const uint64_t entry = sampled >= 0.0f && sampled < static_cast<float>(tableCount)
                                   ? static_cast<uint64_t>(static_cast<uint32_t>(sampled)) * objectTableStride / 4
                                   : UINT64_MAX;
        if (entry < tableCount)
        {
            values.m_IntValues[i] = table[entry];
            clipMask.m_IntValues[i] = 1;
            joined.m_IntValues[i] = 1;
        }
        else
        {
            values.m_IntValues[i] = defaults.m_IntValues[i];
            clipMask.m_IntValues[i] = 0;
        }
    }
}

// How many values of a run lie below count (the values array may be a shorter prefix of the
// set's values; runs are in value order, so the first run past it ends the list).
inline uint32_t RunBelow(const ClipValueRun& run, uint32_t count)
{
    return run.m_Value >= count ? 0 : std::min(run.m_Count, count - run.m_Value);
}

// Runs of vectors of kComponents curves each, one load per vector (the output has room past its
// curves); a three-component vector takes its fourth lane from w.
template <uint32_t kComponents>
void CopyVectorRuns(const ClipValueRun* begin, const ClipValueRun* end, uint32_t count, const float* c, float4* out,
                    float w)
{
#if defined(__SSE__)
    const __m128 keep = kComponents == 4 ? _mm_castsi128_ps(_mm_set1_epi32(-1))
                                         : _mm_castsi128_ps(_mm_set_epi32(0, -1, -1, -1));
    const __m128 fourth = kComponents == 4 ? _mm_setzero_ps() : _mm_set_ps(w, 0.0f, 0.0f, 0.0f);
#endif
    for (const ClipValueRun* run = begin; run != end; ++run)
    {
        const uint32_t n = RunBelow(*run, count);
        if (n == 0)
            return;
        const float* from = c + run->m_Curve;
        float4* to = out + run->m_Value;
        for (uint32_t i = 0; i < n; ++i, from += kComponents)
        {
#if defined(__SSE__)
            simd::Store(to[i], _mm_or_ps(_mm_and_ps(_mm_loadu_ps(from), keep), fourth));
#else
            to[i] = {from[0], from[1], from[2], kComponents == 4 ? from[3] : w};
#endif
        }
    }
}

template <class T>
void CopyDefaultRuns(const ClipValueRun* begin, const ClipValueRun* end, uint32_t count, const T* fallback, T* out)
{
    for (const ClipValueRun* run = begin; run != end; ++run)
    {
        const uint32_t n = RunBelow(*run, count);
        if (n == 0)
            return;
        std::copy(fallback + run->m_Value, fallback + run->m_Value + n, out + run->m_Value);
    }
}

// The clip's plan says which values it drives from which curves: no map entry is looked at.
void ValuesFromPlan(const ValueArray& defaults, const float* c, const ClipValuePlan& plan, ValueArray& values)
{
    const ClipValueRun* runs = plan.m_Runs.Get();
    // The arrays of a part are looked up only when it has values.
    auto part = [&](uint32_t p, uint32_t count, auto copyDriven, const auto& fallbackArray, auto& outArray) {
        if (count == 0)
            return;
        auto* out = outArray.Get();
        const ClipValueRun* driven = runs + plan.m_Begin[p];
        const ClipValueRun* rest = driven + plan.m_DrivenRuns[p];
        copyDriven(driven, rest, count, out);
        CopyDefaultRuns(rest, rest + plan.m_DefaultRuns[p], count, fallbackArray.Get(), out);
    };
    part(kPlanPositions, values.m_PositionCount,
         [c](const ClipValueRun* b, const ClipValueRun* e, uint32_t n, float4* out) {
             CopyVectorRuns<3>(b, e, n, c, out, 0.0f);
         },
         defaults.m_PositionValues, values.m_PositionValues);
    part(kPlanQuaternions, values.m_QuaternionCount,
         [c](const ClipValueRun* b, const ClipValueRun* e, uint32_t n, float4* out) {
             CopyVectorRuns<4>(b, e, n, c, out, 0.0f);
         },
         defaults.m_QuaternionValues, values.m_QuaternionValues);
    part(kPlanScales, values.m_ScaleCount,
         [c](const ClipValueRun* b, const ClipValueRun* e, uint32_t n, float4* out) {
             CopyVectorRuns<3>(b, e, n, c, out, 1.0f);
         },
         defaults.m_ScaleValues, values.m_ScaleValues);
    part(kPlanFloats, values.m_FloatCount,
         [c](const ClipValueRun* b, const ClipValueRun* e, uint32_t count, float* out) {
             for (const ClipValueRun* run = b; run != e; ++run)
             {
                 const uint32_t n = RunBelow(*run, count);
                 if (n == 0)
                     return;
                 std::copy(c + run->m_Curve, c + run->m_Curve + n, out + run->m_Value);
             }
         },
         defaults.m_FloatValues, values.m_FloatValues);
}
} // namespace

const ValueArrayMask& ValuesFromClip(const ValueArray& defaults, const ClipOutput& clipOutput,
                                     const AnimationSetClip& clip, uint32_t objectTableStride, ValueArray& values,
                                     ValueArrayMask& clipMask, ValueArrayMask* layerMask)
{
    const float* c = clipOutput.m_Values.Get();
    const uint32_t curves = c != nullptr ? clipOutput.m_Count : 0;
    // Without a layer mask the clip's flags are or-ed into themselves.
    ValueArrayMask& joined = layerMask != nullptr ? *layerMask : clipMask;
    const ClipValuePlan* plan = clip.m_ValuePlan.Get();
    // The plan reads past the curves it needs only into the output's room.
    if (plan != nullptr && plan->m_CurveLimit <= curves && plan->m_Driven.Get() != nullptr)
    {
        const ValueArrayMask& driven = *plan->m_Driven.Get();
        ValuesFromPlan(defaults, c, *plan, values);
        if (layerMask != nullptr)
            OrValueArrayMask(*layerMask, driven);
        IntValuesFromClip(defaults, c, curves, clip, objectTableStride, values, clipMask, joined);
        return driven;
    }

    auto vectors = [&](const OffsetPtr<int16_t>& mapPtr, const OffsetPtr<float4>& defaultPtr, OffsetPtr<float4>& outPtr,
                       uint32_t count, OffsetPtr<uint8_t>& flagPtr, OffsetPtr<uint8_t>& joinedPtr, uint32_t components,
                       float w) {
        if (count == 0)
            return;
        const int16_t* map = mapPtr.Get();
        const float4* fallback = defaultPtr.Get();
        float4* out = outPtr.Get();
        uint8_t* flags = flagPtr.Get();
        uint8_t* joinedFlags = joinedPtr.Get();
        if (map == nullptr)
        {
            for (uint32_t i = 0; i < count; ++i)
            {
                out[i] = fallback[i];
                flags[i] = 0;
            }
            return;
        }
        // A curve index read as unsigned puts -1 past every bound, so one compare tells a vector
        // whose curves all lie in the output (and one more whether a full four-lane load does).
        const uint32_t startLimit = curves >= components ? curves - components + 1 : 0;
#if defined(__SSE__)
        // A three-component vector takes its fourth lane from w; the last curves, where a full
        // load would pass the end, go one by one.
        const uint32_t loadLimit = curves >= 4 ? curves - 3 : 0;
        const __m128 keep = components == 4 ? _mm_castsi128_ps(_mm_set1_epi32(-1))
                                            : _mm_castsi128_ps(_mm_set_epi32(0, -1, -1, -1));
        const __m128 fourth = components == 4 ? _mm_setzero_ps() : _mm_set_ps(w, 0.0f, 0.0f, 0.0f);
#endif
        for (uint32_t i = 0; i < count; ++i)
        {
            const uint32_t k = static_cast<uint32_t>(static_cast<int32_t>(map[i]));
            if (k >= startLimit)
            {
                out[i] = fallback[i];
                flags[i] = 0;
                continue;
            }
#if defined(__SSE__)
            if (k < loadLimit)
                simd::Store(out[i], _mm_or_ps(_mm_and_ps(_mm_loadu_ps(c + k), keep), fourth));
            else
#endif
                out[i] = {c[k], c[k + 1], c[k + 2], components == 4 ? c[k + 3] : w};
            flags[i] = 1;
            joinedFlags[i] = 1;
        }
    };
    vectors(clip.m_PositionCurveMap, defaults.m_PositionValues, values.m_PositionValues, values.m_PositionCount,
            clipMask.m_PositionValues, joined.m_PositionValues, 3, 0.0f);
    vectors(clip.m_QuaternionCurveMap, defaults.m_QuaternionValues, values.m_QuaternionValues,
            values.m_QuaternionCount, clipMask.m_QuaternionValues, joined.m_QuaternionValues, 4, 0.0f);
    vectors(clip.m_ScaleCurveMap, defaults.m_ScaleValues, values.m_ScaleValues, values.m_ScaleCount,
            clipMask.m_ScaleValues, joined.m_ScaleValues, 3, 1.0f);

    const int16_t* floatMap = clip.m_FloatCurveMap.Get();
    for (uint32_t i = 0; i < values.m_FloatCount; ++i)
    {
        const int32_t k = CurveOf(floatMap, i, 1, curves);
        values.m_FloatValues[i] = k < 0 ? defaults.m_FloatValues[i] : c[k];
        clipMask.m_FloatValues[i] = k < 0 ? 0 : 1;
        if (k >= 0)
            joined.m_FloatValues[i] = 1;
    }

    IntValuesFromClip(defaults, c, curves, clip, objectTableStride, values, clipMask, joined);
    return clipMask;
}

void ClipStartStopValues(const ClipMuscleConstant& constant, const AnimationSetClip& clip, const ValueArrayMask& clipMask,
                         ValueArray& startValues, ValueArray& stopValues)
{
    const ValueDelta* deltas = constant.m_ValueArrayDelta.Get();
    auto vectors = [&](const OffsetPtr<int16_t>& mapPtr, OffsetPtr<float4>& startPtr, OffsetPtr<float4>& stopPtr,
                       uint32_t count, const OffsetPtr<uint8_t>& flagPtr, uint32_t components, const float4& none) {
        const int16_t* map = mapPtr.Get();
        const uint8_t* flags = flagPtr.Get();
        for (uint32_t i = 0; map != nullptr && i < count; ++i)
        {
            if (!flags[i])
                continue;
            const int32_t k = map[i];
            if (!ValidDelta(k, components, constant))
            {
                // No recorded ends: both the same, so no correction follows.
                startPtr[i] = none;
                stopPtr[i] = none;
                continue;
            }
            const ValueDelta* d = deltas + k;
            startPtr[i] = {d[0].m_Start, d[1].m_Start, d[2].m_Start, components == 4 ? d[3].m_Start : 0.0f};
            stopPtr[i] = {d[0].m_Stop, d[1].m_Stop, d[2].m_Stop, components == 4 ? d[3].m_Stop : 0.0f};
        }
    };
    vectors(clip.m_PositionCurveMap, startValues.m_PositionValues, stopValues.m_PositionValues,
            std::min(startValues.m_PositionCount, stopValues.m_PositionCount), clipMask.m_PositionValues, 3,
            {0.0f, 0.0f, 0.0f, 0.0f});
    vectors(clip.m_QuaternionCurveMap, startValues.m_QuaternionValues, stopValues.m_QuaternionValues,
            std::min(startValues.m_QuaternionCount, stopValues.m_QuaternionCount), clipMask.m_QuaternionValues, 4,
            {0.0f, 0.0f, 0.0f, 1.0f});
    vectors(clip.m_ScaleCurveMap, startValues.m_ScaleValues, stopValues.m_ScaleValues,
            std::min(startValues.m_ScaleCount, stopValues.m_ScaleCount), clipMask.m_ScaleValues, 3,
            {1.0f, 1.0f, 1.0f, 0.0f});

    const int16_t* floatMap = clip.m_FloatCurveMap.Get();
    const uint32_t floats = std::min(startValues.m_FloatCount, stopValues.m_FloatCount);
    for (uint32_t i = 0; floatMap != nullptr && i < floats; ++i)
    {
        if (!clipMask.m_FloatValues[i])
            continue;
        const int32_t k = floatMap[i];
        const bool valid = ValidDelta(k, 1, constant);
        startValues.m_FloatValues[i] = valid ? deltas[k].m_Start : 0.0f;
        stopValues.m_FloatValues[i] = valid ? deltas[k].m_Stop : 0.0f;
    }
}

void RemoveBoneMotion(const EvaluationBindings& bindings, const xform& motionX, ValueArray& values,
                      AvatarWorkspace& workspace)
{
    const AvatarConstant* avatar = bindings.avatar;
    const Skeleton* chain = avatar != nullptr ? avatar->m_RootMotionSkeleton.Get() : nullptr;
    const int32_t* map = avatar != nullptr ? avatar->m_RootMotionSkeletonIndexArray.Get() : nullptr;
    SkeletonPose* poseA = workspace.m_RootMotionSkeletonPoseWsA;
    SkeletonPose* poseB = workspace.m_RootMotionSkeletonPoseWsB;
    if (chain == nullptr || chain->m_Count == 0 || map == nullptr || poseA == nullptr || poseB == nullptr ||
        avatar->m_RootMotionSkeletonIndexCount < chain->m_Count || poseA->m_Count < chain->m_Count ||
        poseB->m_Count < chain->m_Count)
        return;
    const SkeletonPose* avatarPose = avatar->m_AvatarSkeletonPose.Get();
    const uint32_t avatarNodes = avatarPose != nullptr ? avatarPose->m_Count : 0;
    const int32_t n = static_cast<int32_t>(chain->m_Count);
    xform* a = poseA->m_X.Get();

    for (int32_t node = 0; node < n; ++node)
    {
        const int32_t avatarNode = map[node];
        xform local;
        if (avatarNode >= 0 && static_cast<uint32_t>(avatarNode) < avatarNodes)
            local = avatarPose->m_X[avatarNode];
        const int32_t p = NodeValueIndex(bindings, avatarNode, 0, values.m_PositionCount);
        const int32_t r = NodeValueIndex(bindings, avatarNode, 1, values.m_QuaternionCount);
        const int32_t s = NodeValueIndex(bindings, avatarNode, 2, values.m_ScaleCount);
        if (p >= 0)
            local.t = values.m_PositionValues[p];
        if (r >= 0)
            local.q = values.m_QuaternionValues[r];
        if (s >= 0)
            local.s = values.m_ScaleValues[s];
        a[node] = local;
    }
    SkeletonPoseLocalToGlobal(*chain, *poseA, *poseB);
    a[0] = motionX;
    if (avatar->m_RootMotionBoneIndex > 0 && n >= 2)
        SkeletonPoseLocalToGlobalChain(*chain, *poseA, *poseB, n - 2, 0);
    // The bone keeps its global placement under the moved root.
    SkeletonPoseGlobalToLocalChain(*chain, *poseB, *poseA, n - 1, n - 1);
    a[0] = xform();

    for (int32_t node = 0; node < n; ++node)
    {
        const int32_t avatarNode = map[node];
        const int32_t p = NodeValueIndex(bindings, avatarNode, 0, values.m_PositionCount);
        const int32_t r = NodeValueIndex(bindings, avatarNode, 1, values.m_QuaternionCount);
        const int32_t s = NodeValueIndex(bindings, avatarNode, 2, values.m_ScaleCount);
        if (p >= 0)
            values.m_PositionValues[p] = a[node].t;
        if (r >= 0)
            values.m_QuaternionValues[r] = a[node].q;
        if (s >= 0)
            values.m_ScaleValues[s] = a[node].s;
    }
}

void RootMotionFromBone(const EvaluationBindings& bindings, MotionOutput& motion, ValueArray& values,
                        ValueArray& startValues, ValueArray& stopValues, AvatarWorkspace& workspace)
{
    RemoveBoneMotion(bindings, motion.m_MotionStartX, startValues, workspace);
    RemoveBoneMotion(bindings, motion.m_MotionStopX, stopValues, workspace);
    RemoveBoneMotion(bindings, motion.m_MotionX, values, workspace);
}

bool ResolveStateClipSampling(const EvaluationBindings& bindings, const AvatarInput& input, uint32_t layerIndex,
                              bool additive, AvatarWorkspace& workspace, ValueArray* outputValues,
                              AnimationSetMemory& setMemory, StateClipSampling& sampling)
{
    ControllerWorkspace* cw = workspace.m_ControllerWorkspace;
    if (bindings.controller == nullptr || bindings.animationSet == nullptr || bindings.avatar == nullptr ||
        cw == nullptr || cw->m_ClipSlots == nullptr || bindings.defaultValues == nullptr ||
        setMemory.m_ClipOutput == nullptr || cw->m_ClipMask == nullptr)
        return false;
    sampling.bindings = &bindings;
    sampling.input = &input;
    sampling.set = bindings.animationSet;
    sampling.setClips = bindings.animationSet->m_Clips.Get();
    sampling.defaults = bindings.defaultValues;
    sampling.workspace = &workspace;
    sampling.cw = cw;
    sampling.slots = cw->m_ClipSlots;
    sampling.clipOutput = setMemory.m_ClipOutput;
    sampling.setMemory = &setMemory;
    sampling.outputValues = outputValues;
    sampling.layerIndex = layerIndex;
    sampling.additive = additive;
    sampling.human = AvatarIsHuman(*bindings.avatar);
    sampling.rootMotionBone = AvatarHasRootMotionBone(*bindings.avatar);
    return true;
}

void EvaluateStateClips(const EvaluationBindings& bindings, const AvatarInput& input, uint32_t layerIndex,
                        bool additive, bool isCurrent, uint32_t& slotCount, AvatarWorkspace& workspace,
                        ValueArray* outputValues, AnimationSetMemory& setMemory, float weight)
{
    const ControllerConstant* controller = bindings.controller;
    ControllerWorkspace* cw = workspace.m_ControllerWorkspace;
    StateClipSampling sampling;
    if (!ResolveStateClipSampling(bindings, input, layerIndex, additive, workspace, outputValues, setMemory, sampling) ||
        layerIndex >= controller->m_LayerCount)
        return;
    const LayerConstant* layer = controller->m_LayerArray[layerIndex].Get();
    if (layer == nullptr || layer->m_StateMachineIndex >= cw->m_StateMachineCount)
        return;
    const StateMachineOutput* machineOutput = cw->m_StateMachineOutput[layer->m_StateMachineIndex];
    if (machineOutput == nullptr)
        return;
    SampleStateClips(sampling, isCurrent ? machineOutput->m_Current : machineOutput->m_Next,
                     layer->m_StateMachineMotionSetIndex, weight, slotCount);
}

void SampleStateClips(const StateClipSampling& sampling, const StateOutput& side, uint32_t motionSet, float weight,
                      uint32_t& slotCount)
{
    if (motionSet >= side.m_MotionSetCount || side.m_MotionSets.Get() == nullptr)
        return;
    const MotionSetOutput& leaves = side.m_MotionSets[motionSet];
    const EvaluationBindings& bindings = *sampling.bindings;
    const AvatarInput& input = *sampling.input;
    const AnimationSet* set = sampling.set;
    const AnimationSetClip* setClips = sampling.setClips;
    AnimationSetMemory& setMemory = *sampling.setMemory;
    AvatarWorkspace& workspace = *sampling.workspace;
    ControllerWorkspace* cw = sampling.cw;
    const bool human = sampling.human;
    const bool rootMotionBone = sampling.rootMotionBone;
    const bool additive = sampling.additive;
    ClipSlotSet& slots = *sampling.slots;
    ClipOutput& clipOutput = *sampling.clipOutput;
    ValueArrayMask& clipMaskRecord = *cw->m_ClipMask;
    const uint32_t leafCount = std::min(leaves.m_LeafCount, leaves.m_Capacity);
    const int32_t* clipIndices = leaves.m_ClipIndices.Get();
    const float* leafWeights = leaves.m_Weights.Get();
    const bool* leafReverse = leaves.m_Reverse.Get();
    const bool* leafMirror = leaves.m_Mirror.Get();
    const float* leafCycleOffsets = leaves.m_CycleOffsets.Get();
    const uint32_t clipCount = std::min(set->m_ClipCount, setMemory.m_ClipCount);

    for (uint32_t j = 0; j < leafCount && slotCount < slots.m_Count; ++j)
    {
        const int32_t clipIndex = clipIndices[j];
        if (clipIndex < 0 || static_cast<uint32_t>(clipIndex) >= clipCount)
            continue;
        const AnimationSetClip& entry = setClips[clipIndex];
        const ClipMuscleConstant* constant = entry.m_Clip.Get();
        ClipMemory* clipMemory = setMemory.m_ClipMemory[clipIndex];
        const Clip* clip = constant != nullptr ? constant->m_Clip.Get() : nullptr;
        if (clip == nullptr || clipMemory == nullptr)
            continue;
        const uint32_t n = slotCount;
        const bool reverse = leafReverse[j];
        const float leafCycleOffset = leafCycleOffsets[j];
        MotionOutput* slotMotion = slots.m_Motions != nullptr ? slots.m_Motions[n] : nullptr;
        HumanPose* slotPose = slots.m_HumanPoses != nullptr ? slots.m_HumanPoses[n] : nullptr;
        const bool withMotion = (human && slotMotion != nullptr && slotPose != nullptr) ||
                                (!human && rootMotionBone && slotMotion != nullptr);

        ClipMotionInput motionInput;
        if (withMotion)
        {
            motionInput.m_Time = side.m_NormalizedTime;
            motionInput.m_PreviousTime = side.m_PreviousNormalizedTime;
            motionInput.m_TargetIndex = human ? std::clamp(input.m_TargetIndex, 0, 5) : 0;
            motionInput.m_TargetTime = human ? input.m_TargetNormalizedTime : 1.0f;
            motionInput.m_Reverse = reverse;
            motionInput.m_Mirror = leafMirror[j];
            motionInput.m_CycleOffset = leafCycleOffset;
            if (human)
                EvaluatePreviousRootAndFeet(*constant, motionInput, *slotMotion, *clipMemory);
            else
                ComputeGenericClipMotion(*constant, motionInput, *slotMotion, *clipMemory);
        }

        ValueArray& values = sampling.outputValues != nullptr && n == 0 ? *sampling.outputValues : *slots.m_Values[n];
        float mappedTime = 0.0f;
        float integerPart = 0.0f;
        const float cycleOffset = constant->m_CycleOffset + leafCycleOffset;
        const float clipTime = ComputeClipTime(constant->m_LoopTime, reverse, side.m_NormalizedTime, constant->m_StartTime,
                                               constant->m_StopTime, cycleOffset, mappedTime, integerPart);
        EvaluateClip(*clip, clipTime, *clipMemory, clipOutput);
        const ValueArrayMask& clipMask = ValuesFromClip(*sampling.defaults, clipOutput, entry, set->m_ObjectTableStride,
                                                        values, clipMaskRecord, cw->m_LayerMask);

        const bool loopBlend = constant->m_LoopTime && constant->m_LoopBlend;
        if (additive || loopBlend)
            ClipStartStopValues(*constant, entry, clipMask, *cw->m_ClipStartValues, *cw->m_ClipStopValues);

        if (withMotion)
        {
            if (human)
            {
                ComputeHumanClipMotion(*constant, motionInput, clipOutput.m_Values.Get(), *slotMotion, *slotPose,
                                       *clipMemory);
                if (additive && workspace.m_HumanPoseWs != nullptr)
                {
                    HumanPose& start = *workspace.m_HumanPoseWs;
                    HumanPoseFromClipStart(*constant, start);
                    if (constant->m_Mirror)
                        HumanPoseMirror(start);
                    slotPose->m_RootX = XformMul(slotMotion->m_MotionX, slotPose->m_RootX);
                    HumanPoseSubtract(*slotPose, *slotPose, start);
                    for (HumanGoal& goal : slotPose->m_GoalArray)
                        goal.m_X = xform();
                    MotionOutputClear(*slotMotion);
                }
            }
            else if (additive)
                MotionOutputClear(*slotMotion);
            else
                RootMotionFromBone(bindings, *slotMotion, values, *cw->m_ClipStartValues, *cw->m_ClipStopValues,
                                   workspace);

            const int32_t gravity = set->m_GravityWeightIndex;
            if (gravity >= 0 && static_cast<uint32_t>(gravity) < values.m_FloatCount && clipMask.m_FloatValues[gravity])
                slotMotion->m_GravityWeight = values.m_FloatValues[gravity];
            else
                slotMotion->m_GravityWeight = constant->m_LoopBlendPositionY ? 1.0f : 0.0f;
        }

        if (additive)
            ValueArraySubtract(*cw->m_ClipStartValues, values, clipMask);
        if (loopBlend)
            ValueArrayAddDelta(*cw->m_ClipStartValues, *cw->m_ClipStopValues, values, clipMask, mappedTime);

        const float slotWeight = leafWeights[j] * weight;
        slots.m_Weights[n] = slotWeight;

        if (cw->m_EventCount < cw->m_EventCapacity)
        {
            float previousMapped = 0.0f;
            float previousInteger = 0.0f;
            AnimatorEventRecord& record = cw->m_Events[cw->m_EventCount++];
            record.m_ClipIndex = entry.m_ClipIndex;
            record.m_LayerIndex = static_cast<int32_t>(sampling.layerIndex);
            record.m_Weight = slotWeight;
            record.m_FromTime = ComputeClipTime(constant->m_LoopTime, reverse, side.m_PreviousNormalizedTime,
                                                constant->m_StartTime, constant->m_StopTime, cycleOffset,
                                                previousMapped, previousInteger);
            record.m_ToTime = clipTime;
            record.m_Reverse = reverse;
        }
        slotCount = n + 1;
    }
}
} // namespace kinetra
