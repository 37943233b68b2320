#pragma once

#include "ScriptingAPI/Events/KestoEvent.h"
#include "ScriptingAPI/Math/Bounds.h"
#include "ScriptingAPI/Math/Vector2.h"
#include "UI/Core/CanvasUpdate.h"
#include "UI/EventSystems/UIBehaviour.h"

// The scroll view: a content rectangle moved inside the view (this object's own rectangle) by
// drags and the scroll wheel, kept within it not at all, by a rubber band and a spring back, or
// rigidly, coasting on after a drag, with two optional scroll bars kept in step both ways.
namespace KestoEngine
{
struct RectTransform;
struct Transform;
} // namespace KestoEngine

namespace KestoEngine::EventSystems
{
struct PointerEventData;
}

namespace KestoEngine::UI
{
struct Scrollbar;

struct ScrollRect : EventSystems::UIBehaviour
{
    LINTRA_OBJECT(ScrollRect, EventSystems::UIBehaviour)

    enum class MovementType : int32_t
    {
        Unrestricted = 0,
        Elastic = 1,
        Clamped = 2,
    };

    // Carries the normalized position.
    struct ScrollRectEvent : Events::KestoEvent<Vector2>
    {
        LINTRA_OBJECT(ScrollRectEvent, Events::KestoEvent<Vector2>)
        void ctor();
        static ScrollRectEvent* New();
    };

    RectTransform* m_Content;
    bool m_Horizontal;
    bool m_Vertical;
    MovementType m_MovementType;
    float m_Elasticity;
    bool m_Inertia;
    float m_DecelerationRate;
    float m_ScrollSensitivity;
    Scrollbar* m_HorizontalScrollbar;
    Scrollbar* m_VerticalScrollbar;
    ScrollRectEvent* m_OnValueChanged;
    Vector2 m_PointerStartLocalCursor;
    Vector2 m_ContentStartPosition;
    RectTransform* m_ViewRect;
    Bounds m_ContentBounds;
    Bounds m_ViewBounds;
    Vector2 m_Velocity;
    bool m_Dragging;
    Vector2 m_PrevPosition;
    Bounds m_PrevContentBounds;
    Bounds m_PrevViewBounds;
    bool m_HasRebuiltLayout;
    // Scratch for the content's world corners, reused by every bounds update.
    lintra::ArrayOf<Vector3>* m_Corners;

    void ctor();

    RectTransform* get_content() { return m_Content; }
    void set_content(RectTransform* value) { m_Content = value; }
    bool get_horizontal() { return m_Horizontal; }
    void set_horizontal(bool value) { m_Horizontal = value; }
    bool get_vertical() { return m_Vertical; }
    void set_vertical(bool value) { m_Vertical = value; }
    MovementType get_movementType() { return m_MovementType; }
    void set_movementType(MovementType value) { m_MovementType = value; }
    float get_elasticity() { return m_Elasticity; }
    void set_elasticity(float value) { m_Elasticity = value; }
    bool get_inertia() { return m_Inertia; }
    void set_inertia(bool value) { m_Inertia = value; }
    float get_decelerationRate() { return m_DecelerationRate; }
    void set_decelerationRate(float value) { m_DecelerationRate = value; }
    float get_scrollSensitivity() { return m_ScrollSensitivity; }
    void set_scrollSensitivity(float value) { m_ScrollSensitivity = value; }
    Scrollbar* get_horizontalScrollbar() { return m_HorizontalScrollbar; }
    void set_horizontalScrollbar(Scrollbar* value);
    Scrollbar* get_verticalScrollbar() { return m_VerticalScrollbar; }
    void set_verticalScrollbar(Scrollbar* value);
    ScrollRectEvent* get_onValueChanged() { return m_OnValueChanged; }
    void set_onValueChanged(ScrollRectEvent* value) { m_OnValueChanged = value; }
    RectTransform* get_viewRect();
    Vector2 get_velocity() { return m_Velocity; }
    void set_velocity(Vector2 value) { m_Velocity = value; }
    Vector2 get_normalizedPosition();
    void set_normalizedPosition(Vector2 value);
    float get_horizontalNormalizedPosition() { return NormalizedPosition(0); }
    void set_horizontalNormalizedPosition(float value) { SetNormalizedPosition(value, 0); }
    float get_verticalNormalizedPosition() { return NormalizedPosition(1); }
    void set_verticalNormalizedPosition(float value) { SetNormalizedPosition(value, 1); }
    // The scroll bars' listeners.
    void SetHorizontalNormalizedPosition(float value) { SetNormalizedPosition(value, 0); }
    void SetVerticalNormalizedPosition(float value) { SetNormalizedPosition(value, 1); }

    virtual void Rebuild(CanvasUpdate executing);
    virtual void StopMovement();
    virtual void OnScroll(EventSystems::PointerEventData* data);
    virtual void OnInitializePotentialDrag(EventSystems::PointerEventData* eventData);
    virtual void OnBeginDrag(EventSystems::PointerEventData* eventData);
    virtual void OnEndDrag(EventSystems::PointerEventData* eventData);
    virtual void OnDrag(EventSystems::PointerEventData* eventData);
    virtual void SetContentAnchoredPosition(Vector2 position);
    virtual void LateUpdate();
    bool IsDestroyed() { return UIBehaviour::IsDestroyed(); }
    Transform* get_transform() { return Component::get_transform(); }
    void OnEnable() override;
    void OnDisable() override;
    bool IsActive() override;

    // How far the content, moved by `delta`, must be shifted back to stay in the view.
    Vector2 CalculateOffset(Vector2 delta);
    // The pull a stretch past the edge gives: it nears `viewSize` as the stretch grows.
    static float RubberDelta(float overStretching, float viewSize);
    void UpdateBounds();
    // The content's extent in the view's space.
    Bounds GetBounds();
    void UpdateScrollbars(Vector2 offset);
    void UpdatePrevData();
    float NormalizedPosition(int32_t axis);
    void SetNormalizedPosition(float value, int32_t axis);
    void EnsureLayoutHasRebuilt();
    // Adds or removes the listener through which the bar moves the content along the axis.
    void ListenToScrollbar(Scrollbar* bar, int32_t axis, bool listen);
    bool IsLeftButton(EventSystems::PointerEventData* eventData);
};

// Named by RegisterUISystem so that this file's registrations are linked in.
void LinkScrollRectClasses();
} // namespace KestoEngine::UI
