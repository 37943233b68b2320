// An animator's runtime records: what each holds for generic, root-motion and human avatars,
// the start values, and that releasing what was made (or made in part) returns every block.
#include "Modules/Animation/Kinetra/ChainedAllocator.h"
#include "Modules/Animator/ControllerClipBindings.h"
#include "Modules/Animator/Kinetra/AnimatorMemory.h"
#include "Modules/Animator/Kinetra/KinetraAllocator.h"
#include "Tests/Animator/ClipBindingFixtures.h"
#include "Tools/KinetraBuilder/AvatarBuilder.h"
#include "Tools/KinetraBuilder/ControllerBuilder.h"

#include <gtest/gtest.h>

#include <set>

namespace animatormemorytests
{
using namespace kinetra;

// Counts the blocks it hands out and, when asked, fails from a given allocation on.
class CountingAllocator final : public memory::Allocator
{
public:
    void* Allocate(size_t size, size_t alignment) override
    {
        if (failAt >= 0 && allocations >= failAt)
            return nullptr;
        ++allocations;
        void* block = m_Inner.Allocate(size, alignment);
        live.insert(block);
        return block;
    }
    void Deallocate(void* address) override
    {
        if (address == nullptr)
            return;
        EXPECT_EQ(live.erase(address), 1u) << "a block given back twice or never handed out";
        m_Inner.Deallocate(address);
    }

    int failAt = -1;
    int allocations = 0;
    std::set<void*> live;

private:
    memory::KinetraAllocator m_Inner{kMemAnimation};
};

builder::ControllerDescription TwoLayerController(bool withBoolAndTrigger)
{
    builder::ControllerDescription description;
    description.stateMachines.resize(1);
    description.stateMachines[0].states.resize(2);
    description.layers.resize(2);
    description.layers[1].defaultWeight = 0.25f;
    description.parameters.push_back({builder::NameID("Speed"), kFloatType, 2.5f, 0, false});
    description.parameters.push_back({builder::NameID("Count"), kIntType, 0.0f, 7, false});
    if (withBoolAndTrigger)
    {
        description.parameters.push_back({builder::NameID("Open"), kBoolType, 0.0f, 0, true});
        description.parameters.push_back({builder::NameID("Jump"), kTriggerType, 0.0f, 0, false});
    }
    return description;
}

class AnimatorMemoryTest : public ::testing::Test
{
protected:
    AvatarConstant* Avatar(bool human, int32_t rootMotionBone)
    {
        builder::AvatarDescription description;
        if (human)
            description = builder::SampleHumanoidDescription();
        else
        {
            description.skeleton.names = {"Root", "Hips"};
            description.skeleton.parents = {-1, 0};
        }
        description.rootMotionBoneIndex = rootMotionBone;
        AvatarConstant* avatar = builder::BuildAvatarConstant(description, m_Constants);
        EXPECT_NE(avatar, nullptr);
        return avatar;
    }
    ControllerConstant* Controller(bool withBoolAndTrigger)
    {
        return builder::BuildControllerConstant(TwoLayerController(withBoolAndTrigger), m_Constants);
    }
    ValueArrayConstant* SetValues(uint32_t count)
    {
        ValueArrayConstant* values = CreateValueArrayConstant(kFloatType, count, m_Constants);
        EXPECT_NE(values, nullptr);
        return values;
    }

