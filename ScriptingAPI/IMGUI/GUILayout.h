#pragma once

#include "ScriptingAPI/IMGUI/GUILayoutOption.h"

// Controls placed by the layout engine: each asks for its size in the layout pass and is drawn
// where the layout put it in the passes after.
namespace KestoEngine
{
struct GUIStyle;
struct Texture;

struct GUILayout : lintra::Object
{
    LINTRA_OBJECT(GUILayout, lintra::Object)

    static void Label(lintra::String* text, GUILayoutOptions* options);
    static void Label(Texture* image, GUILayoutOptions* options);
    static void Label(lintra::String* text, GUIStyle* style, GUILayoutOptions* options);
    static bool Button(lintra::String* text, GUILayoutOptions* options);
    static bool Button(lintra::String* text, GUIStyle* style, GUILayoutOptions* options);
    static void Box(lintra::String* text, GUILayoutOptions* options);
    // Empty room of that many pixels along the current group.
    static void Space(float pixels);
    // Room that takes whatever the group has left over.
    static void FlexibleSpace();
    static void BeginHorizontal(GUILayoutOptions* options);
    static void BeginHorizontal(GUIStyle* style, GUILayoutOptions* options);
    static void EndHorizontal();
    static void BeginVertical(GUILayoutOptions* options);
    static void BeginVertical(GUIStyle* style, GUILayoutOptions* options);
    static void EndVertical();

    static GUILayoutOption* Width(float width);
    static GUILayoutOption* Height(float height);
    static GUILayoutOption* ExpandWidth(bool expand);
    static GUILayoutOption* ExpandHeight(bool expand);
};

void LinkGUILayoutClasses();
} // namespace KestoEngine
