// The shell's touch entry points: finger ids, phases within a frame, the stale check, the
// committed snapshot scripts read, ignored views, and the acceleration samples of a frame.
#include "Kits/Host/HostInput.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Platform/iOS/PlatformPlayerHooks.h"
#include "Platform/iOS/ScreenManagerIPhone.h"
#include "Platform/iOS/ShellInterface.h"
#include "Platform/iOS/TouchInput.h"
#include "Runtime/Player/PlayerInitEngine.h"
#include "Runtime/Player/PlayerInterface.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <algorithm>
#include <limits>
#include <vector>

namespace
{
const void* Identity(uintptr_t n)
{
    return reinterpret_cast<const void*>(n);
}

KestoTouch MakeTouch(uintptr_t id, KestoTouchPhase phase, float x = 0.0f, float y = 0.0f)
{
    KestoTouch touch;
    touch.touch = Identity(id);
    touch.phase = phase;
    touch.x = touch.previousX = x;
    touch.y = touch.previousY = y;
    // A view of half the screen's size in points.
    touch.viewWidth = 320.0f;
    touch.viewHeight = 480.0f;
    touch.timestamp = 1.0;
    return touch;
}

struct Seen
{
    int32_t finger;
    KestoTouchPhase phase;
    bool operator==(const Seen&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Seen& seen)
{
    return out << "{" << seen.finger << ", " << static_cast<int>(seen.phase) << "}";
}

std::vector<Touch> SnapshotTouches()
{
    std::vector<Touch> touches(GetTouchCount());
    for (uint32_t i = 0; i < touches.size(); ++i)
        EXPECT_TRUE(GetTouch(i, touches[i]));
    return touches;
}

std::vector<Seen> SnapshotSeen()
{
    std::vector<Seen> seen;
    for (const Touch& touch : SnapshotTouches())
        seen.push_back({touch.m_FingerId, touch.m_Phase});
    return seen;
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

    // One platform event; its set of all touches holds every touch open before it and every
    // touch it carries, as the platform keeps them.
    void Process(const std::vector<KestoTouch>& touches, const void* view = nullptr)
    {
        std::vector<const void*> all = m_Open;
        for (const KestoTouch& touch : touches)
        {
            if (std::find(all.begin(), all.end(), touch.touch) == all.end())
                all.push_back(touch.touch);
        }
        ProcessTouchEvents(view, touches.data(), static_cast<int>(touches.size()), all.data(),
                           static_cast<int>(all.size()));
        for (const KestoTouch& touch : touches)
        {
            m_Open.erase(std::remove(m_Open.begin(), m_Open.end(), touch.touch), m_Open.end());
            if (touch.phase != KestoTouchPhase::Ended && touch.phase != KestoTouchPhase::Canceled)
                m_Open.push_back(touch.touch);
        }
    }
    void Commit() { CommitTouchFrame(); }

    std::vector<const void*> m_Open;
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

    Process({MakeTouch(1, KestoTouchPhase::Began, 160, 120)});
    Commit();
    const std::vector<Touch> touches = SnapshotTouches();
    ASSERT_EQ(touches.size(), 1u);
    EXPECT_EQ(touches[0].m_FingerId, 0);
    EXPECT_FLOAT_EQ(touches[0].m_Position.x, 320.0f);
    EXPECT_FLOAT_EQ(touches[0].m_Position.y, 720.0f);
    // The raw position stays in the view's points.
    EXPECT_FLOAT_EQ(touches[0].m_RawPosition.x, 160.0f);
    EXPECT_FLOAT_EQ(touches[0].m_RawPosition.y, 120.0f);
    EXPECT_EQ(touches[0].m_Phase, KestoTouchPhase::Began);
}

// Each row is a run of frames: the events of each frame, then the touches scripts see after
// its commit (finger id and phase, in slot order).
TEST_F(TouchInterfaceTest, FingerIdsAndPhasesOverFrames)
{
    using P = KestoTouchPhase;
    struct Frame
    {
        std::vector<KestoTouch> events;
        std::vector<Seen> seen;
    };
    struct Case
    {
        const char* name;
        std::vector<Frame> frames;
    };
    const Case cases[] = {
        {"the middle of three fingers lifts: a new touch takes id 3 in that frame, id 1 later",
         {{{MakeTouch(1, P::Began), MakeTouch(2, P::Began), MakeTouch(3, P::Began)},
           {{0, P::Began}, {1, P::Began}, {2, P::Began}}},
          {{MakeTouch(2, P::Ended), MakeTouch(4, P::Began)},
           {{0, P::Stationary}, {1, P::Ended}, {2, P::Stationary}, {3, P::Began}}},
          {{MakeTouch(5, P::Began)}, {{0, P::Stationary}, {1, P::Began}, {2, P::Stationary}, {3, P::Stationary}}}}},
        {"Moved after Stationary gives Moved; Stationary after Moved stays Moved; Moved after Began stays Began",
         {{{MakeTouch(1, P::Began), MakeTouch(2, P::Began)}, {{0, P::Began}, {1, P::Began}}},
          {{MakeTouch(1, P::Stationary), MakeTouch(1, P::Moved), MakeTouch(2, P::Moved), MakeTouch(2, P::Stationary),
            MakeTouch(3, P::Began), MakeTouch(3, P::Moved)},
           {{0, P::Moved}, {1, P::Moved}, {2, P::Began}}}}},
        {"a tap within one frame begins in it and ends in the next; its id is free after that",
         {{{MakeTouch(1, P::Began), MakeTouch(1, P::Ended), MakeTouch(1, P::Began)}, {{0, P::Began}, {1, P::Began}}},
          {{}, {{0, P::Ended}, {1, P::Stationary}}},
          {{MakeTouch(2, P::Began)}, {{0, P::Began}, {1, P::Stationary}}}}},
        {"a frame without events leaves the touches Stationary; ended ones are counted once",
         {{{MakeTouch(1, P::Began), MakeTouch(2, P::Began)}, {{0, P::Began}, {1, P::Began}}},
          {{MakeTouch(1, P::Ended), MakeTouch(2, P::Canceled)}, {{0, P::Ended}, {1, P::Canceled}}},
          {{}, {}}}},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        InitTouchInput();
        m_Open.clear();
        for (size_t i = 0; i < test.frames.size(); ++i)
        {
            if (!test.frames[i].events.empty())
                Process(test.frames[i].events);
            Commit();
            EXPECT_EQ(SnapshotSeen(), test.frames[i].seen) << "frame " << i;
        }
    }
}

TEST_F(TouchInterfaceTest, DeltasAndTimesAddUpWithinAFrameAndAQuietFrameZeroesTheDelta)
{
    KestoTouch began = MakeTouch(1, KestoTouchPhase::Began, 100, 100);
    began.timestamp = 2.0;
    began.tapCount = 2;
    Process({began});
    Commit();
    KestoTouch first = MakeTouch(1, KestoTouchPhase::Moved, 110, 100);
    first.previousX = 100;
    first.timestamp = 2.25;
    KestoTouch second = MakeTouch(1, KestoTouchPhase::Moved, 110, 80);
    second.previousX = 110;
    second.previousY = 100;
    second.timestamp = 2.5;
    // An event from the past adds no time.
    KestoTouch late = second;
    late.previousY = 80;
    late.timestamp = 1.0;
    Process({first, second, late});
    Commit();
    std::vector<Touch> touches = SnapshotTouches();
    ASSERT_EQ(touches.size(), 1u);
    EXPECT_FLOAT_EQ(touches[0].m_PositionDelta.x, 20.0f);
    EXPECT_FLOAT_EQ(touches[0].m_PositionDelta.y, 40.0f);
    EXPECT_FLOAT_EQ(touches[0].m_TimeDelta, 0.5f);

    Commit();
    touches = SnapshotTouches();
    ASSERT_EQ(touches.size(), 1u);
    EXPECT_EQ(touches[0].m_Phase, KestoTouchPhase::Stationary);
    EXPECT_FLOAT_EQ(touches[0].m_PositionDelta.x, 0.0f);
    EXPECT_FLOAT_EQ(touches[0].m_PositionDelta.y, 0.0f);
    EXPECT_FLOAT_EQ(touches[0].m_TimeDelta, 0.5f) << "the time delta keeps its last value";
    EXPECT_EQ(GetActiveTouchCount(), 1u);
}

TEST_F(TouchInterfaceTest, ATouchMissingFromTheSetOfAllTouchesIsCancelledAsStale)
{
    Process({MakeTouch(1, KestoTouchPhase::Began), MakeTouch(2, KestoTouchPhase::Began)});
    Commit();
    ConsoleCapture console;
    const KestoTouch moved = MakeTouch(1, KestoTouchPhase::Moved, 5, 5);
    const void* const onlyFirst[] = {Identity(1)};
    ProcessTouchEvents(nullptr, &moved, 1, onlyFirst, 1);
    Commit();
    EXPECT_EQ(SnapshotSeen(), (std::vector<Seen>{{0, KestoTouchPhase::Moved}, {1, KestoTouchPhase::Canceled}}));
    size_t reports = 0;
    for (const ConsoleCapture::Print& print : console.Prints())
        reports += print.text.find("Stale touch detected!") != std::string::npos ? 1 : 0;
    EXPECT_EQ(reports, 1u);

    // An empty set cancels every open touch.
    ProcessTouchEvents(nullptr, nullptr, 0, nullptr, 0);
    Commit();
    EXPECT_EQ(SnapshotSeen(), (std::vector<Seen>{{0, KestoTouchPhase::Canceled}}));
}

TEST_F(TouchInterfaceTest, OneHundredTwentyEightTouchesAtMost)
{
    std::vector<KestoTouch> touches;
    for (uintptr_t i = 1; i <= 129; ++i)
        touches.push_back(MakeTouch(i, KestoTouchPhase::Began));
    Process(touches);
    Commit();
    const std::vector<Touch> seen = SnapshotTouches();
    ASSERT_EQ(seen.size(), 128u);
    EXPECT_EQ(seen.back().m_FingerId, 127);
    EXPECT_EQ(GetActiveTouchCount(), 128u);

    Touch untouched;
    untouched.m_FingerId = 99;
    EXPECT_FALSE(GetTouch(128, untouched));
    EXPECT_EQ(untouched.m_FingerId, 99);
}

TEST_F(TouchInterfaceTest, IgnoredViewsKeepTheirTouchesFromTheGame)
{
    const void* toolbar = Identity(0x100);
    KestoSetViewTouchProcessing(toolbar, kKestoViewTouchesIgnored);
    KestoTouch onToolbar = MakeTouch(1, KestoTouchPhase::Began);
    onToolbar.view = toolbar;
    Process({onToolbar});
    // The event's view counts when the touch names none.
    Process({MakeTouch(2, KestoTouchPhase::Began)}, toolbar);
    Commit();
    EXPECT_EQ(GetTouchCount(), 0u);

    // Game coordinates, or removal, let the view's touches through again.
    KestoSetViewTouchProcessing(toolbar, kKestoViewTouchesInGameCoordinates);
    onToolbar.touch = Identity(3);
    Process({onToolbar});
    KestoRemoveViewTouchProcessing(toolbar);
    Process({MakeTouch(4, KestoTouchPhase::Began)}, toolbar);
    Commit();
    EXPECT_EQ(GetTouchCount(), 2u);
}

TEST_F(TouchInterfaceTest, BadTouchesAreDropped)
{
    KestoTouch noIdentity = MakeTouch(0, KestoTouchPhase::Began);
    KestoTouch notANumber = MakeTouch(5, KestoTouchPhase::Began, std::numeric_limits<float>::quiet_NaN(), 0.0f);
    Process({noIdentity, notANumber});
    ProcessTouchEvents(nullptr, nullptr, 3, nullptr, 0);
    Commit();
    EXPECT_EQ(GetTouchCount(), 0u);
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
    const KestoTouch began = MakeTouch(9, KestoTouchPhase::Began, 160, 240);
    const void* const all[] = {began.touch};
    KestoTouchesBegan(nullptr, &began, 1, all, 1);
    EXPECT_EQ(GetTouchCount(), 0u);

    const uint32_t frame = GetTouchFrameCounter();
    KestoUpdateInput();
    EXPECT_EQ(GetTouchFrameCounter(), frame + 1);
    Touch touch;
    ASSERT_TRUE(GetTouch(0, touch));
    EXPECT_EQ(touch.m_Phase, KestoTouchPhase::Began);
    EXPECT_FLOAT_EQ(touch.m_Position.x, 320.0f);
    EXPECT_FLOAT_EQ(touch.m_Position.y, 480.0f);

    // The player's clean-up forgets every touch.
    GetPlayerStartupHooks().resetTouchInput();
    EXPECT_EQ(GetTouchCount(), 0u);
    EXPECT_EQ(GetActiveTouchCount(), 0u);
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