    memory::ChainedAllocator m_Constants;
    CountingAllocator m_Allocator;
};

TEST_F(AnimatorMemoryTest, AFreshControllerMemoryHoldsTheDefaultValuesAndLayerWeights)
{
    ControllerConstant* controller = Controller(true);
    AvatarConstant* avatar = Avatar(false, -1);
    AnimationSet* set = CreateAnimationSet(*controller, 0, m_Constants);
    ControllerMemory* memory = CreateControllerMemory(*controller, *avatar, *set, *SetValues(3), m_Allocator);
    ASSERT_NE(memory, nullptr);
    ASSERT_EQ(memory->m_LayerCount, 2u);
    EXPECT_EQ(memory->m_LayerWeights.Get()[0], 1.0f);
    EXPECT_EQ(memory->m_LayerWeights.Get()[1], 0.25f);
    const ValueArray& values = *memory->m_Values.Get();
    ASSERT_EQ(values.m_FloatCount, 1u);
    EXPECT_EQ(values.m_FloatValues.Get()[0], 2.5f);
    EXPECT_EQ(values.m_IntValues.Get()[0], 7);
    ASSERT_EQ(values.m_BoolCount, 2u);
    EXPECT_EQ(values.m_BoolValues.Get()[0], 1);
    EXPECT_EQ(values.m_BoolValues.Get()[1], 0);
    ASSERT_EQ(memory->m_StateMachineCount, 1u);
    EXPECT_NE(memory->m_StateMachineMemory.Get()[0].Get(), nullptr);
    for (uint32_t i = 0; i < 2; ++i)
    {
        const BlendingState& blending = memory->m_InteruptedTransitionsBlendingStateArray.Get()[i];
        ASSERT_NE(blending.m_DynamicValuesBlending.Get(), nullptr);
        EXPECT_EQ(blending.m_DynamicValuesBlending.Get()->m_FloatCount, 3u);
        EXPECT_NE(blending.m_DynamicValuesBlendingMask.Get(), nullptr);
        EXPECT_EQ(blending.m_MotionBlending.Get(), nullptr) << "neither human nor with a root-motion bone";
        EXPECT_EQ(blending.m_HumanPoseBlending.Get(), nullptr);
        EXPECT_EQ(blending.m_BlendFactor, 0.0f);
    }
    DestroyControllerMemory(memory, m_Allocator);
    EXPECT_TRUE(m_Allocator.live.empty());
}

TEST_F(AnimatorMemoryTest, TriggerResetFlagsCountTheBoolAndTriggerParametersOnly)
{
    AvatarConstant* avatar = Avatar(false, -1);
    for (const auto& [withBoolAndTrigger, flags] : {std::pair{true, 2u}, std::pair{false, 0u}})
    {
        ControllerConstant* controller = Controller(withBoolAndTrigger);
        AnimationSet* set = CreateAnimationSet(*controller, 0, m_Constants);
        ControllerWorkspace* workspace =
            CreateControllerWorkspace(*controller, *avatar, *set, *SetValues(2), m_Allocator);
        ASSERT_NE(workspace, nullptr);
        EXPECT_EQ(workspace->m_TriggerResetFlagCount, flags);
        EXPECT_EQ(workspace->m_TriggerResetFlags != nullptr, flags != 0);
        EXPECT_EQ(workspace->m_ClipSlots->m_Count, 2u) << "the capacity of a controller without blend trees";
        EXPECT_EQ(workspace->m_EventCapacity, 4u) << "layers x slots";
        EXPECT_EQ(workspace->m_Events[3].m_ClipIndex, -1);
        DestroyControllerWorkspace(workspace, m_Allocator);
    }
    EXPECT_TRUE(m_Allocator.live.empty());
}

// What exists for each kind of avatar: motion outputs with a human or a root-motion bone, human
// poses and the human's skeleton poses with a human only.
TEST_F(AnimatorMemoryTest, MotionOutputsAndHumanPosesExistOnlyForAvatarsThatUseThem)
{
    struct Row
    {
        const char* name;
        bool human;
        int32_t rootMotionBone;
        bool motion, humanPoses;
    };
    const Row rows[] = {
        {"generic", false, -1, false, false},
        {"root-motion bone", false, 1, true, false},
        {"human", true, -1, true, true},
    };
    ControllerConstant* controller = Controller(false);
    AnimationSet* set = CreateAnimationSet(*controller, 0, m_Constants);
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        AvatarConstant* avatar = Avatar(row.human, row.rootMotionBone);
        AvatarWorkspace* avatarWorkspace = CreateAvatarWorkspace(*avatar, m_Allocator);
        AvatarOutput* output = CreateAvatarOutput(*avatar, true, m_Allocator);
        ControllerMemory* memory = CreateControllerMemory(*controller, *avatar, *set, *SetValues(1), m_Allocator);
        ControllerWorkspace* workspace = CreateControllerWorkspace(*controller, *avatar, *set, *SetValues(1), m_Allocator);
        ASSERT_NE(avatarWorkspace, nullptr);
        ASSERT_NE(output, nullptr);
        ASSERT_NE(memory, nullptr);
        ASSERT_NE(workspace, nullptr);

        EXPECT_EQ(output->m_MotionOutput != nullptr, row.motion);
        EXPECT_EQ(output->m_HumanPoseOutput != nullptr, row.humanPoses);
        EXPECT_EQ(output->m_HumanPoseBaseOutput != nullptr, row.humanPoses);
        EXPECT_EQ(output->m_SkeletonPoseOutput != nullptr, row.human) << "a hierarchy without a human needs none";
        EXPECT_EQ(avatarWorkspace->m_BodySkeletonPoseWsA != nullptr, row.humanPoses);
        EXPECT_EQ(avatarWorkspace->m_HumanPoseWs != nullptr, row.humanPoses);
        EXPECT_EQ(memory->m_InteruptedTransitionsBlendingStateArray.Get()[0].m_MotionBlending.Get() != nullptr,
                  row.motion);
        EXPECT_EQ(workspace->m_LayerMotion.Get() != nullptr, row.motion);
        EXPECT_EQ(workspace->m_LayerHumanPose.Get() != nullptr, row.humanPoses);
        EXPECT_EQ(workspace->m_ClipSlots->m_Motions != nullptr && workspace->m_ClipSlots->m_Motions[1] != nullptr,
                  row.motion);
        EXPECT_EQ(workspace->m_ClipSlots->m_HumanPoses != nullptr, row.humanPoses);
        if (row.motion)
        {
            EXPECT_EQ(output->m_MotionOutput->m_DX.q.w, 1.0f) << "identity";
            EXPECT_EQ(output->m_MotionOutput->m_GravityWeight, 0.0f);
        }

        DestroyControllerWorkspace(workspace, m_Allocator);
        DestroyControllerMemory(memory, m_Allocator);
        DestroyAvatarOutput(output, m_Allocator);
        DestroyAvatarWorkspace(avatarWorkspace, m_Allocator);
        EXPECT_TRUE(m_Allocator.live.empty());
    }
    // Without a transform hierarchy the skeleton pose is the output.
    AvatarOutput* optimized = CreateAvatarOutput(*Avatar(false, -1), false, m_Allocator);
    EXPECT_NE(optimized->m_SkeletonPoseOutput, nullptr);
    DestroyAvatarOutput(optimized, m_Allocator);
}

