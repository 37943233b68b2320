// The controller step (timing weights, consumed triggers) and the avatar steps: the root moved
// by the root motion, the feet's IK, the pivot of still feet, skeleton poses from values and
// back, and the steps' first checks on absent records.
#include "Modules/Animator/Kinetra/AvatarSteps.h"
#include "Modules/Animator/Kinetra/ClipMuscle.h"
#include "Modules/Animator/Kinetra/ControllerStep.h"
#include "Modules/Animator/Kinetra/HumanModel.h"
#include "Modules/Animator/Kinetra/PoseMath.h"
#include "Modules/Animator/Kinetra/Skeleton.h"
#include "Tests/Animator/EvaluationRig.h"

#include <gtest/gtest.h>

#include <cmath>

namespace avatarstepstests
{
using namespace kinetra;
using namespace evaluationrig;

const builder::ValueLayout kOnePosition{1, 0, 0, 0, 0};

builder::ClipCurveMaps FirstPosition()
{
    builder::ClipCurveMaps maps;
    maps.positions = {0};
    return maps;
}

TEST(ControllerStep, ConsumedTriggersResetWhenTheirTransitionEndsAndBoolsNever)
{
    builder::ControllerDescription description;
    description.layers.resize(1);
    description.stateMachines.resize(1);
    builder::StateMachineDescription& machine = description.stateMachines[0];
    machine.states = {ClipState("Idle", "A"), ClipState("Walk", "B")};
    builder::TransitionDescription go = OnTrigger(1, "Go", 0.5f);
    go.conditions.push_back({kConditionIf, builder::NameID("Flag"), 0.0f, 0.0f});
    machine.states[0].transitions = {go};
    description.parameters = {{builder::NameID("Go"), kTriggerType}, {builder::NameID("Flag"), kBoolType}};
    EvaluationRig rig(description, GenericAvatar(), {StillClip({1.0f, 0.0f, 0.0f}), StillClip({2.0f, 0.0f, 0.0f})},
                      kOnePosition, {FirstPosition(), FirstPosition()});
    rig.Bind();
    rig.SetTrigger("Go");
    rig.SetTrigger("Flag");

    rig.Step(0.1f);
    rig.Step(0.2f);
    ASSERT_TRUE(rig.MachineMemory().m_InTransition);
    EXPECT_TRUE(rig.GetBool("Go")) << "the transition still runs";

    rig.Step(1.0f);
    ASSERT_FALSE(rig.MachineMemory().m_InTransition);
    EXPECT_EQ(rig.MachineMemory().m_CurrentStateIndex, 1u);
    EXPECT_FALSE(rig.GetBool("Go")) << "its transition ended in this update";
    EXPECT_TRUE(rig.GetBool("Flag")) << "a bool is never reset";
}

TEST(ControllerStep, ASynchronizedLayerPassesItsWeightAsTimingOnlyWhenItAffectsTiming)
{
    for (const bool affectsTiming : {false, true})
    {
        SCOPED_TRACE(affectsTiming);
        builder::ControllerDescription description;
        description.stateMachines.resize(1);
        builder::StateMachineDescription& machine = description.stateMachines[0];
        machine.motionSetCount = 2;
        builder::StateDescription state = ClipState("Both", "A");
        state.blendTrees.push_back(ClipState("", "B").blendTrees[0]);
        machine.states = {state};
        description.layers.resize(2);
        description.layers[1].motionSetIndex = 1;
        description.layers[1].defaultWeight = 0.4f;
        description.layers[1].syncedLayerAffectsTiming = affectsTiming;
        EvaluationRig rig(description, GenericAvatar(), {StillClip({1.0f, 0.0f, 0.0f}), StillClip({2.0f, 0.0f, 0.0f})},
                          kOnePosition, {FirstPosition(), FirstPosition()});
        rig.Bind();
        rig.Step(0.1f);
        const float* timing = rig.Workspace().m_MotionSetTimingWeightArray;
        EXPECT_FLOAT_EQ(timing[0], 1.0f);
        EXPECT_FLOAT_EQ(timing[1], affectsTiming ? 0.4f : 0.0f);
    }
}

// Runtime records of an avatar without a controller's, for the avatar steps alone.
class AvatarStepsTest : public ::testing::Test
{
protected:
    void Make(const builder::AvatarDescription& description)
    {
        m_Avatar = builder::BuildAvatarConstant(description, m_Constants);
        m_Controller = builder::BuildControllerConstant(OneLayerController(), m_Constants);
        m_Memory = CreateAvatarMemory(m_Allocator);
        m_Input = CreateAvatarInput(m_Allocator);
        m_Output = CreateAvatarOutput(*m_Avatar, true, m_Allocator);
        m_Workspace = CreateAvatarWorkspace(*m_Avatar, m_Allocator);
        ASSERT_TRUE(m_Memory != nullptr && m_Input != nullptr && m_Output != nullptr && m_Workspace != nullptr);
    }
    void Release()
    {
        DestroyAvatarWorkspace(m_Workspace, m_Allocator);
        DestroyAvatarOutput(m_Output, m_Allocator);
        DestroyAvatarInput(m_Input, m_Allocator);
        DestroyAvatarMemory(m_Memory, m_Allocator);
        m_Workspace = nullptr;
        m_Output = nullptr;
        m_Input = nullptr;
        m_Memory = nullptr;
    }
    void TearDown() override { Release(); }
    static builder::ControllerDescription OneLayerController()
    {
        builder::ControllerDescription description;
        description.layers.resize(1);
        description.stateMachines.resize(1);
        description.stateMachines[0].states.push_back(ClipState("Stand", "A"));
        return description;
    }
    static builder::AvatarDescription Humanoid(float scale)
    {
        builder::AvatarDescription description = builder::SampleHumanoidDescription();
        description.humanDescription.scale = scale;
        return description;
    }

