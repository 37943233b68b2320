// A humanoid walker as the sample has it: its walk's root motion moves the game object unless a
// component takes the motion (as a rigid body does) or root motion is off; and skinned meshes of
// an optimized walker map their bones to its skeleton and read matrices before any evaluation.
#include "Modules/Animator/AnimatorClasses.h"
#include "Modules/Animator/KinetraAnimation.h"
#include "Tests/Animator/AnimatedProbe.h"
#include "Tests/Animator/HierarchyFixture.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Tools/KinetraBuilder/AvatarBuilder.h"
#include "Tools/KinetraBuilder/ClipBuilder.h"
#include "Tools/KinetraBuilder/ControllerBuilder.h"
#include "Runtime/Foundation/Jobs/JobScheduler.h"

#include <gtest/gtest.h>

#include <cstring>

namespace animatorrootmotiontests
{
using namespace hierarchyfixture;

class WalkerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Root = MakeNamedTransform(m_Made, "Walker", nullptr);
        Transform* hips = MakeNamedTransform(m_Made, "Hips", m_Root);
        Transform* spine = MakeNamedTransform(m_Made, "Spine", hips);
        for (Transform* transform : {m_Root, hips, spine})
            transform->GetGameObject()->SetActive(true);
        m_Root->SetLocalPosition(Vector3f(3.0f, 0.0f, 0.0f));
        hips->SetLocalPosition(Vector3f(0.0f, 1.0f, 0.0f));

        AnimationClip* walk = m_Made.Make<AnimationClip>();
        walk->SetAnimationType(AnimationClip::kGeneric);
        walk->SetMuscleClip(kinetra::builder::BuildClipMuscleConstant(kinetra::builder::SampleWalkClipDescription(),
                                                                      walk->GetAllocator()),
                            8192);
        m_Avatar = m_Made.Make<Avatar>();
        m_Avatar->SetName("Walker Avatar");
        m_Avatar->SetAvatarConstant(kinetra::builder::BuildAvatarConstant(kinetra::builder::SampleHumanoidDescription(),
                                                                          m_Avatar->GetAllocator()));
        m_Controller = m_Made.Make<AnimatorController>();
        m_Controller->SetControllerConstant(kinetra::builder::BuildControllerConstant(
            kinetra::builder::SampleControllerDescription(3), m_Controller->GetAllocator()));
        for (int i = 0; i < 8; ++i)
            m_Controller->GetAnimationClips().push_back(PPtr<AnimationClip>(walk));
        m_Controller->Awaken(AwakeMode::LoadedOnDemand);
    }

    Animator* MakeAnimator(bool hierarchy) { return MakeAnimator(hierarchy, *m_Root); }

    Animator* MakeAnimator(bool hierarchy, Transform& root)
    {
        Animator* animator = m_Made.Make<Animator>();
        animator->Reset();
        animator->SetHasTransformHierarchy(hierarchy);
        animator->SetAvatar(PPtr<Avatar>(m_Avatar));
        animator->SetController(PPtr<RuntimeAnimatorController>(m_Controller));
        root.GetGameObject()->AddComponentEntry(animator);
        animator->Awaken(AwakeMode::LoadedOnDemand);
        return animator;
    }

    static void Update(Animator* animator, float deltaTime)
    {
        UpdateAnimatorList(&animator, 1, true, true, deltaTime, deltaTime);
    }

    MadeObjects m_Made;
    Transform* m_Root = nullptr;
    Avatar* m_Avatar = nullptr;
    AnimatorController* m_Controller = nullptr;
};

TEST_F(WalkerTest, RootMotionMovesTheObjectUnlessAComponentTakesItOrItIsOff)
{
    Animator* animator = MakeAnimator(true);
    ASSERT_NE(animator->GetRuntime(), nullptr);
    AnimatedProbe* body = m_Made.Make<AnimatedProbe>();
    m_Root->GetGameObject()->AddComponentEntry(body);
    struct Row
    {
        const char* what;
        bool takes;
        bool applyRootMotion;
        bool moves;
        size_t heard;
    };
    const Row rows[] = {{"left to the animator", false, true, true, 1},
                        {"taken by the body", true, true, false, 1},
                        {"root motion off", false, false, false, 0}};
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        body->m_TakesRootMotion = row.takes;
        animator->SetApplyRootMotion(row.applyRootMotion);
        AnimatedProbe::s_RootMotion.clear();
        const Vector3f before = m_Root->GetPosition();
        Update(animator, 0.1f);
        const Vector3f after = m_Root->GetPosition();
        ASSERT_EQ(AnimatedProbe::s_RootMotion.size(), row.heard);
        if (row.heard != 0)
        {
            const AnimatorRootMotionRecord& record = AnimatedProbe::s_RootMotion[0];
            EXPECT_GT(record.deltaPosition.z, 0.0f) << "the walk goes forward";
            EXPECT_FALSE(record.handled) << "sent unhandled";
        }
        if (row.moves)
        {
            EXPECT_GT(after.z, before.z);
            EXPECT_NEAR(after.z - before.z, AnimatedProbe::s_RootMotion[0].deltaPosition.z, 1e-4f);
        }
        else
        {
            EXPECT_FLOAT_EQ(after.z, before.z);
        }
        EXPECT_FLOAT_EQ(after.x, 3.0f);
    }
}