TEST_F(AnimatorMemoryTest, FreshAvatarRecordsHoldTheirStartValues)
{
    AvatarMemory* memory = CreateAvatarMemory(m_Allocator);
    ASSERT_NE(memory, nullptr);
    EXPECT_EQ(memory->m_ControllerMemory.Get(), nullptr) << "unbound until a controller is";
    EXPECT_EQ(memory->m_AvatarX.q.w, 1.0f);
    EXPECT_EQ(memory->m_LeftFootX.s.x, 1.0f);
    EXPECT_EQ(memory->m_PivotWeight, 0.5f);
    EXPECT_TRUE(memory->m_FirstEval);
    EXPECT_FALSE(memory->m_SkeletonPoseOutputReady);
    AvatarInput* input = CreateAvatarInput(m_Allocator);
    ASSERT_NE(input, nullptr);
    EXPECT_EQ(input->m_GotoStateRequests, nullptr);
    EXPECT_EQ(input->m_TargetIndex, -1);
    EXPECT_EQ(input->m_TargetNormalizedTime, 1.0f);
    EXPECT_EQ(input->m_FeetPivotActive, 1.0f);
    DestroyAvatarInput(input, m_Allocator);
    DestroyAvatarMemory(memory, m_Allocator);
    DestroyAvatarInput(nullptr, m_Allocator);
    DestroyControllerWorkspace(nullptr, m_Allocator);
    EXPECT_TRUE(m_Allocator.live.empty());
}

