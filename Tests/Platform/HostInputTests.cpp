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

// What the shell's touch handler receives, with the event's set of all touches copied out.
struct Delivered
{
    HostWindowTouch touch;
    std::vector<const void*> all;
};

std::vector<Delivered> Dispatch(HostInput& input)
{
    std::vector<Delivered> delivered;
    // A 100 x 200 point view over a 200 x 400 pixel screen.
    input.DispatchTouches(
        200.0f, 400.0f, 100.0f, 200.0f,
        [](const HostWindowTouch& touch, void* context) {
            Delivered entry{touch, std::vector<const void*>(touch.allTouches, touch.allTouches + touch.allTouchCount)};
            static_cast<std::vector<Delivered>*>(context)->push_back(entry);
        },
        &delivered);
    return delivered;
}
} // namespace

TEST(HostInputTouches, InjectedTouchesCarryPreviousLocationsAndTheSetOfAllTouches)
{
    HostInput input;
    input.Inject(TouchEvent(HostInputEventKind::TouchDown, 0, 10.0f, 20.0f, 1.0, 2));
    input.Inject(TouchEvent(HostInputEventKind::TouchDown, 7, 50.0f, 60.0f, 1.0));
    input.Inject(TouchEvent(HostInputEventKind::TouchMove, 0, 30.0f, 40.0f, 1.5));
    HostInputEvent key;
    key.kind = HostInputEventKind::Key;
    key.code = 32;
    key.down = true;
    input.Inject(key);
    input.Inject(TouchEvent(HostInputEventKind::TouchUp, 7, 50.0f, 60.0f, 2.0));
    input.Inject(TouchEvent(HostInputEventKind::TouchCancel, 0, 0.0f, 0.0f, 2.0));
    const std::vector<Delivered> delivered = Dispatch(input);
    ASSERT_EQ(delivered.size(), 5u);

    // Pixels from the bottom left become points from the top left.
    const HostWindowTouch& down = delivered[0].touch;
    EXPECT_EQ(down.phase, HostTouchPhase::Began);
    EXPECT_EQ(down.x, 5.0f);
    EXPECT_EQ(down.y, 190.0f);
    EXPECT_EQ(down.previousX, 5.0f);
    EXPECT_EQ(down.tapCount, 2);
    EXPECT_EQ(delivered[0].all, std::vector<const void*>{down.identity});

    const HostWindowTouch& move = delivered[2].touch;
    EXPECT_EQ(move.identity, down.identity);
    EXPECT_EQ(move.previousX, 5.0f);
    EXPECT_EQ(move.previousY, 190.0f);
    EXPECT_EQ(move.x, 15.0f);
    EXPECT_EQ(delivered[2].all.size(), 2u);

    // An ending touch is still in its own event's set, and gone from the next.
    EXPECT_EQ(delivered[3].all.size(), 2u);
    const HostWindowTouch& cancel = delivered[4].touch;
    EXPECT_EQ(cancel.phase, HostTouchPhase::Canceled);
    EXPECT_EQ(cancel.x, 15.0f) << "a cancel does not move the touch";
    EXPECT_EQ(delivered[4].all, std::vector<const void*>{cancel.identity});
    EXPECT_EQ(input.GetTouchTracker().GetOpenCount(), 0);
    // The key stays for the frame.
    EXPECT_EQ(input.GetQueuedEventCount(), 1u);
}

TEST(HostInputTouches, StrayEventsAreDroppedAndASecondDownCancelsTheOpenTouch)
{
    HostInput input;
    input.Inject(TouchEvent(HostInputEventKind::TouchMove, 3, 1.0f, 1.0f, 0.0));
    input.Inject(TouchEvent(HostInputEventKind::TouchUp, 3, 1.0f, 1.0f, 0.0));
    EXPECT_TRUE(Dispatch(input).empty());

    input.Inject(TouchEvent(HostInputEventKind::TouchDown, 3, 2.0f, 2.0f, 0.0));
    input.Inject(TouchEvent(HostInputEventKind::TouchDown, 3, 8.0f, 8.0f, 1.0));
    const std::vector<Delivered> delivered = Dispatch(input);
    ASSERT_EQ(delivered.size(), 3u);
    EXPECT_EQ(delivered[1].touch.phase, HostTouchPhase::Canceled);
    EXPECT_EQ(delivered[2].touch.phase, HostTouchPhase::Began);
    EXPECT_EQ(input.GetTouchTracker().GetOpenCount(), 1);

    // Touch events nobody dispatched do not survive the frame.
    input.Inject(TouchEvent(HostInputEventKind::TouchMove, 3, 4.0f, 4.0f, 2.0));
    input.BeginFrame(2.0);
    EXPECT_EQ(input.GetQueuedEventCount(), 0u);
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
