#pragma once

#include "Kits/Lintra/LintraCorlib.h"
#include "Kits/Lintra/LintraDeclaredMembers.h"
#include "Kits/Lintra/LintraRegistration.h"
#include "ScriptingAPI/Core/EngineObjects.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Color32.h"
#include "ScriptingAPI/Math/Vector2.h"
#include "ScriptingAPI/Math/Vector3.h"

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
    // Whether the missing manager was reported already (not serialized).
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, bool, warnedNoManager)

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

    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Start)

    // The click path of a press and release inside the control: the control's own handling,
    // the object's OnClick handlers, then the bindings of "Click".
    virtual void RaiseClick(dfMouseEventArgs* args);
};

// Whether a point lies in the rectangle whose top-left corner and size are given, in GUI pixels
// with y up: the left and top edges are inside, the right and bottom ones outside.
bool RectangleContains(KestoEngine::Vector3 corner, KestoEngine::Vector2 size, KestoEngine::Vector2 point);

// The nearest control at or above `transform`'s game object, or null.
dfControl* FindControlOf(KestoEngine::Transform* transform);

void LinkControlClasses();
