#include "Platform/iOS/PlatformInput.h"

#include "Platform/iOS/InputEventQueue.h"
#include "Platform/iOS/InputManager.h"
#include "Platform/iOS/ScreenManagerIPhone.h"
#include "Platform/iOS/TouchMouseEmulation.h"

#include <cstdio>

namespace
{
// Sets the controller's row and its own buttons, and adds its pressed buttons to those of
// every joystick.
void FeedController(const HostControllerState& controller, int32_t slot, InputManager& input,
                    bool anyPressed[HostControllerState::kButtonCount])
{
    const int32_t row = slot + 1;
    const int32_t axisCount = controller.extended ? HostControllerState::kAxisCount : 2;
    for (int32_t axis = 0; axis < HostControllerState::kAxisCount; ++axis)
        input.SetJoystickAxisValue(row, axis, axis < axisCount ? controller.axes[axis] : 0.0f);

    // Names formatted on the stack, so a frame allocates nothing.
    char name[32];
    for (int32_t button = 0; button < HostControllerState::kButtonCount; ++button)
    {
        std::snprintf(name, sizeof(name), "joystick %d button %d", static_cast<int>(row), static_cast<int>(button));
        input.SetKeyState(KeyCodeFromName(name), controller.buttons[button]);
        anyPressed[button] = anyPressed[button] || controller.buttons[button];
    }
}

void FeedAnyJoystickButtons(const bool anyPressed[HostControllerState::kButtonCount], InputManager& input)
{
    char name[32];
    for (int32_t button = 0; button < HostControllerState::kButtonCount; ++button)
    {
        std::snprintf(name, sizeof(name), "joystick button %d", static_cast<int>(button));
        input.SetKeyState(KeyCodeFromName(name), anyPressed[button]);
    }
}
} // namespace

void FeedPlatformInput(HostInput& host, double now)
{
    FeedPlatformInput(host, now, GetScreenManagerIPhone().GetHeight(), GetInputManager(), GetInputEventQueue());
}

void FeedPlatformInput(HostInput& host, double now, int32_t screenHeight, InputManager& input, InputEventQueue& queue)
{
    host.BeginFrame(now);
    for (const HostKeyChange& change : host.GetKeyChanges())
        input.SetKeyState(change.code, change.down);
    // Only controllers that are there, or just went away and write their cleared state once.
    // A button of "every joystick" is down while any controller holds it: were each controller
    // to set it in turn, one holding it and another not would press and release it every frame.
    bool anyPressed[HostControllerState::kButtonCount] = {};
    bool anyFed = false;
    for (int32_t slot = 0; slot < HostInput::kMaxControllers; ++slot)
    {
        const HostControllerState& controller = host.GetController(slot);
        if (controller.connected || controller.removedThisFrame)
        {
            FeedController(controller, slot, input, anyPressed);
            anyFed = true;
        }
    }
    if (anyFed)
        FeedAnyJoystickButtons(anyPressed, input);
    GetTouchMouseEmulation().UpdateMouseFromTouches(host, input, queue, screenHeight);
}

int32_t CountActiveTouches()
{
    return GetHostInput().CountActiveTouches();
}

int32_t CountFrameTouches()
{
    return GetHostInput().CountFrameTouches();
}

bool GetFrameTouch(int32_t index, HostTouch& touch)
{
    return GetHostInput().GetFrameTouch(index, touch);
}

void UpdateInputAxes()
{
    if (InputManager* input = GetInputManagerIfExists())
        input->UpdateAxes();
}

bool SampleInputResetRequest()
{
    const InputManager* input = GetInputManagerIfExists();
    return input != nullptr && input->resetRequested;
}

void InputEndOfFrame(bool resetRequestedAtSample)
{
    if (InputManager* input = GetInputManagerIfExists())
        InputEndOfFrame(resetRequestedAtSample, *input, GetInputEventQueue());
    else
        GetInputEventQueue().Clear();
}

void InputEndOfFrame(bool resetRequestedAtSample, InputManager& input, InputEventQueue& queue)
{
    input.ClearFrameState();
    queue.Clear();
    if (!resetRequestedAtSample && input.resetRequested)
        input.ResetInputState();
}

extern "C" void KestoInputSetKeyState(int32_t code, bool pressed)
{
    if (InputManager* input = GetInputManagerIfExists())
        input->SetKeyState(code, pressed);
}

extern "C" void KestoInputSetJoystickPosition(int32_t row, int32_t axis, float value)
{
    if (InputManager* input = GetInputManagerIfExists())
        input->SetJoystickAxisValue(row, axis, value);
}

extern "C" int32_t KestoInputKeyCodeForName(const char* name)
{
    return name != nullptr ? KeyCodeFromName(name) : 0;
}
