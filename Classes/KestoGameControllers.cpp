#include "Classes/KestoGameControllers.h"

#include "Kits/Host/HostInput.h"
#include "Platform/iOS/ShellInterface.h"

#include <cstdio>
#include <iterator>

namespace
{
// One flag per controller index 0 to 3; a later controller's start press reports nothing.
constexpr int32_t kPauseFlagCount = 4;
constexpr int32_t kJoystickButtonCount = 16;

struct ControllerState
{
    bool looked = false;
    bool available = false;
    bool pauseFlags[kPauseFlagCount] = {};
};

ControllerState g_Controllers;

struct ButtonReading
{
    int32_t button;
    int32_t hostButton;
};

// The report order: d-pad up, right, down, left, A, B, Y, X, shoulders, then the triggers of
// extended pads. The host numbers its buttons as the engine does.
constexpr ButtonReading kButtons[] = {{4, 4},   {5, 5},   {6, 6}, {7, 7}, {14, 14}, {13, 13},
                                      {12, 12}, {15, 15}, {8, 8}, {9, 9}, {10, 10}, {11, 11}};
constexpr int32_t kStandardButtonCount = 10;

// The index of a connected controller's slot in the list of connected controllers.
int32_t ListIndexOfSlot(const HostInput& host, int32_t slot)
{
    int32_t index = 0;
    for (int32_t i = 0; i < slot; ++i)
        index += host.GetController(i).connected ? 1 : 0;
    return index;
}

void OnPausePressed(int32_t slot)
{
    const int32_t index = ListIndexOfSlot(GetHostInput(), slot);
    if (index >= 0 && index < kPauseFlagCount)
        g_Controllers.pauseFlags[index] = !g_Controllers.pauseFlags[index];
}

// Key codes by name, looked up once: the poll formats no names per frame.
int32_t JoystickKeyCode(int32_t joystick, int32_t button)
{
    // Joysticks 0 (any) to 11, buttons 0 to 15.
    static int32_t s_Codes[12][kJoystickButtonCount] = {};
    static bool s_Built = false;
    if (!s_Built)
    {
        char name[32];
        for (int32_t j = 0; j < 12; ++j)
        {
            for (int32_t b = 0; b < kJoystickButtonCount; ++b)
            {
                if (j == 0)
                    std::snprintf(name, sizeof(name), "joystick button %d", static_cast<int>(b));
                else
                    std::snprintf(name, sizeof(name), "joystick %d button %d", static_cast<int>(j), static_cast<int>(b));
                s_Codes[j][b] = KestoJoystickKeyCode(name);
            }
        }
        s_Built = true;
    }
    if (joystick < 0 || joystick >= 12 || button < 0 || button >= kJoystickButtonCount)
        return 0;
    return s_Codes[joystick][button];
}

struct AnyJoystick
{
    bool reported[kJoystickButtonCount] = {};
    bool pressed[kJoystickButtonCount] = {};
};

void ReportButton(int32_t joystick, int32_t button, bool pressed, AnyJoystick& any)
{
    KestoSetJoystickButton(JoystickKeyCode(joystick, button), pressed);
    any.reported[button] = true;
    any.pressed[button] = any.pressed[button] || pressed;
}
} // namespace

void KestoLookUpGameControllerClass()
{
    if (g_Controllers.looked)
        return;
    g_Controllers.looked = true;
    // The host's controllers always exist; SDL's devices join once its events run.
    g_Controllers.available = true;
}

void KestoPollGameControllers()
{
    if (!g_Controllers.available)
        return;
    HostInput& host = GetHostInput();
    host.EnableGameControllers();
    // A button of "every joystick" is down while any controller holds it: were each controller
    // to set it in turn, one holding it and another not would press and release it every frame.
    AnyJoystick any;
    int32_t index = 0;
    for (int32_t slot = 0; slot < HostInput::kMaxControllers; ++slot)
    {
        const HostControllerState& controller = host.GetController(slot);
        // A controller that just went away reports its released state once.
        if (!controller.connected && !controller.removedThisFrame)
            continue;
        if (controller.connected && host.GetControllerPausedHandler(slot) == nullptr)
            host.SetControllerPausedHandler(slot, OnPausePressed);
        const int32_t joystick = index + 1;
        const int32_t axisCount = controller.extended ? HostControllerState::kAxisCount : 2;
        for (int32_t axis = 0; axis < axisCount; ++axis)
            KestoSetJoystickAxis(joystick, axis, controller.axes[axis]);
        const int32_t buttonCount = controller.extended ? static_cast<int32_t>(std::size(kButtons)) : kStandardButtonCount;
        for (int32_t i = 0; i < buttonCount; ++i)
            ReportButton(joystick, kButtons[i].button, controller.buttons[kButtons[i].hostButton], any);
        bool paused = false;
        if (index < kPauseFlagCount)
        {
            paused = g_Controllers.pauseFlags[index];
            g_Controllers.pauseFlags[index] = false;
        }
        ReportButton(joystick, 0, paused, any);
        if (controller.connected)
            ++index;
    }
    for (int32_t button = 0; button < kJoystickButtonCount; ++button)
    {
        if (any.reported[button])
            KestoSetJoystickButton(JoystickKeyCode(0, button), any.pressed[button]);
    }
}

bool KestoControllerPauseFlag(int32_t index)
{
    return index >= 0 && index < kPauseFlagCount && g_Controllers.pauseFlags[index];
}

void KestoResetGameControllers()
{
    g_Controllers = ControllerState();
}
