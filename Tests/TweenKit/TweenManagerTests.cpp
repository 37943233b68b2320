#include "Kits/ClassLibrary/System/Exceptions.h"
#include "Kits/Lintra/LintraCast.h"
#include "Kits/Lintra/LintraGCHandle.h"
#include "Kits/Lintra/LintraHeap.h"
#include "Kits/Lintra/LintraRuntime.h"
#include "Kits/TweenKit/TweenEase.h"
#include "Kits/TweenKit/TransformTweenProperties.h"
#include "Kits/TweenKit/TweenManager.h"
#include "ScriptingAPI/ScriptingAPIRegistration.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

// A tweened object of the tests: a colour and a flag that stands for the engine object's
// destruction. Its "_Color" is registered here as renderers register the material colour.
struct TweenTestTarget : lintra::Object
{
    LINTRA_OBJECT(TweenTestTarget, lintra::Object)
    float r, g, b, a;
    bool destroyed;

    float* Channel(int i) { return i == 0 ? &r : i == 1 ? &g : i == 2 ? &b : &a; }
};

// clang-format off
LINTRA_CLASS(TweenTestTarget, "KestoTests.dll", "", "TweenTestTarget", lintra::Object, lintra::kClassPublic)
    LINTRA_FIELD(r, lintra::kFieldPublic)
    LINTRA_FIELD(g, lintra::kFieldPublic)
    LINTRA_FIELD(b, lintra::kFieldPublic)
    LINTRA_FIELD(a, lintra::kFieldPublic)
    LINTRA_FIELD(destroyed, lintra::kFieldPublic)
LINTRA_END()
// clang-format on

namespace
{
using namespace Kits;

class TweenEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        // The kit's scripts' classes and the engine values they take (Color, Vector3).
        Kits::RegisterTweenKit();
        KestoEngine::RegisterScriptingAPI();
        System::RegisterClassLibrary();
        lintra::Initialize("Tween Test Domain");
    }
};

::testing::Environment* const s_Environment = ::testing::AddGlobalTestEnvironment(new TweenEnvironment());

TweenAccess ReadColour(lintra::Object* target, TweenValue& value)
{
    auto* object = lintra::As<TweenTestTarget>(target);
    if (object == nullptr)
        return TweenAccess::NoProperty;
    if (object->destroyed)
        return TweenAccess::TargetGone;
    for (int i = 0; i < 4; ++i)
        value.values[i] = *object->Channel(i);
    return TweenAccess::Done;
}

TweenAccess WriteColour(lintra::Object* target, const TweenValue& value)
{
    auto* object = lintra::As<TweenTestTarget>(target);
    if (object->destroyed)
        return TweenAccess::TargetGone;
    for (int i = 0; i < 4; ++i)
        *object->Channel(i) = value.values[i];
    return TweenAccess::Done;
}

std::vector<std::string> s_Warnings;

class TweenManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterTweenProperty(TweenProperty{"_Color", 4, &ReadColour, &WriteColour});
        manager.SetWarningFunction([](const std::string& message) { s_Warnings.push_back(message); });
        s_Warnings.clear();
        // The targets live in a strong handle, as the scene would keep them.
        target = lintra::New<TweenTestTarget>(&lintra::ClassStorage<TweenTestTarget>());
        handle = lintra::GCHandleNew(target);
        SetColour(0.5f);
    }
    void TearDown() override { lintra::GCHandleFree(handle); }

    void SetColour(float grey)
    {
        target->r = target->g = target->b = grey;
        target->a = 1.0f;
    }

    static TweenStepSpec ColourStep(lintra::Object* target, float grey, float duration, int32_t iterations = 1,
                                    LoopType loop = LoopType::RestartFromBeginning)
    {
        TweenStepSpec step;
        step.target = target;
        step.propertyName = "_Color";
        step.to = TweenValue{{grey, grey, grey, 1.0f}};
        step.duration = duration;
        step.ease = EaseType::QuadInOut;
        step.iterations = iterations;
        step.loop = loop;
        return step;
    }

    // The manager on an injected clock: `seconds` in frames of 1/64 s (exact in binary).
    void Run(double seconds)
    {
        for (int frame = 0; frame < static_cast<int>(std::lround(seconds * 64.0)); ++frame)
            manager.Step(1.0f / 64.0f);
    }

    TweenManager manager;
    TweenTestTarget* target = nullptr;
    uint32_t handle = 0;
};

