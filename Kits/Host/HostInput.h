#pragma once

#include "Kits/Host/HostTouchTracker.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// The platform's input as the engine sees it once per frame: the key changes since the
// previous frame, the game controllers and the open touches. A desktop mouse is touch 0;
// keyboard and controller events come from SDL2. A run without a window (tests, batch runs)
// injects the same events by hand, so everything downstream behaves alike.
//
// Injected touch positions are in screen pixels with the origin at the bottom left; they
// reach the shell's touch handler through DispatchTouches, as the window's touches do.

union SDL_Event;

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
    // Button 0-19 in the engine's numbering of gamepad buttons; button 0 (start) goes to the
    // controller's pause handler instead of being held.
    ControllerButton,
    // Text typed on the system keyboard, for the editor being edited (`text`).
    Text,
    // The system keyboard: `code` 0 Return, 1 the toolbar's Done, 2 its Cancel, 3 the keyboard
    // moves to window y `value`.
    KeyboardAction,
    // The accelerometer reads (x, y, value) from now on.
    Acceleration,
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
    // Typed text (UTF-8, up to 31 bytes) of a Text event.
    char text[32] = {};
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

// Called on a press of the controller's start button, with the controller's slot.
using HostControllerPausedHandler = void (*)(int32_t slot);

struct HostKeyChange
{
    int32_t code;
    bool down;
};

// One key change or one typed text of a frame, in the order they came: what a text field that
// edits with the machine's keyboard reads. A text has code 0 and its UTF-8 bytes.
struct HostTypedInput
{
    int32_t code = 0;
    bool down = false;
    char text[32] = {};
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
    // Opens the game controllers SDL knows and watches for new ones, once SDL's events run;
    // false before.
    bool EnableGameControllers();

    // Hands the queued touch events, in order, to the touch handler as changes of a view of
    // the given size in points covering a screen of the given pixels (the positions scaled to
    // points and flipped to the top-left origin), and takes them out of the queue.
    void DispatchTouches(float screenWidth, float screenHeight, float viewWidth, float viewHeight,
                         HostTouchTracker::Handler handler, void* context);
    HostTouchTracker& GetTouchTracker() { return m_TouchTracker; }

    // Starts a frame: applies the queued key, controller and keyboard events in order (touch
    // events left in the queue are dropped).
    void BeginFrame(double now);

    const std::vector<HostKeyChange>& GetKeyChanges() const { return m_KeyChanges; }
    const std::vector<HostTypedInput>& GetTypedInput() const { return m_TypedInput; }
    const HostControllerState& GetController(int index) const { return m_Controllers[index]; }
    size_t GetQueuedEventCount() const { return m_Queue.size() - m_QueueStart; }

    void SetControllerPausedHandler(int32_t slot, HostControllerPausedHandler handler);
    HostControllerPausedHandler GetControllerPausedHandler(int32_t slot) const;

    // Forgets touches, key changes, controllers and queued events.
    void Clear();

private:
    void ApplyEvent(const HostInputEvent& event);

    // Emptied after every frame, so a run stops allocating once it reached its busiest frame.
    std::vector<HostInputEvent> m_Queue;
    size_t m_QueueStart = 0;
    HostTouchTracker m_TouchTracker;
    bool m_ControllersEnabled = false;
    std::vector<HostKeyChange> m_KeyChanges;
    std::vector<HostTypedInput> m_TypedInput;
    HostControllerPausedHandler m_PausedHandlers[kMaxControllers] = {};
    HostControllerState m_Controllers[kMaxControllers];
    // SDL's controller handle and instance ID per slot; -1 for a free slot.
    void* m_ControllerHandles[kMaxControllers] = {};
    int32_t m_ControllerInstances[kMaxControllers] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
};

// The process's input, fed by the application's event loop or by injection.
HostInput& GetHostInput();
