// The shell's touch entry points: finger ids, view-to-screen positions, ignored views, the
// commit into the frame's touches, and the acceleration samples of a frame.
#include "Kits/Host/HostInput.h"
#include "Platform/iOS/PlatformPlayerHooks.h"
#include "Platform/iOS/ScreenManagerIPhone.h"
#include "Platform/iOS/ShellInterface.h"
#include "Platform/iOS/TouchInput.h"
#include "Runtime/Player/PlayerInitEngine.h"
#include "Runtime/Player/PlayerInterface.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

namespace
{
const void* Identity(uintptr_t n)
{
    return reinterpret_cast<const void*>(n);
}

KestoTouch Touch(uintptr_t id, KestoTouchPhase phase, float x = 0.0f, float y = 0.0f)
{
    KestoTouch touch;
    touch.touch = Identity(id);
    touch.phase = phase;
    touch.x = x;
    touch.y = y;
    // A view of half the screen's size in points.
    touch.viewWidth = 320.0f;
    touch.viewHeight = 480.0f;
    touch.timestamp = 1.0;
    return touch;
}

class TouchInterfaceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetScreenState();
        SetRenderingSize(640, 960);
        InitTouchInput();
    }
    void TearDown() override
    {
        ResetTouchInput();
        ResetScreenState();
    }

    void Process(const std::vector<KestoTouch>& touches, const void* view = nullptr)
    {
        ProcessTouchEvents(view, touches.data(), static_cast<int>(touches.size()), m_Input);
    }
    void Commit() { CommitTouchFrame(m_Input, ++m_Now); }

    std::vector<HostTouch> FrameTouches() const
    {
        std::vector<HostTouch> touches(static_cast<size_t>(m_Input.CountFrameTouches()));
        for (size_t i = 0; i < touches.size(); ++i)
            m_Input.GetFrameTouch(static_cast<int32_t>(i), touches[i]);
        return touches;
    }

    HostInput m_Input;
    double m_Now = 10.0;
};

TEST_F(TouchInterfaceTest, LocationsAreScaledToTheScreenWithTheOriginAtTheBottomLeft)
{
    struct Case
    {
        float x, y, screenX, screenY;
    };
    const Case cases[] = {{0, 0, 0, 960}, {320, 480, 640, 0}, {160, 120, 320, 720}};
    for (const Case& test : cases)
    {
        float x = 0.0f;
        float y = 0.0f;
        ViewPointToScreen(320.0f, 480.0f, test.x, test.y, x, y);
        EXPECT_FLOAT_EQ(x, test.screenX) << test.x;
        EXPECT_FLOAT_EQ(y, test.screenY) << test.y;
    }

    Process({Touch(1, KestoTouchPhase::Began, 160, 120)});
    Commit();
    const std::vector<HostTouch> touches = FrameTouches();
    ASSERT_EQ(touches.size(), 1u);
    EXPECT_EQ(touches[0].fingerId, 0);
    EXPECT_FLOAT_EQ(touches[0].positionX, 320.0f);
    EXPECT_FLOAT_EQ(touches[0].positionY, 720.0f);
    EXPECT_EQ(touches[0].phase, HostTouchPhase::Began);
}

TEST_F(TouchInterfaceTest, TouchLifeThroughTheFourEntryPoints)
{
    const KestoTouch began = Touch(7, KestoTouchPhase::Began, 10, 10);
    KestoTouchesBegan(nullptr, &began, 1);
    // The C entry points feed the process's host input.
    EXPECT_EQ(GetHostInput().GetQueuedEventCount(), 1u);
    EXPECT_EQ(GetTouchFingerId(Identity(7)), 0);
    const KestoTouch moved = Touch(7, KestoTouchPhase::Moved, 20, 10);
    KestoTouchesMoved(nullptr, &moved, 1);
    const KestoTouch ended = Touch(7, KestoTouchPhase::Ended, 20, 10);
    KestoTouchesEnded(nullptr, &ended, 1);
    // It began in this frame, so its end waits for the commit.
    EXPECT_EQ(GetHostInput().GetQueuedEventCount(), 2u);
    const KestoTouch cancelled = Touch(8, KestoTouchPhase::Canceled);
    KestoTouchesCancelled(nullptr, &cancelled, 1);
    // A touch never seen beginning is not reported.
    EXPECT_EQ(GetHostInput().GetQueuedEventCount(), 2u);
    GetHostInput().Clear();
}

