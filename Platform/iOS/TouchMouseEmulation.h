#pragma once

#include "Platform/iOS/EventRecord.h"
#include "Runtime/Foundation/Math/Vector2.h"

#include <cstdint>

class InputEventQueue;
class InputManager;

// Scripts and the GUI see a mouse on a touch screen: the first three touches hold mouse
// buttons 0 to 2, the average of the frame's touches is the pointer, and pointer events go to
// the event queue. Runs once per frame after the frame's touches are taken, before scripts.
class TouchMouseEmulation
{
public:
    void UpdateMouseFromTouches(InputManager& input, InputEventQueue& queue,
                                int32_t screenHeight);

private:
    void SendTouchMouseEvents(InputManager& input, InputEventQueue& queue,
                              const bool buttonDown[3], int32_t screenHeight);
    void SendTouchMouseButtonEvent(const InputManager& input, InputEventQueue& queue,
                                   int32_t button, bool down, int32_t screenHeight);
    EventRecord MakeTouchMouseEvent(const InputManager& input, int32_t screenHeight) const;

    // Kept for the whole run; a pause does not clear them.
    Vector2f m_LastPosition = Vector2f(0.0f, 0.0f);
    int32_t m_PreviousActiveCount = 0;
    bool m_PreviousButtonDown[2] = {false, false};
};

// The emulation the platform's input step runs.
TouchMouseEmulation& GetTouchMouseEmulation();
