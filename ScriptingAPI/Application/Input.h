#pragma once

#include "Kits/Lintra/LintraCorlib.h"
#include "Kits/Lintra/LintraRegistration.h"
#include "ScriptingAPI/Application/KeyCode.h"
#include "ScriptingAPI/Application/Touch.h"
#include "ScriptingAPI/Math/Vector2.h"
#include "ScriptingAPI/Math/Vector3.h"

#include <cstdint>

// KestoEngine.Input: keys, mouse buttons, axes, touches and text input.
namespace KestoEngine
{
enum class IMECompositionMode : int32_t
{
    Auto = 0,
    On = 1,
    Off = 2,
};

struct Input : lintra::Object
{
    LINTRA_OBJECT(Input, lintra::Object)

    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool GetKeyInt(int32_t key);
    static bool GetKeyDownInt(int32_t key);
    static bool GetKeyUpInt(int32_t key);
    static float GetAxis(lintra::String* axisName);
    static float GetAxisRaw(lintra::String* axisName);
    static bool GetButtonDown(lintra::String* buttonName);
    static bool GetMouseButton(int32_t button);
    static bool GetMouseButtonDown(int32_t button);
    static bool GetMouseButtonUp(int32_t button);
    static void ResetInputAxes();
    static Vector3 get_mousePosition();
    static Vector3 get_mouseScrollDelta();
    static bool get_mousePresent() { return false; }
    static bool get_touchSupported() { return true; }
    static void set_simulateMouseWithTouches(bool value);
    static lintra::String* get_inputString();
    static int32_t get_touchCount();
    static Touch GetTouch(int32_t index);
    static lintra::ArrayOf<Touch>* get_touches();
    static void set_imeCompositionMode(IMECompositionMode value);
    static lintra::String* get_compositionString();
    static void set_compositionCursorPos(Vector2 value);
    static void INTERNAL_set_compositionCursorPos(Vector2& value);
};

void LinkInputClasses();
} // namespace KestoEngine
