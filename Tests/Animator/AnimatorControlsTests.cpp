// The animator's script controls and its passes on a small hierarchy: parameters set by hash,
// states played with a kept or a fresh time, the layer checks and their messages, nothing at all
// on an animator that cannot bind, and culling that keeps pass 2 from writing.
#include "Modules/Animator/AnimatorBindings.h"
#include "Modules/Animator/AnimatorClasses.h"
#include "Tests/Animator/ClipBindingFixtures.h"
#include "Tests/Animator/HierarchyFixture.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Tools/KinetraBuilder/ControllerBuilder.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <limits>

namespace animatorcontrolstests
{
using namespace clipbindingfixtures;
using namespace hierarchyfixture;
using kinetra::builder::NameID;

constexpr float kKeepTime = -std::numeric_limits<float>::infinity();

class AnimatorControlsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Root = MakeNamedTransform(m_Made, "Tile", nullptr);
        m_Body = MakeNamedTransform(m_Made, "Body", m_Root);
        for (Transform* transform : {m_Root, m_Body})
            transform->GetGameObject()->SetActive(true);
        // "Rest" holds the body at x 1, "Flip" at x 2; a "Flip" trigger leads from one to the other.
        AnimationClip* rest = MakeCompiledClip(m_Made, {Position("Body")}, 0, {1.0f, 0.0f, 0.0f});
        AnimationClip* flip = MakeCompiledClip(m_Made, {Position("Body")}, 0, {2.0f, 0.0f, 0.0f});
        using namespace kinetra::builder;
        ControllerDescription description;
        description.parameters = {{NameID("Flip"), kinetra::kTriggerType, 0.0f, 0, false},
                                  {NameID("Open"), kinetra::kBoolType, 0.0f, 0, false},
                                  {NameID("Speed"), kinetra::kFloatType, 1.0f, 0, false}};
        description.layers.resize(1);
        description.stateMachines.resize(1);
        for (const char* name : {"Rest", "Flip"})
        {
            StateDescription state;
            state.nameID = NameID(name);
            state.pathID = NameID(std::string("Base Layer.") + name);
            BlendTreeDescription tree;
            tree.nodes.resize(1);
            tree.nodes[0].clipID = NameID(name);
            state.blendTrees.push_back(tree);
            description.stateMachines[0].states.push_back(state);
        }
        TransitionDescription toFlip;
        toFlip.destinationState = 1;
        toFlip.duration = 0.0f;
        toFlip.conditions.push_back({kinetra::kConditionIf, NameID("Flip"), 0.0f, 0.0f});
        description.stateMachines[0].states[0].transitions.push_back(toFlip);
        m_Controller = m_Made.Make<AnimatorController>();
        m_Controller->SetControllerConstant(BuildControllerConstant(description, m_Controller->GetAllocator()));
        m_Controller->GetAnimationClips() = {PPtr<AnimationClip>(rest), PPtr<AnimationClip>(flip)};
        m_Controller->Awaken(AwakeMode::LoadedOnDemand);

        m_Animator = MakeAnimator(*m_Root, m_Controller);
        ASSERT_NE(m_Animator->GetRuntime(), nullptr);
    }

    Animator* MakeAnimator(Transform& root, RuntimeAnimatorController* controller)
    {
        Animator* animator = m_Made.Make<Animator>();
        animator->Reset();
        if (controller != nullptr)
            animator->SetController(PPtr<RuntimeAnimatorController>(controller));
        root.GetGameObject()->AddComponentEntry(animator);
        animator->Awaken(AwakeMode::LoadedOnDemand);
        return animator;
    }

    void Update(float deltaTime)
    {
        Animator* animator = m_Animator;
        UpdateAnimatorList(&animator, 1, true, true, deltaTime, deltaTime);
    }

    AnimatorStateInfo Current()
    {
        AnimatorStateInfo info;
        EXPECT_TRUE(m_Animator->GetAnimatorStateInfo(0, true, info));
        return info;
    }

    uint8_t BoolValue(const char* name)
    {
        const kinetra::ValueArrayConstant& parameters = *m_Controller->GetControllerConstant()->m_Values.Get();
        const uint32_t index = kinetra::FindValueIndex(&parameters, NameID(name));
        const kinetra::ValueArray& values = *m_Animator->GetRuntime()->memory->m_ControllerMemory.Get()->m_Values.Get();
        return values.m_BoolValues.Get()[parameters.m_ValueArray.Get()[index].m_Index];
    }

    MadeObjects m_Made;
    Transform* m_Root = nullptr;
    Transform* m_Body = nullptr;
    AnimatorController* m_Controller = nullptr;
    Animator* m_Animator = nullptr;
};

