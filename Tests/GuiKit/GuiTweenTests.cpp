// Tweens by name, their delay, end and completion binding, scaled and unscaled time, and the
// tween kit fading a control's "Opacity".
#include "Tests/GuiKit/GuiKitFixture.h"

#include "Kits/GuiKit/dfTweenPlayableBase.h"
#include "Kits/TweenKit/TweenConfig.h"
#include "Kits/TweenKit/TweenManager.h"

#include <cmath>

using KestoEngine::Vector2;
using KestoEngine::Vector3;

namespace
{
constexpr float kFrame = 1.0f / 64.0f;

class GuiTweenTest : public GuiKitTest
{
protected:
    void SetUp() override
    {
        GuiKitTest::SetUp();
        manager = NewManager();
        panel = NewControl<dfPanel>("Panel", manager->get_gameObject(), Vector2(0.0f, 0.0f), Vector2(200.0f, 100.0f));
    }

    template <class T>
    T* NewTween(const char* name, float length)
    {
        T* tween = NewObject("Tween", panel->get_gameObject())->AddComponent<T>();
        tween->set_TweenName(GuiText(name));
        tween->set_Target(panel);
        tween->set_Length(length);
        return tween;
    }

    // Frames of 1/64 s: the same step in scaled and unscaled time unless told otherwise.
    static void Run(dfTweenPlayableBase* tween, float seconds, float timeScale = 1.0f)
    {
        for (int frame = 0; frame < static_cast<int>(std::lround(seconds * 64.0f)); ++frame)
            tween->Advance(kFrame * timeScale, kFrame);
    }

    dfGUIManager* manager = nullptr;
    dfPanel* panel = nullptr;
};
} // namespace

TEST_F(GuiTweenTest, PlayingANameStartsEveryTweenOfExactlyThatName)
{
    dfTweenVector3* first = NewTween<dfTweenVector3>("PeekOut", 1.0f);
    dfTweenVector3* second = NewTween<dfTweenVector3>("PeekOut", 1.0f);
    dfTweenVector3* other = NewTween<dfTweenVector3>("peekOut", 1.0f);
    EXPECT_EQ(dfTweenPlayableBase::PlayTweensNamed(panel->get_gameObject(), GuiText("PeekOut")), 2);
    EXPECT_TRUE(first->get_IsPlaying());
    EXPECT_TRUE(second->get_IsPlaying());
    EXPECT_FALSE(other->get_IsPlaying());
    EXPECT_EQ(dfTweenPlayableBase::PlayTweensNamed(panel->get_gameObject(), GuiText("Nothing")), 0);
}

TEST_F(GuiTweenTest, ADelayedTweenWaitsThenMovesAndEndsWithItsCompletionBindingOnce)
{
    dfTweenVector3* tween = NewTween<dfTweenVector3>("SlideIn", 0.5f);
    tween->set_StartValue(Vector3(-100.0f, 0.0f, 0.0f));
    tween->set_EndValue(Vector3(100.0f, 200.0f, 0.0f));
    tween->set_StartDelay(1.0f);
    KestoEngine::GameObject* listener = NewObject("Listener");
    listener->AddComponent<GuiEventRecorder>();
    Bind(tween, "TweenCompleted", listener, "GuiEventRecorder", "Plain");
    const Vector3 before = panel->get_Position();

    tween->Play();
    Run(tween, 1.0f - kFrame);
    EXPECT_EQ(panel->get_Position(), before);
    EXPECT_TRUE(tween->get_IsPlaying());
    Run(tween, 0.25f + kFrame);
    EXPECT_NEAR(panel->get_Position().x, 0.0f, 1e-2f);
    EXPECT_NEAR(panel->get_Position().y, 100.0f, 1e-2f);
    EXPECT_TRUE(tween->get_IsPlaying());
    EXPECT_TRUE(GuiEvents().empty());
    Run(tween, 0.25f);
    EXPECT_FALSE(tween->get_IsPlaying());
    EXPECT_NEAR(panel->get_Position().x, 100.0f, 1e-2f);
    EXPECT_NEAR(panel->get_Position().y, 200.0f, 1e-2f);
    Run(tween, 1.0f);
    EXPECT_EQ(GuiEvents(), std::vector<std::string>{"Listener: Plain()"});

    // Stopped, it stays where it is and completes nothing.
    tween->Play();
    Run(tween, 1.1f);
    tween->Stop();
    const Vector3 stopped = panel->get_Position();
    Run(tween, 1.0f);
    EXPECT_EQ(panel->get_Position(), stopped);
    EXPECT_EQ(GuiEvents().size(), 1u);
}

TEST_F(GuiTweenTest, AtTimeScaleZeroAnUnscaledTweenFinishesAndAScaledOneHolds)
{
    dfTweenVector2* unscaled = NewTween<dfTweenVector2>("Grow", 0.5f);
    unscaled->set_EndValue(Vector2(300.0f, 150.0f));
    dfTweenFloat* scaled = NewTween<dfTweenFloat>("Fade", 0.5f);
    scaled->set_StartValue(1.0f);
    scaled->set_EndValue(0.0f);
    scaled->set_UseTimeScale(true);
    EXPECT_FALSE(unscaled->get_UseTimeScale());
    unscaled->Play();
    scaled->Play();
    for (int frame = 0; frame < 64; ++frame)
    {
        unscaled->Advance(0.0f, kFrame);
        scaled->Advance(0.0f, kFrame);
    }
    EXPECT_FALSE(unscaled->get_IsPlaying());
    EXPECT_EQ(panel->get_Size(), Vector2(300.0f, 150.0f));
    EXPECT_TRUE(scaled->get_IsPlaying());
    EXPECT_EQ(panel->get_Opacity(), 1.0f);
    Run(scaled, 0.5f);
    EXPECT_FALSE(scaled->get_IsPlaying());
    EXPECT_EQ(panel->get_Opacity(), 0.0f);
}

TEST_F(GuiTweenTest, TheTweenKitFadesAControlsOpacityInFourPingPongIterations)
{
    dfButton* button = NewControl<dfButton>("Potion", manager->get_gameObject(), Vector2(0.0f, 0.0f), Vector2(80.0f, 80.0f));
    Kits::TweenManager tweens;
    Kits::TweenConfig* config = Kits::TweenConfig::New()
                                    ->floatProp(GuiText("Opacity"), 0.0f)
                                    ->setIterations(4, Kits::LoopType::PingPong);
    const Kits::TweenStepSpec step = config->MakeStep(button, 0.5f);
    tweens.Start(std::span<const Kits::TweenStepSpec>(&step, 1));
    // Two iterations out and back: down to 0, up to 1, twice.
    std::vector<float> ends;
    for (int iteration = 0; iteration < 4; ++iteration)
    {
        for (int frame = 0; frame < 32; ++frame)
            tweens.Step(kFrame);
        ends.push_back(button->get_Opacity());
    }
    for (size_t i = 0; i < ends.size(); ++i)
        EXPECT_NEAR(ends[i], i % 2 == 0 ? 0.0f : 1.0f, 1e-3f) << "iteration " << i;
    EXPECT_EQ(tweens.GetRunningCount(), 0u);
}