// A full binding of a human avatar and a controller with clips, made with an allocator that
// fails at every point in turn: each creation answers null and nothing stays allocated; made in
// full, releasing returns every block.
TEST_F(AnimatorMemoryTest, CreatingAndReleasingAFullBindingReturnsEveryBlockEvenWhenAllocationFails)
{
    using namespace clipbindingfixtures;
    MadeObjects made;
    ControllerConstant* controller = Controller(true);
    AvatarConstant* avatar = Avatar(true, 0);
    std::vector<PPtr<AnimationClip>> clips{
        PPtr<AnimationClip>(MakeCompiledClip(made, {Position("Hips"), Rotation("Hips")}, 7, {})),
        PPtr<AnimationClip>(MakeCompiledClip(made, {Position("Hips")}, 3, {}))};
    ControllerClipBindings* clipBindings = BuildControllerClipBindings(controller, clips, m_Constants);
    ASSERT_NE(clipBindings, nullptr);
    const AnimationSet& set = *clipBindings->animationSet;
    const ValueArrayConstant& values = *set.m_ValueConstant.Get();

    // Makes every record, checks what was made, releases it all; true when all were made.
    auto bindOnce = [&](int failAt) {
        m_Allocator.failAt = failAt;
        m_Allocator.allocations = 0;
        AvatarMemory* avatarMemory = CreateAvatarMemory(m_Allocator);
        AvatarInput* input = CreateAvatarInput(m_Allocator);
        AvatarWorkspace* avatarWorkspace = CreateAvatarWorkspace(*avatar, m_Allocator);
        AvatarOutput* output = CreateAvatarOutput(*avatar, false, m_Allocator);
        ControllerMemory* memory = CreateControllerMemory(*controller, *avatar, set, values, m_Allocator);
        AnimationSetMemory* setMemory = CreateAnimationSetMemory(set, false, m_Allocator);
        ControllerWorkspace* workspace = CreateControllerWorkspace(*controller, *avatar, set, values, m_Allocator);
        const bool complete = avatarMemory && input && avatarWorkspace && output && memory && setMemory && workspace;
        if (complete)
        {
            EXPECT_EQ(setMemory->m_ClipCount, 2u);
            EXPECT_NE(setMemory->m_ClipMemory[1], nullptr);
            EXPECT_EQ(setMemory->m_ClipOutput->m_Count, 7u) << "the largest clip";
        }
        DestroyControllerWorkspace(workspace, m_Allocator);
        DestroyAnimationSetMemory(setMemory, m_Allocator);
        DestroyControllerMemory(memory, m_Allocator);
        DestroyAvatarOutput(output, m_Allocator);
        DestroyAvatarWorkspace(avatarWorkspace, m_Allocator);
        DestroyAvatarInput(input, m_Allocator);
        DestroyAvatarMemory(avatarMemory, m_Allocator);
        EXPECT_TRUE(m_Allocator.live.empty()) << "failing at allocation " << failAt;
        return complete;
    };
    ASSERT_TRUE(bindOnce(-1));
    const int needed = m_Allocator.allocations;
    for (int failAt = 0; failAt < needed; ++failAt)
        EXPECT_FALSE(bindOnce(failAt)) << failAt;
    EXPECT_GT(needed, 20);
    DestroyControllerClipBindings(clipBindings, m_Constants);
}

TEST(InPlaceAllocator, HandsOutAlignedPiecesOfItsBufferUntilItIsFull)
{
    alignas(16) char buffer[64];
    memory::InPlaceAllocator allocator(buffer, sizeof(buffer));
    EXPECT_EQ(allocator.Allocate(3, 1), buffer);
    EXPECT_EQ(allocator.Allocate(8, 8), buffer + 8);
    EXPECT_EQ(allocator.Allocate(16, 16), buffer + 16);
    EXPECT_EQ(allocator.Allocate(33, 4), nullptr) << "would end beyond the buffer";
    EXPECT_EQ(allocator.Allocate(32, 4), buffer + 32);
    EXPECT_EQ(allocator.Allocate(1, 1), nullptr);
    allocator.Deallocate(buffer);
    EXPECT_EQ(allocator.Allocate(1, 1), nullptr) << "nothing is given back";
}
} // namespace animatormemorytests