TEST_F(TouchInterfaceTest, FingerIdsAreTheLowestFreeAndAnEndedOneIsReusedOnlyAfterTheCommit)
{
    Process({Touch(1, KestoTouchPhase::Began), Touch(2, KestoTouchPhase::Began)});
    EXPECT_EQ(GetTouchFingerId(Identity(1)), 0);
    EXPECT_EQ(GetTouchFingerId(Identity(2)), 1);
    Commit();

    Process({Touch(1, KestoTouchPhase::Ended)});
    // The same platform touch object beginning again in that frame is a new touch.
    Process({Touch(1, KestoTouchPhase::Began), Touch(3, KestoTouchPhase::Began)});
    EXPECT_EQ(GetTouchFingerId(Identity(3)), 3);
    Commit();
    Process({Touch(4, KestoTouchPhase::Began)});
    EXPECT_EQ(GetTouchFingerId(Identity(4)), 0);
    Commit();
    const std::vector<HostTouch> touches = FrameTouches();
    std::vector<int32_t> ids;
    for (const HostTouch& touch : touches)
        ids.push_back(touch.fingerId);
    EXPECT_EQ(ids, (std::vector<int32_t>{1, 2, 3, 0}));
}

TEST_F(TouchInterfaceTest, ATapWithinOneFrameBeginsInThatFrameAndEndsInTheNext)
{
    // A quick click: down and up between two frames, and the mouse's identity clicking again.
    Process({Touch(1, KestoTouchPhase::Began, 10, 10), Touch(1, KestoTouchPhase::Ended, 10, 10),
             Touch(1, KestoTouchPhase::Began, 20, 20)});
    EXPECT_EQ(GetTouchFingerId(Identity(1)), 0);
    struct Frame
    {
        std::vector<HostTouchPhase> phases;
    };
    const Frame frames[] = {
        {{HostTouchPhase::Began, HostTouchPhase::Began}},
        {{HostTouchPhase::Ended, HostTouchPhase::Stationary}},
        {{HostTouchPhase::Stationary}},
    };
    for (const Frame& frame : frames)
    {
        Commit();
        std::vector<HostTouchPhase> phases;
        for (const HostTouch& touch : FrameTouches())
            phases.push_back(touch.phase);
        EXPECT_EQ(phases, frame.phases);
    }
    // The tapped finger id is free again; the second click keeps id 1.
    Process({Touch(2, KestoTouchPhase::Began)});
    EXPECT_EQ(GetTouchFingerId(Identity(2)), 0);
}

TEST_F(TouchInterfaceTest, OneHundredTwentyEightTouchesAtMost)
{
    std::vector<KestoTouch> touches;
    for (uintptr_t i = 1; i <= 129; ++i)
        touches.push_back(Touch(i, KestoTouchPhase::Began));
    Process(touches);
    EXPECT_EQ(GetTouchFingerId(Identity(1)), 0);
    EXPECT_EQ(GetTouchFingerId(Identity(128)), 127);
    EXPECT_EQ(GetTouchFingerId(Identity(129)), -1);
    Commit();
    EXPECT_EQ(m_Input.CountActiveTouches(), 128);
}

TEST_F(TouchInterfaceTest, IgnoredViewsKeepTheirTouchesFromTheGame)
{
    const void* toolbar = Identity(0x100);
    KestoSetViewTouchProcessing(toolbar, kKestoViewTouchesIgnored);
    KestoTouch onToolbar = Touch(1, KestoTouchPhase::Began);
    onToolbar.view = toolbar;
    Process({onToolbar});
    // The event's view counts when the touch names none.
    Process({Touch(2, KestoTouchPhase::Began)}, toolbar);
    Commit();
    EXPECT_EQ(m_Input.CountFrameTouches(), 0);

    // Game coordinates, or removal, let the view's touches through again.
    KestoSetViewTouchProcessing(toolbar, kKestoViewTouchesInGameCoordinates);
    Process({onToolbar});
    KestoRemoveViewTouchProcessing(toolbar);
    Process({Touch(2, KestoTouchPhase::Began)}, toolbar);
    Commit();
    EXPECT_EQ(m_Input.CountFrameTouches(), 2);
}

