#include "Runtime/Bindings/InputBindings.h"

#include "Kits/Host/HostInput.h"
#include "Platform/iOS/InputManager.h"
#include "Platform/iOS/KeyNames.h"
#include "Platform/iOS/PlatformInput.h"
#include "Runtime/Bindings/InternalCallRegistry.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "ScriptingAPI/Application/Touch.h"
#include "ScriptingAPI/Math/Vector3.h"

#include <cstdint>
#include <string>

namespace
{
using KeyBits = InputManager::KeyBits;

// Key codes 1 to 569 are keys; 0 is "no key" and quietly answers false; anything else is a
// script error.
bool IsValidKeyCode(int32_t key)
{
    if (static_cast<uint32_t>(key) - 1u <= static_cast<uint32_t>(kKeyCodeCount - 2))
        return true;
    if (key != 0)
        RaiseKestoException("Invalid KeyCode enum.");
    return false;
}

int32_t KeyQuery(int32_t key, bool (InputManager::*query)(int32_t) const)
{
    if (!IsValidKeyCode(key))
        return 0;
    return (GetInputManager().*query)(key) ? 1 : 0;
}

// The manager answers false for a code outside its sets, so a button whose key falls outside
// them (negative, or past the last key) is simply not pressed.
int32_t MouseQuery(int32_t button, bool (InputManager::*query)(int32_t) const)
{
    const int64_t key = static_cast<int64_t>(kMouseButtonKeyCode) + button;
    if (key < 0 || key >= kKeyCodeCount)
        return 0;
    return (GetInputManager().*query)(static_cast<int32_t>(key)) ? 1 : 0;
}

bool IsHeldOrDown(const InputManager& input, int32_t key)
{
    return input.GetKey(key) || input.GetKeyDown(key);
}

int32_t Input_GetKeyInt(int32_t key)
{
    if (!IsValidKeyCode(key))
        return 0;
    return IsHeldOrDown(GetInputManager(), key) ? 1 : 0;
}

int32_t Input_GetKeyDownInt(int32_t key)
{
    return KeyQuery(key, &InputManager::GetKeyDown);
}

int32_t Input_GetKeyUpInt(int32_t key)
{
    return KeyQuery(key, &InputManager::GetKeyUp);
}

int32_t Input_GetMouseButton(int32_t button)
{
    const int64_t key = static_cast<int64_t>(kMouseButtonKeyCode) + button;
    if (key < 0 || key >= kKeyCodeCount)
        return 0;
    return IsHeldOrDown(GetInputManager(), static_cast<int32_t>(key)) ? 1 : 0;
}

int32_t Input_GetMouseButtonDown(int32_t button)
{
    return MouseQuery(button, &InputManager::GetKeyDown);
}

int32_t Input_GetMouseButtonUp(int32_t button)
{
    return MouseQuery(button, &InputManager::GetKeyUp);
}

std::string NameOf(ScriptingString name)
{
    return ScriptingStringIsNull(name) ? std::string() : ScriptingStringToUTF8(name);
}

float Input_GetAxis(ScriptingString axisName)
{
    return GetInputManager().GetAxis(NameOf(axisName));
}

float Input_GetAxisRaw(ScriptingString axisName)
{
    return GetInputManager().GetAxisRaw(NameOf(axisName));
}

int32_t Input_GetButtonDown(ScriptingString buttonName)
{
    return GetInputManager().GetButtonDown(NameOf(buttonName)) ? 1 : 0;
}

void Input_ResetInputAxes()
{
    // The platform's input-reset hook does nothing on this platform.
}

KestoEngine::Vector3 Input_get_mousePosition()
{
    const InputManager& input = GetInputManager();
    return KestoEngine::Vector3(input.mousePosition.x, input.mousePosition.y, 0.0f);
}

KestoEngine::Vector3 Input_get_mouseScrollDelta()
{
    const InputManager& input = GetInputManager();
    return KestoEngine::Vector3(input.mouseScrollDelta.x, input.mouseScrollDelta.y, 0.0f);
}

void Input_set_simulateMouseWithTouches(int32_t value)
{
    GetInputManager().simulateMouseWithTouches = value != 0;
}

ScriptingString Input_get_inputString()
{
    return ScriptingStringNew(GetInputManager().inputString.c_str());
}

KestoEngine::Touch Input_GetTouch(int32_t index)
{
    if (index < 0 || index >= CountFrameTouches())
        RaiseKestoException("Index out of bounds.");
    HostTouch touch;
    if (!GetFrameTouch(index, touch))
        RaiseKestoException("Internal error.");
    KestoEngine::Touch result{};
    result.m_FingerId = touch.fingerId;
    result.m_Position = KestoEngine::Vector2(touch.positionX, touch.positionY);
    result.m_RawPosition = KestoEngine::Vector2(touch.rawPositionX, touch.rawPositionY);
    result.m_PositionDelta = KestoEngine::Vector2(touch.deltaX, touch.deltaY);
    result.m_TimeDelta = touch.timeDelta;
    result.m_TapCount = touch.tapCount;
    result.m_Phase = static_cast<KestoEngine::TouchPhase>(touch.phase);
    return result;
}

int32_t Input_get_touchCount()
{
    return CountFrameTouches();
}

void Input_set_imeCompositionMode(int32_t mode)
{
    GetInputManager().imeCompositionMode = mode;
}

ScriptingString Input_get_compositionString()
{
    return ScriptingStringNew(GetInputManager().compositionString.c_str());
}

void Input_INTERNAL_set_compositionCursorPos(const KestoEngine::Vector2& value)
{
    GetInputManager().compositionCursorPos = Vector2f(value.x, value.y);
}
} // namespace

