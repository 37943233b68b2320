#pragma once
// The state machine runtime: for one state machine of a controller and one update step, which
// state plays, whether a transition runs and how far it has come, and which clips each playing
// state contributes. Runs on the animator's job against shared constants; a step allocates
// nothing, every record being sized when the animator binds.

#include "Modules/Animation/Kinetra/KinetraAllocator.h"
#include "Modules/Animator/Kinetra/BlendTree.h"
#include "Modules/Animator/Kinetra/ControllerConstant.h"

#include <cstdint>

namespace kinetra
{
// Transition identifiers: below 20000 an index of the current state's transitions, from 20000
// an index of the any-state transitions, 30000 a transition started by a goto request.
constexpr uint32_t kAnyStateTransitionBase = 20000;
constexpr uint32_t kGotoTransitionId = 30000;

enum ConditionMode : uint32_t
{
    kConditionNone = 0,
    kConditionIf = 1,
    kConditionIfNot = 2,
    kConditionGreater = 3,
    kConditionLess = 4,
    kConditionExitTime = 5,
    kConditionEquals = 6,
    kConditionNotEqual = 7,
};

// Persists from one step to the next; one per state machine and animator.
struct StateMachineMemory
{
    uint32_t m_MotionSetCount = 0;
    // Per motion set, the share its layer takes from this machine's states in the last step.
    OffsetPtr<float> m_MotionSetAutoWeightArray;
    uint32_t m_CurrentStateIndex = 0;
    uint32_t m_NextStateIndex = 0;
    uint32_t m_TransitionId = 0;
    // Normalized times at the end of the last step.
    float m_CurrentStatePreviousTime = 0.0f;
    float m_NextStatePreviousTime = 0.0f;
    // Seconds one unit of normalized time lasts, as of the last step.
    float m_CurrentStateDuration = 0.0f;
    float m_NextStateDuration = 0.0f;
    float m_ExitStateDuration = 0.0f;
    // Progress of the running transition, 1 meaning done.
    float m_TransitionTime = 0.0f;
    float m_TransitionDuration = 0.0f;
    float m_TransitionOffset = 0.0f;
    bool m_InInterruptedTransition = false;
    bool m_InTransition = false;
    bool m_ActiveGotoState = false;
};

// One per layer, written by Animator.Play and by the step.
struct GotoStateRequest
{
    // Path or name ID of the target; 0 only sets the start time of the state evaluated next.
    uint32_t m_StateID = 0;
    float m_NormalizedTime = 0.0f;
    float m_TransitionDuration = 0.0f;
    float m_TransitionTime = 0.0f;
    // Seconds added to the start time; 0 once used.
    float m_CarriedTime = 0.0f;
};

struct StateMachineInput
{
    float m_DeltaTime = 0.0f;
    const ValueArray* m_Values = nullptr;
    // Per motion set, how much its layer counts toward a state's length.
    const float* m_MotionSetTimingWeights = nullptr;
    GotoStateRequest* m_GotoStateRequest = nullptr;
};

// Per motion set, the blend tree records of one evaluation.
struct BlendTreeSet
{
    uint32_t m_Count = 0;
    OffsetPtr<OffsetPtr<BlendTreeInput>> m_Inputs;
    OffsetPtr<OffsetPtr<BlendTreeOutput>> m_Outputs;
    OffsetPtr<OffsetPtr<BlendTreeWorkspace>> m_Workspaces;
};

struct StateMachineWorkspace
{
    BlendTreeSet m_BlendTreeSet;
    // Set by the caller before each step.
    const ValueArrayConstant* m_Definitions = nullptr;
    // One byte per bool slot of the values, cleared by the caller before the controller's
    // machines step; a transition that ends sets the flag of each trigger it consumed.
    uint8_t* m_TriggerResetFlags = nullptr;
    uint32_t m_TriggerResetFlagCount = 0;
};

// The clips one motion set of a playing state contributes; arrays of the blended clip capacity.
struct MotionSetOutput
{
    uint32_t m_LeafCount = 0;
    uint32_t m_Capacity = 0;
    // Position in the controller's clip list.
    OffsetPtr<int32_t> m_ClipIndices;
    OffsetPtr<float> m_Weights;
    OffsetPtr<bool> m_Reverse;
    OffsetPtr<bool> m_Mirror;
    OffsetPtr<float> m_CycleOffsets;
};

struct StateOutput
{
    uint32_t m_MotionSetCount = 0;
    OffsetPtr<MotionSetOutput> m_MotionSets;
    float m_NormalizedTime = 0.0f;
    float m_PreviousNormalizedTime = 0.0f;
    bool m_IKOnFeet = false;
};

struct StateMachineOutput
{
    // 0: only the current state; 1: only the next.
    float m_BlendFactor = 0.0f;
    StateOutput m_Current;
    // Filled only in steps in which a transition runs.
    StateOutput m_Next;
    uint32_t m_MotionSetCount = 0;
};

struct TransitionTest
{
    bool met = false;
    // How far the state's time went past the exit time that held last.
    float overshoot = 0.0f;
};

// The parameter values and the current state's normalized times of this step.
struct TransitionContext
{
    const ValueArray* values = nullptr;
    float currentTime = 0.0f;
    float previousTime = 0.0f;
};

// Null when the allocator fails.
StateMachineMemory* CreateStateMachineMemory(const StateMachineConstant& constant, memory::Allocator& allocator);
void DestroyStateMachineMemory(StateMachineMemory* memory, memory::Allocator& allocator);
StateMachineWorkspace* CreateStateMachineWorkspace(const StateMachineConstant& constant, uint32_t blendedClipCapacity,
                                                   memory::Allocator& allocator);
void DestroyStateMachineWorkspace(StateMachineWorkspace* workspace, memory::Allocator& allocator);
StateMachineOutput* CreateStateMachineOutput(const StateMachineConstant& constant, uint32_t blendedClipCapacity,
                                             memory::Allocator& allocator);
void DestroyStateMachineOutput(StateMachineOutput* output, memory::Allocator& allocator);

// The first state whose path or name ID is the id; -1 when none.
int32_t FindStateIndex(const StateMachineConstant& constant, uint32_t id);
// The transition a transition identifier names from the state, or null (always for goto
// transitions and identifiers out of range).
const TransitionConstant* GetTransition(const StateMachineConstant& constant, const StateConstant& state,
                                        uint32_t transitionId);
// A transition without conditions is never met; an unknown parameter makes its condition false.
TransitionTest EvaluateTransitionConditions(const TransitionConstant& transition, const TransitionContext& context,
                                            const ValueArrayConstant* definitions);
// The state's motion length in seconds before speed; fills the side's motion-set outputs.
float EvaluateStateMotions(const StateConstant& state, StateOutput& side, BlendTreeSet& blendTrees,
                           const ValueArrayConstant* definitions, const StateMachineInput& input,
                           const ClipList& clips);
// The state's duration in seconds at its speed; fills the side and advances the state's time.
float EvaluateState(const ValueArrayConstant* definitions, const StateConstant& state, const StateMachineInput& input,
                    StateMachineMemory& memory, StateOutput& side, BlendTreeSet& blendTrees, bool isCurrent,
                    const ClipList& clips);
// One update step.
void EvaluateStateMachine(const StateMachineConstant& constant, const StateMachineInput& input,
                          StateMachineOutput& output, StateMachineMemory& memory, StateMachineWorkspace& workspace,
                          const ClipList& clips);
} // namespace kinetra
