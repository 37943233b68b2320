#include "Tools/KinetraBuilder/ControllerBuilder.h"

#include "Tools/KinetraBuilder/BuilderArrays.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace kinetra::builder
{
namespace
{
// Clip indices are handed out over the whole controller in order of appearance.
struct BuildProgress
{
    memory::Allocator& allocator;
    uint32_t nextClipIndex = 0;
};

ConditionConstant* BuildCondition(const ConditionDescription& description, memory::Allocator& allocator)
{
    ConditionConstant* condition = ConstructInBlob<ConditionConstant>(allocator);
    if (condition != nullptr)
        *condition = {description.mode, description.parameterID, description.threshold, description.exitTime};
    return condition;
}

TransitionConstant* BuildTransition(const TransitionDescription& description, memory::Allocator& allocator)
{
    TransitionConstant* transition = ConstructInBlob<TransitionConstant>(allocator);
    if (transition == nullptr)
        return nullptr;
    const auto count = static_cast<uint32_t>(description.conditions.size());
    auto* conditions = AllocateRecords<OffsetPtr<ConditionConstant>>(count, allocator);
    for (uint32_t i = 0; conditions != nullptr && i < count; ++i)
        conditions[i].Set(BuildCondition(description.conditions[i], allocator));
    transition->m_ConditionConstantArray.Set(conditions);
    transition->m_ConditionConstantCount = conditions != nullptr ? count : 0;
    transition->m_DestinationState = description.destinationState;
    transition->m_ID = description.id;
    transition->m_UserID = description.userID;
    transition->m_TransitionDuration = description.duration;
    transition->m_TransitionOffset = description.offset;
    transition->m_Atomic = description.atomic;
    transition->m_CanTransitionToSelf = description.canTransitionToSelf;
    return transition;
}

template <class Descriptions>
void BuildTransitions(OffsetPtr<OffsetPtr<TransitionConstant>>& pointer, uint32_t& count, const Descriptions& descriptions,
                      memory::Allocator& allocator)
{
    const auto n = static_cast<uint32_t>(descriptions.size());
    auto* transitions = AllocateRecords<OffsetPtr<TransitionConstant>>(n, allocator);
    for (uint32_t i = 0; transitions != nullptr && i < n; ++i)
        transitions[i].Set(BuildTransition(descriptions[i], allocator));
    pointer.Set(transitions);
    count = transitions != nullptr ? n : 0;
}

// The signed angle from direction a to direction b; 0 when either is the origin.
float SignedAngle(const float2& a, const float2& b)
{
    const float lengths = std::sqrt(a.x * a.x + a.y * a.y) * std::sqrt(b.x * b.x + b.y * b.y);
    if (lengths == 0.0f)
        return 0.0f;
    const float angle = std::acos(std::clamp((a.x * b.x + a.y * b.y) / lengths, -1.0f, 1.0f));
    return a.x * b.y - a.y * b.x < 0.0f ? -angle : angle;
}

// The derived tables of a 2D node: magnitudes, per ordered pair a vector and a scale, and every
// other child as a neighbour. The cartesian pair is the difference of the positions with its
// inverse squared length; the directional pair is (signed angle, magnitude difference over the
// average magnitude) with that inverse average magnitude.
Blend2dDataConstant* Build2dData(const std::vector<float2>& positions, uint32_t type, memory::Allocator& allocator)
{
    Blend2dDataConstant* data = ConstructInBlob<Blend2dDataConstant>(allocator);
    if (data == nullptr)
        return nullptr;
    const auto n = static_cast<uint32_t>(positions.size());
    std::vector<float> magnitudes(n);
    std::vector<float2> pairs(n * n);
    std::vector<float> inverses(n * n, 0.0f);
    for (uint32_t i = 0; i < n; ++i)
    {
        magnitudes[i] = std::sqrt(positions[i].x * positions[i].x + positions[i].y * positions[i].y);
        for (uint32_t j = 0; j < n; ++j)
        {
            const float2 pair{positions[j].x - positions[i].x, positions[j].y - positions[i].y};
            pairs[i + j * n] = pair;
            const float lengthSquared = pair.x * pair.x + pair.y * pair.y;
            inverses[i + j * n] = lengthSquared > 0.0f ? 1.0f / lengthSquared : 0.0f;
        }
    }
    if (type == kBlend2dFreeformDirectional)
    {
        for (uint32_t i = 0; i < n; ++i)
        {
            for (uint32_t j = 0; j < n; ++j)
            {
                const float average = 0.5f * (magnitudes[i] + magnitudes[j]);
                const float inverse = average > 0.0f ? 1.0f / average : 0.0f;
                pairs[i + j * n] = {SignedAngle(positions[i], positions[j]), (magnitudes[j] - magnitudes[i]) * inverse};
                inverses[i + j * n] = inverse;
            }
        }
    }
    AssignArray(data->m_ChildPositionArray, data->m_ChildPositionCount, positions, allocator);
    AssignArray(data->m_ChildMagnitudeArray, data->m_ChildMagnitudeCount, magnitudes, allocator);
    AssignArray(data->m_ChildPairVectorArray, data->m_ChildPairVectorCount, pairs, allocator);
    AssignArray(data->m_ChildPairAvgMagInvArray, data->m_ChildPairAvgMagInvCount, inverses, allocator);
    MotionNeighborList* lists = AllocateRecords<MotionNeighborList>(n, allocator);
    for (uint32_t i = 0; lists != nullptr && i < n; ++i)
    {
        std::vector<uint32_t> neighbours;
        for (uint32_t j = 0; j < n; ++j)
        {
            if (j != i)
                neighbours.push_back(j);
        }
        AssignArray(lists[i].m_NeighborArray, lists[i].m_Count, neighbours, allocator);
    }
    data->m_ChildNeighborListArray.Set(lists);
    data->m_ChildNeighborListCount = lists != nullptr ? n : 0;
    return data;
}

BlendTreeNodeConstant* BuildNode(const BlendNodeDescription& description, BuildProgress& state)
{
    BlendTreeNodeConstant* node = CreateDefaultBlendTreeNodeConstant(state.allocator);
    if (node == nullptr)
        return nullptr;
    node->m_BlendType = description.type;
    node->m_BlendEventID = description.parameterID;
    node->m_BlendEventYID = description.parameterYID;
    AssignArray(node->m_ChildIndices, node->m_ChildCount, description.children, state.allocator);
    if (!description.children.empty())
    {
        if (description.type == kBlend1d)
        {
            Blend1dDataConstant* data = ConstructInBlob<Blend1dDataConstant>(state.allocator);
            if (data != nullptr)
                AssignArray(data->m_ChildThresholdArray, data->m_ChildCount, description.thresholds, state.allocator);
            node->m_Blend1dData.Set(data);
        }
        else
            node->m_Blend2dData.Set(Build2dData(description.positions, description.type, state.allocator));
    }
    node->m_ClipID = description.clipID;
    if (description.clipID != kNoIndex)
        node->m_ClipIndex = state.nextClipIndex++;
    node->m_Duration = description.duration;
    node->m_CycleOffset = description.cycleOffset;
    node->m_Mirror = description.mirror;
    return node;
}

BlendTreeConstant* BuildBlendTree(const BlendTreeDescription& description, BuildProgress& state)
{
    BlendTreeConstant* tree = ConstructInBlob<BlendTreeConstant>(state.allocator);
    if (tree == nullptr)
        return nullptr;
    const auto count = static_cast<uint32_t>(description.nodes.size());
    auto* nodes = AllocateRecords<OffsetPtr<BlendTreeNodeConstant>>(count, state.allocator);
    for (uint32_t i = 0; nodes != nullptr && i < count; ++i)
        nodes[i].Set(BuildNode(description.nodes[i], state));
    tree->m_NodeArray.Set(nodes);
    tree->m_NodeCount = nodes != nullptr ? count : 0;
    return tree;
}

StateConstant* BuildState(const StateDescription& description, BuildProgress& state)
{
    memory::Allocator& allocator = state.allocator;
    StateConstant* constant = CreateDefaultStateConstant(allocator);
    if (constant == nullptr)
        return nullptr;
    BuildTransitions(constant->m_TransitionConstantArray, constant->m_TransitionConstantCount, description.transitions,
                     allocator);
    const auto sets = static_cast<uint32_t>(description.blendTrees.size());
    auto* indices = AllocateRecords<int32_t>(sets, allocator);
    auto* leafInfos = AllocateRecords<LeafInfoConstant>(sets, allocator);
    auto* trees = AllocateRecords<OffsetPtr<BlendTreeConstant>>(sets, allocator);
    for (uint32_t s = 0; indices != nullptr && leafInfos != nullptr && trees != nullptr && s < sets; ++s)
    {
        const BlendTreeDescription& tree = description.blendTrees[s];
        indices[s] = tree.absent ? -1 : static_cast<int32_t>(s);
        leafInfos[s].m_IndexOffset = state.nextClipIndex;
        std::vector<uint32_t> clipIDs;
        for (const BlendNodeDescription& node : tree.nodes)
        {
            if (node.clipID != kNoIndex)
                clipIDs.push_back(node.clipID);
        }
        AssignArray(leafInfos[s].m_IDArray, leafInfos[s].m_Count, clipIDs, allocator);
        if (!tree.absent)
            trees[s].Set(BuildBlendTree(tree, state));
    }
    constant->m_BlendTreeConstantIndexArray.Set(indices);
    constant->m_LeafInfoArray.Set(leafInfos);
    constant->m_MotionSetCount = indices != nullptr && leafInfos != nullptr ? sets : 0;
    constant->m_BlendTreeConstantArray.Set(trees);
    constant->m_BlendTreeCount = trees != nullptr ? sets : 0;
    constant->m_NameID = description.nameID;
    constant->m_PathID = description.pathID;
    constant->m_TagID = description.tagID;
    constant->m_Speed = description.speed;
    constant->m_CycleOffset = description.cycleOffset;
    constant->m_IKOnFeet = description.ikOnFeet;
    constant->m_Loop = description.loop;
    constant->m_Mirror = description.mirror;
    return constant;
}

StateMachineConstant* BuildStateMachine(const StateMachineDescription& description, BuildProgress& state)
{
    StateMachineConstant* machine = ConstructInBlob<StateMachineConstant>(state.allocator);
    if (machine == nullptr)
        return nullptr;
    const auto count = static_cast<uint32_t>(description.states.size());
    auto* states = AllocateRecords<OffsetPtr<StateConstant>>(count, state.allocator);
    for (uint32_t i = 0; states != nullptr && i < count; ++i)
        states[i].Set(BuildState(description.states[i], state));
    machine->m_StateConstantArray.Set(states);
    machine->m_StateConstantCount = states != nullptr ? count : 0;
    BuildTransitions(machine->m_AnyStateTransitionConstantArray, machine->m_AnyStateTransitionConstantCount,
                     description.anyStateTransitions, state.allocator);
    machine->m_DefaultState = description.defaultState;
    machine->m_MotionSetCount = description.motionSetCount;
    return machine;
}

LayerConstant* BuildLayer(const LayerDescription& description, memory::Allocator& allocator)
{
    LayerConstant* layer = CreateDefaultLayerConstant(allocator);
    if (layer == nullptr)
        return nullptr;
    layer->m_StateMachineIndex = description.stateMachineIndex;
    layer->m_StateMachineMotionSetIndex = description.motionSetIndex;
    layer->m_BodyMask = description.bodyMask;
    SkeletonMask* mask = ConstructInBlob<SkeletonMask>(allocator);
    if (mask != nullptr)
        AssignArray(mask->m_Data, mask->m_Count, description.skeletonMask, allocator);
    layer->m_SkeletonMask.Set(mask);
    layer->m_Binding = description.binding;
    layer->m_LayerBlendingMode = description.blendingMode;
    layer->m_DefaultWeight = description.defaultWeight;
    layer->m_IKPass = description.ikPass;
    layer->m_SyncedLayerAffectsTiming = description.syncedLayerAffectsTiming;
    return layer;
}

void BuildParameters(ControllerConstant& controller, const std::vector<ParameterDescription>& parameters,
                     memory::Allocator& allocator)
{
    const auto count = static_cast<uint32_t>(parameters.size());
    ValueArrayConstant* values = CreateValueArrayConstant(0, count, allocator);
    if (values == nullptr)
        return;
    uint32_t bools = 0, ints = 0, floats = 0;
    ValueConstant* entries = values->m_ValueArray.Get();
    for (uint32_t i = 0; i < count; ++i)
    {
        const uint32_t type = parameters[i].type;
        entries[i].m_ID = parameters[i].id;
        entries[i].m_TypeID = type;
        entries[i].m_Type = type;
        entries[i].m_Index = type == kIntType ? ints++ : type == kFloatType ? floats++ : bools++;
    }
    controller.m_Values.Set(values);
    ValueArray* defaults = CreateValueArray(*values, allocator);
    if (defaults == nullptr)
        return;
    for (uint32_t i = 0; i < count; ++i)
    {
        const uint32_t index = entries[i].m_Index;
        if (parameters[i].type == kIntType)
            defaults->m_IntValues.Get()[index] = parameters[i].intDefault;
        else if (parameters[i].type == kFloatType)
            defaults->m_FloatValues.Get()[index] = parameters[i].floatDefault;
        else
            defaults->m_BoolValues.Get()[index] = parameters[i].boolDefault ? 1 : 0;
    }
    controller.m_DefaultValues.Set(defaults);
}
} // namespace

uint32_t NameID(std::string_view name)
{
    return static_cast<uint32_t>(crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(name.data()),
                                       static_cast<uInt>(name.size())));
}

