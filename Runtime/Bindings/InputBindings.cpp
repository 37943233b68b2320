#include "Runtime/Bindings/InputBindings.h"

#include "Kits/Host/HostInput.h"
#include "Platform/iOS/InputManager.h"
#include "Platform/iOS/KeyNames.h"
#include "Platform/iOS/PlatformInput.h"
#include "Platform/iOS/TouchInput.h"
#include "Runtime/Bindings/InternalCallRegistry.h"
#include "Runtime/Bindings/ManagerForCall.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "ScriptingAPI/Application/Touch.h"
#include "ScriptingAPI/Math/Vector3.h"

#include <cstdint>
#include <string>

namespace
{
using KeyBits = InputManager::KeyBits;

InputManager* Input(const char* call)
{
    return ManagerForCall(GetInputManagerIfExists(), "InputManager", call);
}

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

int32_t KeyQuery(int32_t key, bool (InputManager::*query)(int32_t) const, const char* call)
{
    if (!IsValidKeyCode(key))
        return 0;
    const InputManager* input = Input(call);
    return input != nullptr && (input->*query)(key) ? 1 : 0;
}

// The manager answers false for a code outside its sets, so a button whose key falls outside
// them (negative, or past the last key) is simply not pressed.
int32_t MouseQuery(int32_t button, bool (InputManager::*query)(int32_t) const, const char* call)
{
    const int64_t key = static_cast<int64_t>(kMouseButtonKeyCode) + button;
    if (key < 0 || key >= kKeyCodeCount)
        return 0;
    const InputManager* input = Input(call);
    return input != nullptr && (input->*query)(static_cast<int32_t>(key)) ? 1 : 0;
}

bool IsHeldOrDown(const InputManager* input, int32_t key)
{
    return input != nullptr && (input->GetKey(key) || input->GetKeyDown(key));
}

int32_t Input_GetKeyInt(int32_t key)
{
    if (!IsValidKeyCode(key))
        return 0;
    return IsHeldOrDown(Input("Input.GetKey"), key) ? 1 : 0;
}

int32_t Input_GetKeyDownInt(int32_t key)
{
    return KeyQuery(key, &InputManager::GetKeyDown, "Input.GetKeyDown");
}

int32_t Input_GetKeyUpInt(int32_t key)
{
    return KeyQuery(key, &InputManager::GetKeyUp, "Input.GetKeyUp");
}

int32_t Input_GetMouseButton(int32_t button)
{
    const int64_t key = static_cast<int64_t>(kMouseButtonKeyCode) + button;
    if (key < 0 || key >= kKeyCodeCount)
        return 0;
    return IsHeldOrDown(Input("Input.GetMouseButton"), static_cast<int32_t>(key)) ? 1 : 0;
}

int32_t Input_GetMouseButtonDown(int32_t button)
{
    return MouseQuery(button, &InputManager::GetKeyDown, "Input.GetMouseButtonDown");
}

int32_t Input_GetMouseButtonUp(int32_t button)
{
    return MouseQuery(button, &InputManager::GetKeyUp, "Input.GetMouseButtonUp");
}

std::string NameOf(ScriptingString name)
{
    return ScriptingStringIsNull(name) ? std::string() : ScriptingStringToUTF8(name);
}

float Input_GetAxis(ScriptingString axisName)
{
    const InputManager* input = Input("Input.GetAxis");
    return input != nullptr ? input->GetAxis(NameOf(axisName)) : 0.0f;
}

float Input_GetAxisRaw(ScriptingString axisName)
{
    const InputManager* input = Input("Input.GetAxisRaw");
    return input != nullptr ? input->GetAxisRaw(NameOf(axisName)) : 0.0f;
}

int32_t Input_GetButtonDown(ScriptingString buttonName)
{
    const InputManager* input = Input("Input.GetButtonDown");
    return input != nullptr && input->GetButtonDown(NameOf(buttonName)) ? 1 : 0;
}

void Input_ResetInputAxes()
{
    // The platform's input-reset hook does nothing on this platform.
}

KestoEngine::Vector3 Input_get_mousePosition()
{
    const InputManager* input = Input("Input.mousePosition");
    return input != nullptr ? KestoEngine::Vector3(input->mousePosition.x, input->mousePosition.y, 0.0f)
                            : KestoEngine::Vector3(0.0f, 0.0f, 0.0f);
}

KestoEngine::Vector3 Input_get_mouseScrollDelta()
{
    const InputManager* input = Input("Input.mouseScrollDelta");
    return input != nullptr ? KestoEngine::Vector3(input->mouseScrollDelta.x, input->mouseScrollDelta.y, 0.0f)
                            : KestoEngine::Vector3(0.0f, 0.0f, 0.0f);
}

void Input_set_simulateMouseWithTouches(int32_t value)
{
    if (InputManager* input = Input("Input.simulateMouseWithTouches"))
        input->simulateMouseWithTouches = value != 0;
}

ScriptingString Input_get_inputString()
{
    const InputManager* input = Input("Input.inputString");
    return ScriptingStringNew(input != nullptr ? input->inputString.c_str() : "");
}

KestoEngine::Touch Input_GetTouch(int32_t index)
{
    if (index < 0 || static_cast<uint32_t>(index) >= GetTouchCount())
        RaiseKestoException("Index out of bounds.");
    ::Touch touch;
    if (!GetTouch(static_cast<uint32_t>(index), touch))
        RaiseKestoException("Internal error.");
    KestoEngine::Touch result{};
    result.m_FingerId = touch.m_FingerId;
    result.m_Position = KestoEngine::Vector2(touch.m_Position.x, touch.m_Position.y);
    result.m_RawPosition = KestoEngine::Vector2(touch.m_RawPosition.x, touch.m_RawPosition.y);
    result.m_PositionDelta = KestoEngine::Vector2(touch.m_PositionDelta.x, touch.m_PositionDelta.y);
    result.m_TimeDelta = touch.m_TimeDelta;
    result.m_TapCount = touch.m_TapCount;
    result.m_Phase = static_cast<KestoEngine::TouchPhase>(touch.m_Phase);
    return result;
}

int32_t Input_get_touchCount()
{
    return static_cast<int32_t>(GetTouchCount());
}

void Input_set_imeCompositionMode(int32_t mode)
{
    if (InputManager* input = Input("Input.imeCompositionMode"))
        input->imeCompositionMode = mode;
}

// An input field asks for it several times a frame and it is nearly always empty: the string
// made for the last answer is handed out again while the composition stays the same.
ScriptingString Input_get_compositionString()
{
    const InputManager* input = Input("Input.compositionString");
    static const std::string kNone;
    const std::string& text = input != nullptr ? input->compositionString : kNone;
    static std::string s_Answered;
    static ScriptingGCHandle s_Answer = 0;
    if (s_Answer != 0 && text == s_Answered)
        return static_cast<ScriptingString>(ScriptingGCHandleGetTarget(s_Answer));
    ScriptingString answer = ScriptingStringNew(text.c_str());
    if (s_Answer != 0)
        ScriptingGCHandleFree(s_Answer);
    s_Answer = ScriptingGCHandleNew(answer);
    s_Answered = text;
    return answer;
}

void Input_INTERNAL_set_compositionCursorPos(const KestoEngine::Vector2& value)
{
    if (InputManager* input = Input("Input.compositionCursorPos"))
        input->compositionCursorPos = Vector2f(value.x, value.y);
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
