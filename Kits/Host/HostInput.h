#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

// The platform's input as the engine sees it once per frame: the touches of the frame, the key
// changes since the previous frame and the game controllers. A desktop mouse is touch 0;
// keyboard and controller events come from SDL2. A run without a window (tests, batch runs)
// injects the same events by hand, so everything downstream behaves alike.
//
// Positions are in screen pixels with the origin at the bottom left, as touch screens report
// them to the engine; the SDL translation flips window coordinates accordingly.

union SDL_Event;

enum class HostTouchPhase : int32_t
{
    Began = 0,
    Moved = 1,
    Stationary = 2,
    Ended = 3,
    Canceled = 4,
};

struct HostTouch
{
    int32_t fingerId = 0;
    float positionX = 0.0f;
    float positionY = 0.0f;
    // Where the touch is without any view scaling; this layer does not scale, so it is the
    // position itself.
    float rawPositionX = 0.0f;
    float rawPositionY = 0.0f;
    // Movement since the previous frame.
    float deltaX = 0.0f;
    float deltaY = 0.0f;
    // Seconds since the touch last changed.
    float timeDelta = 0.0f;
    int32_t tapCount = 1;
    HostTouchPhase phase = HostTouchPhase::Began;
};

enum class HostInputEventKind : uint8_t
{
    TouchDown,
    TouchMove,
    TouchUp,
    TouchCancel,
    // A key of the engine's key-code numbering went down or up.
    Key,
    // A controller took slot `id`; `code` 1 marks a basic gamepad (directional pad only).
    ControllerAdded,
    ControllerRemoved,
    // Axis 0-3 of an extended gamepad, already in the engine's sense (y up).
    ControllerAxis,
    // Button 0-19 in the engine's numbering of gamepad buttons.
    ControllerButton,
};

struct HostInputEvent
{
    HostInputEventKind kind = HostInputEventKind::TouchDown;
    // Finger of touch events; controller slot (0 for the first) of controller events.
    int32_t id = 0;
    float x = 0.0f;
    float y = 0.0f;
    // Tap count of a touch going down.
    int32_t tapCount = 1;
    // Key code, controller axis or controller button.
    int32_t code = 0;
    bool down = false;
    float value = 0.0f;
    // Seconds on the caller's clock; touches measure their time deltas with it.
    double time = 0.0;
};

struct HostControllerState
{
    static constexpr int kAxisCount = 4;
    static constexpr int kButtonCount = 20;
    bool connected = false;
    // Set in the frame the controller went away, so that its buttons are released once.
    bool removedThisFrame = false;
    // An extended gamepad has two sticks; a basic one only its directional pad (axes 0 and 1).
    bool extended = true;
    float axes[kAxisCount] = {};
    bool buttons[kButtonCount] = {};
};

struct HostKeyChange
{
    int32_t code;
    bool down;
};

class HostInput
{
public:
    static constexpr int kMaxControllers = 11;

    // Appends an event for the next BeginFrame.
    void Inject(const HostInputEvent& event);
    // Turns one SDL event into injected events; false when it is not an input event.
    bool HandleSDLEvent(const SDL_Event& event);
    // Moves the input events waiting in SDL's queue into this queue, leaving every other event
    // to whoever runs the application's event loop. Does nothing before SDL is started.
    void PumpSDLInput();
    // Opens the game controllers SDL knows and watches for new ones.
    bool EnableGameControllers();

    // Starts a frame: drops the touches that ended in the previous frame, marks the others
    // stationary, then applies the queued events in order.
    void BeginFrame(double now);

    // Touches whose phase is neither ended nor cancelled.
    int32_t CountActiveTouches() const;
    // Every touch of this frame, the ones that ended in it included.
    int32_t CountFrameTouches() const { return static_cast<int32_t>(m_Touches.size()); }
    bool GetFrameTouch(int32_t index, HostTouch& touch) const;

    const std::vector<HostKeyChange>& GetKeyChanges() const { return m_KeyChanges; }
    const HostControllerState& GetController(int index) const { return m_Controllers[index]; }
    size_t GetQueuedEventCount() const { return m_Queue.size(); }

    // Forgets touches, key changes, controllers and queued events.
    void Clear();

private:
    HostTouch* FindTouch(int32_t fingerId);
    void ApplyEvent(const HostInputEvent& event);

    std::deque<HostInputEvent> m_Queue;
    std::vector<HostTouch> m_Touches;
    // When each touch last changed, parallel to m_Touches.
    std::vector<double> m_TouchTimes;
    std::vector<HostKeyChange> m_KeyChanges;
    HostControllerState m_Controllers[kMaxControllers];
    // SDL's controller handle and instance ID per slot; -1 for a free slot.
    void* m_ControllerHandles[kMaxControllers] = {};
    int32_t m_ControllerInstances[kMaxControllers] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    double m_FrameTime = 0.0;
};

// The process's input, fed by the application's event loop or by injection.
HostInput& GetHostInput();
