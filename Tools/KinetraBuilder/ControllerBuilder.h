#pragma once
// Builds controller constants from plain descriptions: layers, state machines, states,
// transitions, conditions, blend trees and parameters. Tests, benchmarks and the data tool make
// their constants with it, since no controller file exists to read.

#include "Modules/Animation/Kinetra/KinetraAllocator.h"
#include "Modules/Animator/Kinetra/ControllerConstant.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace kinetra::builder
{
// The CRC-32 name ID of parameters, states and clips.
uint32_t NameID(std::string_view name);

struct ConditionDescription
{
    uint32_t mode = 0;
    uint32_t parameterID = 0;
    float threshold = 0.0f;
    float exitTime = 0.0f;
};

struct TransitionDescription
{
    uint32_t destinationState = 0;
    uint32_t id = 0;
    uint32_t userID = 0;
    float duration = 0.25f;
    float offset = 0.0f;
    bool atomic = true;
    bool canTransitionToSelf = false;
    std::vector<ConditionDescription> conditions;
};

// A leaf names a clip (clipID set); an internal node blends its children by one or two float
// parameters. 1D nodes take one threshold per child, 2D nodes one position per child.
struct BlendNodeDescription
{
    uint32_t type = kBlend1d;
    uint32_t parameterID = kNoIndex;
    uint32_t parameterYID = kNoIndex;
    std::vector<uint32_t> children;
    std::vector<float> thresholds;
    std::vector<float2> positions;
    uint32_t clipID = kNoIndex;
    float duration = 1.0f;
    float cycleOffset = 0.0f;
    bool mirror = false;
};

struct BlendTreeDescription
{
    std::vector<BlendNodeDescription> nodes;
    // No motion in this motion set: the state's tree index is -1 and no tree is built.
    bool absent = false;
};

// One blend tree per motion set; a plain clip state is a tree of one leaf.
struct StateDescription
{
    uint32_t nameID = 0;
    uint32_t pathID = 0;
    uint32_t tagID = 0;
    float speed = 1.0f;
    float cycleOffset = 0.0f;
    bool ikOnFeet = false;
    bool loop = true;
    bool mirror = false;
    std::vector<TransitionDescription> transitions;
    std::vector<BlendTreeDescription> blendTrees;
};

struct StateMachineDescription
{
    std::vector<StateDescription> states;
    std::vector<TransitionDescription> anyStateTransitions;
    uint32_t defaultState = 0;
    uint32_t motionSetCount = 1;
};

struct LayerDescription
{
    uint32_t stateMachineIndex = 0;
    uint32_t motionSetIndex = 0;
    HumanPoseMask bodyMask{0xFFFFFFFFu, 0x07FFFFFFu};
    std::vector<SkeletonMaskElement> skeletonMask;
    uint32_t binding = 0;
    int32_t blendingMode = 0;
    float defaultWeight = 1.0f;
    bool ikPass = false;
    bool syncedLayerAffectsTiming = false;
};

// A parameter: its name ID, type code (float, int, bool or trigger) and default.
struct ParameterDescription
{
    uint32_t id = 0;
    uint32_t type = kFloatType;
    float floatDefault = 0.0f;
    int32_t intDefault = 0;
    bool boolDefault = false;
};

struct ControllerDescription
{
    std::vector<LayerDescription> layers;
    std::vector<StateMachineDescription> stateMachines;
    std::vector<ParameterDescription> parameters;
};

// Every record and array a separate allocation of the allocator, at its natural alignment.
// Leaves are given clip indices in order of appearance over the whole controller. Null when the
// allocator fails.
ControllerConstant* BuildControllerConstant(const ControllerDescription& description, memory::Allocator& allocator);

// Leaf-only states on one layer, each with a transition to the next under a trigger, plus one
// 1D tree over three clips by "Speed" when stateCount is above 1: the sample application's and
// the benchmarks' controller.
ControllerDescription SampleControllerDescription(uint32_t stateCount);
} // namespace kinetra::builder
