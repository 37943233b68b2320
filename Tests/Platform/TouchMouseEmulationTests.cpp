#include "Kits/Host/HostInput.h"
#include "Platform/iOS/InputEventQueue.h"
#include "Platform/iOS/InputManager.h"
#include "Platform/iOS/TouchInput.h"
#include "Platform/iOS/TouchMouseEmulation.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace
{
constexpr int32_t kScreenHeight = 480;
constexpr int32_t kMouse0 = 323;
constexpr int32_t kMouse1 = 324;
constexpr int32_t kMouse2 = 325;
constexpr float kFar = std::numeric_limits<float>::max();

struct Seen
{
    EventType type;
    int32_t button;
    float x;
    float y;
    int32_t clickCount;

    bool operator==(const Seen&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Seen& seen)
{
    return out << "{type " << static_cast<int>(seen.type) << ", button " << seen.button << ", (" << seen.x << ", "
               << seen.y << "), clicks " << seen.clickCount << "}";
}

struct KeyState
{
    bool held;
    bool down;
    bool up;

    bool operator==(const KeyState&) const = default;
};

std::ostream& operator<<(std::ostream& out, const KeyState& key)
{
    return out << "{get " << key.held << ", down " << key.down << ", up " << key.up << "}";
}

// One emulation over touches from the shell's entry points, committed frame by frame as the
// platform's input step does, with the end-of-frame housekeeping after each frame. Positions
// are screen pixels (a view without a size passes them through).
class TouchMouseTest : public ::testing::Test
{
protected:
    void SetUp() override { InitTouchInput(); }
    void TearDown() override { ResetTouchInput(); }

    void Touch(HostInputEventKind kind, int32_t finger, float x, float y, int32_t taps = 1)
    {
        FingerState& state = m_Fingers[finger];
        KestoTouch touch;
        touch.touch = &state;
        touch.phase = kind == HostInputEventKind::TouchDown   ? KestoTouchPhase::Began
                      : kind == HostInputEventKind::TouchMove ? KestoTouchPhase::Moved
                      : kind == HostInputEventKind::TouchUp   ? KestoTouchPhase::Ended
                                                              : KestoTouchPhase::Canceled;
        if (touch.phase == KestoTouchPhase::Began)
        {
            state = FingerState{x, y, taps, true};
        }
        touch.x = x;
        touch.y = y;
        touch.previousX = state.x;
        touch.previousY = state.y;
        // The platform repeats a touch's tap count with each of its events.
        touch.tapCount = state.taps;
        touch.timestamp = m_Now;
        state.x = x;
        state.y = y;
        std::vector<const void*> all;
        for (const FingerState& open : m_Fingers)
        {
            if (open.open)
                all.push_back(&open);
        }
        ProcessTouchEvents(nullptr, &touch, 1, all.data(), static_cast<int>(all.size()));
        if (touch.phase == KestoTouchPhase::Ended || touch.phase == KestoTouchPhase::Canceled)
            state.open = false;
    }

    // Runs the frame's input and answers the events it queued.
    std::vector<Seen> Frame()
    {
        m_Input.ClearFrameState();
        m_Queue.Clear();
        m_Now += 1.0 / 60.0;
        CommitTouchFrame();
        m_Emulation.UpdateMouseFromTouches(m_Input, m_Queue, kScreenHeight);
        std::vector<Seen> seen;
        for (int32_t i = 0; i < m_Queue.Count(); ++i)
        {
            const EventRecord& event = m_Queue.At(i);
            seen.push_back(Seen{event.type, event.button, event.mousePositionX, event.mousePositionY, event.clickCount});
        }
        return seen;
    }

    KeyState Key(int32_t code) const { return {m_Input.GetKey(code), m_Input.GetKeyDown(code), m_Input.GetKeyUp(code)}; }

    struct FingerState
    {
        float x = 0.0f;
        float y = 0.0f;
        int32_t taps = 1;
        bool open = false;
    };
    FingerState m_Fingers[8];
    InputManager m_Input{kMemManager, ObjectCreationMode::Default};
    InputEventQueue m_Queue;
    TouchMouseEmulation m_Emulation;
    double m_Now = 10.0;
};
} // namespace

TEST_F(TouchMouseTest, OneFingerDownMovedAndLifted)
{
    Touch(HostInputEventKind::TouchDown, 1, 100.0f, 80.0f, 2);
    // The first touch of the run moves the pointer from (0, 0): a move, then the press.
    EXPECT_EQ(Frame(), (std::vector<Seen>{{EventType::MouseMove, 0, 100.0f, 400.0f, 2},
                                          {EventType::MouseDown, 0, 100.0f, 400.0f, 2}}));
    EXPECT_EQ(Key(kMouse0), (KeyState{true, true, false}));
    EXPECT_EQ(m_Input.mousePosition.x, 100.0f);
    EXPECT_EQ(m_Input.mouseDelta.y, 80.0f);

    Touch(HostInputEventKind::TouchMove, 1, 110.0f, 90.0f);
    EXPECT_EQ(Frame(), (std::vector<Seen>{{EventType::MouseDrag, 0, 110.0f, 390.0f, 2}}));
    EXPECT_EQ(Key(kMouse0), (KeyState{true, false, false}));
    EXPECT_EQ(m_Input.mouseDelta.x, 10.0f);

    // Held still: no movement, no events.
    EXPECT_EQ(Frame(), std::vector<Seen>{});
    EXPECT_EQ(Key(kMouse0), (KeyState{true, false, false}));

    // Lifted where it moved to: the touch still places the pointer but is no longer active.
    Touch(HostInputEventKind::TouchUp, 1, 120.0f, 90.0f);
    EXPECT_EQ(Frame(), (std::vector<Seen>{{EventType::MouseMove, 0, 120.0f, 390.0f, 1},
                                          {EventType::MouseUp, 0, 120.0f, 390.0f, 1},
                                          {EventType::MouseUp, 0, kFar, kFar, 0}}));
    EXPECT_EQ(Key(kMouse0), (KeyState{false, false, true}));

    // The frame after: nothing left, the pointer stays where it was.
    EXPECT_EQ(Frame(), std::vector<Seen>{});
    EXPECT_EQ(Key(kMouse0), (KeyState{false, false, false}));
    EXPECT_EQ(m_Input.mousePosition.x, 120.0f);
    EXPECT_EQ(m_Input.mouseDelta.x, 0.0f);
}

TEST_F(TouchMouseTest, TheFarAwayMouseUpIsAFreshRecord)
{
    Touch(HostInputEventKind::TouchDown, 1, 5.0f, 5.0f);
    Frame();
    Touch(HostInputEventKind::TouchUp, 1, 5.0f, 5.0f);
    Frame();
    ASSERT_EQ(m_Queue.Count(), 2);
    const EventRecord& away = m_Queue.At(1);
    EXPECT_EQ(away.type, EventType::MouseUp);
    EXPECT_EQ(away.deltaX, 0.0f);
    EXPECT_EQ(away.pressure, 0.0f);
    EXPECT_EQ(away.button, 0);
    EXPECT_EQ(m_Queue.At(0).pressure, 1.0f);
}

TEST_F(TouchMouseTest, TwoFingersAverageAndTheSecondDragWins)
{
    Touch(HostInputEventKind::TouchDown, 1, 100.0f, 100.0f);
    Touch(HostInputEventKind::TouchDown, 2, 200.0f, 300.0f);
    EXPECT_EQ(Frame(), (std::vector<Seen>{{EventType::MouseMove, 0, 150.0f, 280.0f, 1},
                                          {EventType::MouseDown, 0, 150.0f, 280.0f, 1},
                                          {EventType::MouseDown, 1, 150.0f, 280.0f, 1}}));
    EXPECT_TRUE(m_Input.GetKey(kMouse0));
    EXPECT_TRUE(m_Input.GetKey(kMouse1));
    EXPECT_FALSE(m_Input.GetKey(kMouse2));

    Touch(HostInputEventKind::TouchMove, 2, 210.0f, 300.0f);
    EXPECT_EQ(Frame(), (std::vector<Seen>{{EventType::MouseDrag, 1, 155.0f, 280.0f, 1}}));

    // A third finger holds button 2 but sends no events for it.
    Touch(HostInputEventKind::TouchDown, 3, 155.0f, 200.0f);
    const std::vector<Seen> third = Frame();
    EXPECT_TRUE(m_Input.GetKeyDown(kMouse2));
    for (const Seen& seen : third)
        EXPECT_NE(seen.type, EventType::MouseDown) << seen;
}

TEST_F(TouchMouseTest, WithoutSimulationTheKeysStayButEventsFlow)
{
    m_Input.simulateMouseWithTouches = false;
    Touch(HostInputEventKind::TouchDown, 1, 10.0f, 20.0f);
    EXPECT_EQ(Frame(), (std::vector<Seen>{{EventType::MouseMove, 0, 10.0f, 460.0f, 1},
                                          {EventType::MouseDown, 0, 10.0f, 460.0f, 1}}));
    EXPECT_EQ(Key(kMouse0), (KeyState{false, false, false}));
    EXPECT_EQ(m_Input.mousePosition.y, 20.0f);
}
