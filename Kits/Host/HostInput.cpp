#include "Kits/Host/HostInput.h"

#include "Kits/Host/HostMotionManager.h"
#include "Kits/Host/HostTextInput.h"
#include "Kits/Host/HostWindowInput.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace
{
struct KeyMapping
{
    SDL_Keycode sdl;
    int32_t code;
};

// SDL's keys outside the ASCII range, in the engine's key-code numbering.
constexpr KeyMapping kSpecialKeys[] = {
    {SDLK_CLEAR, 12},         {SDLK_PAUSE, 19},         {SDLK_KP_0, 256},          {SDLK_KP_1, 257},
    {SDLK_KP_2, 258},         {SDLK_KP_3, 259},         {SDLK_KP_4, 260},          {SDLK_KP_5, 261},
    {SDLK_KP_6, 262},         {SDLK_KP_7, 263},         {SDLK_KP_8, 264},          {SDLK_KP_9, 265},
    {SDLK_KP_PERIOD, 266},    {SDLK_KP_DIVIDE, 267},    {SDLK_KP_MULTIPLY, 268},   {SDLK_KP_MINUS, 269},
    {SDLK_KP_PLUS, 270},      {SDLK_KP_ENTER, 271},     {SDLK_KP_EQUALS, 272},     {SDLK_UP, 273},
    {SDLK_DOWN, 274},         {SDLK_RIGHT, 275},        {SDLK_LEFT, 276},          {SDLK_INSERT, 277},
    {SDLK_HOME, 278},         {SDLK_END, 279},          {SDLK_PAGEUP, 280},        {SDLK_PAGEDOWN, 281},
    {SDLK_F1, 282},           {SDLK_F2, 283},           {SDLK_F3, 284},            {SDLK_F4, 285},
    {SDLK_F5, 286},           {SDLK_F6, 287},           {SDLK_F7, 288},            {SDLK_F8, 289},
    {SDLK_F9, 290},           {SDLK_F10, 291},          {SDLK_F11, 292},           {SDLK_F12, 293},
    {SDLK_F13, 294},          {SDLK_F14, 295},          {SDLK_F15, 296},           {SDLK_NUMLOCKCLEAR, 300},
    {SDLK_CAPSLOCK, 301},     {SDLK_SCROLLLOCK, 302},   {SDLK_RSHIFT, 303},        {SDLK_LSHIFT, 304},
    {SDLK_RCTRL, 305},        {SDLK_LCTRL, 306},        {SDLK_RALT, 307},          {SDLK_LALT, 308},
    {SDLK_RGUI, 309},         {SDLK_LGUI, 310},         {SDLK_MODE, 313},          {SDLK_HELP, 315},
    {SDLK_PRINTSCREEN, 316},  {SDLK_SYSREQ, 317},       {SDLK_MENU, 319},          {SDLK_POWER, 320},
    {SDLK_UNDO, 322},
};

// 0 for keys the engine has no code for.
int32_t EngineKeyCode(SDL_Keycode key)
{
    // Printable keys, backspace, tab, return, escape and delete share their ASCII values;
    // SDL reports letters in lower case only.
    if (key > 0 && key < 128)
        return (key >= 'A' && key <= 'Z') ? 0 : static_cast<int32_t>(key);
    for (const KeyMapping& mapping : kSpecialKeys)
    {
        if (mapping.sdl == key)
            return mapping.code;
    }
    return 0;
}

// Gamepad buttons in the engine's numbering: 0 pause, 4-7 the directional pad (up, right,
// down, left), 8 and 9 the shoulders, 10 and 11 the triggers, 12 Y, 13 B, 14 A, 15 X.
int32_t EngineButton(uint8_t button)
{
    switch (button)
    {
    case SDL_CONTROLLER_BUTTON_START: return 0;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return 4;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return 5;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return 6;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return 7;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return 8;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return 9;
    case SDL_CONTROLLER_BUTTON_Y: return 12;
    case SDL_CONTROLLER_BUTTON_B: return 13;
    case SDL_CONTROLLER_BUTTON_A: return 14;
    case SDL_CONTROLLER_BUTTON_X: return 15;
    default: return -1;
    }
}

constexpr float kTriggerPressedAt = 0.5f;

float StickValue(int16_t raw)
{
    return std::max(-1.0f, static_cast<float>(raw) / 32767.0f);
}

float WindowHeight(uint32_t windowID)
{
    SDL_Window* window = SDL_GetWindowFromID(windowID);
    if (window == nullptr)
        return 0.0f;
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window, &width, &height);
    return static_cast<float>(height);
}

