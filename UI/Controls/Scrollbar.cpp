#include "UI/Controls/Scrollbar.h"

#include "Kits/ClassLibrary/System/Enum.h"
#include "ScriptingAPI/Canvas/RectTransform.h"
#include "ScriptingAPI/Canvas/RectTransformUtility.h"
#include "ScriptingAPI/Core/ScriptAttributes.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Core/YieldInstructions.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/Math/Rect.h"
#include "UI/Controls/AxisMoves.h"
#include "UI/Core/SetPropertyUtility.h"
#include "UI/EventSystems/BaseEventData.h"
#include "UI/EventSystems/EventInterfaces.h"
#include "UI/EventSystems/PointerEventData.h"
#include "UI/UIAssembly.h"

namespace KestoEngine::UI
{
// Stored as their underlying int, so that the fields of these types are kept with the control.
static const lintra::ClassDefinition& s_ScrollbarDirection = lintra::DefineValueType<Scrollbar::Direction>(
    kUIAssembly, "KestoEngine.UI", "Scrollbar/Direction", lintra::kClassPublic, nullptr, lintra::EnumBaseClass());
static const bool s_ScrollbarDirectionNames = System::EnumMembers::DefineNames<Scrollbar::Direction>({{"LeftToRight", Scrollbar::Direction::LeftToRight}, {"RightToLeft", Scrollbar::Direction::RightToLeft}, {"BottomToTop", Scrollbar::Direction::BottomToTop}, {"TopToBottom", Scrollbar::Direction::TopToBottom}});

namespace
{
lintra::Object* RequireRect()
{
    return RequireComponent::New(TypeObjectOf<RectTransform>());
}
} // namespace

using ScrollEvent = Scrollbar::ScrollEvent;
using EventSystems::PointerEventData;

// clang-format off
LINTRA_CLASS(ScrollEvent, kUIAssembly, "KestoEngine.UI", "Scrollbar/ScrollEvent", Events::KestoEvent<float>,
             lintra::kClassPublic | lintra::kClassSerializable)
    LINTRA_CTOR(ctor)
LINTRA_END()

LINTRA_CLASS(Scrollbar, kUIAssembly, "KestoEngine.UI", "Scrollbar", Selectable, lintra::kClassPublic)
    LINTRA_ATTR_OBJECT(RequireComponent, &RequireRect)
    LINTRA_IMPLEMENTS(EventSystems::IBeginDragHandler)
    LINTRA_IMPLEMENTS(EventSystems::IInitializePotentialDragHandler)
    LINTRA_IMPLEMENTS(EventSystems::IDragHandler)
    LINTRA_IMPLEMENTS(ICanvasElement)
    LINTRA_FIELD(m_HandleRect, lintra::kFieldPrivate) LINTRA_ATTR(SerializeField)
    LINTRA_FIELD(m_Direction, lintra::kFieldPrivate) LINTRA_ATTR(SerializeField)
    LINTRA_FIELD(m_Value, lintra::kFieldPrivate) LINTRA_ATTR(SerializeField)
    LINTRA_FIELD(m_Size, lintra::kFieldPrivate) LINTRA_ATTR(SerializeField)
    LINTRA_FIELD(m_NumberOfSteps, lintra::kFieldPrivate) LINTRA_ATTR(SerializeField)
    LINTRA_FIELD(m_OnValueChanged, lintra::kFieldPrivate) LINTRA_ATTR(SerializeField)
    LINTRA_FIELD(m_ContainerRect, lintra::kFieldPrivate)
    LINTRA_FIELD(m_Offset, lintra::kFieldPrivate)
    LINTRA_FIELD(m_Tracker, lintra::kFieldPrivate)
    LINTRA_FIELD(m_PointerDownRepeat, lintra::kFieldPrivate)
    LINTRA_FIELD(isPointerDownAndNotDragging, lintra::kFieldPrivate)
    LINTRA_CTOR(ctor)
    LINTRA_METHOD(get_value, lintra::kMethodPublic)
    LINTRA_METHOD(set_value, lintra::kMethodPublic)
    LINTRA_METHOD(get_size, lintra::kMethodPublic)
    LINTRA_METHOD(set_size, lintra::kMethodPublic)
    LINTRA_VIRTUAL(Rebuild, lintra::kMethodPublic)
    LINTRA_VIRTUAL(OnBeginDrag, lintra::kMethodPublic)
    LINTRA_VIRTUAL(OnDrag, lintra::kMethodPublic)
    LINTRA_VIRTUAL(OnInitializePotentialDrag, lintra::kMethodPublic)
    LINTRA_METHOD(IsDestroyed, lintra::kMethodPublic)
    LINTRA_METHOD(get_transform, lintra::kMethodPublic)
    LINTRA_VIRTUAL(OnEnable, lintra::kMethodFamily)
    LINTRA_VIRTUAL(OnDisable, lintra::kMethodFamily)
    LINTRA_VIRTUAL(OnRectTransformDimensionsChange, lintra::kMethodFamily)
    LINTRA_VIRTUAL(OnPointerDown, lintra::kMethodPublic)
    LINTRA_VIRTUAL(OnPointerUp, lintra::kMethodPublic)
    LINTRA_VIRTUAL(OnMove, lintra::kMethodPublic)
    LINTRA_VIRTUAL(FindSelectableOnLeft, lintra::kMethodPublic)
    LINTRA_VIRTUAL(FindSelectableOnRight, lintra::kMethodPublic)
    LINTRA_VIRTUAL(FindSelectableOnUp, lintra::kMethodPublic)
    LINTRA_VIRTUAL(FindSelectableOnDown, lintra::kMethodPublic)
LINTRA_END()
// clang-format on

void LinkScrollbarClasses()
{
}

void ScrollEvent::ctor()
{
    Events::KestoEvent<float>::ctor();
}

ScrollEvent* ScrollEvent::New()
{
    auto* event = lintra::New<ScrollEvent>(&lintra::ClassStorage<ScrollEvent>());
    event->ctor();
    return event;
}

void Scrollbar::ctor()
{
    m_HandleRect = nullptr;
    m_Direction = Direction::LeftToRight;
    m_Value = 1.0f;
    m_Size = 0.2f;
    m_NumberOfSteps = 0;
    m_OnValueChanged = ScrollEvent::New();
    m_ContainerRect = nullptr;
    m_Offset = Vector2(0.0f, 0.0f);
    m_PointerDownRepeat = nullptr;
    isPointerDownAndNotDragging = false;
    Selectable::ctor();
}

void Scrollbar::set_handleRect(RectTransform* value)
{
    if (!SetPropertyUtility::SetClass(m_HandleRect, value))
        return;
    UpdateCachedReferences();
    UpdateVisuals();
}

void Scrollbar::set_direction(Direction value)
{
    if (SetPropertyUtility::SetStruct(m_Direction, value))
        UpdateVisuals();
}

float Scrollbar::get_value()
{
    if (m_NumberOfSteps <= 1)
        return m_Value;
    const float last = static_cast<float>(m_NumberOfSteps - 1);
    return Mathf::Round(m_Value * last) / last;
}

void Scrollbar::set_size(float value)
{
    if (SetPropertyUtility::SetStruct(m_Size, Mathf::Clamp01(value)))
        UpdateVisuals();
}

void Scrollbar::set_numberOfSteps(int32_t value)
{
    if (!SetPropertyUtility::SetStruct(m_NumberOfSteps, value))
        return;
    Set(m_Value, true);
    UpdateVisuals();
}

void Scrollbar::Rebuild(CanvasUpdate)
{
}

void Scrollbar::OnEnable()
{
    Selectable::OnEnable();
    UpdateCachedReferences();
    Set(m_Value, false);
    UpdateVisuals();
}

void Scrollbar::OnDisable()
{
    m_Tracker.Clear();
    Selectable::OnDisable();
}

void Scrollbar::OnRectTransformDimensionsChange()
{
    UpdateVisuals();
}

void Scrollbar::Set(float input, bool sendCallback)
{
    const float previous = m_Value;
    m_Value = Mathf::Clamp01(input);
    if (previous == get_value())
        return;
    UpdateVisuals();
    if (sendCallback)
        m_OnValueChanged->Invoke(get_value());
}

void Scrollbar::SetDirection(Direction direction, bool includeRectLayouts)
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

void Scrollbar::UpdateCachedReferences()
{
    m_ContainerRect = nullptr;
    if (Object::op_Implicit(m_HandleRect))
    {
        if (Transform* parent = m_HandleRect->get_transform()->get_parent())
            m_ContainerRect = parent->GetComponent<RectTransform>();
    }
}

void Scrollbar::UpdateVisuals()
{
    m_Tracker.Clear();
    if (!Object::op_Implicit(m_ContainerRect))
        return;
    m_Tracker.Add(this, m_HandleRect, DrivenTransformProperties::Anchors);
    Vector2 anchorMin(0.0f, 0.0f);
    Vector2 anchorMax(1.0f, 1.0f);
    const float movement = get_value() * (1.0f - m_Size);
    const int32_t axis = static_cast<int32_t>(get_axis());
    if (get_reverseValue())
    {
        anchorMin.set_Item(axis, 1.0f - movement - m_Size);
        anchorMax.set_Item(axis, 1.0f - movement);
    }
    else
    {
        anchorMin.set_Item(axis, movement);
        anchorMax.set_Item(axis, movement + m_Size);
    }
    m_HandleRect->set_anchorMin(anchorMin);
    m_HandleRect->set_anchorMax(anchorMax);
}

void Scrollbar::UpdateDrag(PointerEventData* eventData)
{
    if (eventData->get_button() != PointerEventData::InputButton::Left || !Object::op_Implicit(m_ContainerRect))
        return;
    Vector2 localCursor;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(m_ContainerRect, eventData->get_position(),
                                                                  eventData->get_pressEventCamera(), localCursor))
        return;
    const Rect container = m_ContainerRect->get_rect();
    const Vector2 handleCorner = localCursor - m_Offset - container.get_position();
    const Vector2 corner = handleCorner - (m_HandleRect->get_rect().get_size() - m_HandleRect->get_sizeDelta()) * 0.5f;
    const float length = (get_axis() == Axis::Horizontal ? container.get_width() : container.get_height()) * (1.0f - m_Size);
    if (length <= 0.0f)
        return;
    switch (m_Direction)
    {
    case Direction::LeftToRight:
        Set(corner.x / length);
        break;
    case Direction::RightToLeft:
        Set(1.0f - corner.x / length);
        break;
    case Direction::BottomToTop:
        Set(corner.y / length);
        break;
    case Direction::TopToBottom:
        Set(1.0f - corner.y / length);
        break;
    }
}

