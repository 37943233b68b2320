#pragma once

#include "Kits/Lintra/LintraCorlib.h"
#include "Kits/Lintra/LintraRegistration.h"
#include "ScriptingAPI/IMGUI/GUIEnums.h"
#include "ScriptingAPI/Math/Rect.h"

#include <cstdint>

// The GUI's utilities and the entry points the engine calls around every behaviour's OnGUI.
namespace KestoEngine
{
struct GUISkin;

// Thrown to leave the GUI code of a pass early; the engine ends the pass without an error.
struct ExitGUIException : lintra::Exception
{
    LINTRA_OBJECT(ExitGUIException, lintra::Exception)
    void ctor();
};

struct GUIUtility : lintra::Object
{
    LINTRA_OBJECT(GUIUtility, lintra::Object)
    static int32_t s_SkinMode;
    static int32_t s_OriginalID;

    static int32_t GetControlID(FocusType focus);
    static int32_t GetControlID(int32_t hint, FocusType focus);
    static int32_t GetControlID(int32_t hint, FocusType focus, Rect position);
    static int32_t get_hotControl();
    static void set_hotControl(int32_t value);
    static int32_t get_keyboardControl();
    static void set_keyboardControl(int32_t value);
    static bool get_mouseUsed();
    static void set_mouseUsed(bool value);
    // The engine's own copy buffer, shared by every text control of the process (never the
    // desktop's clipboard).
    static lintra::String* get_systemCopyBuffer();
    static void set_systemCopyBuffer(lintra::String* value);
    static void ExitGUI();

    // The built-in skin, or a skin of plain styles when the resources lack it.
    static GUISkin* GetDefaultSkin();
    static GUISkin* Internal_GetDefaultSkin(int32_t skinMode);

    static void BeginGUI(int32_t skinMode, int32_t instanceID, int32_t useGUILayout);
    static void EndGUI(int32_t layoutType);
    // Whether the exception was the GUI's own way out of a pass (ExitGUI); the layout state is
    // made ready for the next pass either way.
    static bool EndGUIFromException(lintra::Exception* exception);
    static GUISkin* s_FallbackSkin;
};

void LinkGUIUtilityClasses();
} // namespace KestoEngine