    memory::ChainedAllocator m_Constants;
    memory::KinetraAllocator m_Allocator{kMemAnimation};
    AvatarConstant* m_Avatar = nullptr;
    ControllerConstant* m_Controller = nullptr;
    AvatarMemory* m_Memory = nullptr;
    AvatarInput* m_Input = nullptr;
    AvatarOutput* m_Output = nullptr;
    AvatarWorkspace* m_Workspace = nullptr;
};

TEST_F(AvatarStepsTest, TheRootMovesByTheDeltaScaledByAHumansScale)
{
    struct Case
    {
        const char* name;
        builder::AvatarDescription avatar;
        float scale;
    };
    const Case cases[] = {
        {"generic avatar with a root-motion bone", GenericAvatar(1), 1.0f},
        {"human with scale 1.5", Humanoid(1.5f), 1.5f},
        {"human with scale 2", Humanoid(2.0f), 2.0f},
    };
    const float4 quarterTurn = QuaternionAxisAngle({0.0f, 1.0f, 0.0f, 0.0f}, 1.5707964f);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Make(c.avatar);
        m_Memory->m_AvatarX.t = {1.0f, 0.0f, 0.0f, 0.0f};
        m_Memory->m_AvatarX.q = quarterTurn;
        m_Output->m_MotionOutput->m_DX.t = {0.0f, 0.0f, 0.4f, 0.0f};
        AvatarRootStep(*m_Avatar, *m_Input, *m_Output, *m_Memory, *m_Workspace);
        // A quarter turn about y sends +z to +x.
        EXPECT_NEAR(m_Memory->m_AvatarX.t.x, 1.0f + 0.4f * c.scale, 1e-5f);
        EXPECT_NEAR(m_Memory->m_AvatarX.t.z, 0.0f, 1e-5f);
        Release();
    }
}

TEST_F(AvatarStepsTest, StepsEndAtTheirFirstCheckWhenRecordsAreAbsent)
{
    Make(GenericAvatar(-1));
    m_Memory->m_AvatarX.t = {1.0f, 2.0f, 3.0f, 0.0f};
    AvatarRootStep(*m_Avatar, *m_Input, *m_Output, *m_Memory, *m_Workspace);
    EXPECT_FLOAT_EQ(m_Memory->m_AvatarX.t.x, 1.0f) << "neither human nor a root-motion bone";
    AvatarHumanPoseStep(*m_Avatar, *m_Input, *m_Output, *m_Memory, *m_Workspace, m_Controller);
    AvatarGoalsStep(*m_Avatar, *m_Input, *m_Output, *m_Memory, *m_Workspace, m_Controller);
    AvatarHumanSkeletonStep(*m_Avatar, *m_Input, *m_Output, *m_Memory, *m_Workspace, m_Controller);
    Release();

    Make(Humanoid(1.0f));
    m_Output->m_HumanPoseOutput->m_GoalArray[0].m_WeightT = 1.0f;
    ControllerStep(*m_Avatar, *m_Input, *m_Output, *m_Memory, *m_Workspace, nullptr, AnimationSet());
    AvatarHumanPoseStep(*m_Avatar, *m_Input, *m_Output, *m_Memory, *m_Workspace, nullptr);
    AvatarGoalsStep(*m_Avatar, *m_Input, *m_Output, *m_Memory, *m_Workspace, nullptr);
    EXPECT_FLOAT_EQ(m_Output->m_HumanPoseOutput->m_GoalArray[0].m_WeightT, 1.0f) << "no controller: no goals pass";
}

