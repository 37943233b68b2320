// The motion evaluation of an animator update: layers over their clip slots, transitions with
// the interrupted snapshot, masks and defaults, curve-driven parameters, the slot corrections of
// additive and loop-blended clips, gravity weights, and that an update allocates nothing.
#include "Modules/Animator/Kinetra/MotionEvaluation.h"
#include "Modules/Animator/Kinetra/StateClips.h"
#include "Runtime/Foundation/Memory/MemoryHub.h"
#include "Tests/Animator/EvaluationRig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace motionevaluationtests
{
using namespace kinetra;
using namespace evaluationrig;

// Two positions, one rotation, two floats and one int; the defaults are set apart from what any
// clip writes.
const builder::ValueLayout kLayout{2, 1, 0, 2, 1};

void SetDefaults(EvaluationRig& rig)
{
    ValueArray& defaults = *rig.bindings.defaultValues;
    defaults.m_PositionValues[0] = {0.0f, 0.0f, 0.0f, 0.0f};
    defaults.m_PositionValues[1] = {9.0f, 8.0f, 7.0f, 0.0f};
    defaults.m_FloatValues[0] = -1.0f;
    defaults.m_FloatValues[1] = 7.0f;
    defaults.m_IntValues[0] = 4;
}

// Clip A moves position 0 from (1, 2, 3) to (2, 2, 3) over its second and holds float 0 at 5.
builder::ClipDescription ClipA()
{
    return LinearClip({{1.0f, 2.0f}, {2.0f, 2.0f}, {3.0f, 3.0f}, {5.0f, 5.0f}});
}
builder::ClipCurveMaps MapsA()
{
    builder::ClipCurveMaps maps;
    maps.positions = {0, -1};
    maps.floats = {3, -1};
    return maps;
}

// Clip B moves position 0 from the origin to (4, 0, 0) and holds float 1 at 3.
builder::ClipDescription ClipB()
{
    return LinearClip({{0.0f, 4.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}, {3.0f, 3.0f}});
}
builder::ClipCurveMaps MapsB()
{
    builder::ClipCurveMaps maps;
    maps.positions = {0};
    maps.floats = {-1, 3};
    return maps;
}

builder::ClipCurveMaps PositionOnly()
{
    builder::ClipCurveMaps maps;
    maps.positions = {0};
    return maps;
}

void ExpectNear(const float4& actual, const float4& expected, float tolerance = 1e-4f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
    EXPECT_NEAR(actual.w, expected.w, tolerance);
}

builder::ControllerDescription OneClipController()
{
    builder::ControllerDescription description;
    description.layers.resize(1);
    description.stateMachines.resize(1);
    description.stateMachines[0].states.push_back(ClipState("Play", "A"));
    description.parameters.push_back({builder::NameID("Speed"), kFloatType, 0.0f, 0, false});
    return description;
}

TEST(MotionEvaluation, OneFullWeightClipWritesStraightIntoTheOutputAndDefaultsFillTheRest)
{
    EvaluationRig rig(OneClipController(), GenericAvatar(), {ClipA()}, kLayout, {MapsA()});
    SetDefaults(rig);
    // The controller's "Speed" is driven by float 0.
    rig.set->m_ParameterMap[FindValueIndex(rig.controller->m_Values.Get(), builder::NameID("Speed"))] = 0;
    rig.Bind();
    rig.Step(0.25f);

    ASSERT_NEAR(rig.MachineOutput().m_Current.m_NormalizedTime, 0.25f, 1e-6f);
    const ValueArray& out = rig.Output();
    ExpectNear(out.m_PositionValues[0], {1.25f, 2.0f, 3.0f, 0.0f});
    EXPECT_FLOAT_EQ(out.m_FloatValues[0], 5.0f);
    ExpectNear(out.m_PositionValues[1], {9.0f, 8.0f, 7.0f, 0.0f});
    ExpectNear(out.m_QuaternionValues[0], {0.0f, 0.0f, 0.0f, 1.0f});
    EXPECT_FLOAT_EQ(out.m_FloatValues[1], 7.0f);
    EXPECT_EQ(out.m_IntValues[0], 4);
    EXPECT_FLOAT_EQ(rig.Memory().m_Values->m_FloatValues[rig.Parameter("Speed")], 5.0f)
        << "a parameter driven by a curve reads the curve's value after the update";

    // The layer reports that its one slot already is the output: no blend ran.
    bool direct = false;
    const uint32_t slots = EvaluateLayerMotion(rig.bindings, *rig.runtime->input, 0, *rig.Workspace().m_LayerValues,
                                               *rig.runtime->memory, *rig.runtime->workspace, rig.runtime->output,
                                               *rig.runtime->setMemory, direct);
    EXPECT_EQ(slots, 1u);
    EXPECT_TRUE(direct);
}

TEST(MotionEvaluation, ASecondLayerMixesByWeightAndBlendingMode)
{
    struct Case
    {
        const char* name;
        float weight;
        int32_t blendingMode;
        float4 position;
        float unsharedFloat;
    };
    // At a quarter second A gives (1.25, 2, 3), B gives (1, 0, 0) and B's first frame the origin.
    const Case cases[] = {
        {"override at weight 0 changes nothing", 0.0f, 0, {1.25f, 2.0f, 3.0f, 0.0f}, 7.0f},
        {"override at 0.5 goes halfway", 0.5f, 0, {1.125f, 1.0f, 1.5f, 0.0f}, 5.0f},
        {"additive at 1 adds B's change", 1.0f, 1, {2.25f, 2.0f, 3.0f, 0.0f}, 7.0f},
        {"additive at 0.5 adds half of it", 0.5f, 1, {1.75f, 2.0f, 3.0f, 0.0f}, 7.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        builder::ControllerDescription description;
        description.stateMachines.resize(2);
        description.stateMachines[0].states.push_back(ClipState("Base", "A"));
        description.stateMachines[1].states.push_back(ClipState("Top", "B"));
        description.layers.resize(2);
        description.layers[1].stateMachineIndex = 1;
        description.layers[1].defaultWeight = c.weight;
        description.layers[1].blendingMode = c.blendingMode;
        EvaluationRig rig(description, GenericAvatar(), {ClipA(), ClipB()}, kLayout, {MapsA(), MapsB()});
        SetDefaults(rig);
        rig.Bind();
        rig.Step(0.25f);
        ExpectNear(rig.Output().m_PositionValues[0], c.position);
        EXPECT_NEAR(rig.Output().m_FloatValues[1], c.unsharedFloat, 1e-5f);
        EXPECT_FLOAT_EQ(rig.Output().m_FloatValues[0], 5.0f);
        ExpectNear(rig.Output().m_PositionValues[1], {9.0f, 8.0f, 7.0f, 0.0f});
    }
}

// S0 plays A at (1, 0, 0), S1 B at (3, 0, 0), S2 C at (10, 0, 0); S3 has no motion. From S0:
// "Jump" to S2 first, then "Go" to S1 and "Rest" to S3, none atomic, each lasting one second.
EvaluationRig* NewTransitionRig()
{
    builder::ControllerDescription description;
    description.layers.resize(1);
    description.stateMachines.resize(1);
    builder::StateMachineDescription& machine = description.stateMachines[0];
    machine.states.push_back(ClipState("S0", "A"));
    machine.states.push_back(ClipState("S1", "B"));
    machine.states.push_back(ClipState("S2", "C"));
    builder::StateDescription rest;
    rest.nameID = builder::NameID("S3");
    rest.blendTrees.resize(1);
    rest.blendTrees[0].absent = true;
    machine.states.push_back(rest);
    machine.states[0].transitions = {OnTrigger(2, "Jump", 1.0f, false), OnTrigger(1, "Go", 1.0f, false),
                                     OnTrigger(3, "Rest", 1.0f, false)};
    for (const char* trigger : {"Jump", "Go", "Rest"})
        description.parameters.push_back({builder::NameID(trigger), kTriggerType, 0.0f, 0, false});
    description.parameters.push_back({builder::NameID("Flag"), kBoolType, 0.0f, 0, true});
    auto* rig = new EvaluationRig(description, GenericAvatar(),
                                  {StillClip({1.0f, 0.0f, 0.0f}), StillClip({3.0f, 0.0f, 0.0f}),
                                   StillClip({10.0f, 0.0f, 0.0f})},
                                  kLayout, {PositionOnly(), PositionOnly(), PositionOnly()});
    rig->Bind();
    return rig;
}

TEST(MotionEvaluation, BothStatesOfATransitionFillSlotsWithTheBlendFactorsWeights)
{
    std::unique_ptr<EvaluationRig> rig(NewTransitionRig());
    rig->SetTrigger("Go");
    rig->Step(0.1f);
    rig->Step(0.25f);
    const float bf = rig->MachineOutput().m_BlendFactor;
    ASSERT_GT(bf, 0.0f);
    ASSERT_LT(bf, 1.0f);
    const ClipSlotSet& slots = *rig->Workspace().m_ClipSlots;
    EXPECT_FLOAT_EQ(slots.m_Weights[0], 1.0f - bf);
    EXPECT_FLOAT_EQ(slots.m_Weights[1], bf);
    EXPECT_NEAR(rig->Output().m_PositionValues[0].x, 1.0f + 2.0f * bf, 1e-5f);
    EXPECT_EQ(rig->Workspace().m_EventCount, 2u);
}

TEST(MotionEvaluation, AnInterruptedTransitionsSnapshotTakesTheCurrentStatesPlace)
{
    std::unique_ptr<EvaluationRig> rig(NewTransitionRig());
    rig->SetTrigger("Go");
    rig->Step(0.1f);
    rig->Step(0.25f);
    rig->SetTrigger("Jump");
    rig->Step(0.1f);
    ASSERT_TRUE(rig->MachineMemory().m_InInterruptedTransition);
    const float snapshot = rig->Output().m_PositionValues[0].x;
    ASSERT_GT(snapshot, 1.0f) << "the blend toward S1 had begun";

    rig->Step(0.25f);
    ASSERT_TRUE(rig->MachineMemory().m_InInterruptedTransition);
    const float bf = rig->MachineOutput().m_BlendFactor;
    ASSERT_GT(bf, 0.0f);
    EXPECT_NEAR(rig->Output().m_PositionValues[0].x, (1.0f - bf) * snapshot + bf * 10.0f, 1e-4f);
    EXPECT_FLOAT_EQ(rig->Workspace().m_ClipSlots->m_Weights[0], 1.0f - bf);
}

TEST(MotionEvaluation, AStateWithoutMotionLeavesTheOtherStateTheWholeWeight)
{
    std::unique_ptr<EvaluationRig> rig(NewTransitionRig());
    rig->SetTrigger("Rest");
    rig->Step(0.1f);
    rig->Step(0.25f);
    const float bf = rig->MachineOutput().m_BlendFactor;
    ASSERT_GT(bf, 0.0f);
    ASSERT_LT(bf, 1.0f);
    EXPECT_FLOAT_EQ(rig->Workspace().m_ClipSlots->m_Weights[0], 1.0f);
    EXPECT_FLOAT_EQ(rig->Output().m_PositionValues[0].x, 1.0f);
}

TEST(MotionEvaluation, AnUpdateThroughATransitionAllocatesNothing)
{
    static int allocations = 0;
    std::unique_ptr<EvaluationRig> rig(NewTransitionRig());
    rig->SetTrigger("Go");
    allocations = 0;
    SetAllocationObserver([](size_t, MemoryLabel) { ++allocations; });
    for (int i = 0; i < 6; ++i)
        rig->Step(0.2f);
    SetAllocationObserver(nullptr);
    EXPECT_EQ(allocations, 0);
}

TEST(MotionEvaluation, ANonFiniteCurveValuePassesThroughTheBlends)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    builder::ControllerDescription description;
    description.stateMachines.resize(2);
    description.stateMachines[0].states.push_back(ClipState("Base", "A"));
    description.stateMachines[1].states.push_back(ClipState("Top", "B"));
    description.layers.resize(2);
    description.layers[1].stateMachineIndex = 1;
    description.layers[1].defaultWeight = 0.5f;
    builder::ClipCurveMaps maps;
    maps.positions = {0, 0};
    maps.quaternions = {0};
    maps.floats = {0, 0};
    maps.ints = {0};
    EvaluationRig rig(description, GenericAvatar(), {StillClip({nan, nan, nan, nan}), ClipB()}, kLayout,
                      {maps, MapsB()});
    rig.Bind();
    for (int i = 0; i < 3; ++i)
        rig.Step(0.3f);
    EXPECT_TRUE(std::isnan(rig.Output().m_FloatValues[0]));
    EXPECT_EQ(rig.Output().m_IntValues[0], 0) << "a sampled index that is not a number keeps the default";
}

// The slot corrections, seen in the values one clip leaves in its slot.
class StateClipsTest : public ::testing::Test
{
protected:
    void Make(const builder::ClipDescription& clip, const builder::ClipCurveMaps& maps,
              const builder::AvatarDescription& avatar = GenericAvatar())
    {
        m_Rig = std::make_unique<EvaluationRig>(OneClipController(), avatar, std::vector{clip}, kLayout,
                                                std::vector{maps});
        SetDefaults(*m_Rig);
    }
    // The state's clip sampled into slot 0 at the state's current time.
    const ValueArray& EvaluateSlot(bool additive)
    {
        ControllerWorkspace& workspace = m_Rig->Workspace();
        uint32_t count = 0;
        SetValueArrayMask(*workspace.m_LayerMask, false);
        workspace.m_EventCount = 0;
        EvaluateStateClips(m_Rig->bindings, *m_Rig->runtime->input, 0, additive, true, count,
                           *m_Rig->runtime->workspace, nullptr, *m_Rig->runtime->setMemory, 0.5f);
        EXPECT_EQ(count, 1u);
        EXPECT_FLOAT_EQ(workspace.m_ClipSlots->m_Weights[0], 0.5f);
        EXPECT_EQ(workspace.m_EventCount, 1u);
        return *workspace.m_ClipSlots->m_Values[0];
    }

    std::unique_ptr<EvaluationRig> m_Rig;
};

TEST_F(StateClipsTest, AnAdditiveClipsFirstFrameIsNoChangeAtAll)
{
    const float s = std::sin(0.25f);
    const float c = std::cos(0.25f);
    builder::ClipCurveMaps maps;
    maps.positions = {0, -1};
    maps.quaternions = {3};
    maps.floats = {7};
    Make(LinearClip({{2.0f, 5.0f}, {3.0f, 3.0f}, {4.0f, 4.0f}, {0.0f, 0.0f}, {s, s}, {0.0f, 0.0f}, {c, c}, {6.0f, 8.0f}}),
         maps);
    m_Rig->Bind();
    m_Rig->Step(0.0f);
    const ValueArray& slot = EvaluateSlot(true);
    ExpectNear(slot.m_PositionValues[0], {0.0f, 0.0f, 0.0f, 0.0f});
    ExpectNear(slot.m_QuaternionValues[0], {0.0f, 0.0f, 0.0f, 1.0f});
    EXPECT_NEAR(slot.m_FloatValues[0], 0.0f, 1e-6f);
    // What the clip does not drive keeps its default and stays out of the layer's mask.
    ExpectNear(slot.m_PositionValues[1], {9.0f, 8.0f, 7.0f, 0.0f});
    EXPECT_EQ(m_Rig->Workspace().m_LayerMask->m_PositionValues[1], 0);
    EXPECT_EQ(m_Rig->Workspace().m_LayerMask->m_PositionValues[0], 1);
}

TEST_F(StateClipsTest, LoopBlendKeepsTheFirstFrameAndMovesTheLastOntoIt)
{
    // 2t² sampled every thirtieth of a second: 0 at the start, 2 at the end.
    std::vector<float> samples;
    for (int f = 0; f <= 30; ++f)
        samples.push_back(2.0f * (f / 30.0f) * (f / 30.0f));
    builder::ClipDescription clip;
    clip.denseCurves = {samples};
    clip.loopTime = true;
    clip.loopBlend = true;
    builder::ClipCurveMaps maps;
    maps.floats = {0};
    Make(clip, maps);
    m_Rig->Bind();

    m_Rig->Step(0.0f);
    EXPECT_NEAR(EvaluateSlot(false).m_FloatValues[0], 0.0f, 1e-6f);
    m_Rig->Step(0.6f);
    ASSERT_NEAR(m_Rig->MachineOutput().m_Current.m_NormalizedTime, 0.6f, 1e-5f);
    // The sample 0.72 moved by (start - stop) × 0.6.
    EXPECT_NEAR(EvaluateSlot(false).m_FloatValues[0], 0.72f - 2.0f * 0.6f, 1e-4f);
}

TEST_F(StateClipsTest, GravityWeightComesFromItsValueOrTheClipsVerticalLoopBlend)
{
    struct Case
    {
        const char* name;
        bool gravityValue;
        bool loopBlendPositionY;
        float expected;
    };
    const Case cases[] = {
        {"a driven GravityWeight value", true, true, 0.3f},
        {"no value, vertical loop blend", false, true, 1.0f},
        {"no value, no vertical loop blend", false, false, 0.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        builder::ClipDescription clip = StillClip({0.3f});
        clip.loopBlendPositionY = c.loopBlendPositionY;
        builder::ClipCurveMaps maps;
        maps.floats = {-1, 0};
        Make(clip, maps, GenericAvatar(1));
        m_Rig->set->m_GravityWeightIndex = c.gravityValue ? 1 : -1;
        m_Rig->Bind();
        m_Rig->Step(0.1f);
        ASSERT_NE(m_Rig->runtime->output->m_MotionOutput, nullptr);
        EXPECT_FLOAT_EQ(m_Rig->runtime->output->m_MotionOutput->m_GravityWeight, c.expected);
    }
}

TEST(ValuesFromClip, AnIntTakesItsObjectTableEntryOnlyForAnIndexInsideTheTable)
{
    struct Case
    {
        float sampled;
        int32_t expected;
        uint8_t flag;
    };
    const Case cases[] = {
        {0.0f, 11, 1},
        {2.0f, 33, 1},
        {3.0f, 4, 0},
        {-1.0f, 4, 0},
        {1e10f, 4, 0},
        {std::numeric_limits<float>::quiet_NaN(), 4, 0},
    };
    memory::ChainedAllocator allocator;
    ValueArrayConstant* constant = builder::BuildValueConstant({0, 0, 0, 0, 1}, allocator);
    ValueArray* defaults = CreateValueArray(*constant, allocator);
    defaults->m_IntValues[0] = 4;
    ValueArray* values = CreateValueArray(*constant, allocator);
    ValueArrayMask* mask = CreateValueArrayMask(*constant, allocator);
    ClipOutput* output = CreateClipOutput(1, allocator);
    int16_t map[] = {0};
    int32_t table[] = {11, 22, 33};
    AnimationSetClip clip;
    clip.m_IntCurveMap.Set(map);
    clip.m_ObjectTable.Set(table);
    clip.m_ObjectCount = 3;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.sampled);
        output->m_Values[0] = c.sampled;
        ValuesFromClip(*defaults, *output, clip, 4, *values, *mask);
        EXPECT_EQ(values->m_IntValues[0], c.expected);
        EXPECT_EQ(mask->m_IntValues[0], c.flag);
    }
}