TEST(TweenEase, QuadInOutAtATableOfTimes)
{
    const struct
    {
        float t, expected;
    } rows[] = {{-1.0f, 0.0f}, {0.0f, 0.0f}, {0.1f, 0.02f}, {0.25f, 0.125f}, {0.5f, 0.5f},
                {0.75f, 0.875f}, {0.9f, 0.98f}, {1.0f, 1.0f}, {2.0f, 1.0f}};
    for (const auto& row : rows)
        EXPECT_NEAR(Ease(EaseType::QuadInOut, row.t), row.expected, 1e-6f) << row.t;
}

TEST_F(TweenManagerTest, PingPongIterationsEndAtTheStartAndCompleteOnce)
{
    const TweenStepSpec flash = ColourStep(target, 1.0f, 0.5f, 4, LoopType::PingPong);
    const TweenManager::Id id = manager.Start(std::span<const TweenStepSpec>(&flash, 1));
    Run(0.25);
    EXPECT_NEAR(target->r, 0.75f, 1e-5f) << "half way out";
    Run(0.25);
    EXPECT_NEAR(target->r, 1.0f, 1e-5f) << "at the end value after one iteration";
    Run(0.25);
    EXPECT_NEAR(target->r, 0.75f, 1e-5f) << "on the way back";
    Run(1.25 - 0.015625);
    EXPECT_EQ(manager.GetState(id), TweenState::Running);
    EXPECT_EQ(manager.GetCompletedCount(), 0);
    Run(0.015625);
    EXPECT_NEAR(target->r, 0.5f, 1e-6f) << "back at its start after 2.0 s";
    EXPECT_EQ(manager.GetState(id), TweenState::Removed);
    EXPECT_EQ(manager.GetCompletedCount(), 1);
    Run(1.0);
    EXPECT_EQ(manager.GetCompletedCount(), 1);
    EXPECT_TRUE(s_Warnings.empty());
}

TEST_F(TweenManagerTest, EndlessTweensNeverCompleteAndTimeScaleZeroHoldsThem)
{
    const TweenStepSpec flash = ColourStep(target, 1.0f, 0.5f, -1, LoopType::PingPong);
    const TweenManager::Id id = manager.Start(std::span<const TweenStepSpec>(&flash, 1));
    Run(0.25);
    const float held = target->r;
    for (int frame = 0; frame < 100; ++frame)
        manager.Step(0.0f);
    EXPECT_EQ(target->r, held);
    Run(600.0);
    EXPECT_EQ(manager.GetState(id), TweenState::Running);
    EXPECT_EQ(manager.GetCompletedCount(), 0);
    manager.Destroy(id);
    EXPECT_EQ(manager.GetState(id), TweenState::Removed);
    EXPECT_EQ(manager.GetRunningCount(), 0u);
}

// The highlight wave's chain: six colour tweens of one iteration each, then a pause.
TEST_F(TweenManagerTest, TheSixStepChainEndsAfterItsDurationsAndIsGone)
{
    const float grey = 0.5f;
    const std::vector<TweenStepSpec> chain = {
        ColourStep(target, 1.0f, 3.0f), ColourStep(target, grey, 0.1f), ColourStep(target, 1.0f, 0.4f),
        ColourStep(target, grey, 0.2f), ColourStep(target, 0.7f, 1.6f), ColourStep(target, grey, 0.4f),
        TweenStepSpec{nullptr, "", {}, 0.6f},
    };
    SetColour(0.0f);
    const TweenManager::Id id = manager.Start(chain);
    Run(3.0);
    EXPECT_NEAR(target->r, 1.0f, 1e-5f);
    Run(1.5); // 4.5 s: the middle of the fifth step, from grey to 0.7
    EXPECT_NEAR(target->r, 0.6f, 1e-3f);
    Run(0.8125); // 5.3125 s: the sixth step has just begun
    EXPECT_GT(target->r, 0.69f);
    Run(0.9375); // 6.25 s: in the pause, at grey
    EXPECT_NEAR(target->r, grey, 1e-5f);
    EXPECT_EQ(manager.GetState(id), TweenState::Running);
    Run(0.0625); // 6.3125 s
    EXPECT_EQ(manager.GetState(id), TweenState::Removed);
    EXPECT_EQ(manager.GetRunningCount(), 0u);
    EXPECT_EQ(manager.GetCompletedCount(), 1);
}

