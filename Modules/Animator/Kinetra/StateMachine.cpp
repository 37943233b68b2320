#include "Modules/Animator/Kinetra/StateMachine.h"

#include "Modules/Animator/Kinetra/RuntimeArrays.h"

#include <algorithm>
#include <cmath>

namespace kinetra
{
namespace
{
const StateConstant& StateAt(const StateMachineConstant& constant, uint32_t index)
{
    return *constant.m_StateConstantArray.Get()[index].Get();
}

float TimingWeight(const StateMachineInput& input, uint32_t motionSet)
{
    if (input.m_MotionSetTimingWeights == nullptr)
        return motionSet == 0 ? 1.0f : 0.0f;
    return input.m_MotionSetTimingWeights[motionSet];
}

bool HasBlendTree(const StateConstant& state, uint32_t motionSet)
{
    const int32_t index = state.m_BlendTreeConstantIndexArray.Get()[motionSet];
    return index >= 0 && static_cast<uint32_t>(index) < state.m_BlendTreeCount &&
           state.m_BlendTreeConstantArray.Get()[index].Get() != nullptr;
}

const ValueConstant* FindParameter(const ValueArrayConstant* definitions, uint32_t id)
{
    const uint32_t index = FindValueIndex(definitions, id);
    return index != kNoIndex ? definitions->m_ValueArray.Get() + index : nullptr;
}

// Slots are read only inside the values' arrays: a definition from another controller reads
// as a condition that does not hold.
bool ReadBoolSlot(const ValueArray& values, uint32_t index, bool& value)
{
    if (index >= values.m_BoolCount)
        return false;
    value = values.m_BoolValues.Get()[index] != 0;
    return true;
}

bool ReadIntSlotAsFloat(const ValueArray& values, uint32_t index, float& value)
{
    if (index >= values.m_IntCount)
        return false;
    value = static_cast<float>(values.m_IntValues.Get()[index]);
    return true;
}

bool ReadNumber(const ValueArray& values, const ValueConstant& parameter, float& value)
{
    if (parameter.m_Type == kIntType)
        return ReadIntSlotAsFloat(values, parameter.m_Index, value);
    if (parameter.m_Type == kFloatType && parameter.m_Index < values.m_FloatCount)
    {
        value = values.m_FloatValues.Get()[parameter.m_Index];
        return true;
    }
    return false;
}

// Whether the current state's time passes the exit time in this step, and by how much.
bool PassesExitTime(float exitTime, float previous, float current, float& overshoot)
{
    if (exitTime > 1.0f)
    {
        if (previous < exitTime && exitTime <= current)
        {
            overshoot = current - exitTime;
            return true;
        }
        return false;
    }
    const float previousFraction = std::fmod(previous, 1.0f);
    const float currentFraction = std::fmod(current, 1.0f);
    const bool wrapped = previousFraction > currentFraction;
    if ((wrapped ? previousFraction - 1.0f : previousFraction) < exitTime && exitTime <= currentFraction)
    {
        overshoot = currentFraction - exitTime;
        return true;
    }
    const float end = wrapped ? currentFraction + 1.0f : currentFraction;
    if (previousFraction < exitTime && exitTime <= end)
    {
        overshoot = end - exitTime;
        return true;
    }
    return false;
}

bool ConditionHolds(const ConditionConstant& condition, const TransitionContext& context,
                    const ValueArrayConstant* definitions, float& overshoot)
{
    if (condition.m_ConditionMode == kConditionExitTime)
        return PassesExitTime(condition.m_ExitTime, context.previousTime, context.currentTime, overshoot);
    if (condition.m_ConditionMode == kConditionNone || condition.m_ConditionMode > kConditionNotEqual ||
        context.values == nullptr)
        return false;
    const ValueConstant* parameter = FindParameter(definitions, condition.m_EventID);
    if (parameter == nullptr)
        return false;
    const ValueArray& values = *context.values;
    bool flag = false;
    float number = 0.0f;
    switch (condition.m_ConditionMode)
    {
        case kConditionIf: return ReadBoolSlot(values, parameter->m_Index, flag) && flag;
        case kConditionIfNot: return ReadBoolSlot(values, parameter->m_Index, flag) && !flag;
        case kConditionGreater: return ReadNumber(values, *parameter, number) && number > condition.m_EventThreshold;
        case kConditionLess: return ReadNumber(values, *parameter, number) && number < condition.m_EventThreshold;
        case kConditionEquals:
            return ReadIntSlotAsFloat(values, parameter->m_Index, number) && number == condition.m_EventThreshold;
        case kConditionNotEqual:
            return ReadIntSlotAsFloat(values, parameter->m_Index, number) && number != condition.m_EventThreshold;
        default: return false;
    }
}

// A finished transition consumes the triggers its "if" conditions tested.
void FlagConsumedTriggers(const TransitionConstant& transition, const ValueArrayConstant* definitions,
                          StateMachineWorkspace& workspace)
{
    for (uint32_t c = 0; c < transition.m_ConditionConstantCount; ++c)
    {
        const ConditionConstant* condition = transition.m_ConditionConstantArray.Get()[c].Get();
        if (condition == nullptr || condition->m_ConditionMode != kConditionIf)
            continue;
        const ValueConstant* parameter = FindParameter(definitions, condition->m_EventID);
        if (parameter != nullptr && parameter->m_Type == kTriggerType &&
            parameter->m_Index < workspace.m_TriggerResetFlagCount)
            workspace.m_TriggerResetFlags[parameter->m_Index] = 1;
    }
}

bool CreateMotionSetOutputs(StateOutput& side, uint32_t count, uint32_t capacity, memory::Allocator& allocator)
{
    if (!AssignRuntimeArray(side.m_MotionSets, count, allocator))
        return false;
    side.m_MotionSetCount = count;
    for (uint32_t k = 0; k < count; ++k)
    {
        MotionSetOutput& set = side.m_MotionSets[k];
        const bool made = AssignRuntimeArray(set.m_ClipIndices, capacity, allocator) &&
                          AssignRuntimeArray(set.m_Weights, capacity, allocator) &&
                          AssignRuntimeArray(set.m_Reverse, capacity, allocator) &&
                          AssignRuntimeArray(set.m_Mirror, capacity, allocator) &&
                          AssignRuntimeArray(set.m_CycleOffsets, capacity, allocator);
        if (!made)
            return false;
        set.m_Capacity = capacity;
    }
    return true;
}

void DestroyMotionSetOutputs(StateOutput& side, memory::Allocator& allocator)
{
    MotionSetOutput* sets = side.m_MotionSets.Get();
    if (sets == nullptr)
        return;
    for (uint32_t k = 0; k < side.m_MotionSetCount; ++k)
    {
        allocator.Deallocate(sets[k].m_ClipIndices.Get());
        allocator.Deallocate(sets[k].m_Weights.Get());
        allocator.Deallocate(sets[k].m_Reverse.Get());
        allocator.Deallocate(sets[k].m_Mirror.Get());
        allocator.Deallocate(sets[k].m_CycleOffsets.Get());
    }
    allocator.Deallocate(sets);
}

void ClearLeafCounts(StateOutput& side, uint32_t count)
{
    MotionSetOutput* sets = side.m_MotionSets.Get();
    for (uint32_t k = 0; k < std::min(count, side.m_MotionSetCount); ++k)
        sets[k].m_LeafCount = 0;
}

bool HasLeaves(const StateOutput& side, uint32_t motionSet)
{
    return motionSet < side.m_MotionSetCount && side.m_MotionSets.Get()[motionSet].m_LeafCount > 0;
}

// The largest node count among the blend trees of every state's motion sets.
uint32_t LargestBlendTree(const StateMachineConstant& constant)
{
    uint32_t largest = 0;
    for (uint32_t s = 0; s < constant.m_StateConstantCount; ++s)
    {
        const StateConstant* state = constant.m_StateConstantArray.Get()[s].Get();
        if (state == nullptr)
            continue;
        for (uint32_t k = 0; k < state->m_MotionSetCount; ++k)
        {
            if (HasBlendTree(*state, k))
            {
                const int32_t index = state->m_BlendTreeConstantIndexArray.Get()[k];
                largest = std::max(largest, state->m_BlendTreeConstantArray.Get()[index].Get()->m_NodeCount);
            }
        }
    }
    return largest;
}
} // namespace

StateMachineMemory* CreateStateMachineMemory(const StateMachineConstant& constant, memory::Allocator& allocator)
{
    StateMachineMemory* memory = ConstructInBlob<StateMachineMemory>(allocator);
    if (memory == nullptr)
        return nullptr;
    if (!AssignRuntimeArray(memory->m_MotionSetAutoWeightArray, constant.m_MotionSetCount, allocator))
    {
        allocator.Deallocate(memory);
        return nullptr;
    }
    memory->m_MotionSetCount = constant.m_MotionSetCount;
    memory->m_CurrentStateIndex = constant.m_DefaultState;
    return memory;
}

void DestroyStateMachineMemory(StateMachineMemory* memory, memory::Allocator& allocator)
{
    if (memory == nullptr)
        return;
    allocator.Deallocate(memory->m_MotionSetAutoWeightArray.Get());
    allocator.Deallocate(memory);
}

StateMachineWorkspace* CreateStateMachineWorkspace(const StateMachineConstant& constant, uint32_t blendedClipCapacity,
                                                   memory::Allocator& allocator)
{
    StateMachineWorkspace* workspace = ConstructInBlob<StateMachineWorkspace>(allocator);
    if (workspace == nullptr)
        return nullptr;
    BlendTreeSet& set = workspace->m_BlendTreeSet;
    const uint32_t count = constant.m_MotionSetCount;
    bool made = AssignRuntimeArray(set.m_Inputs, count, allocator) && AssignRuntimeArray(set.m_Outputs, count, allocator) &&
                AssignRuntimeArray(set.m_Workspaces, count, allocator);
    if (made)
    {
        set.m_Count = count;
        const uint32_t nodeCount = LargestBlendTree(constant);
        for (uint32_t k = 0; made && k < count; ++k)
        {
            set.m_Inputs[k].Set(CreateBlendTreeInput(allocator));
            set.m_Outputs[k].Set(CreateBlendTreeOutput(blendedClipCapacity, allocator));
            set.m_Workspaces[k].Set(CreateBlendTreeWorkspace(nodeCount, allocator));
            made = !set.m_Inputs[k].IsNull() && !set.m_Outputs[k].IsNull() && !set.m_Workspaces[k].IsNull();
        }
    }
    if (!made)
    {
        DestroyStateMachineWorkspace(workspace, allocator);
        return nullptr;
    }
    return workspace;
}

void DestroyStateMachineWorkspace(StateMachineWorkspace* workspace, memory::Allocator& allocator)
{
    if (workspace == nullptr)
        return;
    BlendTreeSet& set = workspace->m_BlendTreeSet;
    for (uint32_t k = 0; k < set.m_Count; ++k)
    {
        DestroyBlendTreeInput(set.m_Inputs[k].Get(), allocator);
        DestroyBlendTreeOutput(set.m_Outputs[k].Get(), allocator);
        DestroyBlendTreeWorkspace(set.m_Workspaces[k].Get(), allocator);
    }
    allocator.Deallocate(set.m_Inputs.Get());
    allocator.Deallocate(set.m_Outputs.Get());
    allocator.Deallocate(set.m_Workspaces.Get());
    allocator.Deallocate(workspace);
}

StateMachineOutput* CreateStateMachineOutput(const StateMachineConstant& constant, uint32_t blendedClipCapacity,
                                             memory::Allocator& allocator)
{
    StateMachineOutput* output = ConstructInBlob<StateMachineOutput>(allocator);
    if (output == nullptr)
        return nullptr;
    output->m_MotionSetCount = constant.m_MotionSetCount;
    if (!CreateMotionSetOutputs(output->m_Current, constant.m_MotionSetCount, blendedClipCapacity, allocator) ||
        !CreateMotionSetOutputs(output->m_Next, constant.m_MotionSetCount, blendedClipCapacity, allocator))
    {
        DestroyStateMachineOutput(output, allocator);
        return nullptr;
    }
    return output;
}

void DestroyStateMachineOutput(StateMachineOutput* output, memory::Allocator& allocator)
{
    if (output == nullptr)
        return;
    DestroyMotionSetOutputs(output->m_Current, allocator);
    DestroyMotionSetOutputs(output->m_Next, allocator);
    allocator.Deallocate(output);
}

int32_t FindStateIndex(const StateMachineConstant& constant, uint32_t id)
{
    for (uint32_t s = 0; s < constant.m_StateConstantCount; ++s)
    {
        const StateConstant* state = constant.m_StateConstantArray.Get()[s].Get();
        if (state != nullptr && (state->m_PathID == id || state->m_NameID == id))
            return static_cast<int32_t>(s);
    }
    return -1;
}

const TransitionConstant* GetTransition(const StateMachineConstant& constant, const StateConstant& state,
                                        uint32_t transitionId)
{
    if (transitionId < kAnyStateTransitionBase)
    {
        return transitionId < state.m_TransitionConstantCount
                   ? state.m_TransitionConstantArray.Get()[transitionId].Get()
                   : nullptr;
    }
    if (transitionId < kGotoTransitionId)
    {
        const uint32_t index = transitionId - kAnyStateTransitionBase;
        return index < constant.m_AnyStateTransitionConstantCount
                   ? constant.m_AnyStateTransitionConstantArray.Get()[index].Get()
                   : nullptr;
    }
    return nullptr;
}

TransitionTest EvaluateTransitionConditions(const TransitionConstant& transition, const TransitionContext& context,
                                            const ValueArrayConstant* definitions)
{
    TransitionTest test{transition.m_ConditionConstantCount > 0, 0.0f};
    for (uint32_t c = 0; c < transition.m_ConditionConstantCount; ++c)
    {
        const ConditionConstant* condition = transition.m_ConditionConstantArray.Get()[c].Get();
        float overshoot = test.overshoot;
        if (condition == nullptr || !ConditionHolds(*condition, context, definitions, overshoot))
        {
            test.met = false;
            break;
        }
        test.overshoot = overshoot;
    }
    return test;
}

float EvaluateStateMotions(const StateConstant& state, StateOutput& side, BlendTreeSet& blendTrees,
                           const ValueArrayConstant* definitions, const StateMachineInput& input, const ClipList& clips)
{
    const uint32_t motionSets = std::min({state.m_MotionSetCount, side.m_MotionSetCount, blendTrees.m_Count});
    float total = 0.0f;
    for (uint32_t k = 0; k < motionSets; ++k)
    {
        if (!HasBlendTree(state, k))
            continue;
        const BlendTreeConstant& tree =
            *state.m_BlendTreeConstantArray.Get()[state.m_BlendTreeConstantIndexArray.Get()[k]].Get();
        const LeafInfoConstant& leafInfo = state.m_LeafInfoArray.Get()[k];
        BlendTreeInput& treeInput = *blendTrees.m_Inputs[k].Get();
        BlendTreeOutput& treeOutput = *blendTrees.m_Outputs[k].Get();
        treeInput.m_Definitions = definitions;
        treeInput.m_Values = input.m_Values;
        EvaluateBlendTree(tree, treeInput, treeOutput, *blendTrees.m_Workspaces[k].Get(), clips, leafInfo.m_IndexOffset);

        MotionSetOutput& out = side.m_MotionSets.Get()[k];
        const uint32_t* clipIDs = leafInfo.m_IDArray.Get();
        uint32_t count = 0;
        uint32_t searchStart = 0;
        for (uint32_t l = 0; l < treeOutput.m_Capacity && count < out.m_Capacity; ++l)
        {
            const BlendTreeLeaf& leaf = treeOutput.m_Leaves.Get()[l];
            if (leaf.m_ClipID == kNoIndex)
                break;
            out.m_Weights[count] = leaf.m_Weight;
            out.m_Reverse[count] = leaf.m_Reverse != (state.m_Speed < 0.0f);
            out.m_Mirror[count] = leaf.m_Mirror != state.m_Mirror;
            out.m_CycleOffsets[count] = leaf.m_CycleOffset + state.m_CycleOffset;
            // Leaves come in leaf order, so each search resumes after the previous match.
            uint32_t p = searchStart;
            while (p < leafInfo.m_Count && clipIDs[p] != leaf.m_ClipID)
                ++p;
            if (p < leafInfo.m_Count)
            {
                out.m_ClipIndices[count] = static_cast<int32_t>(leafInfo.m_IndexOffset + p);
                ++count;
                searchStart = p + 1;
            }
            else
                searchStart = leafInfo.m_Count;
        }
        out.m_LeafCount = count;

        // A synchronized layer with a timing weight covers the lengths below it in proportion.
        float factor = 1.0f;
        for (uint32_t f = k + 1; f < motionSets; ++f)
        {
            if (HasBlendTree(state, f))
                factor *= 1.0f - TimingWeight(input, f);
        }
        total += factor * treeOutput.m_Duration * TimingWeight(input, k);
    }
    return total;
}

float EvaluateState(const ValueArrayConstant* definitions, const StateConstant& state, const StateMachineInput& input,
                    StateMachineMemory& memory, StateOutput& side, BlendTreeSet& blendTrees, bool isCurrent,
                    const ClipList& clips)
{
    ClearLeafCounts(side, side.m_MotionSetCount);
    side.m_IKOnFeet = state.m_IKOnFeet;
    const float length = EvaluateStateMotions(state, side, blendTrees, definitions, input, clips);
    // Without motion the speed has nothing to stretch: the state then runs in seconds, also at
    // speed 0, where the division would leave its time undefined.
    const float duration = length != 0.0f ? length / std::fabs(state.m_Speed) : 0.0f;
    const float divisor = duration != 0.0f ? duration : 1.0f;
    const float step = input.m_DeltaTime / divisor;
    GotoStateRequest* request = input.m_GotoStateRequest;
    float time;
    float previous;
    if (!memory.m_ActiveGotoState || request == nullptr || request->m_StateID != 0)
    {
        previous = isCurrent ? memory.m_CurrentStatePreviousTime : memory.m_NextStatePreviousTime;
        time = previous + step;
    }
    else
    {
        time = request->m_NormalizedTime + request->m_CarriedTime / divisor;
        previous = time - step;
        memory.m_ActiveGotoState = false;
        request->m_CarriedTime = 0.0f;
    }
    side.m_NormalizedTime = time;
    side.m_PreviousNormalizedTime = previous;
    if (isCurrent)
    {
        memory.m_CurrentStatePreviousTime = time;
        memory.m_CurrentStateDuration = duration;
    }
    else
    {
        memory.m_NextStatePreviousTime = time;
        memory.m_NextStateDuration = duration;
    }
    return duration;
}

void EvaluateStateMachine(const StateMachineConstant& constant, const StateMachineInput& input,
                          StateMachineOutput& output, StateMachineMemory& memory, StateMachineWorkspace& workspace,
                          const ClipList& clips)
{
    output.m_BlendFactor = 0.0f;
    ClearLeafCounts(output.m_Current, constant.m_MotionSetCount);
    ClearLeafCounts(output.m_Next, constant.m_MotionSetCount);
    float* autoWeights = memory.m_MotionSetAutoWeightArray.Get();
    if (constant.m_StateConstantCount == 0)
    {
        std::fill(autoWeights, autoWeights + memory.m_MotionSetCount, 0.0f);
        return;
    }
    const ValueArrayConstant* definitions = workspace.m_Definitions;
    BlendTreeSet& blendTrees = workspace.m_BlendTreeSet;
    const StateConstant& current = StateAt(constant, memory.m_CurrentStateIndex);
    const float duration =
        EvaluateState(definitions, current, input, memory, output.m_Current, blendTrees, true, clips);
    const float divisor = duration != 0.0f ? duration : 1.0f;

    const bool wasInTransition = memory.m_InTransition;
    const TransitionConstant* running =
        wasInTransition ? GetTransition(constant, current, memory.m_TransitionId) : nullptr;
    for (uint32_t k = 0; k < memory.m_MotionSetCount; ++k)
        autoWeights[k] = HasLeaves(output.m_Current, k) ? 1.0f : 0.0f;

    GotoStateRequest* request = input.m_GotoStateRequest;
    const int32_t gotoState = memory.m_ActiveGotoState && request != nullptr && request->m_StateID != 0
                                  ? FindStateIndex(constant, request->m_StateID)
                                  : -1;
    bool startedByConditions = false;
    float startOvershoot = 0.0f;
    if (gotoState >= 0)
    {
        memory.m_ActiveGotoState = false;
        memory.m_InTransition = true;
        memory.m_NextStateIndex = static_cast<uint32_t>(gotoState);
        memory.m_TransitionId = kGotoTransitionId;
        memory.m_TransitionDuration = request->m_TransitionDuration;
        memory.m_TransitionOffset = request->m_NormalizedTime;
        memory.m_TransitionTime = request->m_TransitionTime;
        memory.m_NextStatePreviousTime = request->m_TransitionTime + request->m_NormalizedTime;
        memory.m_InInterruptedTransition = wasInTransition;
    }
    else if (!(wasInTransition && memory.m_TransitionId == kGotoTransitionId))
    {
        // Which transitions may start: all without a running one; none while an atomic one runs;
        // while another runs, only those tested before it would have been.
        uint32_t anyLimit = constant.m_AnyStateTransitionConstantCount;
        uint32_t ownLimit = current.m_TransitionConstantCount;
        if (wasInTransition)
        {
            if (running == nullptr || running->m_Atomic)
                anyLimit = ownLimit = 0;
            else if (memory.m_TransitionId >= kAnyStateTransitionBase)
            {
                anyLimit = memory.m_TransitionId - kAnyStateTransitionBase;
                ownLimit = 0;
            }
            else
                ownLimit = memory.m_TransitionId;
        }
        const TransitionContext context{input.m_Values, output.m_Current.m_NormalizedTime,
                                        output.m_Current.m_PreviousNormalizedTime};
        for (uint32_t pass = 0; pass < 2 && !startedByConditions; ++pass)
        {
            const bool anyState = pass == 0;
            const uint32_t limit = anyState ? anyLimit : ownLimit;
            const OffsetPtr<TransitionConstant>* transitions =
                anyState ? constant.m_AnyStateTransitionConstantArray.Get() : current.m_TransitionConstantArray.Get();
            for (uint32_t i = 0; i < limit; ++i)
            {
                const TransitionConstant* transition = transitions[i].Get();
                if (transition == nullptr)
                    continue;
                const TransitionTest test = EvaluateTransitionConditions(*transition, context, definitions);
                if (!test.met ||
                    (transition->m_DestinationState == memory.m_CurrentStateIndex && !transition->m_CanTransitionToSelf))
                    continue;
                memory.m_InTransition = true;
                memory.m_NextStateIndex = transition->m_DestinationState;
                memory.m_TransitionId = anyState ? kAnyStateTransitionBase + i : i;
                memory.m_TransitionDuration = transition->m_TransitionDuration;
                memory.m_TransitionOffset = transition->m_TransitionOffset;
                memory.m_TransitionTime = 0.0f;
                memory.m_InInterruptedTransition = wasInTransition;
                // The destination's start time goes through the request, which the next state's
                // evaluation below applies.
                if (request != nullptr)
                {
                    request->m_StateID = 0;
                    request->m_NormalizedTime = transition->m_TransitionOffset;
                    request->m_CarriedTime =
                        test.overshoot != 0.0f ? test.overshoot * memory.m_CurrentStateDuration : 0.0f;
                    memory.m_ActiveGotoState = true;
                }
                else
                    memory.m_NextStatePreviousTime = transition->m_TransitionOffset;
                startedByConditions = true;
                startOvershoot = test.overshoot;
                break;
            }
        }
    }

    if (!memory.m_InTransition)
        return;
    float increment = startedByConditions ? startOvershoot : input.m_DeltaTime / divisor;
    increment = memory.m_TransitionDuration != 0.0f ? increment / memory.m_TransitionDuration : 1.0f;
    memory.m_TransitionTime += increment;
    output.m_BlendFactor = std::clamp(memory.m_TransitionTime, 0.0f, 1.0f);
    EvaluateState(definitions, StateAt(constant, memory.m_NextStateIndex), input, memory, output.m_Next, blendTrees,
                  false, clips);
    for (uint32_t k = 0; k < memory.m_MotionSetCount; ++k)
    {
        const bool currentLeaves = HasLeaves(output.m_Current, k);
        const bool nextLeaves = HasLeaves(output.m_Next, k);
        if (!currentLeaves && nextLeaves)
            autoWeights[k] = output.m_BlendFactor;
        else if (currentLeaves && !nextLeaves)
            autoWeights[k] = 1.0f - output.m_BlendFactor;
    }
    if (memory.m_TransitionTime < 1.0f)
        return;
    if (const TransitionConstant* finished = GetTransition(constant, current, memory.m_TransitionId))
        FlagConsumedTriggers(*finished, definitions, workspace);
    memory.m_CurrentStateIndex = memory.m_NextStateIndex;
    memory.m_CurrentStatePreviousTime = memory.m_NextStatePreviousTime;
    memory.m_CurrentStateDuration = memory.m_NextStateDuration;
    memory.m_InTransition = false;
    memory.m_InInterruptedTransition = false;
    memory.m_TransitionTime = 0.0f;
    memory.m_TransitionId = 0;
    memory.m_TransitionDuration = 0.0f;
    memory.m_TransitionOffset = 0.0f;
    output.m_BlendFactor = 1.0f;
}
} // namespace kinetra