TEST(ValuesFromClip, AVectorTakesItsCurvesOnlyWhenAllOfThemLieInTheSampledOutput)
{
    // Seven curves 0.5, 1.5, ... 6.5; each vector names the first of its curves.
    struct Case
    {
        const char* name;
        int16_t position;
        int16_t rotation;
        int16_t scale;
        float4 expectedPosition;
        float4 expectedRotation;
        float4 expectedScale;
        uint8_t flags;
    };
    const float4 defaultPosition{9.0f, 9.0f, 9.0f, 9.0f};
    const float4 defaultRotation{0.0f, 0.0f, 0.0f, 1.0f};
    const float4 defaultScale{2.0f, 2.0f, 2.0f, 2.0f};
    const Case cases[] = {
        {"curves from the start", 0, 0, 1, {0.5f, 1.5f, 2.5f, 0.0f}, {0.5f, 1.5f, 2.5f, 3.5f}, {1.5f, 2.5f, 3.5f, 1.0f}, 1},
        {"the last curves exactly", 4, 3, 4, {4.5f, 5.5f, 6.5f, 0.0f}, {3.5f, 4.5f, 5.5f, 6.5f}, {4.5f, 5.5f, 6.5f, 1.0f},
         1},
        {"one curve past the end", 5, 4, 5, defaultPosition, defaultRotation, defaultScale, 0},
        {"no curve", -1, -1, -1, defaultPosition, defaultRotation, defaultScale, 0},
    };
    memory::ChainedAllocator allocator;
    ValueArrayConstant* constant = builder::BuildValueConstant({1, 1, 1, 0, 0}, allocator);
    ValueArray* defaults = CreateValueArray(*constant, allocator);
    defaults->m_PositionValues[0] = defaultPosition;
    defaults->m_QuaternionValues[0] = defaultRotation;
    defaults->m_ScaleValues[0] = defaultScale;
    ValueArray* values = CreateValueArray(*constant, allocator);
    ValueArrayMask* clipMask = CreateValueArrayMask(*constant, allocator);
    ValueArrayMask* layerMask = CreateValueArrayMask(*constant, allocator);
    ClipOutput* output = CreateClipOutput(7, allocator);
    for (uint32_t k = 0; k < 7; ++k)
        output->m_Values[k] = 0.5f + static_cast<float>(k);
    auto same = [](const float4& a, const float4& b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        int16_t positionMap[] = {c.position};
        int16_t rotationMap[] = {c.rotation};
        int16_t scaleMap[] = {c.scale};
        AnimationSetClip clip;
        clip.m_PositionCurveMap.Set(positionMap);
        clip.m_QuaternionCurveMap.Set(rotationMap);
        clip.m_ScaleCurveMap.Set(scaleMap);
        SetValueArrayMask(*layerMask, false);
        ValuesFromClip(*defaults, *output, clip, 4, *values, *clipMask, layerMask);
        EXPECT_TRUE(same(values->m_PositionValues[0], c.expectedPosition));
        EXPECT_TRUE(same(values->m_QuaternionValues[0], c.expectedRotation));
        EXPECT_TRUE(same(values->m_ScaleValues[0], c.expectedScale));
        for (const ValueArrayMask* mask : {clipMask, layerMask})
        {
            EXPECT_EQ(mask->m_PositionValues[0], c.flags);
            EXPECT_EQ(mask->m_QuaternionValues[0], c.flags);
            EXPECT_EQ(mask->m_ScaleValues[0], c.flags);
        }
    }
}

