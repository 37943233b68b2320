#pragma once

#include "Kits/ClassLibrary/System/Collections/IteratorBlock.h"
#include "ScriptingAPI/Canvas/DrivenTransformProperties.h"
#include "ScriptingAPI/Events/KestoEvent.h"
#include "UI/Controls/Selectable.h"
#include "UI/Core/CanvasUpdate.h"

// The scroll bar: a handle that covers a fraction of its container at a position between 0 and
// 1, moved by dragging it, by holding the pointer beside it (it pages every frame) and by moves.
namespace KestoEngine
{
struct Coroutine;
}

namespace KestoEngine::UI
{
struct Scrollbar : Selectable
{
    LINTRA_OBJECT(Scrollbar, Selectable)

    enum class Direction : int32_t
    {
        LeftToRight = 0,
        RightToLeft = 1,
        BottomToTop = 2,
        TopToBottom = 3,
    };
    enum class Axis : int32_t
    {
        Horizontal = 0,
        Vertical = 1,
    };

    struct ScrollEvent : Events::KestoEvent<float>
    {
        LINTRA_OBJECT(ScrollEvent, Events::KestoEvent<float>)
        void ctor();
        static ScrollEvent* New();
    };

    RectTransform* m_HandleRect;
    Direction m_Direction;
    float m_Value;
    float m_Size;
    int32_t m_NumberOfSteps;
    ScrollEvent* m_OnValueChanged;
    RectTransform* m_ContainerRect;
    Vector2 m_Offset;
    DrivenRectTransformTracker m_Tracker;
    Coroutine* m_PointerDownRepeat;
    bool isPointerDownAndNotDragging;

    void ctor();

    RectTransform* get_handleRect() { return m_HandleRect; }
    void set_handleRect(RectTransform* value);
    Direction get_direction() { return m_Direction; }
    void set_direction(Direction value);
    float get_value();
    void set_value(float value) { Set(value, true); }
    float get_size() { return m_Size; }
    void set_size(float value);
    int32_t get_numberOfSteps() { return m_NumberOfSteps; }
    void set_numberOfSteps(int32_t value);
    ScrollEvent* get_onValueChanged() { return m_OnValueChanged; }
    void set_onValueChanged(ScrollEvent* value) { m_OnValueChanged = value; }
    float get_stepSize() { return m_NumberOfSteps > 1 ? 1.0f / static_cast<float>(m_NumberOfSteps - 1) : 0.1f; }
    Axis get_axis() { return static_cast<int32_t>(m_Direction) > 1 ? Axis::Vertical : Axis::Horizontal; }
    bool get_reverseValue() { return m_Direction == Direction::RightToLeft || m_Direction == Direction::TopToBottom; }

    virtual void Rebuild(CanvasUpdate executing);
    virtual void OnBeginDrag(EventSystems::PointerEventData* eventData);
    virtual void OnDrag(EventSystems::PointerEventData* eventData);
    virtual void OnInitializePotentialDrag(EventSystems::PointerEventData* eventData);
    bool IsDestroyed() { return UIBehaviour::IsDestroyed(); }
    Transform* get_transform() { return Component::get_transform(); }
    void OnEnable() override;
    void OnDisable() override;
    void OnRectTransformDimensionsChange() override;
    void OnPointerDown(EventSystems::PointerEventData* eventData) override;
    void OnPointerUp(EventSystems::PointerEventData* eventData) override;
    void OnMove(EventSystems::AxisEventData* eventData) override;
    Selectable* FindSelectableOnLeft() override;
    Selectable* FindSelectableOnRight() override;
    Selectable* FindSelectableOnUp() override;
    Selectable* FindSelectableOnDown() override;

    void Set(float input) { Set(input, true); }
    void Set(float input, bool sendCallback);
    void SetDirection(Direction direction, bool includeRectLayouts);
    void UpdateCachedReferences();
    void UpdateVisuals();
    void UpdateDrag(EventSystems::PointerEventData* eventData);
    bool MayDrag(EventSystems::PointerEventData* eventData);
    // Pages toward a pointer held beside the handle once per frame until a drag starts.
    static System::Collections::IteratorBlock ClickRepeat(Scrollbar* self, EventSystems::PointerEventData* eventData);
};

// Named by RegisterUISystem so that this file's registrations are linked in.
void LinkScrollbarClasses();
} // namespace KestoEngine::UI
