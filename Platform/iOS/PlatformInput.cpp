#include "Platform/iOS/PlatformInput.h"

#include "Kits/Host/HostTextInput.h"
#include "Platform/iOS/InputEventQueue.h"
#include "Platform/iOS/InputManager.h"
#include "Platform/iOS/ScreenManagerIPhone.h"
#include "Platform/iOS/TouchMouseEmulation.h"
#include "Runtime/Foundation/Utilities/UnicodeConversion.h"

#include <cstring>
#include <iterator>

namespace
{
// The modifier keys and the GUI's bit of each: shift, control, alt, command, right and left.
struct ModifierKey
{
    int32_t code, bit;
};
constexpr ModifierKey kModifierKeys[] = {{303, 1}, {304, 1}, {305, 2}, {306, 2}, {307, 4}, {308, 4}, {309, 8}, {310, 8}};

// Which modifier keys are held, one bit per entry of the table: the key state reports a key
// pressed and let go within one frame as held for that frame, so the events follow the changes.
uint32_t HeldModifierKeys(const InputManager& input)
{
    uint32_t held = 0;
    for (size_t i = 0; i < std::size(kModifierKeys); ++i)
        if (input.GetKey(kModifierKeys[i].code))
            held |= 1u << i;
    return held;
}

void ApplyModifierChange(uint32_t& held, const HostTypedInput& typed)
{
    for (size_t i = 0; i < std::size(kModifierKeys); ++i)
        if (kModifierKeys[i].code == typed.code)
            held = typed.down ? (held | (1u << i)) : (held & ~(1u << i));
}

int32_t ModifierBits(uint32_t held)
{
    int32_t modifiers = 0;
    for (size_t i = 0; i < std::size(kModifierKeys); ++i)
        if ((held & (1u << i)) != 0)
            modifiers |= kModifierKeys[i].bit;
    return modifiers;
}

// With the machine's keyboard a key becomes the GUI's key event with its code, and each
// character of a typed text a key-down of its own with code 0, as a desktop's GUI delivers
// them: a text field that edits in place reads them in the order they came.
void QueueKeyEvents(const HostTypedInput& typed, int32_t modifiers, InputEventQueue& queue)
{
    EventRecord event;
    event.modifiers = modifiers;
    if (typed.code != 0)
    {
        event.type = typed.down ? EventType::KeyDown : EventType::KeyUp;
        event.keyCode = typed.code;
        queue.Push(event);
        return;
    }
    char16_t units[sizeof(typed.text)];
    const int count = ConvertUTF8ToUTF16(typed.text, static_cast<int>(strnlen(typed.text, sizeof(typed.text))), units);
    event.type = EventType::KeyDown;
    for (int i = 0; i < count; ++i)
    {
        event.character = static_cast<uint16_t>(units[i]);
        queue.Push(event);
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
    if (HostHasHardwareKeyboard())
    {
        uint32_t held = HeldModifierKeys(input);
        for (const HostTypedInput& typed : host.GetTypedInput())
        {
            ApplyModifierChange(held, typed);
            QueueKeyEvents(typed, ModifierBits(held), queue);
        }
    }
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