TEST(AnimatorStringToHash, IsZlibsCrc32AndZeroForNothing)
{
    EXPECT_EQ(Animator::StringToHash(nullptr), 0u);
    EXPECT_EQ(Animator::StringToHash(""), 0u);
    for (const char* name : {"Flip", "Base Layer.Rest", "Speed", "\xc3\xa9t\xc3\xa9"})
        EXPECT_EQ(Animator::StringToHash(name),
                  static_cast<uint32_t>(crc32(0L, reinterpret_cast<const Bytef*>(name), static_cast<uInt>(std::strlen(name)))))
            << name;
    EXPECT_EQ(static_cast<int32_t>(Animator::StringToHash("Flip")), static_cast<int32_t>(NameID("Flip")));
}

TEST_F(AnimatorControlsTest, PlayWithMinusInfinityKeepsTheCurrentStatesTimeAndStartsAnotherAtZero)
{
    Update(0.3f);
    const AnimatorStateInfo before = Current();
    EXPECT_EQ(before.nameHash, NameID("Rest"));
    EXPECT_EQ(before.pathHash, NameID("Base Layer.Rest"));
    m_Animator->Play(NameID("Rest"), -1, kKeepTime);
    Update(0.1f);
    const AnimatorStateInfo kept = Current();
    EXPECT_EQ(kept.nameHash, NameID("Rest"));
    EXPECT_NEAR(kept.normalizedTime - before.normalizedTime, 0.1f * (before.normalizedTime / 0.3f), 1e-4f);

    m_Animator->Play(NameID("Base Layer.Flip"), -1, kKeepTime);
    Update(0.05f);
    const AnimatorStateInfo started = Current();
    EXPECT_EQ(started.nameHash, NameID("Flip"));
    EXPECT_LT(started.normalizedTime, kept.normalizedTime);
    EXPECT_FLOAT_EQ(m_Body->GetLocalPosition().x, 2.0f);
}

TEST_F(AnimatorControlsTest, ParameterSetsTakeBoolsAndTriggersAlikeAndRefuseTheRest)
{
    struct Row
    {
        const char* name;
        bool value;
        AnimatorParameterStatus status;
        const char* message;
    };
    const Row rows[] = {
        {"Open", true, AnimatorParameterStatus::Done, nullptr},
        {"Flip", true, AnimatorParameterStatus::Done, nullptr},
        {"Flip", false, AnimatorParameterStatus::Done, nullptr},
        {"Speed", true, AnimatorParameterStatus::TypeMismatch, "Parameter type 'Speed' does not match."},
        {"Nowhere", true, AnimatorParameterStatus::NoParameter, "Parameter 'Nowhere' does not exist."},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        const AnimatorParameterStatus status = m_Animator->SetBool(NameID(row.name), row.value);
        EXPECT_EQ(status, row.status);
        if (status == AnimatorParameterStatus::Done)
        {
            EXPECT_EQ(BoolValue(row.name), row.value ? 1 : 0);
        }
        ConsoleCapture console;
        AnimatorParameterCurveGuard(static_cast<int32_t>(status), row.name);
        EXPECT_EQ(console.Contains(row.message != nullptr ? row.message : "Parameter"), row.message != nullptr)
            << console.Text();
    }
    // A trigger set through SetTrigger on a bool is a bool set to true.
    m_Animator->ResetTrigger(NameID("Open"));
    EXPECT_EQ(BoolValue("Open"), 0);
    EXPECT_EQ(m_Animator->SetTrigger(NameID("Open")), AnimatorParameterStatus::Done);
    EXPECT_EQ(BoolValue("Open"), 1);
    // The trigger leads to "Flip" at the next update.
    m_Animator->SetTrigger(NameID("Flip"));
    Update(0.1f);
    EXPECT_EQ(Current().nameHash, NameID("Flip"));
}

