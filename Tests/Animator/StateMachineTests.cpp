#include "Modules/Animation/Kinetra/ChainedAllocator.h"
#include "Modules/Animator/Kinetra/StateMachine.h"
#include "Tests/Animator/RuntimeFixtures.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace statemachinetests
{
using namespace kinetra;
using namespace kinetra::fixtures;
using builder::NameID;

// Parameters every machine here may test.
std::vector<builder::ParameterDescription> TestParameters()
{
    return {{NameID("A"), kBoolType},      {NameID("B"), kBoolType},      {NameID("C"), kBoolType},
            {NameID("D"), kBoolType},      {NameID("Go"), kTriggerType}, {NameID("Count"), kIntType},
            {NameID("Level"), kFloatType}, {NameID("X"), kFloatType}};
}

builder::ConditionDescription If(std::string_view parameter)
{
    return {kConditionIf, NameID(parameter), 0.0f, 0.0f};
}

builder::TransitionDescription To(uint32_t destination, std::vector<builder::ConditionDescription> conditions,
                                  float duration = 0.0f, bool atomic = false)
{
    builder::TransitionDescription transition;
    transition.destinationState = destination;
    transition.conditions = std::move(conditions);
    transition.duration = duration;
    transition.atomic = atomic;
    return transition;
}

// A state named by its clip, playing that clip alone in motion set 0.
builder::StateDescription ClipState(std::string_view name, std::vector<builder::TransitionDescription> transitions = {})
{
    builder::StateDescription state;
    state.nameID = NameID(name);
    state.pathID = NameID("Base Layer." + std::string(name));
    builder::BlendTreeDescription tree;
    tree.nodes.push_back(Leaf(name));
    state.blendTrees.push_back(tree);
    state.transitions = std::move(transitions);
    return state;
}

// One machine stepped the way the controller steps it: trigger-reset flags cleared before the
// step, the flagged bool slots cleared after it.
class MachineBench
{
public:
    MachineBench(const builder::StateMachineDescription& machine, const std::vector<float>& clipLengths)
        : m_Clips(clipLengths)
    {
        builder::ControllerDescription description;
        description.parameters = TestParameters();
        description.stateMachines.push_back(machine);
        builder::LayerDescription layer;
        description.layers.push_back(layer);
        m_Controller = builder::BuildControllerConstant(description, m_Allocator);
        m_Machine = m_Controller->m_StateMachineArray[0].Get();
        m_Parameters = std::make_unique<ParameterValues>(*m_Controller, m_Allocator);
        const uint32_t capacity = GetBlendedClipCapacity(*m_Controller);
        m_Memory = CreateStateMachineMemory(*m_Machine, m_Allocator);
        m_Workspace = CreateStateMachineWorkspace(*m_Machine, capacity, m_Allocator);
        m_Output = CreateStateMachineOutput(*m_Machine, capacity, m_Allocator);
        m_Flags.assign(m_Parameters->Values()->m_BoolCount, 0);
        m_Workspace->m_Definitions = m_Parameters->Definitions();
        m_Workspace->m_TriggerResetFlags = m_Flags.data();
        m_Workspace->m_TriggerResetFlagCount = static_cast<uint32_t>(m_Flags.size());
        m_TimingWeights.assign(m_Machine->m_MotionSetCount, 0.0f);
        m_TimingWeights[0] = 1.0f;
    }

    void Step(float deltaTime)
    {
        std::fill(m_Flags.begin(), m_Flags.end(), 0);
        StateMachineInput input;
        input.m_DeltaTime = deltaTime;
        input.m_Values = m_Parameters->Values();
        input.m_MotionSetTimingWeights = m_TimingWeights.data();
        input.m_GotoStateRequest = &m_Request;
        EvaluateStateMachine(*m_Machine, input, *m_Output, *m_Memory, *m_Workspace, m_Clips.List());
        for (size_t i = 0; i < m_Flags.size(); ++i)
        {
            if (m_Flags[i] != 0)
                m_Parameters->Values()->m_BoolValues[i] = 0;
        }
    }
    void Play(std::string_view state, float normalizedTime, float transitionDuration = 0.0f)
    {
        m_Request = {state.empty() ? 0u : NameID(state), normalizedTime, transitionDuration, 0.0f, 0.0f};
        m_Memory->m_ActiveGotoState = true;
    }

    ParameterValues& Parameters() { return *m_Parameters; }
    StateMachineMemory& Memory() { return *m_Memory; }
    const StateMachineOutput& Output() const { return *m_Output; }
    const StateMachineConstant& Machine() const { return *m_Machine; }
    std::vector<float>& TimingWeights() { return m_TimingWeights; }
    float AutoWeight(uint32_t motionSet) const { return m_Memory->m_MotionSetAutoWeightArray[motionSet]; }

private:
    memory::ChainedAllocator m_Allocator;
    ClipListFixture m_Clips;
    ControllerConstant* m_Controller = nullptr;
    StateMachineConstant* m_Machine = nullptr;
    std::unique_ptr<ParameterValues> m_Parameters;
    StateMachineMemory* m_Memory = nullptr;
    StateMachineWorkspace* m_Workspace = nullptr;
    StateMachineOutput* m_Output = nullptr;
    std::vector<uint8_t> m_Flags;
    std::vector<float> m_TimingWeights;
    GotoStateRequest m_Request;
};

TEST(StateMachine, ConditionsAndExitTimes)
{
    struct Case
    {
        const char* what;
        builder::ConditionDescription condition;
        float previous, current;
        bool met;
        float overshoot;
    };
    auto exit = [](float time) { return builder::ConditionDescription{kConditionExitTime, 0, 0.0f, time}; };
    const Case cases[] = {
        {"0.75 passed in the first cycle", exit(0.75f), 0.5f, 0.8f, true, 0.05f},
        {"0.75 passed in a later cycle", exit(0.75f), 2.5f, 2.8f, true, 0.05f},
        {"0.75 not reached in this cycle", exit(0.75f), 0.8f, 1.2f, false, 0.0f},
        {"0.75 equal to the current fraction", exit(0.75f), 0.5f, 0.75f, true, 0.0f},
        {"0.75 equal to the previous fraction", exit(0.75f), 0.75f, 0.9f, false, 0.0f},
        {"0.95 in a wrapping step", exit(0.95f), 0.9f, 1.05f, true, 0.1f},
        {"0.02 in a wrapping step", exit(0.02f), 0.9f, 1.05f, true, 0.03f},
        {"1.5 in the step that passes it", exit(1.5f), 1.25f, 1.75f, true, 0.25f},
        {"1.5 a cycle later", exit(1.5f), 2.25f, 2.75f, false, 0.0f},
        {"1.5 equal to the previous time", exit(1.5f), 1.5f, 1.75f, false, 0.0f},
        {"greater: int 3 over 2.5", {kConditionGreater, NameID("Count"), 2.5f, 0.0f}, 0, 0, true, 0},
        {"greater: int 3 over 3", {kConditionGreater, NameID("Count"), 3.0f, 0.0f}, 0, 0, false, 0},
        {"greater: on a trigger", {kConditionGreater, NameID("Go"), -1.0f, 0.0f}, 0, 0, false, 0},
        {"less: float 0.5 under 0.75", {kConditionLess, NameID("Level"), 0.75f, 0.0f}, 0, 0, true, 0},
        {"equals: int 3", {kConditionEquals, NameID("Count"), 3.0f, 0.0f}, 0, 0, true, 0},
        {"not equal: int 3", {kConditionNotEqual, NameID("Count"), 3.0f, 0.0f}, 0, 0, false, 0},
        {"if: a set bool", If("A"), 0, 0, true, 0},
        {"if not: a set bool", {kConditionIfNot, NameID("A"), 0.0f, 0.0f}, 0, 0, false, 0},
        {"if: an unknown parameter", If("Unknown"), 0, 0, false, 0},
        {"mode 0", {kConditionNone, NameID("A"), 0.0f, 0.0f}, 0, 0, false, 0},
        {"mode 8", {8, NameID("A"), 0.0f, 0.0f}, 0, 0, false, 0},
    };
    builder::StateMachineDescription description;
    description.states.push_back(ClipState("Idle"));
    for (const Case& c : cases)
        description.states[0].transitions.push_back(To(0, {c.condition}));
    description.states[0].transitions.push_back(To(0, {}));
    MachineBench bench(description, {1.0f});
    bench.Parameters().SetInt("Count", 3);
    bench.Parameters().SetFloat("Level", 0.5f);
    bench.Parameters().SetBool("A", true);
    const StateConstant& state = *bench.Machine().m_StateConstantArray[0];
    for (uint32_t i = 0; i < std::size(cases); ++i)
    {
        const Case& c = cases[i];
        SCOPED_TRACE(c.what);
        const TransitionTest test = EvaluateTransitionConditions(
            *state.m_TransitionConstantArray[i], {bench.Parameters().Values(), c.current, c.previous},
            bench.Parameters().Definitions());
        EXPECT_EQ(test.met, c.met);
        EXPECT_NEAR(test.overshoot, c.overshoot, 1e-5f);
    }
    const TransitionTest none = EvaluateTransitionConditions(*state.m_TransitionConstantArray[std::size(cases)],
                                                             {bench.Parameters().Values(), 0.0f, 0.0f},
                                                             bench.Parameters().Definitions());
    EXPECT_FALSE(none.met);
}

TEST(StateMachine, AnExitTimeOnALoopingStateFiresInEveryCycle)
{
    builder::StateMachineDescription description;
    builder::TransitionDescription loop = To(0, {{kConditionExitTime, 0, 0.0f, 0.75f}});
    loop.canTransitionToSelf = true;
    description.states.push_back(ClipState("Idle", {loop}));
    MachineBench bench(description, {1.0f});
    std::vector<int> firedInSteps;
    for (int step = 1; step <= 12; ++step)
    {
        bench.Step(0.25f);
        // A zero-length transition back into the state starts and ends in its step.
        if (bench.Output().m_BlendFactor == 1.0f)
            firedInSteps.push_back(step);
    }
    // The state restarts at its transition offset (0) plus the overshoot each time it fires.
    EXPECT_EQ(firedInSteps, (std::vector<int>{3, 6, 9, 12}));
}

TEST(StateMachine, TransitionPriorities)
{
    struct Case
    {
        const char* what;
        std::vector<const char*> set;
        uint32_t transitionId;
        uint32_t next;
    };
    // Own transitions: 0 to state 2 on B, 1 to state 1 on A, 2 back to itself on D; any-state
    // transitions: 0 back to state 0 on D, 1 to state 3 on C.
    const Case cases[] = {
        {"nothing set", {}, 0, 0},
        {"an any-state transition beats the state's own", {"A", "B", "C"}, kAnyStateTransitionBase + 1, 3},
        {"the lower index wins within a list", {"A", "B"}, 0, 2},
        {"a transition into the current state is skipped", {"D", "A"}, 1, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        builder::StateMachineDescription description;
        description.states = {ClipState("S0", {To(2, {If("B")}, 0.5f), To(1, {If("A")}, 0.5f), To(0, {If("D")}, 0.5f)}),
                              ClipState("S1"), ClipState("S2"), ClipState("S3")};
        description.anyStateTransitions = {To(0, {If("D")}, 0.5f), To(3, {If("C")}, 0.5f)};
        MachineBench bench(description, {1.0f, 1.0f, 1.0f, 1.0f});
        for (const char* parameter : c.set)
            bench.Parameters().SetBool(parameter, true);
        bench.Step(0.1f);
        EXPECT_EQ(bench.Memory().m_InTransition, !c.set.empty());
        if (!c.set.empty())
        {
            EXPECT_EQ(bench.Memory().m_TransitionId, c.transitionId);
            EXPECT_EQ(bench.Memory().m_NextStateIndex, c.next);
        }
    }

    // A transition without conditions never starts; one allowed into its own state does.
    builder::StateMachineDescription description;
    builder::TransitionDescription self = To(0, {If("A")}, 0.5f);
    self.canTransitionToSelf = true;
    description.states = {ClipState("S0", {To(1, {}), self}), ClipState("S1")};
    MachineBench bench(description, {1.0f, 1.0f});
    for (int step = 0; step < 10; ++step)
        bench.Step(0.3f);
    EXPECT_FALSE(bench.Memory().m_InTransition);
    bench.Parameters().SetBool("A", true);
    bench.Step(0.1f);
    EXPECT_TRUE(bench.Memory().m_InTransition);
    EXPECT_EQ(bench.Memory().m_TransitionId, 1u);
    EXPECT_EQ(bench.Memory().m_NextStateIndex, 0u);
}

TEST(StateMachine, WhatMayInterruptARunningTransition)
{
    struct Case
    {
        const char* what;
        bool atomic;
        const char* interrupter;
        bool goto_;
        uint32_t transitionId;
        uint32_t next;
    };
    const Case cases[] = {
        {"a lower own transition", false, "A", false, 0, 1},
        {"an any-state transition", false, "D", false, kAnyStateTransitionBase, 4},
        {"a higher own transition", false, "C", false, 1, 2},
        {"a lower own transition, atomic", true, "A", false, 1, 2},
        {"an any-state transition, atomic", true, "D", false, 1, 2},
        {"a goto request, atomic", true, nullptr, true, kGotoTransitionId, 3},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        builder::StateMachineDescription description;
        description.states = {ClipState("S0", {To(1, {If("A")}, 10.0f), To(2, {If("B")}, 10.0f, c.atomic),
                                               To(3, {If("C")}, 10.0f)}),
                              ClipState("S1"), ClipState("S2"), ClipState("S3"), ClipState("S4")};
        description.anyStateTransitions = {To(4, {If("D")}, 10.0f)};
        MachineBench bench(description, {1.0f, 1.0f, 1.0f, 1.0f, 1.0f});
        bench.Parameters().SetBool("B", true);
        bench.Step(0.1f);
        ASSERT_EQ(bench.Memory().m_TransitionId, 1u);
        // B stays set: the running transition is not among those that may replace it.
        if (c.interrupter != nullptr)
            bench.Parameters().SetBool(c.interrupter, true);
        if (c.goto_)
            bench.Play("S3", 0.0f, 10.0f);
        bench.Step(0.1f);
        EXPECT_TRUE(bench.Memory().m_InTransition);
        EXPECT_EQ(bench.Memory().m_TransitionId, c.transitionId);
        EXPECT_EQ(bench.Memory().m_NextStateIndex, c.next);
        EXPECT_EQ(bench.Memory().m_InInterruptedTransition, c.transitionId != 1u);
        EXPECT_EQ(bench.Memory().m_CurrentStateIndex, 0u);
    }
}

TEST(StateMachine, ATriggerStaysSetUntilTheStepInWhichItsTransitionEnds)
{
    builder::StateMachineDescription description;
    description.states = {ClipState("S0", {To(1, {If("Go")}, 0.4f)}), ClipState("S1")};
    MachineBench bench(description, {1.0f, 1.0f});
    bench.Parameters().SetBool("Go", true);
    // Started in step 1 (no overshoot), then a quarter of the transition per step of 0.1 s.
    std::vector<bool> triggerAfterStep;
    std::vector<float> blendAfterStep;
    for (int step = 0; step < 6; ++step)
    {
        bench.Step(0.1f);
        triggerAfterStep.push_back(bench.Parameters().GetBool("Go"));
        blendAfterStep.push_back(bench.Output().m_BlendFactor);
    }
    EXPECT_EQ(triggerAfterStep, (std::vector<bool>{true, true, true, true, false, false}));
    EXPECT_EQ(blendAfterStep, (std::vector<float>{0.0f, 0.25f, 0.5f, 0.75f, 1.0f, 0.0f}));
    EXPECT_EQ(bench.Memory().m_CurrentStateIndex, 1u);
    EXPECT_FALSE(bench.Memory().m_InTransition);

    // A zero-length transition consumes its trigger in the step it starts.
    builder::StateMachineDescription instant;
    instant.states = {ClipState("S0", {To(1, {If("Go")}, 0.0f)}), ClipState("S1")};
    MachineBench quick(instant, {1.0f, 1.0f});
    quick.Parameters().SetBool("Go", true);
    quick.Step(0.1f);
    EXPECT_FALSE(quick.Parameters().GetBool("Go"));
    EXPECT_EQ(quick.Output().m_BlendFactor, 1.0f);
    EXPECT_EQ(quick.Memory().m_CurrentStateIndex, 1u);
}

TEST(StateMachine, GotoRequests)
{
    builder::StateMachineDescription description;
    description.states = {ClipState("S0"), ClipState("S1")};
    // S0 lasts 1 s, S1 2 s.
    MachineBench bench(description, {1.0f, 2.0f});
    bench.Step(0.2f);

    // Play with duration 0: started and ended in one step, at the requested time plus the step.
    bench.Play("Base Layer.S1", 0.25f);
    bench.Step(0.1f);
    EXPECT_EQ(bench.Output().m_BlendFactor, 1.0f);
    EXPECT_EQ(bench.Memory().m_CurrentStateIndex, 1u);
    EXPECT_FALSE(bench.Memory().m_InTransition);
    EXPECT_FLOAT_EQ(bench.Output().m_Next.m_NormalizedTime, 0.25f + 0.1f / 2.0f);
    EXPECT_FLOAT_EQ(bench.Memory().m_CurrentStatePreviousTime, 0.3f);
    EXPECT_FALSE(bench.Memory().m_ActiveGotoState);

    // A state of another machine: the request waits, silently.
    ConsoleCapture console;
    bench.Play("Elsewhere", 0.0f);
    for (int step = 0; step < 3; ++step)
        bench.Step(0.1f);
    EXPECT_TRUE(bench.Memory().m_ActiveGotoState);
    EXPECT_FALSE(bench.Memory().m_InTransition);
    EXPECT_TRUE(console.Prints().empty());

    // State ID 0 restarts the current state at the requested time, without a transition.
    bench.Play("", 0.5f);
    bench.Step(0.1f);
    EXPECT_FALSE(bench.Memory().m_InTransition);
    EXPECT_FALSE(bench.Memory().m_ActiveGotoState);
    EXPECT_EQ(bench.Memory().m_CurrentStateIndex, 1u);
    EXPECT_FLOAT_EQ(bench.Output().m_Current.m_NormalizedTime, 0.5f);
    EXPECT_FLOAT_EQ(bench.Output().m_Current.m_PreviousNormalizedTime, 0.5f - 0.05f);
}

TEST(StateMachine, SpeedAndMotionSetTiming)
{
    struct Case
    {
        const char* what;
        float speed;
        // Seconds of motion sets 0 and 1 (0: no motion), their timing weights.
        float length0, length1;
        float weight1;
        float duration;
    };
    const Case cases[] = {
        {"one clip", 1.0f, 2.0f, 0.0f, 0.0f, 2.0f},
        {"one clip at double speed", 2.0f, 2.0f, 0.0f, 0.0f, 1.0f},
        {"backwards", -1.0f, 2.0f, 0.0f, 0.0f, 2.0f},
        {"a synchronized layer with timing weight 0.25", 1.0f, 3.0f, 1.0f, 0.25f, 2.5f},
        {"a synchronized layer with timing weight 0.5", 1.0f, 2.0f, 4.0f, 0.5f, 3.0f},
        {"no motion", 1.0f, 0.0f, 0.0f, 0.0f, 0.0f},
        {"no motion at speed 0", 0.0f, 0.0f, 0.0f, 0.0f, 0.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        builder::StateMachineDescription description;
        description.motionSetCount = 2;
        builder::StateDescription state;
        state.nameID = NameID("S");
        state.speed = c.speed;
        for (float length : {c.length0, c.length1})
        {
            builder::BlendTreeDescription tree;
            tree.absent = length == 0.0f;
            if (!tree.absent)
                tree.nodes.push_back(Leaf("Clip " + std::to_string(length), -1.0f));
            state.blendTrees.push_back(tree);
        }
        description.states.push_back(state);
        std::vector<float> lengths;
        for (float length : {c.length0, c.length1})
        {
            if (length != 0.0f)
                lengths.push_back(length);
        }
        MachineBench bench(description, lengths);
        bench.TimingWeights()[1] = c.weight1;
        bench.Step(0.5f);
        EXPECT_FLOAT_EQ(bench.Memory().m_CurrentStateDuration, c.duration);
        // Without motion the state runs in seconds.
        const float expectedTime = 0.5f / (c.duration != 0.0f ? c.duration : 1.0f);
        EXPECT_FLOAT_EQ(bench.Output().m_Current.m_NormalizedTime, expectedTime);
        EXPECT_EQ(bench.AutoWeight(0), c.length0 != 0.0f ? 1.0f : 0.0f);
        if (c.length0 != 0.0f)
        {
            // The leaves were built reverse (duration factor -1): a backwards state plays them forward.
            const MotionSetOutput& set = bench.Output().m_Current.m_MotionSets[0];
            ASSERT_EQ(set.m_LeafCount, 1u);
            EXPECT_EQ(set.m_Reverse[0], c.speed >= 0.0f);
            EXPECT_EQ(set.m_ClipIndices[0], 0);
        }
    }
}

TEST(StateMachine, AutoWeightsFollowTheBlendIntoAStateWithMotion)
{
    builder::StateMachineDescription description;
    builder::StateDescription empty;
    empty.nameID = NameID("Empty");
    builder::BlendTreeDescription absent;
    absent.absent = true;
    empty.blendTrees.push_back(absent);
    empty.transitions.push_back(To(1, {If("A")}, 0.5f));
    description.states = {empty, ClipState("S1")};
    MachineBench bench(description, {1.0f});
    bench.Step(0.25f);
    EXPECT_EQ(bench.AutoWeight(0), 0.0f);
    bench.Parameters().SetBool("A", true);
    bench.Step(0.25f);
    bench.Step(0.125f);
    // The motionless state runs in seconds: 0.125 of its unit over a transition of 0.5.
    EXPECT_FLOAT_EQ(bench.Output().m_BlendFactor, 0.25f);
    EXPECT_FLOAT_EQ(bench.AutoWeight(0), 0.25f);
    EXPECT_EQ(bench.Output().m_Current.m_MotionSets[0].m_LeafCount, 0u);
    EXPECT_EQ(bench.Output().m_Next.m_MotionSets[0].m_LeafCount, 1u);
}

// Hands out nothing after the given number of allocations.
class FailingAllocator final : public memory::Allocator
{
public:
    explicit FailingAllocator(int allowed) : m_Allowed(allowed) {}
    void* Allocate(size_t size, size_t alignment) override
    {
        return m_Allowed-- > 0 ? m_Backing.Allocate(size, alignment) : nullptr;
    }
    void Deallocate(void*) override {}

private:
    int m_Allowed;
    memory::ChainedAllocator m_Backing;
};

TEST(StateMachine, CreationAndAMachineWithoutStates)
{
    builder::StateMachineDescription none;
    none.motionSetCount = 2;
    MachineBench bench(none, {});
    bench.Memory().m_MotionSetAutoWeightArray[0] = 0.5f;
    bench.Memory().m_MotionSetAutoWeightArray[1] = 0.5f;
    bench.Step(0.1f);
    EXPECT_EQ(bench.AutoWeight(0), 0.0f);
    EXPECT_EQ(bench.AutoWeight(1), 0.0f);
    EXPECT_EQ(bench.Output().m_BlendFactor, 0.0f);
    EXPECT_EQ(bench.Output().m_Current.m_MotionSets[1].m_LeafCount, 0u);
    EXPECT_EQ(FindStateIndex(bench.Machine(), 0), -1);

    FailingAllocator failing(0);
    EXPECT_EQ(CreateDefaultStateConstant(failing), nullptr);
    memory::ChainedAllocator allocator;
    const StateConstant* state = CreateDefaultStateConstant(allocator);
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->m_Speed, 1.0f);
    EXPECT_TRUE(state->m_IKOnFeet);
    EXPECT_FALSE(state->m_Loop);

    // Workspaces hold the largest tree of any state and motion set; a new memory starts in the
    // default state.
    builder::StateMachineDescription description;
    description.defaultState = 1;
    description.states = {ClipState("S0"), ClipState("S1")};
    description.states[1].blendTrees[0] = TreeOverLeaves(kBlend1d, "X", "", {0, 1, 2}, {}, {"A", "B", "C"});
    MachineBench sized(description, {1, 1, 1, 1});
    sized.Step(0.0f);
    EXPECT_EQ(sized.Memory().m_CurrentStateIndex, 1u);
    EXPECT_EQ(sized.Output().m_Current.m_MotionSets[0].m_LeafCount, 1u);
    EXPECT_EQ(sized.Output().m_Current.m_MotionSets[0].m_ClipIndices[0], 1);
    EXPECT_EQ(FindStateIndex(sized.Machine(), NameID("Base Layer.S1")), 1);
    EXPECT_EQ(FindStateIndex(sized.Machine(), NameID("S0")), 0);
}
} // namespace statemachinetests
