// Path hashes of transform hierarchies and the search for the transform that best stands for an
// avatar's skeleton root.
#include "Modules/Animation/AnimationPathHash.h"
#include "Modules/Animation/Kinetra/ChainedAllocator.h"
#include "Modules/Animator/AvatarRootSearch.h"
#include "Tests/Animator/HierarchyFixture.h"
#include "Tools/KinetraBuilder/AvatarBuilder.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

namespace avatarrootsearchtests
{
using hierarchyfixture::MakeNamedTransform;

uint32_t ZlibCrc(const std::string& text)
{
    return static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(text.data()), static_cast<uInt>(text.size())));
}

TEST(TransformPathHash, IsZlibsCrcOfTheJoinedPathBuiltFromTheParentsRunningValue)
{
    struct Row
    {
        std::vector<const char*> names;
        const char* joined;
    };
    const Row rows[] = {
        {{"abc"}, "abc"},
        {{"abc", "d"}, "abc/d"},
        {{"Arm", "Hand"}, "Arm/Hand"},
        {{"a/b"}, "a/b"},
        {{"a", "b"}, "a/b"},
        // Below a top transform with an empty name the running value is still the root's.
        {{"", "b"}, "b"},
        {{"Hips", "Spine", "Chest"}, "Hips/Spine/Chest"},
    };
    for (const Row& row : rows)
    {
        uint32_t running = kPathHashRootState;
        for (const char* name : row.names)
            running = AppendPathHash(running, name);
        EXPECT_EQ(FinishPathHash(running), ZlibCrc(row.joined)) << row.joined;
    }
    EXPECT_EQ(FinishPathHash(kPathHashRootState), 0u) << "the root's own path";
}

class AvatarRootSearchTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        kinetra::builder::AvatarDescription description;
        description.skeleton.names = {"Root", "Hips", "Spine", "Chest", "LeftLeg"};
        description.skeleton.parents = {-1, 0, 1, 2, 1};
        m_Avatar = kinetra::builder::BuildAvatarConstant(description, m_ConstantAllocator);
        ASSERT_NE(m_Avatar, nullptr);
        m_Skeleton = m_Avatar->m_AvatarSkeleton.Get();
        m_Top = Make("Top", nullptr);
    }
    Transform* Make(const char* name, Transform* parent) { return MakeNamedTransform(m_Made, name, parent); }
    // A character whose children are stored in reverse skeleton order: LeftLeg before Spine.
    Transform* MakeCharacter(const char* name, Transform* parent)
    {
        Transform* character = Make(name, parent);
        Transform* hips = Make("Hips", character);
        Make("LeftLeg", hips);
        Make("Chest", Make("Spine", hips));
        return character;
    }
    Transform* Search(bool hasTransformHierarchy, uint32_t nameIDCount)
    {
        return FindAvatarRoot(*m_Skeleton, m_Avatar->m_SkeletonNameIDArray.Get(), nameIDCount, *m_Top,
                              hasTransformHierarchy);
    }

    kinetra::memory::ChainedAllocator m_ConstantAllocator;
    MadeObjects m_Made;
    kinetra::AvatarConstant* m_Avatar = nullptr;
    const kinetra::Skeleton* m_Skeleton = nullptr;
    Transform* m_Top = nullptr;
};

TEST_F(AvatarRootSearchTest, ChildrenInReverseSkeletonOrderAreAllFoundByWrappingAround)
{
    Make("Props", m_Top);
    Transform* character = MakeCharacter("Character", m_Top);
    EXPECT_EQ(CountSkeletonPathMatches(*character, *m_Skeleton, 0, kPathHashRootState), 4u);
    Transform* hips = character->ChildAt(0);
    const ChildPathMatch spine = FindChildByPathHash(*hips, AppendPathHash(kPathHashRootState, "Hips"),
                                                     ZlibCrc("Hips/Spine"), 0);
    ASSERT_NE(spine.child, nullptr);
    EXPECT_EQ(spine.child, hips->ChildAt(1));
    EXPECT_EQ(FinishPathHash(spine.running), ZlibCrc("Hips/Spine"));
    EXPECT_EQ(FindChildByPathHash(*hips, kPathHashRootState, ZlibCrc("Hips/Spine"), 1).child, nullptr)
        << "the running value is the parent's path";
    EXPECT_EQ(Search(true, m_Avatar->m_SkeletonNameIDCount), character);
}

TEST_F(AvatarRootSearchTest, OfTwoEquallyMatchingSubtreesTheFirstInPreOrderWins)
{
    Transform* first = MakeCharacter("First", Make("Group", m_Top));
    MakeCharacter("Second", m_Top);
    EXPECT_EQ(Search(true, m_Avatar->m_SkeletonNameIDCount), first);
    // A later subtree with extra, unmatched transforms scores no more.
    Transform* better = MakeCharacter("Better", m_Top);
    Make("Extra", better->ChildAt(0)->ChildAt(1)->ChildAt(0)); // not in the skeleton: no gain
    EXPECT_EQ(Search(true, m_Avatar->m_SkeletonNameIDCount), first);
}

TEST_F(AvatarRootSearchTest, AHierarchyMatchingNothingGivesNullAndTheAnimatorUsesItsOwnTransform)
{
    Make("Chest", Make("Spine", Make("Body", m_Top)));
    EXPECT_EQ(Search(true, m_Avatar->m_SkeletonNameIDCount), nullptr);
    EXPECT_EQ(&FindAvatarRootOrSelf(m_Avatar, *m_Top, true), m_Top);
    EXPECT_EQ(&FindAvatarRootOrSelf(nullptr, *m_Top, true), m_Top) << "no avatar";
    kinetra::AvatarConstant* empty = kinetra::CreateAvatarConstant(m_ConstantAllocator);
    EXPECT_EQ(&FindAvatarRootOrSelf(empty, *m_Top, false), m_Top) << "no avatar skeleton";
}

// Without a transform hierarchy the bones sit flat below the character and are found by name.
TEST_F(AvatarRootSearchTest, WithoutAHierarchyChildrenMatchByNameAndOnlyNodesWithANameIDCount)
{
    Transform* character = Make("Character", m_Top);
    for (const char* bone : {"Hips", "Spine", "Chest"})
        Make(bone, character);
    Make("Hips", m_Top);
    const uint32_t* ids = m_Avatar->m_SkeletonNameIDArray.Get();
    EXPECT_EQ(CountChildNameMatches(*character, *m_Skeleton, ids, 5), 3u);
    EXPECT_EQ(CountChildNameMatches(*character, *m_Skeleton, ids, 3), 2u) << "Chest has no name ID";
    EXPECT_EQ(CountChildNameMatches(*character, *m_Skeleton, nullptr, 0), 0u);
    EXPECT_EQ(Search(false, 5), character);
    // The top's two matching children are Character's ... none: only "Hips" matches there.
    EXPECT_EQ(CountChildNameMatches(*m_Top, *m_Skeleton, ids, 5), 1u);
}

TEST_F(AvatarRootSearchTest, CollectHierarchyIsPreOrder)
{
    Transform* a = Make("A", m_Top);
    Transform* b = Make("B", a);
    Transform* c = Make("C", m_Top);
    TransformList list;
    CollectHierarchy(*m_Top, list);
    EXPECT_EQ(list, (TransformList{m_Top, a, b, c}));
}
} // namespace avatarrootsearchtests
