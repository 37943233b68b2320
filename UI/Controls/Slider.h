#pragma once

#include "ScriptingAPI/Canvas/DrivenTransformProperties.h"
#include "ScriptingAPI/Events/KestoEvent.h"
#include "UI/Controls/Selectable.h"
#include "UI/Core/CanvasUpdate.h"

// The value slider: a float between a minimum and a maximum, shown by stretching a fill and
// placing a handle through their anchors, changed by pressing, dragging or moving along its axis.
namespace KestoEngine
{
struct Camera;
}

namespace KestoEngine::UI
{
struct Image;

struct Slider : Selectable
{
    LINTRA_OBJECT(Slider, Selectable)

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

    struct SliderEvent : Events::KestoEvent<float>
    {
        LINTRA_OBJECT(SliderEvent, Events::KestoEvent<float>)
        void ctor();
        static SliderEvent* New();
    };

    RectTransform* m_FillRect;
    RectTransform* m_HandleRect;
    Direction m_Direction;
    float m_MinValue;
    float m_MaxValue;
    bool m_WholeNumbers;
    float m_Value;
    SliderEvent* m_OnValueChanged;
    Image* m_FillImage;
    Transform* m_FillTransform;
    RectTransform* m_FillContainerRect;
    Transform* m_HandleTransform;
    RectTransform* m_HandleContainerRect;
    Vector2 m_Offset;
    DrivenRectTransformTracker m_Tracker;

    void ctor();

    RectTransform* get_fillRect() { return m_FillRect; }
    void set_fillRect(RectTransform* value);
    RectTransform* get_handleRect() { return m_HandleRect; }
    void set_handleRect(RectTransform* value);
    Direction get_direction() { return m_Direction; }
    void set_direction(Direction value);
    float get_minValue() { return m_MinValue; }
    void set_minValue(float value);
    float get_maxValue() { return m_MaxValue; }
    void set_maxValue(float value);
    bool get_wholeNumbers() { return m_WholeNumbers; }
    void set_wholeNumbers(bool value);
    float get_value();
    void set_value(float value) { Set(value, true); }
    float get_normalizedValue();
    void set_normalizedValue(float value);
    SliderEvent* get_onValueChanged() { return m_OnValueChanged; }
    void set_onValueChanged(SliderEvent* value) { m_OnValueChanged = value; }
    float get_stepSize();
    Axis get_axis() { return static_cast<int32_t>(m_Direction) > 1 ? Axis::Vertical : Axis::Horizontal; }
    bool get_reverseValue() { return m_Direction == Direction::RightToLeft || m_Direction == Direction::TopToBottom; }

    virtual void Rebuild(CanvasUpdate executing);
    virtual void OnDrag(EventSystems::PointerEventData* eventData);
    virtual void OnInitializePotentialDrag(EventSystems::PointerEventData* eventData);
    bool IsDestroyed() { return UIBehaviour::IsDestroyed(); }
    Transform* get_transform() { return Component::get_transform(); }
    void OnEnable() override;
    void OnDisable() override;
    void OnRectTransformDimensionsChange() override;
    void OnPointerDown(EventSystems::PointerEventData* eventData) override;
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
    void UpdateDrag(EventSystems::PointerEventData* eventData, Camera* cam);
    bool MayDrag(EventSystems::PointerEventData* eventData);
};

// Named by RegisterUISystem so that this file's registrations are linked in.
void LinkSliderClasses();
} // namespace KestoEngine::UI
