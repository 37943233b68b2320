// One state machine step of a 20-state machine whose current state plays a freeform directional
// tree of 8 leaves, against the same tree's evaluation plus the same condition tests alone, in
// the same run (the target: parts_vs_step at least 1 / 2), with the allocations the step makes
// counted (the target: none).
#include "Modules/Animation/Kinetra/ChainedAllocator.h"
#include "Modules/Animation/Kinetra/ClipMuscleConstant.h"
#include "Modules/Animator/Kinetra/StateMachine.h"
#include "Runtime/Foundation/Memory/MemoryHub.h"
#include "Tools/KinetraBuilder/ControllerBuilder.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace
{
using namespace kinetra;
using builder::NameID;

constexpr uint32_t kStates = 20;
constexpr uint32_t kLeaves = 8;
uint64_t s_StepAllocations = 0;

void CountStepAllocation(size_t, MemoryLabel)
{
    ++s_StepAllocations;
}

double SecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Every state tests three transitions and the machine two any-state ones, none of which holds,
// so every step runs the full search.
builder::ControllerDescription BenchmarkController()
{
    builder::ControllerDescription description;
    description.parameters = {{NameID("X"), kFloatType, 0.3f},
                              {NameID("Y"), kFloatType, 0.7f},
                              {NameID("Jump"), kTriggerType},
                              {NameID("Flipped"), kBoolType},
                              {NameID("Combo"), kIntType, 0.0f, 3}};
    builder::StateMachineDescription machine;
    for (uint32_t s = 0; s < kStates; ++s)
    {
        builder::StateDescription state;
        state.nameID = NameID("State " + std::to_string(s));
        builder::BlendTreeDescription tree;
        builder::BlendNodeDescription root;
        root.type = kBlend2dFreeformDirectional;
        root.parameterID = NameID("X");
        root.parameterYID = NameID("Y");
        tree.nodes.push_back(root);
        for (uint32_t l = 0; l < kLeaves; ++l)
        {
            const float angle = 6.2831853f * static_cast<float>(l) / kLeaves;
            const float radius = l % 2 == 0 ? 1.0f : 2.0f;
            tree.nodes[0].children.push_back(l + 1);
            tree.nodes[0].positions.push_back({radius * std::cos(angle), radius * std::sin(angle)});
            builder::BlendNodeDescription leaf;
            leaf.clipID = NameID("Clip " + std::to_string(l));
            tree.nodes.push_back(leaf);
        }
        state.blendTrees.push_back(tree);
        const uint32_t next = (s + 1) % kStates;
        state.transitions = {
            {next, 0, 0, 0.25f, 0.0f, false, false, {{kConditionIf, NameID("Jump"), 0, 0}}},
            {next, 0, 0, 0.25f, 0.0f, false, false, {{kConditionGreater, NameID("Combo"), 10.0f, 0}}},
            {next, 0, 0, 0.25f, 0.0f, false, false, {{kConditionExitTime, 0, 0, 1e6f}}},
        };
        machine.states.push_back(state);
    }
    machine.anyStateTransitions = {
        {0, 0, 0, 0.25f, 0.0f, false, false, {{kConditionIf, NameID("Flipped"), 0, 0}}},
        {1, 0, 0, 0.25f, 0.0f, false, false, {{kConditionEquals, NameID("Combo"), 7.0f, 0}}},
    };
    description.stateMachines.push_back(machine);
    description.layers.emplace_back();
    return description;
}

void BM_StateMachineStepAgainstItsParts(benchmark::State& state)
{
    memory::ChainedAllocator allocator(memory::ChainedAllocator::kAnimatorBlockSize);
    const ControllerConstant* controller = builder::BuildControllerConstant(BenchmarkController(), allocator);
    const StateMachineConstant& machine = *controller->m_StateMachineArray[0];
    const uint32_t clipCount = kStates * kLeaves;
    std::vector<ClipMuscleConstant> clipConstants(clipCount);
    auto clips = std::make_unique<AnimationSetClip[]>(clipCount);
    for (uint32_t c = 0; c < clipCount; ++c)
    {
        clipConstants[c].m_StopTime = 1.0f + 0.1f * static_cast<float>(c % kLeaves);
        clips[c].m_Clip.Set(&clipConstants[c]);
    }
    const ClipList clipList{clips.get(), clipCount};
    ValueArray* values = CreateValueArray(*controller->m_Values, allocator);
    ValueArrayCopy(*controller->m_DefaultValues, *values);

    const uint32_t capacity = GetBlendedClipCapacity(*controller);
    StateMachineMemory* memory = CreateStateMachineMemory(machine, allocator);
    StateMachineWorkspace* workspace = CreateStateMachineWorkspace(machine, capacity, allocator);
    StateMachineOutput* output = CreateStateMachineOutput(machine, capacity, allocator);
    std::vector<uint8_t> flags(values->m_BoolCount, 0);
    workspace->m_Definitions = controller->m_Values.Get();
    workspace->m_TriggerResetFlags = flags.data();
    workspace->m_TriggerResetFlagCount = static_cast<uint32_t>(flags.size());
    const float timingWeight = 1.0f;
    GotoStateRequest request;
    StateMachineInput input{1.0f / 60.0f, values, &timingWeight, &request};

    // The parts alone: the current state's tree and every condition the search tests.
    const StateConstant& current = *machine.m_StateConstantArray[machine.m_DefaultState];
    BlendTreeInput* treeInput = CreateBlendTreeInput(allocator);
    treeInput->m_Definitions = controller->m_Values.Get();
    treeInput->m_Values = values;
    BlendTreeOutput* treeOutput = CreateBlendTreeOutput(capacity, allocator);
    BlendTreeWorkspace* treeWorkspace = CreateBlendTreeWorkspace(kLeaves + 1, allocator);
    float partsTime = 0.0f;

    double stepSeconds = 0.0;
    double partsSeconds = 0.0;
    s_StepAllocations = 0;
    for (auto _ : state)
    {
        SetAllocationObserver(&CountStepAllocation);
        auto start = std::chrono::steady_clock::now();
        EvaluateStateMachine(machine, input, *output, *memory, *workspace, clipList);
        benchmark::ClobberMemory();
        stepSeconds += SecondsSince(start);
        SetAllocationObserver(nullptr);

        start = std::chrono::steady_clock::now();
        EvaluateBlendTree(*current.m_BlendTreeConstantArray[0], *treeInput, *treeOutput, *treeWorkspace, clipList,
                          current.m_LeafInfoArray[0].m_IndexOffset);
        partsTime += input.m_DeltaTime / treeOutput->m_Duration;
        const TransitionContext context{values, partsTime, partsTime - 0.01f};
        bool met = false;
        for (uint32_t t = 0; t < machine.m_AnyStateTransitionConstantCount; ++t)
            met |= EvaluateTransitionConditions(*machine.m_AnyStateTransitionConstantArray[t], context,
                                                controller->m_Values.Get())
                       .met;
        for (uint32_t t = 0; t < current.m_TransitionConstantCount; ++t)
            met |= EvaluateTransitionConditions(*current.m_TransitionConstantArray[t], context,
                                                controller->m_Values.Get())
                       .met;
        benchmark::DoNotOptimize(met);
        benchmark::ClobberMemory();
        partsSeconds += SecondsSince(start);
    }
    state.counters["step_us"] = stepSeconds / static_cast<double>(state.iterations()) * 1e6;
    state.counters["parts_us"] = partsSeconds / static_cast<double>(state.iterations()) * 1e6;
    state.counters["parts_vs_step"] = partsSeconds / stepSeconds;
    state.counters["allocations"] =
        benchmark::Counter(static_cast<double>(s_StepAllocations), benchmark::Counter::kAvgIterations);
    state.counters["leaves"] = output->m_Current.m_MotionSets[0].m_LeafCount;
}
BENCHMARK(BM_StateMachineStepAgainstItsParts);
} // namespace