bool Scrollbar::MayDrag(PointerEventData* eventData)
{
    return IsActive() && IsInteractable() && eventData->get_button() == PointerEventData::InputButton::Left;
}

void Scrollbar::OnBeginDrag(PointerEventData* eventData)
{
    isPointerDownAndNotDragging = false;
    if (!MayDrag(eventData) || !Object::op_Implicit(m_ContainerRect))
        return;
    m_Offset = Vector2(0.0f, 0.0f);
    Vector2 localMousePos;
    if (RectTransformUtility::RectangleContainsScreenPoint(m_HandleRect, eventData->get_position(), eventData->get_enterEventCamera()) &&
        RectTransformUtility::ScreenPointToLocalPointInRectangle(m_HandleRect, eventData->get_position(),
                                                                 eventData->get_pressEventCamera(), localMousePos))
        m_Offset = localMousePos - m_HandleRect->get_rect().get_center();
}

void Scrollbar::OnDrag(PointerEventData* eventData)
{
    if (MayDrag(eventData) && Object::op_Implicit(m_ContainerRect))
        UpdateDrag(eventData);
}

void Scrollbar::OnInitializePotentialDrag(PointerEventData* eventData)
{
    eventData->set_useDragThreshold(false);
}

void Scrollbar::OnPointerDown(PointerEventData* eventData)
{
    if (!MayDrag(eventData))
        return;
    Selectable::OnPointerDown(eventData);
    isPointerDownAndNotDragging = true;
    m_PointerDownRepeat = StartCoroutine(ClickRepeat(this, eventData));
}

