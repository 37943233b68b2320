// Colour fades run as coroutines on a behaviour, one at a time per runner.
#include "Kits/ClassLibrary/System/LambdaDelegate.h"
#include "Tests/UISystem/UISystemFixture.h"
#include "UI/CoroutineTween/ColorTween.h"
#include "UI/CoroutineTween/TweenRunner.h"

namespace UISystemTests
{
namespace
{
using KestoEngine::Color;
using KestoEngine::UI::CoroutineTween::ColorTween;
using Mode = ColorTween::ColorTweenMode;
using Runner = KestoEngine::UI::CoroutineTween::TweenRunner<ColorTween>;

std::vector<Color>& Colors()
{
    static std::vector<Color> colors;
    return colors;
}

ColorTween Fade(Color from, Color to, float duration, Mode mode = Mode::All, bool ignoreTimeScale = false)
{
    ColorTween tween;
    tween.set_startColor(from);
    tween.set_targetColor(to);
    tween.set_duration(duration);
    tween.set_tweenMode(mode);
    tween.set_ignoreTimeScale(ignoreTimeScale);
    tween.AddOnChangedCallback(
        System::DelegateFromLambda<KestoEngine::Events::KestoAction<Color>>([](Color c) { Colors().push_back(c); }));
    return tween;
}

bool Same(Color a, Color b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

class ColorTweenTest : public UISystemTest
{
protected:
    void SetUp() override
    {
        UISystemTest::SetUp();
        Colors().clear();
        m_Host = NewObject("Host")->AddComponent<TracedFilter>();
        m_Runner = Runner::New();
        m_Runner->Init(m_Host);
    }
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            StepFrame(0.1);
    }

    TracedFilter* m_Host = nullptr;
    Runner* m_Runner = nullptr;
};

const Color kStart(0.1f, 0.2f, 0.3f, 1.0f);
const Color kTarget(0.9f, 0.8f, 0.7f, 0.0f);
} // namespace

TEST_F(ColorTweenTest, TheModesMoveOnlyTheirChannelsAndEveryFadeEndsAtItsTarget)
{
    const struct
    {
        Mode mode;
        Color end;
    } cases[] = {{Mode::All, kTarget},
                 {Mode::RGB, Color(kTarget.r, kTarget.g, kTarget.b, kStart.a)},
                 {Mode::Alpha, Color(kStart.r, kStart.g, kStart.b, kTarget.a)}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.mode));
        Colors().clear();
        m_Runner->StartTween(Fade(kStart, kTarget, 0.35f, c.mode));
        Frames(6);
        ASSERT_GE(Colors().size(), 3u);
        EXPECT_TRUE(Same(Colors().back(), c.end));
        for (const Color& color : Colors())
        {
            if (c.mode == Mode::Alpha)
            {
                EXPECT_TRUE(color.r == kStart.r && color.g == kStart.g && color.b == kStart.b) << "RGB kept exactly";
            }
            if (c.mode == Mode::RGB)
            {
                EXPECT_EQ(color.a, kStart.a);
            }
        }
        EXPECT_FALSE(Same(Colors().front(), kStart)) << "the first step is already one frame in";
    }
}

TEST_F(ColorTweenTest, AFadeOnAnInactiveHostJumpsToItsEnd)
{
    m_Host->get_gameObject()->SetActive(false);
    m_Runner->StartTween(Fade(kStart, kTarget, 1.0f));
    ASSERT_EQ(Colors().size(), 1u);
    EXPECT_TRUE(Same(Colors()[0], kTarget));
    Frames(2);
    EXPECT_EQ(Colors().size(), 1u);
}

TEST_F(ColorTweenTest, ASecondFadeStopsTheFirstAndStartsFromItsOwnStart)
{
    m_Runner->StartTween(Fade(Color(0, 0, 0, 1), Color(1, 1, 1, 1), 1.0f));
    Frames(2);
    const size_t firstSteps = Colors().size();
    const Color red(1, 0, 0, 1), blue(0, 0, 1, 1);
    m_Runner->StartTween(Fade(red, blue, 0.3f));
    Frames(5);
    ASSERT_GT(Colors().size(), firstSteps);
    for (size_t i = firstSteps; i < Colors().size(); ++i)
        EXPECT_EQ(Colors()[i].g, 0.0f) << "nothing of the first fade after the second started";
    EXPECT_GT(Colors()[firstSteps].r, 0.5f) << "the second fade starts near red, not where the first stopped";
    EXPECT_TRUE(Same(Colors().back(), blue));
}

TEST_F(ColorTweenTest, OnlyAFadeThatIgnoresTheTimeScaleAdvancesAtTimeScaleZero)
{
    SetTimeScale(0.0f);
    for (const bool ignore : {true, false})
    {
        SCOPED_TRACE(ignore);
        Colors().clear();
        m_Runner->StartTween(Fade(kStart, kTarget, 0.25f, Mode::All, ignore));
        Frames(5);
        ASSERT_FALSE(Colors().empty());
        EXPECT_EQ(Same(Colors().back(), kTarget), ignore);
        if (!ignore)
        {
            EXPECT_TRUE(Same(Colors().back(), kStart));
        }
    }
    SetTimeScale(1.0f);
}

TEST_F(ColorTweenTest, AZeroDurationAppliesTheTargetAtTheFirstStep)
{
    m_Runner->StartTween(Fade(kStart, kTarget, 0.0f));
    Frames(2);
    ASSERT_EQ(Colors().size(), 1u);
    EXPECT_TRUE(Same(Colors()[0], kTarget));
}

TEST_F(ColorTweenTest, ARunnerWithoutHostWarnsAndATweenWithoutCallbackStopsThePreviousOne)
{
    Runner* unconfigured = Runner::New();
    {
        LogCapture log;
        unconfigured->StartTween(Fade(kStart, kTarget, 0.2f));
        EXPECT_EQ(log.Count("Coroutine container not configured... did you forget to call Init?"), 1);
    }
    EXPECT_TRUE(Colors().empty());

    m_Runner->StartTween(Fade(kStart, kTarget, 1.0f));
    Frames(1);
    const size_t before = Colors().size();
    ColorTween silent;
    silent.set_duration(1.0f);
    EXPECT_FALSE(silent.ValidTarget());
    m_Runner->StartTween(silent);
    Frames(3);
    EXPECT_EQ(Colors().size(), before) << "the previous fade was stopped, the silent one ended at once";
    m_Host->get_gameObject()->SetActive(false);
    m_Runner->StartTween(silent);
    EXPECT_EQ(Colors().size(), before);
}
} // namespace UISystemTests
