#include "UI/Controls/Slider.h"

#include "Kits/ClassLibrary/System/Enum.h"
#include "ScriptingAPI/Canvas/RectTransform.h"
#include "ScriptingAPI/Canvas/RectTransformUtility.h"
#include "ScriptingAPI/Core/ScriptAttributes.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/Math/Rect.h"
#include "UI/Core/Image.h"
#include "UI/Controls/AxisMoves.h"
#include "UI/Core/SetPropertyUtility.h"
#include "UI/EventSystems/BaseEventData.h"
#include "UI/EventSystems/EventInterfaces.h"
#include "UI/EventSystems/PointerEventData.h"
#include "UI/UIAssembly.h"

namespace KestoEngine::UI
{
// Stored as their underlying int, so that the fields of these types are kept with the control.
static const lintra::ClassDefinition& s_SliderDirection = lintra::DefineValueType<Slider::Direction>(
    kUIAssembly, "KestoEngine.UI", "Slider/Direction", lintra::kClassPublic, nullptr, lintra::EnumBaseClass());
static const bool s_SliderDirectionNames = System::EnumMembers::DefineNames<Slider::Direction>({{"LeftToRight", Slider::Direction::LeftToRight}, {"RightToLeft", Slider::Direction::RightToLeft}, {"BottomToTop", Slider::Direction::BottomToTop}, {"TopToBottom", Slider::Direction::TopToBottom}});

namespace
{
lintra::Object* RequireRect()
{
    return RequireComponent::New(TypeObjectOf<RectTransform>());
}
} // namespace

using SliderEvent = Slider::SliderEvent;
using EventSystems::PointerEventData;

// clang-format off
LINTRA_CLASS(SliderEvent, kUIAssembly, "KestoEngine.UI", "Slider/SliderEvent", Events::KestoEvent<float>,
             lintra::kClassPublic | lintra::kClassSerializable)
    LINTRA_CTOR(ctor)
LINTRA_END()

LINTRA_CLASS(Slider, kUIAssembly, "KestoEngine.UI", "Slider", Selectable, lintra::kClassPublic)
    LINTRA_ATTR_OBJECT(RequireComponent, &RequireRect)
    LINTRA_IMPLEMENTS(EventSystems::IInitializePotentialDragHandler)
    LINTRA_IMPLEMENTS(EventSystems::IDragHandler)
    LINTRA_IMPLEMENTS(ICanvasElement)
    LINTRA_FIELD(m_FillRect, lintra::kFieldPrivate) LINTRA_ATTR(SerializeField)
    LINTRA_FIELD(m_HandleRect, lintra::kFieldPrivate) LINTRA_ATTR(SerializeField)
    LINTRA_FIELD(m_Direction, lintra::kFieldPrivate) LINTRA_ATTR(SerializeField)
    LINTRA_FIELD(m_MinValue, lintra::kFieldPrivate) LINTRA_ATTR(SerializeField)
    LINTRA_FIELD(m_MaxValue, lintra::kFieldPrivate) LINTRA_ATTR(SerializeField)
    LINTRA_FIELD(m_WholeNumbers, lintra::kFieldPrivate) LINTRA_ATTR(SerializeField)
    LINTRA_FIELD(m_Value, lintra::kFieldPrivate) LINTRA_ATTR(SerializeField)
    LINTRA_FIELD(m_OnValueChanged, lintra::kFieldPrivate) LINTRA_ATTR(SerializeField)
    LINTRA_FIELD(m_FillImage, lintra::kFieldPrivate)
    LINTRA_FIELD(m_FillTransform, lintra::kFieldPrivate)
    LINTRA_FIELD(m_FillContainerRect, lintra::kFieldPrivate)
    LINTRA_FIELD(m_HandleTransform, lintra::kFieldPrivate)
    LINTRA_FIELD(m_HandleContainerRect, lintra::kFieldPrivate)
    LINTRA_FIELD(m_Offset, lintra::kFieldPrivate)
    LINTRA_FIELD(m_Tracker, lintra::kFieldPrivate)
    LINTRA_CTOR(ctor)
    LINTRA_METHOD(get_value, lintra::kMethodPublic)
    LINTRA_METHOD(set_value, lintra::kMethodPublic)
    LINTRA_METHOD(get_normalizedValue, lintra::kMethodPublic)
    LINTRA_METHOD(set_normalizedValue, lintra::kMethodPublic)
    LINTRA_VIRTUAL(Rebuild, lintra::kMethodPublic)
    LINTRA_VIRTUAL(OnDrag, lintra::kMethodPublic)
    LINTRA_VIRTUAL(OnInitializePotentialDrag, lintra::kMethodPublic)
    LINTRA_METHOD(IsDestroyed, lintra::kMethodPublic)
    LINTRA_METHOD(get_transform, lintra::kMethodPublic)
    LINTRA_VIRTUAL(OnEnable, lintra::kMethodFamily)
    LINTRA_VIRTUAL(OnDisable, lintra::kMethodFamily)
    LINTRA_VIRTUAL(OnRectTransformDimensionsChange, lintra::kMethodFamily)
    LINTRA_VIRTUAL(OnPointerDown, lintra::kMethodPublic)
    LINTRA_VIRTUAL(OnMove, lintra::kMethodPublic)
    LINTRA_VIRTUAL(FindSelectableOnLeft, lintra::kMethodPublic)
    LINTRA_VIRTUAL(FindSelectableOnRight, lintra::kMethodPublic)
    LINTRA_VIRTUAL(FindSelectableOnUp, lintra::kMethodPublic)
    LINTRA_VIRTUAL(FindSelectableOnDown, lintra::kMethodPublic)
LINTRA_END()
// clang-format on

void LinkSliderClasses()
{
}

void SliderEvent::ctor()
{
    Events::KestoEvent<float>::ctor();
}

SliderEvent* SliderEvent::New()
{
    auto* event = lintra::New<SliderEvent>(&lintra::ClassStorage<SliderEvent>());
    event->ctor();
    return event;
}

void Slider::ctor()
{
    m_FillRect = nullptr;
    m_HandleRect = nullptr;
    m_Direction = Direction::LeftToRight;
    m_MinValue = 0.0f;
    m_MaxValue = 1.0f;
    m_WholeNumbers = false;
    m_Value = 1.0f;
    m_OnValueChanged = SliderEvent::New();
    m_FillImage = nullptr;
    m_FillTransform = nullptr;
    m_FillContainerRect = nullptr;
    m_HandleTransform = nullptr;
    m_HandleContainerRect = nullptr;
    m_Offset = Vector2(0.0f, 0.0f);
    Selectable::ctor();
}

void Slider::set_fillRect(RectTransform* value)
{
    if (!SetPropertyUtility::SetClass(m_FillRect, value))
        return;
    UpdateCachedReferences();
    UpdateVisuals();
}

void Slider::set_handleRect(RectTransform* value)
{
    if (!SetPropertyUtility::SetClass(m_HandleRect, value))
        return;
    UpdateCachedReferences();
    UpdateVisuals();
}

void Slider::set_direction(Direction value)
{
    if (SetPropertyUtility::SetStruct(m_Direction, value))
        UpdateVisuals();
}

void Slider::set_minValue(float value)
{
    if (!SetPropertyUtility::SetStruct(m_MinValue, value))
        return;
    Set(m_Value, true);
    UpdateVisuals();
}

void Slider::set_maxValue(float value)
{
    if (!SetPropertyUtility::SetStruct(m_MaxValue, value))
        return;
    Set(m_Value, true);
    UpdateVisuals();
}

void Slider::set_wholeNumbers(bool value)
{
    if (!SetPropertyUtility::SetStruct(m_WholeNumbers, value))
        return;
    Set(m_Value, true);
    UpdateVisuals();
}

float Slider::get_value()
{
    return m_WholeNumbers ? Mathf::Round(m_Value) : m_Value;
}

float Slider::get_normalizedValue()
{
    if (Mathf::Approximately(m_MinValue, m_MaxValue))
        return 0.0f;
    return Mathf::InverseLerp(m_MinValue, m_MaxValue, get_value());
}

void Slider::set_normalizedValue(float value)
{
    Set(Mathf::Lerp(m_MinValue, m_MaxValue, value), true);
}

float Slider::get_stepSize()
{
    return m_WholeNumbers ? 1.0f : (m_MaxValue - m_MinValue) * 0.1f;
}

void Slider::Rebuild(CanvasUpdate)
{
}

void Slider::OnEnable()
{
    Selectable::OnEnable();
    UpdateCachedReferences();
    Set(m_Value, false);
    UpdateVisuals();
}

void Slider::OnDisable()
{
    m_Tracker.Clear();
    Selectable::OnDisable();
}

void Slider::OnRectTransformDimensionsChange()
{
    Selectable::OnRectTransformDimensionsChange();
    UpdateVisuals();
}

void Slider::Set(float input, bool sendCallback)
{
    float newValue = input < m_MinValue ? m_MinValue : (input > m_MaxValue ? m_MaxValue : input);
    if (m_WholeNumbers)
        newValue = Mathf::Round(newValue);
    if (m_Value == newValue)
        return;
    m_Value = newValue;
    UpdateVisuals();
    if (sendCallback)
        m_OnValueChanged->Invoke(newValue);
}

void Slider::SetDirection(Direction direction, bool includeRectLayouts)
{
    const Axis oldAxis = get_axis();
    const bool oldReverse = get_reverseValue();
    set_direction(direction);
    if (!includeRectLayouts)
        return;
    auto* rect = lintra::As<RectTransform>(get_transform());
    if (get_axis() != oldAxis)
        RectTransformUtility::FlipLayoutAxes(rect, true, true);
    if (get_reverseValue() != oldReverse)
        RectTransformUtility::FlipLayoutOnAxis(rect, static_cast<int32_t>(get_axis()), true, true);
}

void Slider::UpdateCachedReferences()
{
    if (Object::op_Implicit(m_FillRect))
    {
        m_FillTransform = m_FillRect->get_transform();
        m_FillImage = m_FillRect->GetComponent<Image>();
        if (Transform* parent = m_FillTransform->get_parent())
            m_FillContainerRect = parent->GetComponent<RectTransform>();
    }
    else
    {
        m_FillContainerRect = nullptr;
        m_FillImage = nullptr;
    }
    if (Object::op_Implicit(m_HandleRect))
    {
        m_HandleTransform = m_HandleRect->get_transform();
        if (Transform* parent = m_HandleTransform->get_parent())
            m_HandleContainerRect = parent->GetComponent<RectTransform>();
    }
    else
    {
        m_HandleContainerRect = nullptr;
    }
}

void Slider::UpdateVisuals()
{
    m_Tracker.Clear();
    const float n = get_normalizedValue();
    const int32_t axis = static_cast<int32_t>(get_axis());
    if (Object::op_Implicit(m_FillContainerRect))
    {
        m_Tracker.Add(this, m_FillRect, DrivenTransformProperties::Anchors);
        Vector2 anchorMin(0.0f, 0.0f);
        Vector2 anchorMax(1.0f, 1.0f);
        if (Object::op_Implicit(m_FillImage) && m_FillImage->get_type() == Image::Type::Filled)
            m_FillImage->set_fillAmount(n);
        else if (get_reverseValue())
            anchorMin.set_Item(axis, 1.0f - n);
        else
            anchorMax.set_Item(axis, n);
        m_FillRect->set_anchorMin(anchorMin);
        m_FillRect->set_anchorMax(anchorMax);
    }
    if (Object::op_Implicit(m_HandleContainerRect))
    {
        m_Tracker.Add(this, m_HandleRect, DrivenTransformProperties::Anchors);
        Vector2 anchorMin(0.0f, 0.0f);
        Vector2 anchorMax(1.0f, 1.0f);
        const float at = get_reverseValue() ? 1.0f - n : n;
        anchorMin.set_Item(axis, at);
        anchorMax.set_Item(axis, at);
        m_HandleRect->set_anchorMin(anchorMin);
        m_HandleRect->set_anchorMax(anchorMax);
    }
}

void Slider::UpdateDrag(PointerEventData* eventData, Camera* cam)
{
    RectTransform* clickRect = Object::op_Implicit(m_HandleContainerRect) ? m_HandleContainerRect : m_FillContainerRect;
    if (!Object::op_Implicit(clickRect))
        return;
    const int32_t axis = static_cast<int32_t>(get_axis());
    const Rect area = clickRect->get_rect();
    if (area.get_size().get_Item(axis) <= 0.0f)
        return;
    Vector2 localCursor;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(clickRect, eventData->get_position(), cam, localCursor))
        return;
    localCursor = localCursor - area.get_position();
    const float t = Mathf::Clamp01((localCursor - m_Offset).get_Item(axis) / area.get_size().get_Item(axis));
    set_normalizedValue(get_reverseValue() ? 1.0f - t : t);
}

