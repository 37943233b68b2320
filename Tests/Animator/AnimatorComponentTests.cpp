// The Animator component on a small hierarchy: bound at awake to its controller's clips, its
// passes write the evaluated values to the transforms, and a change or the loss of its controller
// drops what it bound.
#include "Modules/Animator/AnimatorClasses.h"
#include "Tests/Animator/ClipBindingFixtures.h"
#include "Tests/Animator/HierarchyFixture.h"
#include "Tools/KinetraBuilder/ControllerBuilder.h"

#include <gtest/gtest.h>

namespace animatorcomponenttests
{
using namespace clipbindingfixtures;
using namespace hierarchyfixture;

class AnimatorComponentTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Root = MakeNamedTransform(m_Made, "Walker", nullptr);
        m_Body = MakeNamedTransform(m_Made, "Body", m_Root);
        for (Transform* transform : {m_Root, m_Body})
            transform->GetGameObject()->SetActive(true);
        // One state playing one clip that holds "Body" at (1.5, 2, 3).
        m_Clip = MakeCompiledClip(m_Made, {Position("Body")}, 0, {1.5f, 2.0f, 3.0f});
        kinetra::builder::ControllerDescription description;
        description.stateMachines.resize(1);
        description.stateMachines[0].states.resize(1);
        kinetra::builder::BlendTreeDescription tree;
        tree.nodes.resize(1);
        tree.nodes[0].clipID = 0;
        description.stateMachines[0].states[0].blendTrees.push_back(tree);
        description.layers.resize(1);
        m_Controller = m_Made.Make<AnimatorController>();
        m_Controller->SetControllerConstant(
            kinetra::builder::BuildControllerConstant(description, m_Controller->GetAllocator()));
        m_Controller->GetAnimationClips().push_back(PPtr<AnimationClip>(m_Clip));
        m_Controller->Awaken(AwakeMode::LoadedOnDemand);

        m_Animator = m_Made.Make<Animator>();
        m_Animator->Reset();
        m_Animator->SetController(PPtr<RuntimeAnimatorController>(m_Controller));
        m_Root->GetGameObject()->AddComponentEntry(m_Animator);
        m_Animator->Awaken(AwakeMode::LoadedOnDemand);
    }

    // Both passes of one update over this animator, as the manager runs them.
    void Update(float deltaTime)
    {
        Animator* animator = m_Animator;
        UpdateAnimatorList(&animator, 1, true, true, deltaTime, deltaTime);
    }

    MadeObjects m_Made;
    Transform* m_Root = nullptr;
    Transform* m_Body = nullptr;
    AnimationClip* m_Clip = nullptr;
    AnimatorController* m_Controller = nullptr;
    Animator* m_Animator = nullptr;
};

TEST_F(AnimatorComponentTest, ItsPassesWriteTheEvaluatedValuesToTheHierarchy)
{
    ASSERT_NE(m_Animator->GetRuntime(), nullptr) << "bound at awake";
    Update(0.1f);
    const Vector3f& position = m_Body->GetLocalPosition();
    EXPECT_FLOAT_EQ(position.x, 1.5f);
    EXPECT_FLOAT_EQ(position.y, 2.0f);
    EXPECT_FLOAT_EQ(position.z, 3.0f);
    EXPECT_FALSE(m_Animator->GetRuntime()->memory->m_FirstEval);
}

TEST_F(AnimatorComponentTest, AChangedClipUnbindsItUntilItsNextUpdateAndALostControllerLeavesItUnbound)
{
    ASSERT_NE(m_Animator->GetRuntime(), nullptr);
    m_Clip->NotifyUsers();
    EXPECT_EQ(m_Animator->GetRuntime(), nullptr);
    Update(0.1f);
    EXPECT_NE(m_Animator->GetRuntime(), nullptr) << "an update binds again";

    m_Made.Forget(m_Controller);
    DeleteObject(m_Controller);
    EXPECT_EQ(m_Animator->GetRuntime(), nullptr);
    Update(0.1f);
    EXPECT_EQ(m_Animator->GetRuntime(), nullptr);
}
} // namespace animatorcomponenttests
