#include "Platform/iOS/PlatformInput.h"

#include "Platform/iOS/InputEventQueue.h"
#include "Platform/iOS/InputManager.h"
#include "Platform/iOS/ScreenManagerIPhone.h"
#include "Platform/iOS/TouchMouseEmulation.h"


void FeedPlatformInput(HostInput& host, double now)
{
    FeedPlatformInput(host, now, GetScreenManagerIPhone().GetHeight(), GetInputManager(), GetInputEventQueue());
}

void FeedPlatformInput(HostInput& host, double now, int32_t screenHeight, InputManager& input, InputEventQueue& queue)
{
    host.BeginFrame(now);
    for (const HostKeyChange& change : host.GetKeyChanges())
        input.SetKeyState(change.code, change.down);
    GetTouchMouseEmulation().UpdateMouseFromTouches(input, queue, screenHeight);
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
