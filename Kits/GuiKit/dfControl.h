#pragma once

#include "Kits/GuiKit/dfAtlas.h"
#include "Kits/GuiKit/dfDynamicFont.h"
#include "Kits/GuiKit/dfRenderData.h"
#include "Kits/Lintra/LintraCorlib.h"
#include "Kits/Lintra/LintraDeclaredMembers.h"
#include "Kits/Lintra/LintraRegistration.h"
#include "ScriptingAPI/Core/EngineObjects.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Color32.h"
#include "ScriptingAPI/Math/Vector2.h"
#include "ScriptingAPI/Math/Vector3.h"
#include "ScriptingAPI/Math/Matrix4x4.h"

#include <cstdint>

// The base of every GUI control: a script component on its own game object whose transform
// holds the control's top-left corner. Layout is in GUI pixels of the manager above it
// ("UI Root"): `Position` has its origin at the manager's centre with y up, `RelativePosition`
// starts at the parent control's top-left corner with y down.
struct dfGUIManager;

// Where a control keeps its edges when its parent resizes; stored, applied by layout later.
enum class dfAnchorStyle : int32_t
{
    None = 0,
    Top = 1,
    Bottom = 2,
    Left = 4,
    Right = 8,
    All = 15,
    CenterHorizontal = 64,
    CenterVertical = 128,
    Proportional = 256,
};

constexpr dfAnchorStyle operator|(dfAnchorStyle a, dfAnchorStyle b)
{
    return static_cast<dfAnchorStyle>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}

struct dfControl;

// What a press, a release or a click carries to its handlers. One object per manager is reused.
struct dfMouseEventArgs : lintra::Object
{
    LINTRA_OBJECT(dfMouseEventArgs, lintra::Object)

    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfControl*, Source)
    // In GUI pixels, the manager's centre at the origin, y up.
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::Vector2, Position)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, int32_t, FingerId)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, bool, Used)

    LINTRA_DECLARE_STATIC(lintra::kMethodPublic, dfMouseEventArgs*, New, dfControl* source)
};

struct dfControl : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(dfControl, KestoEngine::MonoBehaviour)

    // Serialized with the scene.
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, bool, isVisible)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, bool, isInteractive)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, float, opacity)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::Vector2, size)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, int32_t, zindex)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfAnchorStyle, anchorStyle)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::Color32, color)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, bool, isEnabled)
    // The atlas its sprites come from; the manager's default atlas when null.
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfAtlas*, atlas)
    // Whether the missing manager was reported already (not serialized).
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, bool, warnedNoManager)
    // What it draws (not serialized): made again when invalidated, when the opacity down the
    // tree changed or when its font's glyphs moved. The second holds a button's text.
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, dfRenderData*, renderData)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, dfRenderData*, textRenderData)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, bool, isControlInvalidated)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, float, renderedOpacity)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, int32_t, renderedResourceVersion)
    // Counts rebuilds: the manager redraws a batch only when one of its parts changed.
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, int32_t, renderVersion)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, bool, reportedMissingResource)

    void ctor();

    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, bool, get_IsVisible)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, set_IsVisible, bool value)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, Show)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, Hide)
    // Own flag, every parent control visible and the game object active in the hierarchy.
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, bool, GetIsVisibleInHierarchy)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, float, get_Opacity)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, set_Opacity, float value)
    // Own opacity times that of every parent control.
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, float, CalculateOpacity)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, bool, get_IsInteractive)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, set_IsInteractive, bool value)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, KestoEngine::Vector2, get_Size)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, set_Size, KestoEngine::Vector2 value)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, float, get_Width)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, set_Width, float value)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, float, get_Height)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, set_Height, float value)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, KestoEngine::Vector3, get_Position)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, set_Position, KestoEngine::Vector3 value)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, KestoEngine::Vector3, get_RelativePosition)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, set_RelativePosition, KestoEngine::Vector3 value)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, int32_t, get_ZOrder)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, set_ZOrder, int32_t value)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, dfAnchorStyle, get_Anchor)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, set_Anchor, dfAnchorStyle value)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, KestoEngine::Color32, get_Color)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, set_Color, KestoEngine::Color32 value)
    // The nearest control above this one, or null under the manager.
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, dfControl*, get_Parent)
    // The manager of the nearest "UI Root" above, or null.
    // (Registered in dfControl.cpp, where the manager's class is complete.)
    dfGUIManager* GetManager();
    // Whether a point in GUI pixels (manager centre, y up) lies inside the control's rectangle.
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, bool, HitTest, KestoEngine::Vector2 point)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, bool, get_IsEnabled)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, set_IsEnabled, bool value)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, dfAtlas*, get_Atlas)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, set_Atlas, dfAtlas* value)
    // Asks for new render data at the next frame.
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, Invalidate)
    // Rebuilds the render data when anything it shows changed; answers whether it did.
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, bool, UpdateRenderData)
    // The last render data (the sprite part, or the text of a text-only control) and the text of
    // controls that draw both; either may be null or empty.
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, dfRenderData*, GetRenderData)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, dfRenderData*, GetTextRenderData)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, int32_t, get_RenderVersion)
    // The atlas to draw from: its own, else the manager's default; null (with one error for the
    // control) when there is none.
    dfAtlas* ResolveAtlas();
    // The same for fonts: the given one, else the manager's default.
    dfDynamicFont* ResolveFont(dfDynamicFont* own);
    // As ResolveFont without reporting.
    dfDynamicFont* FindFont(dfDynamicFont* own);
    // The colour with the control's opacity down the tree in its alpha.
    KestoEngine::Color32 ApplyOpacity(KestoEngine::Color32 color);

    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Start)

    // The click path of a press and release inside the control: the control's own handling,
    // the object's OnClick handlers, then the bindings of "Click".
    virtual void RaiseClick(dfMouseEventArgs* args);
    // Fills renderData (and textRenderData), already cleared, in the control's own space.
    virtual void OnRebuildRenderData();
    // What else its look depends on (a font's glyph texture); a change rebuilds it.
    virtual int32_t GetResourceVersion();
    // Reports a missing atlas or font once per control.
    void ReportMissingResource(const char* what);
};

// Whether a point lies in the rectangle whose top-left corner and size are given, in GUI pixels
// with y up: the left and top edges are inside, the right and bottom ones outside.
bool RectangleContains(KestoEngine::Vector3 corner, KestoEngine::Vector2 size, KestoEngine::Vector2 point);

// The nearest control at or above `transform`'s game object, or null.
dfControl* FindControlOf(KestoEngine::Transform* transform);

void LinkControlClasses();
