#pragma once

#include "Kits/ClassLibrary/System/Collections/Dictionary.h"
#include "ScriptingAPI/IMGUI/GUIEnums.h"
#include "ScriptingAPI/IMGUI/GUILayoutGroup.h"

// The layout engine behind GUILayout. Each behaviour (by instance ID) and each window (by ID)
// keeps the groups its last layout pass built; the layout pass measures and places them when
// the pass ends, and the passes after it hand out the rectangles in the same order.
namespace KestoEngine
{
struct GUIContent;

struct LayoutCache : lintra::Object
{
    LINTRA_OBJECT(LayoutCache, lintra::Object)
    GUILayoutGroup* root;
    // The innermost open group, where new entries go.
    GUILayoutGroup* topLevel;
    lintra::List<GUILayoutGroup*>* layoutGroups;

    static LayoutCache* New();
    void Reset(GUILayoutGroup* group);
};

struct GUILayoutUtility : lintra::Object
{
    LINTRA_OBJECT(GUILayoutUtility, lintra::Object)
    using CacheTable = System::Collections::Generic::Dictionary<int32_t, LayoutCache*>;

    static CacheTable* s_StoredLayouts;
    static CacheTable* s_StoredWindows;
    static LayoutCache* current;
    static GUIStyle* s_SpaceStyle;
    // The behaviour whose pass began without laying anything out yet.
    static bool s_PendingBegin;
    static int32_t s_PendingID;

    // The current layout, begun for the pending behaviour on first use.
    static LayoutCache* Current();

    static LayoutCache* SelectIDList(int32_t instanceID, bool isWindow);
    // A behaviour's pass begins: a fresh root group on layout, the cursors rewound otherwise.
    static void Begin(int32_t instanceID);
    // A window's contents begin, laid out in its own group of the window's style.
    static void BeginWindow(int32_t windowID, GUIStyle* style, GUILayoutOptions* options);
    // Measures and places the current root group in the screen (in the window, for a window).
    static void Layout();
    static void LayoutWindow(float width, float height);
    // Whether every Begin had its End; an unbalanced pass is logged and its groups closed.
    static bool CheckBalanced();

    static GUILayoutGroup* BeginLayoutGroup(GUIStyle* style, GUILayoutOptions* options, bool vertical);
    static void EndLayoutGroup();

    static Rect GetRect(GUIContent* content, GUIStyle* style, GUILayoutOptions* options);
    static Rect GetRect(float width, float height, GUIStyle* style, GUILayoutOptions* options);
    static Rect GetLastRect();
    static GUIStyle* get_spaceStyle();

    static Rect Internal_GetWindowRect(int32_t windowID);
    static void Internal_MoveWindow(int32_t windowID, Rect rect);

private:
    static Rect DoGetRect(float minWidth, float maxWidth, float minHeight, float maxHeight, GUIStyle* style,
                          GUILayoutOptions* options);
};

void LinkGUILayoutUtilityClasses();
} // namespace KestoEngine
