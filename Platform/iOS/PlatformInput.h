#pragma once

#include "Kits/Host/HostInput.h"

#include <cstdint>

class InputManager;
class InputEventQueue;

// The input step of a frame, after the touch commit and before the player loop: the
// platform's key changes go into the input manager (and, where the platform has the machine's
// keyboard, the keys and typed text into the queue as the GUI's key events) and the committed
// touches drive the emulated mouse and its events. The first form feeds the installed input manager and the
// engine's queue, with the screen manager's height for the events' flipped y.
void FeedPlatformInput(HostInput& host, double now);
void FeedPlatformInput(HostInput& host, double now, int32_t screenHeight, InputManager& input, InputEventQueue& queue);

// The player loop's share of input: the axes at its input step, the reset request sampled
// before the GUI's event pass, and the housekeeping at the end of the frame (frame state,
// then the queue, then a reset that was requested during the frame).
void UpdateInputAxes();
bool SampleInputResetRequest();
void InputEndOfFrame(bool resetRequestedAtSample);
void InputEndOfFrame(bool resetRequestedAtSample, InputManager& input, InputEventQueue& queue);

// The engine's C interface for the application shell.
extern "C"
{
    void KestoInputSetKeyState(int32_t code, bool pressed);
    void KestoInputSetJoystickPosition(int32_t row, int32_t axis, float value);
    // 0 for a null or unknown name.
    int32_t KestoInputKeyCodeForName(const char* name);
}