bool Slider::MayDrag(PointerEventData* eventData)
{
    return IsActive() && IsInteractable() && eventData->get_button() == PointerEventData::InputButton::Left;
}

void Slider::OnPointerDown(PointerEventData* eventData)
{
    if (!MayDrag(eventData))
        return;
    Selectable::OnPointerDown(eventData);
    m_Offset = Vector2(0.0f, 0.0f);
    if (Object::op_Implicit(m_HandleContainerRect) &&
        RectTransformUtility::RectangleContainsScreenPoint(m_HandleRect, eventData->get_position(), eventData->get_enterEventCamera()))
    {
        Vector2 localMousePos;
        if (RectTransformUtility::ScreenPointToLocalPointInRectangle(m_HandleRect, eventData->get_position(),
                                                                     eventData->get_pressEventCamera(), localMousePos))
            m_Offset = localMousePos;
    }
    else
    {
        UpdateDrag(eventData, eventData->get_pressEventCamera());
    }
}

void Slider::OnDrag(PointerEventData* eventData)
{
    if (MayDrag(eventData))
        UpdateDrag(eventData, eventData->get_pressEventCamera());
}

void Slider::OnInitializePotentialDrag(PointerEventData* eventData)
{
    eventData->set_useDragThreshold(false);
}

void Slider::OnMove(EventSystems::AxisEventData* eventData)
{
    MoveAlongAxis(*this, eventData);
}

Selectable* Slider::FindSelectableOnLeft()
{
    return LeavesAxisToMoves(m_Navigation, get_axis() == Axis::Horizontal) ? nullptr : Selectable::FindSelectableOnLeft();
}

Selectable* Slider::FindSelectableOnRight()
{
    return LeavesAxisToMoves(m_Navigation, get_axis() == Axis::Horizontal) ? nullptr : Selectable::FindSelectableOnRight();
}

Selectable* Slider::FindSelectableOnUp()
{
    return LeavesAxisToMoves(m_Navigation, get_axis() == Axis::Vertical) ? nullptr : Selectable::FindSelectableOnUp();
}

Selectable* Slider::FindSelectableOnDown()
{
    return LeavesAxisToMoves(m_Navigation, get_axis() == Axis::Vertical) ? nullptr : Selectable::FindSelectableOnDown();
}
} // namespace KestoEngine::UI
