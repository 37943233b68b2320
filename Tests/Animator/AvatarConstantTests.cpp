#include "Modules/Animation/Kinetra/ChainedAllocator.h"
#include "Modules/Animator/Kinetra/AvatarConstant.h"
#include "Tests/Animator/ConstantFixtures.h"
#include "Tests/Animator/KinetraStreams.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

namespace avatarconstanttests
{
using namespace kinetra;
using memory::ChainedAllocator;

// Stream offsets of a default human's fields (parts created empty as it is written).
constexpr size_t kLeftHandCount = 64;
constexpr size_t kRightHandCount = 128;
constexpr size_t kBoneIndexCount = 200;
constexpr size_t kBoneMassCount = 300;
constexpr size_t kColliderIndexCount = 400;
constexpr size_t kScale = 500;
constexpr size_t kDefaultHumanSize = 536;

TEST(AvatarConstant, WrittenReadIntoAFreshAllocatorAndWrittenAgainGivesTheSameBytes)
{
    ChainedAllocator allocator;
    AvatarConstant* built = builder::BuildAvatarConstant(builder::SampleHumanoidDescription(), allocator);
    ASSERT_NE(built, nullptr);
    const std::vector<uint8_t> bytes = WriteRecordBytes(*built, allocator);

    ChainedAllocator fresh;
    AvatarConstant* read = CreateAvatarConstant(fresh);
    const ReadOutcome outcome = ReadRecordBytes(*read, fresh, bytes);
    EXPECT_EQ(outcome.end, bytes.size());
    EXPECT_FALSE(outcome.outOfBounds);
    EXPECT_EQ(WriteRecordBytes(*read, fresh), bytes);

    ASSERT_FALSE(read->m_Human.IsNull());
    const Human& human = *read->m_Human;
    EXPECT_EQ(human.m_HumanBoneIndex[8], 3);
    EXPECT_EQ(human.m_LeftHand->m_HandBoneIndex[0], 15);
    EXPECT_EQ(human.m_RightHand->m_HandBoneIndex[1], -1);
    EXPECT_EQ(human.m_Scale, 0.9f);
    EXPECT_EQ(human.m_Handles[0].m_ParentHumanIndex, 17u);
    EXPECT_EQ(read->m_AvatarSkeleton->m_Count, 20u);
    EXPECT_EQ(read->m_AvatarSkeleton->m_ID[2], builder::NameID("Hips/Spine"));
    EXPECT_EQ(read->m_AvatarSkeletonPose->m_X[3].t.y, 0.3f);
    EXPECT_EQ(read->m_RootMotionBoneIndex, 1);
    // Four-float content is 16-byte aligned so it loads as vectors.
    for (const void* address : {static_cast<const void*>(read), static_cast<const void*>(&human),
                                static_cast<const void*>(read->m_AvatarSkeletonPose->m_X.Get()),
                                static_cast<const void*>(read->m_AvatarSkeleton->m_AxesArray.Get()),
                                static_cast<const void*>(human.m_Handles.Get())})
        EXPECT_EQ(reinterpret_cast<uintptr_t>(address) % 16, 0u);

    const TypeTree tree = BuildRecordTypeTree(*read, fresh);
    EXPECT_EQ(tree.m_Type, "AvatarConstant");
    EXPECT_EQ(tree.m_Version, 3);
    const TypeTree* mass = TypeTree::FindNodeByPath(tree, "m_Human.data.m_HumanBoneMass");
    ASSERT_NE(mass, nullptr);
    EXPECT_EQ(mass->m_Type, "staticvector");
    const TypeTree* collider = TypeTree::FindNodeByPath(tree, "m_Human.data.m_ColliderArray.Array.data");
    ASSERT_NE(collider, nullptr);
    EXPECT_EQ(collider->m_Type, "Collider");
}

TEST(AvatarConstant, ANewHumanHasTheCreationValues)
{
    Human human;
    float total = 0.0f;
    for (int i = 0; i < kHumanBoneCount; ++i)
    {
        total += human.m_HumanBoneMass[i];
        EXPECT_EQ(human.m_HumanBoneIndex[i], -1);
        EXPECT_EQ(human.m_ColliderIndex[i], -1);
    }
    EXPECT_NEAR(total, 1.0f, 1e-5f);
    EXPECT_NEAR(human.m_HumanBoneMass[0], 0.1454545f, 1e-6f);
    EXPECT_NEAR(human.m_HumanBoneMass[8], 0.2909091f, 1e-6f);
    EXPECT_EQ(human.m_HumanBoneMass[23], 0.0f);
    EXPECT_EQ(human.m_ArmTwist, 0.5f);
    EXPECT_EQ(human.m_LegStretch, 0.05f);
    EXPECT_EQ(human.m_RootX.q.w, 1.0f);
    Hand hand;
    for (int32_t index : hand.m_HandBoneIndex)
        EXPECT_EQ(index, -1);

    ChainedAllocator allocator;
    AvatarConstant* empty = CreateAvatarConstant(allocator);
    EXPECT_EQ(empty->m_RootMotionBoneIndex, -1);
    EXPECT_EQ(empty->m_RootMotionBoneX.s.w, 1.0f);
    EXPECT_TRUE(empty->m_Human.IsNull());
}

// The fixed-capacity arrays' stream rules, each a change of a default human's stream.
TEST(AvatarConstant, FixedCapacityArrayStreamRules)
{
    ChainedAllocator allocator;
    Human source;
    source.m_ColliderIndex[0] = 42;
    source.m_Scale = 2.0f;
    const std::vector<uint8_t> bytes = WriteRecordBytes(source, allocator);
    ASSERT_EQ(bytes.size(), kDefaultHumanSize);
    {
        SCOPED_TRACE("writes always give the counts 24, 24, 24 and 15, 15");
        EXPECT_EQ(ValueAt<uint32_t>(bytes, kLeftHandCount), 15u);
        EXPECT_EQ(ValueAt<uint32_t>(bytes, kRightHandCount), 15u);
        EXPECT_EQ(ValueAt<uint32_t>(bytes, kBoneIndexCount), 24u);
        EXPECT_EQ(ValueAt<uint32_t>(bytes, kBoneMassCount), 24u);
        EXPECT_EQ(ValueAt<uint32_t>(bytes, kColliderIndexCount), 24u);
        EXPECT_EQ(ValueAt<int32_t>(bytes, kLeftHandCount + 4 + 14 * 4), -1) << "a written hand is all -1";
        EXPECT_FALSE(source.m_LeftHand.IsNull()) << "writing created the missing hand";
    }
    {
        SCOPED_TRACE("a bone mass stored with 27 entries keeps 24, drops 3, and the next field reads right");
        std::vector<uint8_t> longer = Slice(bytes, 0, kColliderIndexCount);
        StreamBytes extra;
        extra.Put<float>(7.0f).Put<float>(8.0f).Put<float>(9.0f);
        longer.insert(longer.end(), extra.bytes.begin(), extra.bytes.end());
        const std::vector<uint8_t> rest = Slice(bytes, kColliderIndexCount, bytes.size());
        longer.insert(longer.end(), rest.begin(), rest.end());
        PutValue<uint32_t>(longer, kBoneMassCount, 27);
        PutValue<float>(longer, kBoneMassCount + 4 + 23 * 4, 0.5f);
        Human read;
        EXPECT_EQ(ReadRecordBytes(read, allocator, longer).end, longer.size());
        EXPECT_EQ(read.m_HumanBoneMass[23], 0.5f);
        EXPECT_EQ(read.m_ColliderIndex[0], 42);
        EXPECT_EQ(read.m_Scale, 2.0f);
        EXPECT_EQ(WriteRecordBytes(read, allocator).size(), kDefaultHumanSize) << "written back as 24";
    }
    {
        SCOPED_TRACE("a hand stored with 7 entries leaves entries 7 to 14 at -1");
        std::vector<uint8_t> shorter = Slice(bytes, 0, kLeftHandCount + 4 + 7 * 4);
        PutValue<uint32_t>(shorter, kLeftHandCount, 7);
        for (int i = 0; i < 7; ++i)
            PutValue<int32_t>(shorter, kLeftHandCount + 4 + 4 * i, 30 + i);
        const std::vector<uint8_t> rest = Slice(bytes, kRightHandCount, bytes.size());
        shorter.insert(shorter.end(), rest.begin(), rest.end());
        Human read;
        EXPECT_EQ(ReadRecordBytes(read, allocator, shorter).end, shorter.size());
        const Hand& hand = *read.m_LeftHand;
        EXPECT_EQ(hand.m_HandBoneIndex[6], 36);
        for (int i = 7; i < kHandBoneCount; ++i)
            EXPECT_EQ(hand.m_HandBoneIndex[i], -1) << i;
        EXPECT_EQ(read.m_Scale, 2.0f);
    }
    {
        SCOPED_TRACE("a count the bytes left cannot hold is refused and sets the reader's error");
        std::vector<uint8_t> huge = bytes;
        PutValue<uint32_t>(huge, kBoneIndexCount, 1000000);
        ConsoleCapture console;
        Human read;
        read.m_HumanBoneIndex[0] = 5;
        EXPECT_TRUE(ReadRecordBytes(read, allocator, huge).outOfBounds);
        EXPECT_EQ(read.m_HumanBoneIndex[0], 5) << "nothing stored from the refused array";
    }
}

TEST(AvatarConstant, WritingWithoutAHumanWritesADefaultOneInFull)
{
    ChainedAllocator allocator;
    AvatarConstant* avatar = CreateAvatarConstant(allocator);
    const std::vector<uint8_t> bytes = WriteRecordBytes(*avatar, allocator);
    ASSERT_FALSE(avatar->m_Human.IsNull());
    EXPECT_EQ(avatar->m_Human->m_LeftHand->m_HandBoneIndex[3], -1);
    // An empty skeleton, two empty poses and the name IDs, then the human in full.
    const size_t human = 4 * 3 + 4 + 4 + 4;
    EXPECT_EQ(ValueAt<uint32_t>(bytes, human + kBoneMassCount), 24u);
    EXPECT_EQ(ValueAt<float>(bytes, human + kScale), 1.0f);
    // Skeleton shared counts: node count 5 and ID count 5 read back with node count 5.
    StreamBytes skeleton;
    skeleton.Put<uint32_t>(5);
    for (int i = 0; i < 5; ++i)
        skeleton.Put<int32_t>(i - 1).Put<int32_t>(-1);
    skeleton.Put<uint32_t>(5);
    for (uint32_t i = 0; i < 5; ++i)
        skeleton.Put<uint32_t>(100 + i);
    skeleton.Put<uint32_t>(0);
    Skeleton read;
    EXPECT_EQ(ReadRecordBytes(read, allocator, skeleton.bytes).end, skeleton.bytes.size());
    EXPECT_EQ(read.m_Count, 5u);
    EXPECT_EQ(read.m_Node[4].m_ParentId, 3);
    EXPECT_EQ(read.m_ID[4], 104u);
}
} // namespace avatarconstanttests
