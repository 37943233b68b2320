#include "Kits/Host/HostInput.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
HostInputEvent TouchEvent(HostInputEventKind kind, int32_t finger, float x, float y, double time, int32_t taps = 1)
{
    HostInputEvent event;
    event.kind = kind;
    event.id = finger;
    event.x = x;
    event.y = y;
    event.time = time;
    event.tapCount = taps;
    return event;
}

std::vector<HostTouch> FrameTouches(const HostInput& input)
{
    std::vector<HostTouch> touches;
    HostTouch touch;
    for (int32_t i = 0; input.GetFrameTouch(i, touch); ++i)
        touches.push_back(touch);
    return touches;
}
} // namespace

TEST(HostInputTouches, PhasesDeltasAndTimesFollowTheInjectedEvents)
{
    HostInput input;
    input.Inject(TouchEvent(HostInputEventKind::TouchDown, 0, 10.0f, 20.0f, 1.0, 2));
    input.BeginFrame(1.0);
    std::vector<HostTouch> touches = FrameTouches(input);
    ASSERT_EQ(touches.size(), 1u);
    EXPECT_EQ(touches[0].phase, HostTouchPhase::Began);
    EXPECT_EQ(touches[0].tapCount, 2);
    EXPECT_EQ(touches[0].positionX, 10.0f);
    EXPECT_EQ(touches[0].rawPositionY, 20.0f);
    EXPECT_EQ(touches[0].deltaX, 0.0f);

    // Two moves in one frame add up; a second finger begins.
    input.Inject(TouchEvent(HostInputEventKind::TouchMove, 0, 12.0f, 20.0f, 1.25));
    input.Inject(TouchEvent(HostInputEventKind::TouchMove, 0, 15.0f, 18.0f, 1.5));
    input.Inject(TouchEvent(HostInputEventKind::TouchDown, 7, 50.0f, 60.0f, 1.5));
    input.BeginFrame(1.5);
    touches = FrameTouches(input);
    ASSERT_EQ(touches.size(), 2u);
    EXPECT_EQ(touches[0].phase, HostTouchPhase::Moved);
    EXPECT_EQ(touches[0].deltaX, 5.0f);
    EXPECT_EQ(touches[0].deltaY, -2.0f);
    EXPECT_FLOAT_EQ(touches[0].timeDelta, 0.25f);
    EXPECT_EQ(touches[1].fingerId, 7);
    EXPECT_EQ(input.CountActiveTouches(), 2);

    // Lifted and cancelled fingers count in their last frame but are not active, then go.
    input.Inject(TouchEvent(HostInputEventKind::TouchUp, 0, 15.0f, 18.0f, 2.0));
    input.Inject(TouchEvent(HostInputEventKind::TouchCancel, 7, 0.0f, 0.0f, 2.0));
    input.BeginFrame(2.0);
    touches = FrameTouches(input);
    ASSERT_EQ(touches.size(), 2u);
    EXPECT_EQ(touches[0].phase, HostTouchPhase::Ended);
    EXPECT_EQ(touches[0].deltaX, 0.0f);
    EXPECT_EQ(touches[1].phase, HostTouchPhase::Canceled);
    EXPECT_EQ(touches[1].positionX, 50.0f) << "a cancel does not move the touch";
    EXPECT_EQ(input.CountActiveTouches(), 0);
    input.BeginFrame(2.5);
    EXPECT_EQ(input.CountFrameTouches(), 0);
}

TEST(HostInputTouches, HeldTouchesStayAsStationaryAndStrayEventsAreIgnored)
{
    HostInput input;
    input.Inject(TouchEvent(HostInputEventKind::TouchMove, 3, 1.0f, 1.0f, 0.0));
    input.Inject(TouchEvent(HostInputEventKind::TouchUp, 3, 1.0f, 1.0f, 0.0));
    input.BeginFrame(0.0);
    EXPECT_EQ(input.CountFrameTouches(), 0);

    input.Inject(TouchEvent(HostInputEventKind::TouchDown, 3, 1.0f, 1.0f, 0.0));
    input.BeginFrame(0.0);
    input.BeginFrame(0.5);
    std::vector<HostTouch> touches = FrameTouches(input);
    ASSERT_EQ(touches.size(), 1u);
    EXPECT_EQ(touches[0].phase, HostTouchPhase::Stationary);
    EXPECT_FLOAT_EQ(touches[0].timeDelta, 0.5f);

    // A second down of a finger that is still down ends the old touch.
    input.Inject(TouchEvent(HostInputEventKind::TouchDown, 3, 9.0f, 9.0f, 1.0));
    input.BeginFrame(1.0);
    touches = FrameTouches(input);
    ASSERT_EQ(touches.size(), 2u);
    EXPECT_EQ(touches[0].phase, HostTouchPhase::Canceled);
    EXPECT_EQ(touches[1].phase, HostTouchPhase::Began);
    EXPECT_EQ(input.CountActiveTouches(), 1);

    HostTouch untouched;
    untouched.fingerId = 99;
    EXPECT_FALSE(input.GetFrameTouch(2, untouched));
    EXPECT_FALSE(input.GetFrameTouch(-1, untouched));
    EXPECT_EQ(untouched.fingerId, 99);
}

TEST(HostInputControllers, OutOfRangeSlotsAxesAndButtonsAreIgnored)
{
    HostInput input;
    HostInputEvent event;
    for (const int32_t slot : {-1, HostInput::kMaxControllers, 1000})
    {
        event.id = slot;
        event.kind = HostInputEventKind::ControllerAdded;
        input.Inject(event);
        event.kind = HostInputEventKind::ControllerButton;
        event.code = 3;
        event.down = true;
        input.Inject(event);
    }
    event.id = 0;
    event.kind = HostInputEventKind::ControllerAdded;
    event.code = 1;
    input.Inject(event);
    for (const int32_t code : {-1, 4, 20})
    {
        event.kind = HostInputEventKind::ControllerAxis;
        event.code = code;
        event.value = 1.0f;
        input.Inject(event);
        event.kind = HostInputEventKind::ControllerButton;
        event.down = true;
        input.Inject(event);
    }
    input.BeginFrame(0.0);
    const HostControllerState& controller = input.GetController(0);
    EXPECT_TRUE(controller.connected);
    EXPECT_FALSE(controller.extended);
    EXPECT_TRUE(controller.buttons[4]);
    for (const float value : controller.axes)
        EXPECT_EQ(value, 0.0f);
    EXPECT_EQ(input.GetQueuedEventCount(), 0u);
}