// The value plan made when a clip is bound answers exactly what its curve maps do: the values,
// the defaults of what it leaves alone and the flags, also for a value array shorter than the
// set's and for a sampled output too short for the plan (the maps are read then).
TEST(ValuesFromClip, AClipsValuePlanGivesWhatItsCurveMapsGive)
{
    struct Case
    {
        const char* name;
        builder::ValueLayout values;
        uint32_t curves;
    };
    const builder::ValueLayout setLayout{4, 2, 2, 3, 1};
    const Case cases[] = {
        {"every value of the set", setLayout, 40},
        {"fewer transform values than the set", {2, 1, 1, 3, 1}, 40},
        {"an output shorter than the plan needs", setLayout, 17},
    };
    memory::ChainedAllocator allocator;
    builder::ClipCurveMaps maps;
    maps.positions = {0, -1, 6, 3};
    maps.quaternions = {-1, 9};
    maps.scales = {13, -1};
    maps.floats = {16, -1, 17};
    maps.ints = {18};
    maps.objects = {5, 6, 7};
    EvaluationRig rig(OneClipController(), GenericAvatar(), {StillClip(std::vector<float>(19, 0.0f))}, setLayout,
                      {maps});
    AnimationSetClip& planned = rig.set->m_Clips[0];
    ASSERT_NE(planned.m_ValuePlan.Get(), nullptr);
    AnimationSetClip unplanned;
    unplanned.m_PositionCurveMap.Set(planned.m_PositionCurveMap.Get());
    unplanned.m_QuaternionCurveMap.Set(planned.m_QuaternionCurveMap.Get());
    unplanned.m_ScaleCurveMap.Set(planned.m_ScaleCurveMap.Get());
    unplanned.m_FloatCurveMap.Set(planned.m_FloatCurveMap.Get());
    unplanned.m_IntCurveMap.Set(planned.m_IntCurveMap.Get());
    unplanned.m_ObjectTable.Set(planned.m_ObjectTable.Get());
    unplanned.m_ObjectCount = planned.m_ObjectCount;

    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ValueArrayConstant* constant = builder::BuildValueConstant(c.values, allocator);
        ValueArray* defaults = CreateValueArray(*constant, allocator);
        for (uint32_t i = 0; i < defaults->m_PositionCount; ++i)
            defaults->m_PositionValues[i] = {-1.0f, -2.0f, -3.0f, -4.0f};
        for (uint32_t i = 0; i < defaults->m_FloatCount; ++i)
            defaults->m_FloatValues[i] = -5.0f;
        ClipOutput* output = CreateClipOutput(c.curves, allocator);
        for (uint32_t k = 0; k < c.curves; ++k)
            output->m_Values[k] = 0.5f + static_cast<float>(k % 3);
        const AnimationSetClip* clips[] = {&planned, &unplanned};
        ValueArray* values[2];
        const ValueArrayMask* answered[2];
        ValueArrayMask* layerMasks[2];
        for (int p = 0; p < 2; ++p)
        {
            values[p] = CreateValueArray(*constant, allocator);
            layerMasks[p] = CreateValueArrayMask(*constant, allocator);
            answered[p] = &ValuesFromClip(*defaults, *output, *clips[p], 4, *values[p],
                                          *CreateValueArrayMask(*constant, allocator), layerMasks[p]);
        }
        auto same = [](const float4& a, const float4& b) { return std::memcmp(&a, &b, sizeof(float4)) == 0; };
        const ValueArray& a = *values[0];
        const ValueArray& b = *values[1];
        for (uint32_t i = 0; i < a.m_PositionCount; ++i)
        {
            EXPECT_TRUE(same(a.m_PositionValues[i], b.m_PositionValues[i])) << "position " << i;
            EXPECT_EQ(answered[0]->m_PositionValues[i], answered[1]->m_PositionValues[i]) << "position " << i;
            EXPECT_EQ(layerMasks[0]->m_PositionValues[i], layerMasks[1]->m_PositionValues[i]) << "position " << i;
        }
        for (uint32_t i = 0; i < a.m_QuaternionCount; ++i)
        {
            EXPECT_TRUE(same(a.m_QuaternionValues[i], b.m_QuaternionValues[i])) << "rotation " << i;
            EXPECT_EQ(answered[0]->m_QuaternionValues[i], answered[1]->m_QuaternionValues[i]) << "rotation " << i;
        }
        for (uint32_t i = 0; i < a.m_ScaleCount; ++i)
        {
            EXPECT_TRUE(same(a.m_ScaleValues[i], b.m_ScaleValues[i])) << "scale " << i;
            EXPECT_EQ(answered[0]->m_ScaleValues[i], answered[1]->m_ScaleValues[i]) << "scale " << i;
        }
        for (uint32_t i = 0; i < a.m_FloatCount; ++i)
        {
            EXPECT_EQ(a.m_FloatValues[i], b.m_FloatValues[i]) << "float " << i;
            EXPECT_EQ(answered[0]->m_FloatValues[i], answered[1]->m_FloatValues[i]) << "float " << i;
            EXPECT_EQ(layerMasks[0]->m_FloatValues[i], layerMasks[1]->m_FloatValues[i]) << "float " << i;
        }
        EXPECT_EQ(a.m_IntValues[0], b.m_IntValues[0]);
        EXPECT_EQ(layerMasks[0]->m_IntValues[0], layerMasks[1]->m_IntValues[0]);
    }
}
} // namespace motionevaluationtests