double SecondsNow()
{
    return static_cast<double>(SDL_GetTicks64()) / 1000.0;
}
} // namespace

void HostInput::Inject(const HostInputEvent& event)
{
    m_Queue.push_back(event);
}

void HostInput::DispatchTouches(float screenWidth, float screenHeight, float viewWidth, float viewHeight,
                                HostTouchTracker::Handler handler, void* context)
{
    const float scaleX = screenWidth > 0.0f ? viewWidth / screenWidth : 1.0f;
    const float scaleY = screenHeight > 0.0f ? viewHeight / screenHeight : 1.0f;
    size_t kept = m_QueueStart;
    for (size_t i = m_QueueStart; i < m_Queue.size(); ++i)
    {
        const HostInputEvent& event = m_Queue[i];
        HostWindowTouch touch;
        switch (event.kind)
        {
        case HostInputEventKind::TouchDown: touch.phase = HostTouchPhase::Began; break;
        case HostInputEventKind::TouchMove: touch.phase = HostTouchPhase::Moved; break;
        case HostInputEventKind::TouchUp: touch.phase = HostTouchPhase::Ended; break;
        case HostInputEventKind::TouchCancel: touch.phase = HostTouchPhase::Canceled; break;
        default: m_Queue[kept++] = event; continue;
        }
        touch.touchId = event.id;
        touch.x = event.x * scaleX;
        touch.y = viewHeight - event.y * scaleY;
        touch.windowWidth = viewWidth;
        touch.windowHeight = viewHeight;
        touch.tapCount = std::max<int32_t>(1, event.tapCount);
        touch.time = event.time;
        m_TouchTracker.Apply(touch, handler, context);
    }
    m_Queue.resize(kept);
}

void HostInput::SetControllerPausedHandler(int32_t slot, HostControllerPausedHandler handler)
{
    if (slot >= 0 && slot < kMaxControllers)
        m_PausedHandlers[slot] = handler;
}

HostControllerPausedHandler HostInput::GetControllerPausedHandler(int32_t slot) const
{
    return slot >= 0 && slot < kMaxControllers ? m_PausedHandlers[slot] : nullptr;
}