TEST_F(AvatarStepsTest, IKOnFeetGivesBothFootGoalsFullWeightAndSpacesThemInTheGroundPlane)
{
    Make(Humanoid(1.5f));
    Human& human = *m_Avatar->m_Human.Get();
    human.m_FeetSpacing = 0.2f;
    m_Memory->m_AvatarX.s = {2.0f, 2.0f, 2.0f, 1.0f};
    HumanPoseInit(*m_Output->m_HumanPoseBaseOutput);
    m_Workspace->m_IKOnFeet = false;
    AvatarHumanPoseStep(*m_Avatar, *m_Input, *m_Output, *m_Memory, *m_Workspace, m_Controller);
    const HumanGoal before[2] = {m_Output->m_HumanPoseOutput->m_GoalArray[0], m_Output->m_HumanPoseOutput->m_GoalArray[1]};

    m_Workspace->m_IKOnFeet = true;
    AvatarHumanPoseStep(*m_Avatar, *m_Input, *m_Output, *m_Memory, *m_Workspace, m_Controller);
    for (int g = 0; g < 2; ++g)
    {
        SCOPED_TRACE(g);
        const HumanGoal& after = m_Output->m_HumanPoseOutput->m_GoalArray[g];
        EXPECT_FLOAT_EQ(after.m_WeightT, 1.0f);
        EXPECT_FLOAT_EQ(after.m_WeightR, 1.0f);
        const float side = g == 0 ? -1.0f : 1.0f;
        const float4 v = QuaternionRotate(before[g].m_X.q, {0.0f, 0.0f, side * 1.5f * 0.2f, 0.0f});
        EXPECT_NEAR(after.m_X.t.x, before[g].m_X.t.x + 2.0f * v.x, 1e-5f);
        EXPECT_NEAR(after.m_X.t.z, before[g].m_X.t.z + 2.0f * v.z, 1e-5f);
        EXPECT_FLOAT_EQ(after.m_X.t.y, before[g].m_X.t.y) << "the height stays";
    }
}

TEST(AvatarPivot, StillFeetGiveAPivotWeightOfOneHalf)
{
    builder::ControllerDescription description;
    description.layers.resize(1);
    description.stateMachines.resize(1);
    description.stateMachines[0].states.push_back(ClipState("Stand", "A"));
    EvaluationRig rig(description, builder::SampleHumanoidDescription(), {StillClip({0.0f})}, kOnePosition, {{}});
    rig.Bind();
    rig.runtime->memory->m_PivotWeight = 0.9f;
    rig.Step(0.1f);
    EXPECT_FLOAT_EQ(rig.runtime->memory->m_PivotWeight, 0.5f);
    EvaluateAnimatorPassTwo(rig.bindings, *rig.runtime);
    EXPECT_FALSE(rig.runtime->memory->m_FirstEval);
}

// A foot that moves draws the pivot toward itself: the left foot toward weight 1, the right
// toward 0, the faster the closer.
TEST(AvatarPivot, AMovingFootPullsThePivotWeightTowardItself)
{
    struct Case
    {
        const char* name;
        float leftTravel;
        float rightTravel;
        bool towardOne;
    };
    const Case cases[] = {
        {"left foot moving", 10.0f, 0.0f, true},
        {"right foot moving", 0.0f, 10.0f, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Both feet's goals: position along x from 0 to travel over the second, rotation at rest.
        builder::ClipDescription clip = LinearClip({{0.0f, c.leftTravel}, {0.0f, 0.0f}, {-0.1f, -0.1f},
                                                    {0.0f, c.rightTravel}, {0.0f, 0.0f}, {0.1f, 0.1f},
                                                    {0.0f, 0.0f}, {1.0f, 1.0f}},
                                                   true);
        for (int g = 0; g < 2; ++g)
        {
            for (int axis = 0; axis < 3; ++axis)
                clip.indexArray[kClipGoalSlot + kClipTransformSlotCount * g + axis] = 3 * g + axis;
            for (int axis = 0; axis < 3; ++axis)
                clip.indexArray[kClipGoalSlot + kClipTransformSlotCount * g + 3 + axis] = 6;
            clip.indexArray[kClipGoalSlot + kClipTransformSlotCount * g + 6] = 7;
        }
        builder::ControllerDescription description;
        description.layers.resize(1);
        description.stateMachines.resize(1);
        description.stateMachines[0].states.push_back(ClipState("Walk", "A"));
        EvaluationRig rig(description, builder::SampleHumanoidDescription(), {clip}, kOnePosition, {{}});
        rig.Bind();
        for (int step = 0; step < 3; ++step)
            rig.Step(0.1f);
        const float weight = rig.runtime->memory->m_PivotWeight;
        if (c.towardOne)
            EXPECT_GT(weight, 0.95f);
        else
            EXPECT_LT(weight, 0.05f);
    }
}

class SkeletonValuesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Avatar = builder::BuildAvatarConstant(GenericAvatar(), m_Allocator);
        m_Values = CreateValueArray(*builder::BuildValueConstant({2, 1, 1, 0, 0}, m_Allocator), m_Allocator);
        m_Pose = CreateSkeletonPose(*m_Avatar->m_AvatarSkeleton.Get(), m_Allocator);
        for (uint32_t i = 0; i < m_Pose->m_Count; ++i)
            m_Pose->m_X[i].t = {99.0f, 99.0f, 99.0f, 0.0f};
    }
    const Skeleton& TheSkeleton() const { return *m_Avatar->m_AvatarSkeleton.Get(); }
    const SkeletonPose& Default() const { return *m_Avatar->m_AvatarSkeletonPose.Get(); }

    memory::ChainedAllocator m_Allocator;
    AvatarConstant* m_Avatar = nullptr;
    ValueArray* m_Values = nullptr;
    SkeletonPose* m_Pose = nullptr;
};