TEST_F(AnimatorControlsTest, LayerAndStateChecksLogTheirMessages)
{
    AnimatorStateInfo info;
    {
        ConsoleCapture console;
        EXPECT_FALSE(m_Animator->GetAnimatorStateInfo(1, true, info)) << "the layer count";
        EXPECT_TRUE(console.Contains("Invalid Layer Index")) << console.Text();
    }
    {
        ConsoleCapture console;
        m_Animator->Play(NameID("Nowhere"), -1, 0.0f);
        const std::string text = console.Text();
        const size_t missing = text.find("Animator.GotoState: State could not be found");
        ASSERT_NE(missing, std::string::npos) << text;
        EXPECT_NE(text.find("Invalid Layer Index", missing), std::string::npos) << text;
    }
    EXPECT_FALSE(m_Animator->GetAnimatorStateInfo(0, false, info)) << "no transition";
}

TEST_F(AnimatorControlsTest, AnAnimatorThatCannotBindDoesNothingAndSaysNothing)
{
    Transform* other = MakeNamedTransform(m_Made, "Other", nullptr);
    other->GetGameObject()->SetActive(true);
    Animator* unbound = MakeAnimator(*other, nullptr);
    ConsoleCapture console;
    AnimatorStateInfo info;
    EXPECT_EQ(unbound->SetBool(NameID("Open"), true), AnimatorParameterStatus::NotBound);
    EXPECT_EQ(unbound->SetTrigger(NameID("Flip")), AnimatorParameterStatus::NotBound);
    unbound->Play(NameID("Nowhere"), -1, 0.0f);
    unbound->Play(NameID("Rest"), 3, 0.0f);
    EXPECT_FALSE(unbound->GetAnimatorStateInfo(0, true, info));
    EXPECT_FALSE(unbound->IsValidLayerIndex(5));
    EXPECT_TRUE(console.Prints().empty()) << console.Text();
    EXPECT_FALSE(unbound->IsListed()) << "no controller, no manager list";
}

TEST_F(AnimatorControlsTest, CullingByRenderersWithoutAnyKeepsPassTwoFromWritingButPassOneRuns)
{
    m_Animator->SetCullingMode(Animator::kCullBasedOnRenderers);
    m_Animator->CollectRenderers();
    EXPECT_FALSE(m_Animator->IsVisible());
    EXPECT_EQ(m_Animator->GetRendererCount(), 0u);
    m_Body->SetLocalPosition(Vector3f(0.0f, 0.0f, 0.0f));
    Update(0.25f);
    EXPECT_FLOAT_EQ(m_Body->GetLocalPosition().x, 0.0f) << "pass 2 skipped";
    EXPECT_GT(Current().normalizedTime, 0.0f) << "the machine stepped";
    // Culling mode 0 animates always.
    m_Animator->SetCullingMode(0);
    m_Animator->CollectRenderers();
    EXPECT_TRUE(m_Animator->IsVisible());
    Update(0.25f);
    EXPECT_FLOAT_EQ(m_Body->GetLocalPosition().x, 1.0f);
}