void RegisterInputBindings()
{
    RegisterInternalCall("KestoEngine.Input::GetKeyInt", &Input_GetKeyInt);
    RegisterInternalCall("KestoEngine.Input::GetKeyDownInt", &Input_GetKeyDownInt);
    RegisterInternalCall("KestoEngine.Input::GetKeyUpInt", &Input_GetKeyUpInt);
    RegisterInternalCall("KestoEngine.Input::GetMouseButton", &Input_GetMouseButton);
    RegisterInternalCall("KestoEngine.Input::GetMouseButtonDown", &Input_GetMouseButtonDown);
    RegisterInternalCall("KestoEngine.Input::GetMouseButtonUp", &Input_GetMouseButtonUp);
    RegisterInternalCall("KestoEngine.Input::GetAxis", &Input_GetAxis);
    RegisterInternalCall("KestoEngine.Input::GetAxisRaw", &Input_GetAxisRaw);
    RegisterInternalCall("KestoEngine.Input::GetButtonDown", &Input_GetButtonDown);
    RegisterInternalCall("KestoEngine.Input::ResetInputAxes", &Input_ResetInputAxes);
    RegisterInternalCall("KestoEngine.Input::get_mousePosition", &Input_get_mousePosition);
    RegisterInternalCall("KestoEngine.Input::get_mouseScrollDelta", &Input_get_mouseScrollDelta);
    RegisterInternalCall("KestoEngine.Input::set_simulateMouseWithTouches", &Input_set_simulateMouseWithTouches);
    RegisterInternalCall("KestoEngine.Input::get_inputString", &Input_get_inputString);
    RegisterInternalCall("KestoEngine.Input::GetTouch", &Input_GetTouch);
    RegisterInternalCall("KestoEngine.Input::get_touchCount", &Input_get_touchCount);
    RegisterInternalCall("KestoEngine.Input::set_imeCompositionMode", &Input_set_imeCompositionMode);
    RegisterInternalCall("KestoEngine.Input::get_compositionString", &Input_get_compositionString);
    RegisterInternalCall("KestoEngine.Input::INTERNAL_set_compositionCursorPos",
                         &Input_INTERNAL_set_compositionCursorPos);
}
