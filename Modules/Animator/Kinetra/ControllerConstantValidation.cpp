#include "Modules/Animator/Kinetra/ControllerConstantValidation.h"

#include "Modules/Animator/Kinetra/StateMachine.h"
#include "Runtime/Foundation/Log/LogSink.h"

#include <string>

namespace kinetra
{
namespace
{
// Each check answers the fault it found, or an empty string.
using Fault = std::string;

std::string Where(const char* what, uint32_t index)
{
    return std::string(what) + " " + std::to_string(index);
}

Fault CheckTransition(const TransitionConstant* transition, uint32_t stateCount)
{
    if (transition == nullptr)
        return "has no record";
    if (transition->m_DestinationState >= stateCount)
        return "names destination state " + std::to_string(transition->m_DestinationState) + " of " +
               std::to_string(stateCount);
    for (uint32_t c = 0; c < transition->m_ConditionConstantCount; ++c)
    {
        if (transition->m_ConditionConstantArray.Get()[c].IsNull())
            return Where("has no record for condition", c);
    }
    return {};
}

Fault CheckTransitions(const OffsetPtr<TransitionConstant>* transitions, uint32_t count, uint32_t limit,
                       uint32_t stateCount, const char* what)
{
    if (count >= limit)
        return "has " + std::to_string(count) + " " + what + "s, more than their identifiers allow";
    for (uint32_t t = 0; t < count; ++t)
    {
        Fault fault = CheckTransition(transitions[t].Get(), stateCount);
        if (!fault.empty())
            return Where(what, t) + " " + fault;
    }
    return {};
}

Fault CheckBlendNode(const BlendTreeNodeConstant& node, uint32_t n, uint32_t nodeCount)
{
    const uint32_t children = node.m_ChildCount;
    if (children >= nodeCount)
        return "has " + std::to_string(children) + " children in a tree of " + std::to_string(nodeCount) + " nodes";
    for (uint32_t l = 0; l < children; ++l)
    {
        const uint32_t child = node.m_ChildIndices.Get()[l];
        if (child <= n || child >= nodeCount)
            return "names child node " + std::to_string(child);
    }
    if (node.m_ClipID != kNoIndex || children == 0)
        return {};
    if (node.m_BlendType == kBlend1d)
    {
        const Blend1dDataConstant* data = node.m_Blend1dData.Get();
        if (data == nullptr || data->m_ChildCount != children)
            return "has no threshold for every child";
        return {};
    }
    if (node.m_BlendType > kBlend2dFreeformCartesian)
        return {};
    const Blend2dDataConstant* data = node.m_Blend2dData.Get();
    const uint64_t pairs = static_cast<uint64_t>(children) * children;
    if (data == nullptr || data->m_ChildPositionCount != children || data->m_ChildMagnitudeCount != children ||
        data->m_ChildPairVectorCount != pairs || data->m_ChildPairAvgMagInvCount != pairs ||
        data->m_ChildNeighborListCount != children)
        return "has 2D tables that do not match its children";
    for (uint32_t i = 0; i < children; ++i)
    {
        const MotionNeighborList& list = data->m_ChildNeighborListArray.Get()[i];
        for (uint32_t k = 0; k < list.m_Count; ++k)
        {
            if (list.m_NeighborArray.Get()[k] >= children)
                return "names neighbour " + std::to_string(list.m_NeighborArray.Get()[k]) + " of child " +
                       std::to_string(i);
        }
    }
    return {};
}

Fault CheckBlendTree(const BlendTreeConstant& tree)
{
    for (uint32_t n = 0; n < tree.m_NodeCount; ++n)
    {
        const BlendTreeNodeConstant* node = tree.m_NodeArray.Get()[n].Get();
        if (node == nullptr)
            return Where("has no record for node", n);
        Fault fault = CheckBlendNode(*node, n, tree.m_NodeCount);
        if (!fault.empty())
            return Where("node", n) + " " + fault;
    }
    return {};
}

Fault CheckState(const StateConstant& state, const StateMachineConstant& machine, uint32_t clipCount)
{
    Fault fault = CheckTransitions(state.m_TransitionConstantArray.Get(), state.m_TransitionConstantCount,
                                   kAnyStateTransitionBase, machine.m_StateConstantCount, "transition");
    if (!fault.empty())
        return fault;
    if (state.m_MotionSetCount > machine.m_MotionSetCount)
        return "has " + std::to_string(state.m_MotionSetCount) + " motion sets of the machine's " +
               std::to_string(machine.m_MotionSetCount);
    for (uint32_t k = 0; k < state.m_MotionSetCount; ++k)
    {
        const int32_t index = state.m_BlendTreeConstantIndexArray.Get()[k];
        if (index < -1 || (index >= 0 && static_cast<uint32_t>(index) >= state.m_BlendTreeCount))
            return "names blend tree " + std::to_string(index) + " of " + std::to_string(state.m_BlendTreeCount) +
                   " in motion set " + std::to_string(k);
        const LeafInfoConstant& leaves = state.m_LeafInfoArray.Get()[k];
        if (static_cast<uint64_t>(leaves.m_IndexOffset) + leaves.m_Count > clipCount)
            return "places the leaves of motion set " + std::to_string(k) + " beyond the " +
                   std::to_string(clipCount) + " clips";
    }
    for (uint32_t t = 0; t < state.m_BlendTreeCount; ++t)
    {
        const BlendTreeConstant* tree = state.m_BlendTreeConstantArray.Get()[t].Get();
        if (tree == nullptr)
            continue;
        fault = CheckBlendTree(*tree);
        if (!fault.empty())
            return Where("blend tree", t) + " " + fault;
    }
    return {};
}

Fault CheckStateMachine(const StateMachineConstant& machine, uint32_t clipCount)
{
    const uint32_t stateCount = machine.m_StateConstantCount;
    if (stateCount > 0 && machine.m_DefaultState >= stateCount)
        return "names default state " + std::to_string(machine.m_DefaultState) + " of " + std::to_string(stateCount);
    Fault fault = CheckTransitions(machine.m_AnyStateTransitionConstantArray.Get(),
                                   machine.m_AnyStateTransitionConstantCount, kGotoTransitionId - kAnyStateTransitionBase,
                                   stateCount, "any-state transition");
    if (!fault.empty())
        return fault;
    for (uint32_t s = 0; s < stateCount; ++s)
    {
        const StateConstant* state = machine.m_StateConstantArray.Get()[s].Get();
        if (state == nullptr)
            return Where("has no record for state", s);
        fault = CheckState(*state, machine, clipCount);
        if (!fault.empty())
            return Where("state", s) + " " + fault;
    }
    return {};
}
} // namespace

std::string FindControllerConstantFault(const ControllerConstant& constant, uint32_t clipCount)
{
    for (uint32_t m = 0; m < constant.m_StateMachineCount; ++m)
    {
        const StateMachineConstant* machine = constant.m_StateMachineArray.Get()[m].Get();
        if (machine == nullptr)
            return Where("state machine", m) + " has no record";
        // Each layer that plays a machine, its own or a synchronized one, has one motion set
        // in it; a larger count would only size an animator's buffers beyond any use.
        const uint32_t motionSetLimit = constant.m_LayerCount > 1 ? constant.m_LayerCount : 1;
        if (machine->m_MotionSetCount > motionSetLimit)
            return Where("state machine", m) + " has " + std::to_string(machine->m_MotionSetCount) +
                   " motion sets for " + std::to_string(constant.m_LayerCount) + " layers";
        Fault fault = CheckStateMachine(*machine, clipCount);
        if (!fault.empty())
            return Where("state machine", m) + " " + fault;
    }
    for (uint32_t l = 0; l < constant.m_LayerCount; ++l)
    {
        const LayerConstant* layer = constant.m_LayerArray.Get()[l].Get();
        if (layer == nullptr)
            return Where("layer", l) + " has no record";
        if (layer->m_StateMachineIndex == kNoIndex)
            continue;
        if (layer->m_StateMachineIndex >= constant.m_StateMachineCount)
            return Where("layer", l) + " names state machine " + std::to_string(layer->m_StateMachineIndex) + " of " +
                   std::to_string(constant.m_StateMachineCount);
        const StateMachineConstant& machine = *constant.m_StateMachineArray.Get()[layer->m_StateMachineIndex].Get();
        if (layer->m_StateMachineMotionSetIndex >= machine.m_MotionSetCount)
            return Where("layer", l) + " names motion set " + std::to_string(layer->m_StateMachineMotionSetIndex) +
                   " of " + std::to_string(machine.m_MotionSetCount);
    }
    return {};
}

bool ValidateControllerConstant(const ControllerConstant& constant, uint32_t clipCount, const char* controllerName)
{
    const std::string fault = FindControllerConstantFault(constant, clipCount);
    if (fault.empty())
        return true;
    const std::string message = std::string("The animator controller '") + (controllerName ? controllerName : "") +
                                "' is refused and its animators stay unbound: " + fault + ".";
    ReportLogMessage(message.c_str(), 0, __FILE__, __LINE__, kLogModeError, 0);
    return false;
}
} // namespace kinetra