void Scrollbar::OnPointerUp(PointerEventData* eventData)
{
    Selectable::OnPointerUp(eventData);
    isPointerDownAndNotDragging = false;
}

System::Collections::IteratorBlock Scrollbar::ClickRepeat(Scrollbar* self, PointerEventData* eventData)
{
    while (self->isPointerDownAndNotDragging)
    {
        Vector2 localMousePos;
        if (!RectTransformUtility::RectangleContainsScreenPoint(self->m_HandleRect, eventData->get_position(),
                                                                eventData->get_enterEventCamera()) &&
            RectTransformUtility::ScreenPointToLocalPointInRectangle(self->m_HandleRect, eventData->get_position(),
                                                                     eventData->get_pressEventCamera(), localMousePos))
        {
            const float along = localMousePos.get_Item(static_cast<int32_t>(self->get_axis()));
            self->Set(along < 0.0f ? self->get_value() - self->m_Size : self->get_value() + self->m_Size);
        }
        auto* endOfFrame = lintra::New<WaitForEndOfFrame>(&lintra::ClassStorage<WaitForEndOfFrame>());
        endOfFrame->ctor();
        co_yield endOfFrame;
    }
    self->StopCoroutine(self->m_PointerDownRepeat);
}

void Scrollbar::OnMove(EventSystems::AxisEventData* eventData)
{
    MoveAlongAxis(*this, eventData);
}

Selectable* Scrollbar::FindSelectableOnLeft()
{
    return LeavesAxisToMoves(m_Navigation, get_axis() == Axis::Horizontal) ? nullptr : Selectable::FindSelectableOnLeft();
}

Selectable* Scrollbar::FindSelectableOnRight()
{
    return LeavesAxisToMoves(m_Navigation, get_axis() == Axis::Horizontal) ? nullptr : Selectable::FindSelectableOnRight();
}

Selectable* Scrollbar::FindSelectableOnUp()
{
    return LeavesAxisToMoves(m_Navigation, get_axis() == Axis::Vertical) ? nullptr : Selectable::FindSelectableOnUp();
}

Selectable* Scrollbar::FindSelectableOnDown()
{
    return LeavesAxisToMoves(m_Navigation, get_axis() == Axis::Vertical) ? nullptr : Selectable::FindSelectableOnDown();
}
} // namespace KestoEngine::UI