TEST_F(WalkerTest, AnOptimizedWalkersBonesMapToItsSkeletonAndAnUnknownOneFailsWithOneError)
{
    Animator* animator = MakeAnimator(false);
    KinetraAnimation animation;
    const kinetra::Skeleton& skeleton = *animator->GetAvatarConstant()->m_AvatarSkeleton.Get();
    const uint32_t known[] = {skeleton.m_ID.Get()[2], skeleton.m_ID.Get()[1]};
    uint16_t indices[2] = {};
    EXPECT_TRUE(animation.MapBonesToSkeleton(*animator, known, 2, indices));
    EXPECT_EQ(indices[0], 2);
    EXPECT_EQ(indices[1], 1);
    const uint32_t unknown[] = {skeleton.m_ID.Get()[1], 0x12345u, 0x54321u};
    ConsoleCapture console;
    EXPECT_FALSE(animation.MapBonesToSkeleton(*animator, unknown, 3, indices));
    const std::string text = console.Text();
    const std::string message = "The input bones do not match the skeleton of the Avatar(Walker Avatar).";
    ASSERT_NE(text.find(message), std::string::npos) << text;
    EXPECT_EQ(text.find(message, text.find(message) + 1), std::string::npos) << "once";

    // With a hierarchy the renderer keeps its bone transforms.
    Transform* other = MakeNamedTransform(m_Made, "Other", nullptr);
    other->GetGameObject()->SetActive(true);
    Animator* withHierarchy = m_Made.Make<Animator>();
    withHierarchy->Reset();
    other->GetGameObject()->AddComponentEntry(withHierarchy);
    EXPECT_FALSE(animation.MapBonesToSkeleton(*withHierarchy, known, 2, indices));
}

TEST_F(WalkerTest, BoneMatricesBeforeTheFirstEvaluationComeFromTheRestingPoseAtTheObject)
{
    Animator* animator = MakeAnimator(false);
    KinetraAnimation animation;
    EXPECT_EQ(animation.GetGlobalSkeletonPose(*animator), nullptr) << "not evaluated yet";
    const uint16_t nodes[] = {0, 1};
    Matrix4x4f matrices[2];
    ASSERT_TRUE(animation.GetBoneMatrices(*animator, nodes, 2, matrices));
    EXPECT_FLOAT_EQ(matrices[0].GetPosition().x, 3.0f) << "the root at the game object";
    const kinetra::AvatarConstant& avatar = *animator->GetAvatarConstant();
    const kinetra::xform& hipsRest = avatar.m_DefaultPose.Get()->m_X.Get()[1];
    EXPECT_NEAR(matrices[1].GetPosition().x, 3.0f + hipsRest.t.x, 1e-4f);
    EXPECT_NEAR(matrices[1].GetPosition().y, hipsRest.t.y, 1e-4f);

    Update(animator, 0.1f);
    const auto* pose = static_cast<const kinetra::SkeletonPose*>(animation.GetGlobalSkeletonPose(*animator));
    ASSERT_NE(pose, nullptr) << "ready after pass 2";
    ASSERT_TRUE(animation.GetBoneMatrices(*animator, nodes, 2, matrices));
    EXPECT_NEAR(matrices[1].GetPosition().z, pose->m_X.Get()[1].t.z, 1e-5f);
}
} // namespace animatorrootmotiontests

