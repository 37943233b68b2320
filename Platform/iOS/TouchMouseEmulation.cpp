#include "Platform/iOS/TouchMouseEmulation.h"

#include "Platform/iOS/TouchInput.h"
#include "Platform/iOS/InputEventQueue.h"
#include "Platform/iOS/InputManager.h"

#include <algorithm>
#include <limits>

namespace
{
constexpr int32_t kEmulatedButtons = 3;
constexpr float kMovementThreshold = 0.000001f;
} // namespace

void TouchMouseEmulation::UpdateMouseFromTouches(InputManager& input,
                                                 InputEventQueue& queue, int32_t screenHeight)
{
    const int32_t active = static_cast<int32_t>(GetActiveTouchCount());
    bool buttonDown[kEmulatedButtons];
    for (int32_t i = 0; i < kEmulatedButtons; ++i)
    {
        buttonDown[i] = i < active;
        if (!input.simulateMouseWithTouches)
            continue;
        // A button is released once, in the frame after its touch ended.
        if (buttonDown[i])
            input.SetKeyState(kMouseButtonKeyCode + i, true);
        else if (i < m_PreviousActiveCount)
            input.SetKeyState(kMouseButtonKeyCode + i, false);
    }
    m_PreviousActiveCount = active;

    const uint32_t frameTouches = GetTouchCount();
    if (frameTouches > 0)
    {
        float sumX = 0.0f;
        float sumY = 0.0f;
        Touch touch;
        for (uint32_t i = 0; i < frameTouches; ++i)
        {
            if (GetTouch(i, touch))
            {
                sumX += touch.m_Position.x;
                sumY += touch.m_Position.y;
            }
        }
        const float scale = 1.0f / static_cast<float>(frameTouches);
        const Vector2f position(sumX * scale, sumY * scale);
        input.mouseDelta = Vector2f(position.x - m_LastPosition.x, position.y - m_LastPosition.y);
        input.mouseScrollDelta = Vector2f(0.0f, 0.0f);
        input.mousePosition = position;
        m_LastPosition = position;
    }

    SendTouchMouseEvents(input, queue, buttonDown, screenHeight);
}

void TouchMouseEmulation::SendTouchMouseEvents(InputManager& input, InputEventQueue& queue,
                                               const bool buttonDown[3], int32_t screenHeight)
{
    const Vector2f delta = input.mouseDelta;
    const Vector2f scroll = input.mouseScrollDelta;
    if (delta.x * delta.x + delta.y * delta.y + scroll.x * scroll.x + scroll.y * scroll.y > kMovementThreshold)
    {
        EventRecord event = MakeTouchMouseEvent(input, screenHeight);
        event.type = EventType::MouseMove;
        event.button = 0;
        if (buttonDown[0] && m_PreviousButtonDown[0])
            event.type = EventType::MouseDrag;
        // A second finger dragging wins over the first.
        if (buttonDown[1] && m_PreviousButtonDown[1])
        {
            event.type = EventType::MouseDrag;
            event.button = 1;
        }
        queue.Push(event);
    }
    // Button 2 keeps only its key; it sends no events.
    for (int32_t button = 0; button < 2; ++button)
    {
        if (buttonDown[button] != m_PreviousButtonDown[button])
        {
            SendTouchMouseButtonEvent(input, queue, button, buttonDown[button], screenHeight);
            m_PreviousButtonDown[button] = buttonDown[button];
        }
    }
}

void TouchMouseEmulation::SendTouchMouseButtonEvent(const InputManager& input,
                                                    InputEventQueue& queue, int32_t button, bool down,
                                                    int32_t screenHeight)
{
    EventRecord event = MakeTouchMouseEvent(input, screenHeight);
    event.type = down ? EventType::MouseDown : EventType::MouseUp;
    event.button = button;
    queue.Push(event);
    if (down)
        return;
    // With the finger gone the pointer leaves every control, so none stays hot.
    EventRecord away;
    away.type = EventType::MouseUp;
    away.mousePositionX = std::numeric_limits<float>::max();
    away.mousePositionY = std::numeric_limits<float>::max();
    queue.Push(away);
}

EventRecord TouchMouseEmulation::MakeTouchMouseEvent(const InputManager& input,
                                                     int32_t screenHeight) const
{
    EventRecord event;
    // Events count y from the top of the screen, touches from the bottom.
    event.mousePositionX = input.mousePosition.x;
    event.mousePositionY = static_cast<float>(screenHeight) - input.mousePosition.y;
    event.deltaX = input.mouseDelta.x;
    event.deltaY = input.mouseDelta.y;
    event.pressure = 1.0f;
    event.clickCount = 1;
    const int32_t active = static_cast<int32_t>(GetActiveTouchCount());
    Touch touch;
    for (int32_t i = 0; i < active; ++i)
    {
        if (GetTouch(static_cast<uint32_t>(i), touch))
            event.clickCount = std::max(event.clickCount, touch.m_TapCount);
    }
    return event;
}

TouchMouseEmulation& GetTouchMouseEmulation()
{
    static TouchMouseEmulation s_Emulation;
    return s_Emulation;
}
