#pragma once

#include "Kits/ClassLibrary/System/Delegate.h"
#include "Kits/Lintra/LintraCorlib.h"
#include "Kits/Lintra/LintraRegistration.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Rect.h"
#include "ScriptingAPI/Math/Vector2.h"
#include "ScriptingAPI/Math/Vector3.h"

#include <cstdint>

// KestoEngine.RectTransform: the transform of a UI element. The rectangle lives in the engine;
// every property reads or writes it through one internal call, and the corner and sizing
// helpers are written over those properties.
namespace KestoEngine
{
struct RectTransform : Transform
{
    LINTRA_OBJECT(RectTransform, Transform)

    enum class Edge : int32_t
    {
        Left = 0,
        Right = 1,
        Top = 2,
        Bottom = 3,
    };

    enum class Axis : int32_t
    {
        Horizontal = 0,
        Vertical = 1,
    };

    // RectTransform.ReapplyDrivenProperties(RectTransform driven).
    struct ReapplyDrivenProperties : System::MulticastDelegate
    {
        LINTRA_OBJECT(ReapplyDrivenProperties, System::MulticastDelegate)
        void Invoke(RectTransform* driven) { System::InvokeDelegate<void>(this, driven); }
    };

    static ReapplyDrivenProperties* reapplyDrivenProperties;

    void ctor();

    Rect get_rect();
    Vector2 get_anchorMin();
    void set_anchorMin(Vector2 value);
    Vector2 get_anchorMax();
    void set_anchorMax(Vector2 value);
    Vector2 get_anchoredPosition();
    void set_anchoredPosition(Vector2 value);
    Vector2 get_sizeDelta();
    void set_sizeDelta(Vector2 value);
    Vector2 get_pivot();
    void set_pivot(Vector2 value);

    void INTERNAL_get_rect(Rect& value);
    void INTERNAL_get_anchorMin(Vector2& value);
    void INTERNAL_set_anchorMin(Vector2& value);
    void INTERNAL_get_anchorMax(Vector2& value);
    void INTERNAL_set_anchorMax(Vector2& value);
    void INTERNAL_get_anchoredPosition(Vector2& value);
    void INTERNAL_set_anchoredPosition(Vector2& value);
    void INTERNAL_get_sizeDelta(Vector2& value);
    void INTERNAL_set_sizeDelta(Vector2& value);
    void INTERNAL_get_pivot(Vector2& value);
    void INTERNAL_set_pivot(Vector2& value);

    // Bottom-left, top-left, top-right, bottom-right with z 0; a null or shorter array than four
    // is reported and left as it is.
    void GetLocalCorners(lintra::ArrayOf<Vector3>* fourCornersArray);
    void GetWorldCorners(lintra::ArrayOf<Vector3>* fourCornersArray);
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    static void add_reapplyDrivenProperties(ReapplyDrivenProperties* value);
    static void remove_reapplyDrivenProperties(ReapplyDrivenProperties* value);
    // Called by the engine when a rect transform awakes or is deactivated.
    static void SendReapplyDrivenProperties(RectTransform* driven);

private:
    // The parent's rectangle size, or zero without a rect transform parent.
    Vector2 GetParentSize();
};

void LinkRectTransformClasses();
} // namespace KestoEngine