bool HostInput::HandleSDLEvent(const SDL_Event& sdl)
{
    HostInputEvent event;
    event.time = SecondsNow();
    switch (sdl.type)
    {
    case SDL_TEXTINPUT:
        event.kind = HostInputEventKind::Text;
        // The event's text is zeroed and one byte longer than what is copied: it stays terminated.
        std::memcpy(event.text, sdl.text.text, strnlen(sdl.text.text, sizeof(event.text) - 1));
        Inject(event);
        return true;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        // Return while editing is the system keyboard's, not the game's.
        if (sdl.type == SDL_KEYDOWN && sdl.key.keysym.sym == SDLK_RETURN && GetHostSystemKeyboard().IsShown())
        {
            event.kind = HostInputEventKind::KeyboardAction;
            event.code = 0;
            Inject(event);
            return true;
        }
        // Auto-repeat is no new press.
        if (sdl.key.repeat != 0)
            return true;
        event.kind = HostInputEventKind::Key;
        event.code = EngineKeyCode(sdl.key.keysym.sym);
        event.down = sdl.type == SDL_KEYDOWN;
        if (event.code != 0)
            Inject(event);
        return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        // Touches arrive as finger events of their own; SDL's mouse copies of them are dropped.
        if (sdl.button.which == SDL_TOUCH_MOUSEID || sdl.button.button != SDL_BUTTON_LEFT)
            return true;
        event.kind = sdl.type == SDL_MOUSEBUTTONDOWN ? HostInputEventKind::TouchDown : HostInputEventKind::TouchUp;
        event.id = 0;
        event.x = static_cast<float>(sdl.button.x);
        event.y = WindowHeight(sdl.button.windowID) - static_cast<float>(sdl.button.y);
        event.tapCount = std::max<int32_t>(1, sdl.button.clicks);
        Inject(event);
        return true;
    case SDL_MOUSEMOTION:
        if (sdl.motion.which == SDL_TOUCH_MOUSEID || (sdl.motion.state & SDL_BUTTON_LMASK) == 0)
            return true;
        event.kind = HostInputEventKind::TouchMove;
        event.id = 0;
        event.x = static_cast<float>(sdl.motion.x);
        event.y = WindowHeight(sdl.motion.windowID) - static_cast<float>(sdl.motion.y);
        Inject(event);
        return true;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
    {
        SDL_Window* window = SDL_GetWindowFromID(sdl.tfinger.windowID);
        if (window == nullptr)
            window = SDL_GetMouseFocus();
        int width = 0;
        int height = 0;
        if (window != nullptr)
            SDL_GetWindowSize(window, &width, &height);
        event.kind = sdl.type == SDL_FINGERDOWN   ? HostInputEventKind::TouchDown
                     : sdl.type == SDL_FINGERUP ? HostInputEventKind::TouchUp
                                                : HostInputEventKind::TouchMove;
        // Finger 0 is the mouse's; screen fingers follow it.
        event.id = 1 + static_cast<int32_t>(sdl.tfinger.fingerId & 0x3FFFFFFF);
        event.x = sdl.tfinger.x * static_cast<float>(width);
        event.y = (1.0f - sdl.tfinger.y) * static_cast<float>(height);
        Inject(event);
        return true;
    }
    case SDL_CONTROLLERDEVICEADDED:
    {
        SDL_GameController* controller = SDL_GameControllerOpen(sdl.cdevice.which);
        if (controller == nullptr)
            return true;
        const SDL_JoystickID instance = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
        for (int slot = 0; slot < kMaxControllers; ++slot)
        {
            if (m_ControllerInstances[slot] == instance)
                return true;
        }
        for (int slot = 0; slot < kMaxControllers; ++slot)
        {
            if (m_ControllerInstances[slot] < 0)
            {
                m_ControllerInstances[slot] = instance;
                m_ControllerHandles[slot] = controller;
                event.kind = HostInputEventKind::ControllerAdded;
                event.id = slot;
                Inject(event);
                return true;
            }
        }
        SDL_GameControllerClose(controller);
        return true;
    }
    case SDL_CONTROLLERDEVICEREMOVED:
    case SDL_CONTROLLERAXISMOTION:
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
    {
        const SDL_JoystickID instance = sdl.type == SDL_CONTROLLERDEVICEREMOVED ? sdl.cdevice.which
                                        : sdl.type == SDL_CONTROLLERAXISMOTION  ? sdl.caxis.which
                                                                                : sdl.cbutton.which;
        int slot = 0;
        while (slot < kMaxControllers && m_ControllerInstances[slot] != instance)
            ++slot;
        if (slot == kMaxControllers)
            return true;
        event.id = slot;
        if (sdl.type == SDL_CONTROLLERDEVICEREMOVED)
        {
            SDL_GameControllerClose(static_cast<SDL_GameController*>(m_ControllerHandles[slot]));
            m_ControllerHandles[slot] = nullptr;
            m_ControllerInstances[slot] = -1;
            event.kind = HostInputEventKind::ControllerRemoved;
            Inject(event);
            return true;
        }
        if (sdl.type == SDL_CONTROLLERAXISMOTION)
        {
            const float value = StickValue(sdl.caxis.value);
            switch (sdl.caxis.axis)
            {
            case SDL_CONTROLLER_AXIS_LEFTX: event.code = 0; event.value = value; break;
            case SDL_CONTROLLER_AXIS_LEFTY: event.code = 1; event.value = -value; break;
            case SDL_CONTROLLER_AXIS_RIGHTX: event.code = 2; event.value = value; break;
            case SDL_CONTROLLER_AXIS_RIGHTY: event.code = 3; event.value = -value; break;
            case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
            case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
                event.kind = HostInputEventKind::ControllerButton;
                event.code = sdl.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT ? 10 : 11;
                event.down = value >= kTriggerPressedAt;
                Inject(event);
                return true;
            default: return true;
            }
            event.kind = HostInputEventKind::ControllerAxis;
            Inject(event);
            return true;
        }
        event.kind = HostInputEventKind::ControllerButton;
        event.code = EngineButton(sdl.cbutton.button);
        event.down = sdl.type == SDL_CONTROLLERBUTTONDOWN;
        if (event.code >= 0)
            Inject(event);
        return true;
    }
    default:
        return false;
    }
}

void HostInput::PumpSDLInput()
{
    // Without a touch handler every input event, touches included, comes here.
    HostDispatchSDLInput(*this, nullptr, nullptr);
}