TEST_F(SkeletonValuesTest, AMapOfNoValuesGivesTheDefaultPoseAndNeverWritesTheRoot)
{
    const int32_t none[9] = {-1, -1, -1, -1, -1, -1, -1, -1, -1};
    SkeletonPoseFromValues(TheSkeleton(), Default(), *m_Values, none, *m_Pose, nullptr, 1);
    EXPECT_FLOAT_EQ(m_Pose->m_X[0].t.x, 99.0f);
    for (uint32_t i = 1; i < 3; ++i)
    {
        EXPECT_FLOAT_EQ(m_Pose->m_X[i].t.y, Default().m_X[i].t.y);
        EXPECT_FLOAT_EQ(m_Pose->m_X[i].q.w, 1.0f);
        EXPECT_FLOAT_EQ(m_Pose->m_X[i].s.x, 1.0f);
    }
}

TEST_F(SkeletonValuesTest, MappedPartsComeFromValuesAndGoBackThere)
{
    // Node 2: position 1, rotation 0, scale 0; node 1 is skipped. Index 5 lies past the values.
    const int32_t map[9] = {-1, -1, -1, 0, -1, 5, 1, 0, 0};
    const int32_t skip[3] = {-1, 4, -1};
    m_Values->m_PositionValues[1] = {1.0f, 2.0f, 3.0f, 0.0f};
    m_Values->m_QuaternionValues[0] = NormalizeQuaternion({0.0f, 0.6f, 0.0f, 0.8f});
    m_Values->m_ScaleValues[0] = {2.0f, 2.0f, 2.0f, 1.0f};
    SkeletonPoseFromValues(TheSkeleton(), Default(), *m_Values, map, *m_Pose, skip, 1);
    EXPECT_FLOAT_EQ(m_Pose->m_X[1].t.x, 99.0f) << "skipped";
    EXPECT_FLOAT_EQ(m_Pose->m_X[2].t.z, 3.0f);
    EXPECT_FLOAT_EQ(m_Pose->m_X[2].q.y, 0.6f);
    EXPECT_FLOAT_EQ(m_Pose->m_X[2].s.x, 2.0f);

    m_Pose->m_X[2].t = {4.0f, 5.0f, 6.0f, 0.0f};
    m_Pose->m_X[1].t = {7.0f, 7.0f, 7.0f, 0.0f};
    ValuesFromSkeletonPose(3, *m_Pose, map, *m_Values);
    EXPECT_FLOAT_EQ(m_Values->m_PositionValues[1].y, 5.0f);
    EXPECT_FLOAT_EQ(m_Values->m_PositionValues[0].x, 7.0f);
}

TEST(CopySkeletonPoseByIndex, SkipsUnmappedNodesAndNodesPastTheDestination)
{
    memory::ChainedAllocator allocator;
    SkeletonPose* source = builder::BuildSkeletonPose(4, 1.0f, allocator);
    SkeletonPose* destination = builder::BuildSkeletonPose(3, 0.0f, allocator);
    const int32_t indices[4] = {2, -1, 3, 0};
    CopySkeletonPoseByIndex(*source, *destination, 4, indices);
    EXPECT_FLOAT_EQ(destination->m_X[2].t.y, 0.0f);
    EXPECT_FLOAT_EQ(destination->m_X[0].t.y, 3.0f);
    EXPECT_FLOAT_EQ(destination->m_X[1].t.y, 0.0f);
}
} // namespace avatarstepstests
