#include "ScriptingAPI/Application/Input.h"

#include "Kits/Lintra/LintraHeap.h"
#include "ScriptingAPI/Core/InternalCallBinding.h"

namespace KestoEngine
{
static const lintra::ClassDefinition& s_KeyCode = lintra::DefineValueType<KeyCode>(
    "KestoEngine.dll", "KestoEngine", "KeyCode", lintra::kClassPublic, nullptr, lintra::EnumBaseClass());
static const lintra::ClassDefinition& s_IMECompositionMode = lintra::DefineValueType<IMECompositionMode>(
    "KestoEngine.dll", "KestoEngine", "IMECompositionMode", lintra::kClassPublic, nullptr, lintra::EnumBaseClass());

// clang-format off
LINTRA_CLASS(Input, "KestoEngine.dll", "KestoEngine", "Input", lintra::Object, lintra::kClassPublic | lintra::kClassSealed)
    LINTRA_METHOD(GetKey, lintra::kMethodPublic)
    LINTRA_METHOD(GetKeyDown, lintra::kMethodPublic)
    LINTRA_METHOD(GetKeyUp, lintra::kMethodPublic)
    LINTRA_METHOD(GetAxis, lintra::kMethodPublic)
    LINTRA_METHOD(GetAxisRaw, lintra::kMethodPublic)
    LINTRA_METHOD(GetButtonDown, lintra::kMethodPublic)
    LINTRA_METHOD(GetMouseButton, lintra::kMethodPublic)
    LINTRA_METHOD(GetMouseButtonDown, lintra::kMethodPublic)
    LINTRA_METHOD(GetMouseButtonUp, lintra::kMethodPublic)
    LINTRA_METHOD(get_mousePosition, lintra::kMethodPublic)
    LINTRA_METHOD(get_touchCount, lintra::kMethodPublic)
    LINTRA_METHOD(GetTouch, lintra::kMethodPublic)
    LINTRA_METHOD(get_touches, lintra::kMethodPublic)
    LINTRA_METHOD(get_inputString, lintra::kMethodPublic)
LINTRA_END()
// clang-format on

void LinkInputClasses()
{
}

namespace
{
bool KeyCall(int32_t (*&cache)(int32_t), const char* signature, int32_t key)
{
    return BindInternalCall(cache, signature)(key) != 0;
}

float AxisCall(float (*&cache)(lintra::String*), const char* signature, lintra::String* name)
{
    return BindInternalCall(cache, signature)(name);
}
} // namespace

bool Input::GetKey(KeyCode key)
{
    return GetKeyInt(static_cast<int32_t>(key));
}

bool Input::GetKeyDown(KeyCode key)
{
    return GetKeyDownInt(static_cast<int32_t>(key));
}

bool Input::GetKeyUp(KeyCode key)
{
    return GetKeyUpInt(static_cast<int32_t>(key));
}

bool Input::GetKeyInt(int32_t key)
{
    static int32_t (*s_Function)(int32_t) = nullptr;
    return KeyCall(s_Function, "KestoEngine.Input::GetKeyInt(System.Int32)", key);
}

bool Input::GetKeyDownInt(int32_t key)
{
    static int32_t (*s_Function)(int32_t) = nullptr;
    return KeyCall(s_Function, "KestoEngine.Input::GetKeyDownInt(System.Int32)", key);
}

bool Input::GetKeyUpInt(int32_t key)
{
    static int32_t (*s_Function)(int32_t) = nullptr;
    return KeyCall(s_Function, "KestoEngine.Input::GetKeyUpInt(System.Int32)", key);
}

float Input::GetAxis(lintra::String* axisName)
{
    static float (*s_Function)(lintra::String*) = nullptr;
    return AxisCall(s_Function, "KestoEngine.Input::GetAxis(System.String)", axisName);
}

float Input::GetAxisRaw(lintra::String* axisName)
{
    static float (*s_Function)(lintra::String*) = nullptr;
    return AxisCall(s_Function, "KestoEngine.Input::GetAxisRaw(System.String)", axisName);
}

bool Input::GetButtonDown(lintra::String* buttonName)
{
    static int32_t (*s_Function)(lintra::String*) = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.Input::GetButtonDown(System.String)")(buttonName) != 0;
}

bool Input::GetMouseButton(int32_t button)
{
    static int32_t (*s_Function)(int32_t) = nullptr;
    return KeyCall(s_Function, "KestoEngine.Input::GetMouseButton(System.Int32)", button);
}

bool Input::GetMouseButtonDown(int32_t button)
{
    static int32_t (*s_Function)(int32_t) = nullptr;
    return KeyCall(s_Function, "KestoEngine.Input::GetMouseButtonDown(System.Int32)", button);
}

bool Input::GetMouseButtonUp(int32_t button)
{
    static int32_t (*s_Function)(int32_t) = nullptr;
    return KeyCall(s_Function, "KestoEngine.Input::GetMouseButtonUp(System.Int32)", button);
}

void Input::ResetInputAxes()
{
    static void (*s_Function)() = nullptr;
    BindInternalCall(s_Function, "KestoEngine.Input::ResetInputAxes()")();
}

Vector3 Input::get_mousePosition()
{
    static Vector3 (*s_Function)() = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.Input::get_mousePosition()")();
}

Vector3 Input::get_mouseScrollDelta()
{
    static Vector3 (*s_Function)() = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.Input::get_mouseScrollDelta()")();
}

void Input::set_simulateMouseWithTouches(bool value)
{
    static void (*s_Function)(int32_t) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.Input::set_simulateMouseWithTouches(System.Boolean)")(value ? 1 : 0);
}

lintra::String* Input::get_inputString()
{
    static lintra::String* (*s_Function)() = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.Input::get_inputString()")();
}

int32_t Input::get_touchCount()
{
    static int32_t (*s_Function)() = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.Input::get_touchCount()")();
}

Touch Input::GetTouch(int32_t index)
{
    static Touch (*s_Function)(int32_t) = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.Input::GetTouch(System.Int32)")(index);
}

lintra::ArrayOf<Touch>* Input::get_touches()
{
    const int32_t count = get_touchCount();
    auto* touches = lintra::NewArrayOf<Touch>(lintra::ClassOf<Touch>(), count);
    for (int32_t i = 0; i < count; ++i)
        touches->Elements()[i] = GetTouch(i);
    return touches;
}

void Input::set_imeCompositionMode(IMECompositionMode value)
{
    static void (*s_Function)(int32_t) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.Input::set_imeCompositionMode(KestoEngine.IMECompositionMode)")(
        static_cast<int32_t>(value));
}

lintra::String* Input::get_compositionString()
{
    static lintra::String* (*s_Function)() = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.Input::get_compositionString()")();
}

void Input::set_compositionCursorPos(Vector2 value)
{
    INTERNAL_set_compositionCursorPos(value);
}

void Input::INTERNAL_set_compositionCursorPos(Vector2& value)
{
    static void (*s_Function)(Vector2&) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.Input::INTERNAL_set_compositionCursorPos(KestoEngine.Vector2&)")(value);
}
} // namespace KestoEngine