ControllerConstant* BuildControllerConstant(const ControllerDescription& description, memory::Allocator& allocator)
{
    ControllerConstant* controller = CreateControllerConstant(allocator);
    if (controller == nullptr)
        return nullptr;
    BuildProgress state{allocator};
    const auto layerCount = static_cast<uint32_t>(description.layers.size());
    auto* layers = AllocateRecords<OffsetPtr<LayerConstant>>(layerCount, allocator);
    for (uint32_t i = 0; layers != nullptr && i < layerCount; ++i)
        layers[i].Set(BuildLayer(description.layers[i], allocator));
    controller->m_LayerArray.Set(layers);
    controller->m_LayerCount = layers != nullptr ? layerCount : 0;
    const auto machineCount = static_cast<uint32_t>(description.stateMachines.size());
    auto* machines = AllocateRecords<OffsetPtr<StateMachineConstant>>(machineCount, allocator);
    for (uint32_t i = 0; machines != nullptr && i < machineCount; ++i)
        machines[i].Set(BuildStateMachine(description.stateMachines[i], state));
    controller->m_StateMachineArray.Set(machines);
    controller->m_StateMachineCount = machines != nullptr ? machineCount : 0;
    BuildParameters(*controller, description.parameters, allocator);
    return controller;
}

ControllerDescription SampleControllerDescription(uint32_t stateCount)
{
    ControllerDescription description;
    description.parameters = {
        {NameID("Speed"), kFloatType, 0.5f, 0, false},
        {NameID("Next"), kTriggerType, 0.0f, 0, false},
        {NameID("Flipped"), kBoolType, 0.0f, 0, true},
        {NameID("Combo"), kIntType, 0.0f, 3, false},
    };
    StateMachineDescription machine;
    for (uint32_t s = 0; s < stateCount; ++s)
    {
        const std::string name = "State " + std::to_string(s);
        StateDescription state;
        state.nameID = NameID(name);
        state.pathID = NameID("Base Layer." + name);
        state.tagID = s % 2 == 0 ? NameID("Even") : 0;
        state.speed = 1.0f + 0.25f * static_cast<float>(s % 4);
        BlendTreeDescription tree;
        if (s == 1)
        {
            BlendNodeDescription root;
            root.type = kBlend1d;
            root.parameterID = NameID("Speed");
            root.children = {1, 2, 3};
            root.thresholds = {0.0f, 0.5f, 1.0f};
            tree.nodes.push_back(root);
            for (const char* clip : {"Idle", "Walk", "Run"})
            {
                BlendNodeDescription leaf;
                leaf.clipID = NameID(clip);
                tree.nodes.push_back(leaf);
            }
        }
        else
        {
            BlendNodeDescription leaf;
            leaf.clipID = NameID("Clip " + std::to_string(s % 5));
            tree.nodes.push_back(leaf);
        }
        state.blendTrees.push_back(tree);
        TransitionDescription next;
        next.destinationState = (s + 1) % stateCount;
        next.id = s;
        next.userID = NameID(name + " -> next");
        next.conditions = {{1, NameID("Next"), 0.0f, 0.0f}, {3, NameID("Speed"), 0.25f, 0.9f}};
        state.transitions.push_back(next);
        machine.states.push_back(state);
    }
    TransitionDescription reset;
    reset.destinationState = 0;
    reset.conditions = {{2, NameID("Flipped"), 0.0f, 0.0f}};
    machine.anyStateTransitions.push_back(reset);
    description.stateMachines.push_back(machine);
    LayerDescription base;
    base.skeletonMask = {{NameID("Hips"), 1.0f}, {NameID("Hips/Spine"), 0.5f}};
    description.layers.push_back(base);
    return description;
}
} // namespace kinetra::builder