namespace animatorrootmotiontests
{
TEST_F(WalkerTest, TwoIKLayersAreHeardInLayerOrderEachUpdateAndACulledWalkerHearsNone)
{
    kinetra::builder::ControllerDescription description = kinetra::builder::SampleControllerDescription(3);
    description.layers.resize(1);
    description.layers[0].ikPass = true;
    description.layers.push_back(description.layers[0]);
    description.layers.push_back(description.layers[0]);
    description.layers[2].ikPass = false;
    m_Controller->SetControllerConstant(
        kinetra::builder::BuildControllerConstant(description, m_Controller->GetAllocator()));
    m_Controller->Awaken(AwakeMode::LoadedOnDemand);
    Animator* animator = MakeAnimator(true);
    ASSERT_NE(animator->GetRuntime(), nullptr);
    ASSERT_EQ(animator->GetLayerCount(), 3u);
    m_Root->GetGameObject()->AddComponentEntry(m_Made.Make<AnimatedProbe>());
    AnimatedProbe::s_IKLayers.clear();
    Update(animator, 0.1f);
    Update(animator, 0.1f);
    EXPECT_EQ(AnimatedProbe::s_IKLayers, (std::vector<int32_t>{0, 1, 0, 1}));
    // Without renderers, culling by renderers skips pass 2 and its IK passes.
    animator->SetCullingMode(Animator::kCullBasedOnRenderers);
    animator->CollectRenderers();
    AnimatedProbe::s_IKLayers.clear();
    Update(animator, 0.1f);
    EXPECT_TRUE(AnimatedProbe::s_IKLayers.empty());
}
} // namespace animatorrootmotiontests

namespace animatorrootmotiontests
{
// Walkers with and without a transform hierarchy, each group updated once with every step on the
// main thread and once through a scheduler of three workers: the human pose, IK and skeleton
// pose jobs and the root motion leave both groups the same, bit for bit.
TEST_F(WalkerTest, HumanWalkersThroughTheSchedulersJobsEndAsOnTheMainThreadAlone)
{
    constexpr int kWalkers = 40;
    std::vector<Animator*> groups[2];
    for (std::vector<Animator*>& group : groups)
        for (int i = 0; i < kWalkers; ++i)
        {
            Transform* root = MakeNamedTransform(m_Made, "Walker", nullptr);
            Transform* hips = MakeNamedTransform(m_Made, "Hips", root);
            Transform* spine = MakeNamedTransform(m_Made, "Spine", hips);
            for (Transform* transform : {root, hips, spine})
                transform->GetGameObject()->SetActive(true);
            root->SetLocalPosition(Vector3f(static_cast<float>(i), 0.0f, 0.0f));
            Animator* walker = MakeAnimator(i % 2 == 0, *root);
            ASSERT_NE(walker->GetRuntime(), nullptr);
            walker->Play(kinetra::builder::NameID("State 0"), 0, static_cast<float>(i) / kWalkers);
            group.push_back(walker);
        }
    AnimatorManager& manager = *GetAnimatorManager();
    ASSERT_EQ(GetJobScheduler(), nullptr);
    JobScheduler scheduler(3, kJobSchedulerGroupCount, -1);
    for (const float step : {0.1f, 1.0f / 60.0f, 0.25f})
    {
        UpdateAnimatorList(groups[0].data(), groups[0].size(), true, true, step, step);
        manager.jobScheduler = &scheduler;
        UpdateAnimatorList(groups[1].data(), groups[1].size(), true, true, step, step);
        manager.jobScheduler = nullptr;
        for (int i = 0; i < kWalkers; ++i)
        {
            SCOPED_TRACE(i);
            const Transform& a = *groups[0][i]->GetGameObject()->GetTransform();
            const Transform& b = *groups[1][i]->GetGameObject()->GetTransform();
            const Vector3f placed[] = {a.GetPosition(), b.GetPosition(), a.ChildAt(0)->ChildAt(0)->GetPosition(),
                                       b.ChildAt(0)->ChildAt(0)->GetPosition()};
            EXPECT_EQ(std::memcmp(&placed[0], &placed[1], sizeof(Vector3f)), 0) << "the root's motion";
            EXPECT_EQ(std::memcmp(&placed[2], &placed[3], sizeof(Vector3f)), 0) << "the spine";
            const kinetra::SkeletonPose& poseA = *groups[0][i]->GetRuntime()->output->m_SkeletonPoseOutput;
            const kinetra::SkeletonPose& poseB = *groups[1][i]->GetRuntime()->output->m_SkeletonPoseOutput;
            ASSERT_EQ(poseA.m_Count, poseB.m_Count);
            EXPECT_EQ(std::memcmp(poseA.m_X.Get(), poseB.m_X.Get(), poseA.m_Count * sizeof(kinetra::xform)), 0)
                << "the skeleton pose";
        }
        if (HasFailure())
            break;
    }
    EXPECT_NE(groups[1][1]->GetGameObject()->GetTransform()->GetPosition().z, 0.0f) << "they walked";
}
} // namespace animatorrootmotiontests