TEST_F(TouchInterfaceTest, BadTouchesAreDropped)
{
    KestoTouch noIdentity = Touch(0, KestoTouchPhase::Began);
    KestoTouch notANumber = Touch(5, KestoTouchPhase::Began, std::numeric_limits<float>::quiet_NaN(), 0.0f);
    Process({noIdentity, notANumber});
    ProcessTouchEvents(nullptr, nullptr, 3, m_Input);
    Process({});
    Commit();
    EXPECT_EQ(m_Input.CountFrameTouches(), 0);
}

TEST_F(TouchInterfaceTest, AccelerationSamplesStartAfreshEachFrame)
{
    KestoQueueAcceleration(0.0f, -1.0f, 0.0f, 5.0);
    KestoQueueAcceleration(0.5f, -1.0f, 0.0f, 5.25);
    std::vector<AccelerationEvent> events = GetAccelerationEvents();
    ASSERT_EQ(events.size(), 2u);
    // The first sample after the start has no time delta.
    EXPECT_FLOAT_EQ(events[0].timeDelta, 0.0f);
    EXPECT_FLOAT_EQ(events[1].timeDelta, 0.25f);
    EXPECT_FLOAT_EQ(events[1].x, 0.5f);

    Commit();
    KestoQueueAcceleration(1.0f, 0.0f, 0.0f, 5.5);
    events = GetAccelerationEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_FLOAT_EQ(events[0].timeDelta, 0.25f);
}

TEST_F(TouchInterfaceTest, TheFramesInputUpdateCommitsTheTouchesAndCleanUpForgetsThem)
{
    InstallPlatformPlayerHooks();
    ASSERT_FALSE(KestoIsPaused());
    const KestoTouch began = Touch(9, KestoTouchPhase::Began, 160, 240);
    KestoTouchesBegan(nullptr, &began, 1);
    EXPECT_EQ(GetHostInput().CountFrameTouches(), 0);

    const uint32_t frame = GetTouchFrameCounter();
    KestoUpdateInput();
    EXPECT_EQ(GetTouchFrameCounter(), frame + 1);
    HostTouch touch;
    ASSERT_TRUE(GetHostInput().GetFrameTouch(0, touch));
    EXPECT_EQ(touch.phase, HostTouchPhase::Began);
    EXPECT_FLOAT_EQ(touch.positionX, 320.0f);
    EXPECT_FLOAT_EQ(touch.positionY, 480.0f);

    // The player's clean-up forgets every touch.
    GetPlayerStartupHooks().resetTouchInput();
    EXPECT_EQ(GetHostInput().CountFrameTouches(), 0);
    EXPECT_EQ(GetTouchFingerId(Identity(9)), -1);
    GetKestoInterfaceHooks() = KestoInterfaceHooks();
    GetPlayerStartupHooks() = PlayerStartupHooks();
}

TEST(ShellSensors, MotionValuesAreKept)
{
    KestoSetGyroRawRotationRate(1, 2, 3);
    KestoSetGyroRotationRate(4, 5, 6);
    KestoSetGravity(0, -1, 0);
    KestoSetUserAcceleration(0.1f, 0.2f, 0.3f);
    KestoSetAttitude(0, 0, 0.5f, 0.5f);
    const MotionState& motion = GetMotionState();
    EXPECT_FLOAT_EQ(motion.rawRotationRate[2], 3.0f);
    EXPECT_FLOAT_EQ(motion.rotationRate[0], 4.0f);
    EXPECT_FLOAT_EQ(motion.gravity[1], -1.0f);
    EXPECT_FLOAT_EQ(motion.userAcceleration[1], 0.2f);
    EXPECT_FLOAT_EQ(motion.attitude[3], 0.5f);
    EXPECT_EQ(KestoJoystickKeyCode(nullptr), 0);
    EXPECT_EQ(KestoJoystickKeyCode("no such key"), 0);
    EXPECT_NE(KestoJoystickKeyCode("joystick 1 button 0"), 0);
}
} // namespace