TEST_F(AnimatorControlsTest, TheUpdateModeChoosesTheManagersListAtAwake)
{
    AnimatorManager& manager = *GetAnimatorManager();
    const auto listed = [](const DynamicArray<Animator*>& list, Animator* animator) {
        for (Animator* entry : list)
            if (entry == animator)
                return true;
        return false;
    };
    m_Animator->SetEnabled(true);
    m_Animator->UpdateManagerState();
    EXPECT_TRUE(listed(manager.GetNormalList(), m_Animator));
    m_Animator->SetUpdateMode(Animator::kUpdateAnimatePhysics);
    m_Animator->Awaken(AwakeMode::LoadedOnDemand);
    EXPECT_FALSE(listed(manager.GetNormalList(), m_Animator));
    EXPECT_TRUE(listed(manager.GetPhysicsList(), m_Animator));
    m_Animator->RemoveFromManager();
    EXPECT_FALSE(m_Animator->IsListed());
}
} // namespace animatorcontrolstests

#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Renderers/MeshRenderer.h"

namespace animatorcontrolstests
{
// The manager's frame passes on the player's clock: a stopped real-time clock moved by hand.
class AnimatorFrameTest : public AnimatorControlsTest
{
protected:
    void SetUp() override
    {
        AnimatorControlsTest::SetUp();
        m_Time = static_cast<TimeManager*>(
            ClassRegistry::CreateObject(TimeManager::kClassID, 0, kMemBaseObject, ObjectCreationMode::Default));
        m_Time->SetRealtimeClock(RealtimeClock{&Realtime, &m_Realtime});
        m_Time->ResetTime();
        SetGlobalManager(kTimeManagerSlot, m_Time);
        m_Animator->SetEnabled(true);
        m_Animator->UpdateManagerState();
    }
    void TearDown() override
    {
        SetGlobalManager(kTimeManagerSlot, nullptr);
        DeleteObject(m_Time);
    }
    static double Realtime(void* seconds) { return *static_cast<double*>(seconds); }

    // One frame of real seconds: the clock, then both normal passes.
    void Frame(double seconds)
    {
        m_Realtime += seconds;
        m_Time->Update();
        GetAnimatorManager()->UpdateFirstPass();
        GetAnimatorManager()->UpdateSecondPass();
    }

    TimeManager* m_Time = nullptr;
    double m_Realtime = 0.0;
};

TEST_F(AnimatorFrameTest, TimeScaleZeroStopsNormalAnimatorsButNotUnscaledOnes)
{
    Frame(0.1);
    Frame(0.1);
    const float moving = Current().normalizedTime;
    ASSERT_GT(moving, 0.0f);
    m_Time->SetTimeScale(0.0f);
    Frame(0.1);
    EXPECT_FLOAT_EQ(Current().normalizedTime, moving) << "normal mode stops";
    m_Animator->SetUpdateMode(Animator::kUpdateUnscaledTime);
    Frame(0.1);
    EXPECT_GT(Current().normalizedTime, moving) << "unscaled mode keeps going";
}

TEST_F(AnimatorFrameTest, ANewlyVisibleAnimatorShowsItsPoseInTheFrameItBecameVisible)
{
    MeshRenderer* renderer = m_Made.Make<MeshRenderer>();
    m_Body->GetGameObject()->AddComponentEntry(renderer);
    m_Animator->SetCullingMode(Animator::kCullBasedOnRenderers);
    m_Animator->CollectRenderers();
    ASSERT_EQ(m_Animator->GetRendererCount(), 1u);
    EXPECT_TRUE(m_Animator->IsVisible()) << "kept until its renderers tell";
    renderer->BecameInvisible();
    EXPECT_FALSE(m_Animator->IsVisible());
    m_Body->SetLocalPosition(Vector3f(0.0f, 0.0f, 0.0f));
    Frame(0.1);
    EXPECT_FLOAT_EQ(m_Body->GetLocalPosition().x, 0.0f) << "culled";
    renderer->BecameVisible();
    EXPECT_TRUE(m_Animator->IsVisible());
    EXPECT_FLOAT_EQ(m_Body->GetLocalPosition().x, 1.0f) << "posed at once";
    renderer->BecameInvisible();
    EXPECT_FALSE(m_Animator->IsVisible());
    // A destroyed renderer leaves the list.
    m_Made.Forget(renderer);
    DeleteObject(renderer);
    EXPECT_EQ(m_Animator->GetRendererCount(), 0u);
}
} // namespace animatorcontrolstests
