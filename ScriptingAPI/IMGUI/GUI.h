#pragma once

#include "Kits/ClassLibrary/System/Delegate.h"
#include "ScriptingAPI/IMGUI/GUIEnums.h"
#include "ScriptingAPI/Math/Color.h"
#include "ScriptingAPI/Math/Rect.h"

#include <cstdint>

// The immediate-mode controls at given rectangles, the GUI's colours and its current skin.
namespace KestoEngine
{
struct GUIContent;
struct GUISkin;
struct GUIStyle;
struct Texture;

struct GUI : lintra::Object
{
    LINTRA_OBJECT(GUI, lintra::Object)

    // GUI.WindowFunction(int id): draws a window's contents.
    struct WindowFunction : System::MulticastDelegate
    {
        LINTRA_OBJECT(WindowFunction, System::MulticastDelegate)
        void Invoke(int32_t id) { System::InvokeDelegate<void>(this, id); }
    };

    static GUISkin* s_Skin;

    static Color get_color();
    static void set_color(Color value);
    static Color get_backgroundColor();
    static void set_backgroundColor(Color value);
    static Color get_contentColor();
    static void set_contentColor(Color value);
    static bool get_changed();
    static void set_changed(bool value);
    static bool get_enabled();
    static void set_enabled(bool value);
    static GUISkin* get_skin();
    static void set_skin(GUISkin* value);

    static void Label(Rect position, lintra::String* text);
    static void Label(Rect position, Texture* image);
    static void Label(Rect position, GUIContent* content);
    static void Label(Rect position, lintra::String* text, GUIStyle* style);
    static void Label(Rect position, GUIContent* content, GUIStyle* style);
    static void Box(Rect position, lintra::String* text);
    static void Box(Rect position, GUIContent* content, GUIStyle* style);
    // True in the pass where a press and release over the button complete a click.
    static bool Button(Rect position, lintra::String* text);
    static bool Button(Rect position, GUIContent* content);
    static bool Button(Rect position, lintra::String* text, GUIStyle* style);
    static bool Button(Rect position, GUIContent* content, GUIStyle* style);
    // Draws the texture over the rectangle (origin top left, y down) in the GUI colour, on
    // repaint only.
    static void DrawTexture(Rect position, Texture* image);
    static void DrawTexture(Rect position, Texture* image, ScaleMode scaleMode);
    static void DrawTexture(Rect position, Texture* image, ScaleMode scaleMode, bool alphaBlend);
    static void DrawTexture(Rect position, Texture* image, ScaleMode scaleMode, bool alphaBlend, float imageAspect);
    static Rect Window(int32_t id, Rect clientRect, WindowFunction* func, lintra::String* text);
    static Rect Window(int32_t id, Rect clientRect, WindowFunction* func, lintra::String* text, GUIStyle* style);
    static Rect Window(int32_t id, Rect clientRect, WindowFunction* func, GUIContent* title, GUIStyle* style);
    // A window that takes the input events: while it is shown, the windows under it get none.
    static Rect ModalWindow(int32_t id, Rect clientRect, WindowFunction* func, lintra::String* text);

    // The engine's call into a window's function, with the window's layout around it.
    static void CallWindowDelegate(WindowFunction* func, int32_t id, GUISkin* skin, int32_t forceRect, float width,
                                   float height, GUIStyle* style);

    static void DoLabel(Rect position, GUIContent* content, intptr_t style);
    static bool DoButton(Rect position, GUIContent* content, intptr_t style);
    static Rect DoModalWindow(int32_t id, Rect clientRect, WindowFunction* func, GUIContent* content, GUIStyle* style,
                              GUISkin* skin);
    static Rect DoWindow(int32_t id, Rect clientRect, WindowFunction* func, GUIContent* title, GUIStyle* style,
                         GUISkin* skin, bool forceRectOnLayout);
};

void LinkGUIClasses();
} // namespace KestoEngine