TEST_F(TweenManagerTest, DestroyedTargetsEndQuietlyAndMissingPropertiesWarnOnce)
{
    const TweenStepSpec step = ColourStep(target, 1.0f, 1.0f);
    const TweenManager::Id id = manager.Start(std::span<const TweenStepSpec>(&step, 1));
    Run(0.5);
    target->destroyed = true;
    Run(0.5);
    EXPECT_EQ(manager.GetState(id), TweenState::Removed);
    EXPECT_EQ(manager.GetCompletedCount(), 0);
    EXPECT_TRUE(s_Warnings.empty());

    // A target without the property, and a property nobody registered: one warning each.
    target->destroyed = false;
    lintra::Object* plain = lintra::BoxValue(7);
    TweenStepSpec unknown = ColourStep(target, 1.0f, 1.0f);
    unknown.propertyName = "Opacity";
    const std::vector<TweenStepSpec> tweens = {ColourStep(plain, 1.0f, 1.0f), unknown};
    for (const TweenStepSpec& tween : tweens)
        manager.Start(std::span<const TweenStepSpec>(&tween, 1));
    const float before = target->r;
    Run(2.0);
    EXPECT_EQ(s_Warnings.size(), 2u);
    EXPECT_NE(s_Warnings.back().find("\"Opacity\""), std::string::npos);
    EXPECT_EQ(target->r, before);
    EXPECT_EQ(manager.GetRunningCount(), 0u);
}
} // namespace

// The scripts' side: a chain built from configurations plays through the process's manager,
// and a tween of it answers its state.
#include "Kits/TweenKit/Tween.h"

namespace
{
TEST_F(TweenManagerTest, ChainsBuiltByScriptsPlayThroughTheSharedManager)
{
    using namespace Kits;
    TweenManager& shared = TweenManager::Shared();
    const int64_t completedBefore = shared.GetCompletedCount();
    SetColour(0.0f);
    TweenConfig* toWhite = TweenConfig::New()
                               ->materialColor(KestoEngine::Color{1.0f, 1.0f, 1.0f, 1.0f})
                               ->setEaseType(EaseType::QuadInOut);
    TweenConfig* toGrey = TweenConfig::New()->materialColor(KestoEngine::Color{0.5f, 0.5f, 0.5f, 1.0f});
    Tween* chain = TweenChain::New()->append(target, 0.5f, toWhite)->append(target, 0.25f, toGrey)->appendDelay(0.25f)->play();
    for (int frame = 0; frame < 32; ++frame)
        shared.Step(1.0f / 64.0f);
    EXPECT_NEAR(target->r, 1.0f, 1e-5f);
    EXPECT_EQ(chain->get_state(), TweenState::Running);
    chain->pause();
    for (int frame = 0; frame < 64; ++frame)
        shared.Step(1.0f / 64.0f);
    EXPECT_EQ(chain->get_state(), TweenState::Paused);
    EXPECT_NEAR(target->r, 1.0f, 1e-5f);
    chain->play();
    for (int frame = 0; frame < 31; ++frame)
        shared.Step(1.0f / 64.0f);
    EXPECT_NEAR(target->r, 0.5f, 1e-5f) << "the colour step is over, the pause runs";
    EXPECT_EQ(chain->get_state(), TweenState::Running);
    shared.Step(1.0f / 64.0f);
    EXPECT_EQ(chain->get_state(), TweenState::Removed);
    EXPECT_EQ(shared.GetCompletedCount(), completedBefore + 1);

    Tween* endless = Tween::To(target, 0.5f, TweenConfig::New()->materialColor({})->setIterations(-1, LoopType::PingPong));
    shared.Step(0.25f);
    endless->destroy();
    EXPECT_EQ(endless->get_state(), TweenState::Removed);
    EXPECT_EQ(shared.GetRunningCount(), 0u);
}
} // namespace