bool HostInput::EnableGameControllers()
{
    if (m_ControllersEnabled)
        return true;
    // Without SDL's events (a run without a window) controllers are injected only.
    if (SDL_WasInit(SDL_INIT_EVENTS) == 0 || SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        return false;
    m_ControllersEnabled = true;
    // Controllers already attached are announced as added events on the next pump.
    return true;
}

void HostInput::ApplyEvent(const HostInputEvent& event)
{
    switch (event.kind)
    {
    case HostInputEventKind::TouchDown:
    case HostInputEventKind::TouchMove:
    case HostInputEventKind::TouchUp:
    case HostInputEventKind::TouchCancel:
        // Touches reach the shell through DispatchTouches; one nobody dispatched is dropped.
        return;
    case HostInputEventKind::Text:
    {
        GetHostSystemKeyboard().TypeText(std::string(event.text, strnlen(event.text, sizeof(event.text))));
        HostTypedInput typed;
        std::memcpy(typed.text, event.text, strnlen(event.text, sizeof(typed.text) - 1));
        m_TypedInput.push_back(typed);
        return;
    }
    case HostInputEventKind::KeyboardAction:
        switch (event.code)
        {
        case 0: GetHostSystemKeyboard().PressReturn(); break;
        case 1: GetHostSystemKeyboard().TapToolbarItem(HostBarItemKind::Done); break;
        case 2: GetHostSystemKeyboard().TapToolbarItem(HostBarItemKind::Cancel); break;
        case 3:
            if (std::isfinite(event.value))
                GetHostSystemKeyboard().MoveTo(event.value);
            break;
        default: break;
        }
        return;
    case HostInputEventKind::Acceleration:
        if (std::isfinite(event.x) && std::isfinite(event.y) && std::isfinite(event.value))
            SetHostAccelerometerReading(event.x, event.y, event.value);
        return;
    case HostInputEventKind::Key:
    {
        m_KeyChanges.push_back(HostKeyChange{event.code, event.down});
        HostTypedInput typed;
        typed.code = event.code;
        typed.down = event.down;
        m_TypedInput.push_back(typed);
        return;
    }
    case HostInputEventKind::ControllerAdded:
    case HostInputEventKind::ControllerRemoved:
        if (event.id >= 0 && event.id < kMaxControllers)
        {
            m_Controllers[event.id] = HostControllerState();
            m_Controllers[event.id].connected = event.kind == HostInputEventKind::ControllerAdded;
            m_Controllers[event.id].removedThisFrame = event.kind == HostInputEventKind::ControllerRemoved;
            m_Controllers[event.id].extended = event.code == 0;
            // A new controller gets its pause handler from whoever polls it.
            m_PausedHandlers[event.id] = nullptr;
        }
        return;
    case HostInputEventKind::ControllerAxis:
        if (event.id >= 0 && event.id < kMaxControllers && event.code >= 0 && event.code < HostControllerState::kAxisCount)
            m_Controllers[event.id].axes[event.code] = std::isfinite(event.value) ? event.value : 0.0f;
        return;
    case HostInputEventKind::ControllerButton:
        // The start button is no held button: each press goes to the pause handler.
        if (event.code == 0)
        {
            if (event.down && event.id >= 0 && event.id < kMaxControllers && m_PausedHandlers[event.id] != nullptr)
                m_PausedHandlers[event.id](event.id);
            return;
        }
        if (event.id >= 0 && event.id < kMaxControllers && event.code >= 0 &&
            event.code < HostControllerState::kButtonCount)
            m_Controllers[event.id].buttons[event.code] = event.down;
        return;
    }
}

void HostInput::BeginFrame(double)
{
    m_KeyChanges.clear();
    m_TypedInput.clear();
    for (HostControllerState& controller : m_Controllers)
        controller.removedThisFrame = false;
    // Handlers may inject further events; those wait for the next frame.
    const size_t end = m_Queue.size();
    for (m_QueueStart = 0; m_QueueStart < end;)
    {
        const HostInputEvent event = m_Queue[m_QueueStart++];
        ApplyEvent(event);
    }
    m_Queue.erase(m_Queue.begin(), m_Queue.begin() + static_cast<std::ptrdiff_t>(end));
    m_QueueStart = 0;
}

void HostInput::Clear()
{
    m_Queue.clear();
    m_QueueStart = 0;
    m_TouchTracker.Clear();
    m_KeyChanges.clear();
    m_TypedInput.clear();
    for (HostControllerState& controller : m_Controllers)
        controller = HostControllerState();
}

HostInput& GetHostInput()
{
    static HostInput s_Input;
    return s_Input;
}
