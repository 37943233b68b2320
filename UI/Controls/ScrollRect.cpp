#include "UI/Controls/ScrollRect.h"

#include "Kits/ClassLibrary/System/Delegate.h"
#include "Kits/ClassLibrary/System/Enum.h"
#include "ScriptingAPI/Application/Time.h"
#include "ScriptingAPI/Canvas/Canvas.h"
#include "ScriptingAPI/Canvas/RectTransform.h"
#include "ScriptingAPI/Canvas/RectTransformUtility.h"
#include "ScriptingAPI/Core/ScriptAttributes.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/Math/Matrix4x4.h"
#include "ScriptingAPI/Math/Rect.h"
#include "UI/Controls/Scrollbar.h"
#include "UI/Core/CanvasUpdateRegistry.h"
#include "UI/EventSystems/EventInterfaces.h"
#include "UI/EventSystems/PointerEventData.h"
#include "UI/UIAssembly.h"

#include <cmath>
#include <limits>

namespace KestoEngine::UI
{
// Stored as their underlying int, so that the fields of these types are kept with the control.
static const lintra::ClassDefinition& s_ScrollRectMovementType = lintra::DefineValueType<ScrollRect::MovementType>(
    kUIAssembly, "KestoEngine.UI", "ScrollRect/MovementType", lintra::kClassPublic, nullptr, lintra::EnumBaseClass());
static const bool s_ScrollRectMovementTypeNames = System::EnumMembers::DefineNames<ScrollRect::MovementType>({{"Unrestricted", ScrollRect::MovementType::Unrestricted}, {"Elastic", ScrollRect::MovementType::Elastic}, {"Clamped", ScrollRect::MovementType::Clamped}});

namespace
{
lintra::Object* RequireRect()
{
    return RequireComponent::New(TypeObjectOf<RectTransform>());
}

using ScrollListener = Events::KestoAction<float>;

// Changes of the content's position this small are not worth a move: the scroll bars' echo of a
// position they were just given stays below it.
constexpr float kPositionTolerance = 0.01f;
} // namespace

using ScrollRectEvent = ScrollRect::ScrollRectEvent;
using EventSystems::PointerEventData;

// clang-format off
LINTRA_CLASS(ScrollRectEvent, kUIAssembly, "KestoEngine.UI", "ScrollRect/ScrollRectEvent", Events::KestoEvent<Vector2>,
             lintra::kClassPublic | lintra::kClassSerializable)
    LINTRA_CTOR(ctor)
LINTRA_END()

LINTRA_CLASS(ScrollRect, kUIAssembly, "KestoEngine.UI", "ScrollRect", EventSystems::UIBehaviour, lintra::kClassPublic)
    LINTRA_ATTR_OBJECT(RequireComponent, &RequireRect)
    LINTRA_IMPLEMENTS(EventSystems::IInitializePotentialDragHandler)
    LINTRA_IMPLEMENTS(EventSystems::IBeginDragHandler)
    LINTRA_IMPLEMENTS(EventSystems::IEndDragHandler)
    LINTRA_IMPLEMENTS(EventSystems::IDragHandler)
    LINTRA_IMPLEMENTS(EventSystems::IScrollHandler)
    LINTRA_IMPLEMENTS(ICanvasElement)
    LINTRA_FIELD(m_Content, lintra::kFieldPrivate) LINTRA_ATTR(SerializeField)
    LINTRA_FIELD(m_Horizontal, lintra::kFieldPrivate) LINTRA_ATTR(SerializeField)
    LINTRA_FIELD(m_Vertical, lintra::kFieldPrivate) LINTRA_ATTR(SerializeField)
    LINTRA_FIELD(m_MovementType, lintra::kFieldPrivate) LINTRA_ATTR(SerializeField)
    LINTRA_FIELD(m_Elasticity, lintra::kFieldPrivate) LINTRA_ATTR(SerializeField)
    LINTRA_FIELD(m_Inertia, lintra::kFieldPrivate) LINTRA_ATTR(SerializeField)
    LINTRA_FIELD(m_DecelerationRate, lintra::kFieldPrivate) LINTRA_ATTR(SerializeField)
    LINTRA_FIELD(m_ScrollSensitivity, lintra::kFieldPrivate) LINTRA_ATTR(SerializeField)
    LINTRA_FIELD(m_HorizontalScrollbar, lintra::kFieldPrivate) LINTRA_ATTR(SerializeField)
    LINTRA_FIELD(m_VerticalScrollbar, lintra::kFieldPrivate) LINTRA_ATTR(SerializeField)
    LINTRA_FIELD(m_OnValueChanged, lintra::kFieldPrivate) LINTRA_ATTR(SerializeField)
    LINTRA_FIELD(m_PointerStartLocalCursor, lintra::kFieldPrivate)
    LINTRA_FIELD(m_ContentStartPosition, lintra::kFieldPrivate)
    LINTRA_FIELD(m_ViewRect, lintra::kFieldPrivate)
    LINTRA_FIELD(m_ContentBounds, lintra::kFieldPrivate)
    LINTRA_FIELD(m_ViewBounds, lintra::kFieldPrivate)
    LINTRA_FIELD(m_Velocity, lintra::kFieldPrivate)
    LINTRA_FIELD(m_Dragging, lintra::kFieldPrivate)
    LINTRA_FIELD(m_PrevPosition, lintra::kFieldPrivate)
    LINTRA_FIELD(m_PrevContentBounds, lintra::kFieldPrivate)
    LINTRA_FIELD(m_PrevViewBounds, lintra::kFieldPrivate)
    LINTRA_FIELD(m_HasRebuiltLayout, lintra::kFieldPrivate)
    LINTRA_FIELD(m_Corners, lintra::kFieldPrivate)
    LINTRA_CTOR(ctor)
    LINTRA_METHOD(get_content, lintra::kMethodPublic)
    LINTRA_METHOD(set_content, lintra::kMethodPublic)
    LINTRA_METHOD(get_horizontalScrollbar, lintra::kMethodPublic)
    LINTRA_METHOD(set_horizontalScrollbar, lintra::kMethodPublic)
    LINTRA_METHOD(get_verticalScrollbar, lintra::kMethodPublic)
    LINTRA_METHOD(set_verticalScrollbar, lintra::kMethodPublic)
    LINTRA_METHOD(get_velocity, lintra::kMethodPublic)
    LINTRA_METHOD(set_velocity, lintra::kMethodPublic)
    LINTRA_METHOD(get_normalizedPosition, lintra::kMethodPublic)
    LINTRA_METHOD(set_normalizedPosition, lintra::kMethodPublic)
    LINTRA_METHOD(get_horizontalNormalizedPosition, lintra::kMethodPublic)
    LINTRA_METHOD(set_horizontalNormalizedPosition, lintra::kMethodPublic)
    LINTRA_METHOD(get_verticalNormalizedPosition, lintra::kMethodPublic)
    LINTRA_METHOD(set_verticalNormalizedPosition, lintra::kMethodPublic)
    LINTRA_METHOD(SetHorizontalNormalizedPosition, lintra::kMethodPrivate)
    LINTRA_METHOD(SetVerticalNormalizedPosition, lintra::kMethodPrivate)
    LINTRA_VIRTUAL(Rebuild, lintra::kMethodPublic)
    LINTRA_VIRTUAL(StopMovement, lintra::kMethodPublic)
    LINTRA_VIRTUAL(OnScroll, lintra::kMethodPublic)
    LINTRA_VIRTUAL(OnInitializePotentialDrag, lintra::kMethodPublic)
    LINTRA_VIRTUAL(OnBeginDrag, lintra::kMethodPublic)
    LINTRA_VIRTUAL(OnEndDrag, lintra::kMethodPublic)
    LINTRA_VIRTUAL(OnDrag, lintra::kMethodPublic)
    LINTRA_VIRTUAL(SetContentAnchoredPosition, lintra::kMethodFamily)
    LINTRA_VIRTUAL(LateUpdate, lintra::kMethodFamily)
    LINTRA_METHOD(IsDestroyed, lintra::kMethodPublic)
    LINTRA_METHOD(get_transform, lintra::kMethodPublic)
    LINTRA_VIRTUAL(OnEnable, lintra::kMethodFamily)
    LINTRA_VIRTUAL(OnDisable, lintra::kMethodFamily)
    LINTRA_VIRTUAL(IsActive, lintra::kMethodPublic)
LINTRA_END()
// clang-format on

void LinkScrollRectClasses()
{
}

void ScrollRectEvent::ctor()
{
    Events::KestoEvent<Vector2>::ctor();
}

ScrollRectEvent* ScrollRectEvent::New()
{
    auto* event = lintra::New<ScrollRectEvent>(&lintra::ClassStorage<ScrollRectEvent>());
    event->ctor();
    return event;
}

void ScrollRect::ctor()
{
    m_Content = nullptr;
    m_Horizontal = true;
    m_Vertical = true;
    m_MovementType = MovementType::Elastic;
    m_Elasticity = 0.1f;
    m_Inertia = true;
    m_DecelerationRate = 0.135f;
    m_ScrollSensitivity = 1.0f;
    m_HorizontalScrollbar = nullptr;
    m_VerticalScrollbar = nullptr;
    m_OnValueChanged = ScrollRectEvent::New();
    m_PointerStartLocalCursor = Vector2::get_zero();
    m_ContentStartPosition = Vector2::get_zero();
    m_ViewRect = nullptr;
    m_ContentBounds = Bounds();
    m_ViewBounds = Bounds();
    m_Velocity = Vector2::get_zero();
    m_Dragging = false;
    m_PrevPosition = Vector2::get_zero();
    m_PrevContentBounds = Bounds();
    m_PrevViewBounds = Bounds();
    m_HasRebuiltLayout = false;
    m_Corners = lintra::NewArrayOf<Vector3>(lintra::ClassOf<Vector3>(), 4);
    UIBehaviour::ctor();
}

void ScrollRect::set_horizontalScrollbar(Scrollbar* value)
{
    ListenToScrollbar(m_HorizontalScrollbar, 0, false);
    m_HorizontalScrollbar = value;
    ListenToScrollbar(m_HorizontalScrollbar, 0, true);
}

void ScrollRect::set_verticalScrollbar(Scrollbar* value)
{
    ListenToScrollbar(m_VerticalScrollbar, 1, false);
    m_VerticalScrollbar = value;
    ListenToScrollbar(m_VerticalScrollbar, 1, true);
}

void ScrollRect::ListenToScrollbar(Scrollbar* bar, int32_t axis, bool listen)
{
    if (!Object::op_Implicit(bar))
        return;
    ScrollListener* listener = axis == 0 ? System::NewDelegate<ScrollListener, &ScrollRect::SetHorizontalNormalizedPosition>(this)
                                         : System::NewDelegate<ScrollListener, &ScrollRect::SetVerticalNormalizedPosition>(this);
    if (listen)
        bar->get_onValueChanged()->AddListener(listener);
    else
        bar->get_onValueChanged()->RemoveListener(listener);
}

RectTransform* ScrollRect::get_viewRect()
{
    if (!Object::op_Implicit(m_ViewRect))
        m_ViewRect = lintra::As<RectTransform>(get_transform());
    return m_ViewRect;
}

Vector2 ScrollRect::get_normalizedPosition()
{
    const float x = NormalizedPosition(0);
    return Vector2(x, NormalizedPosition(1));
}

void ScrollRect::set_normalizedPosition(Vector2 value)
{
    SetNormalizedPosition(value.x, 0);
    SetNormalizedPosition(value.y, 1);
}

float ScrollRect::NormalizedPosition(int32_t axis)
{
    UpdateBounds();
    const float contentSize = m_ContentBounds.get_size().get_Item(axis);
    const float viewSize = m_ViewBounds.get_size().get_Item(axis);
    const float viewMin = m_ViewBounds.get_min().get_Item(axis);
    const float contentMin = m_ContentBounds.get_min().get_Item(axis);
    // The spring leaves content it brought back a few hundred-thousandths of a unit short of the
    // edge (smaller moves are not made); that must not read as the far end.
    if (contentSize <= viewSize)
        return viewMin - contentMin > kPositionTolerance ? 1.0f : 0.0f;
    return (viewMin - contentMin) / (contentSize - viewSize);
}

void ScrollRect::SetNormalizedPosition(float value, int32_t axis)
{
    EnsureLayoutHasRebuilt();
    UpdateBounds();
    if (!Object::op_Implicit(m_Content))
        return;
    const float hidden = m_ContentBounds.get_size().get_Item(axis) - m_ViewBounds.get_size().get_Item(axis);
    const float targetMin = m_ViewBounds.get_min().get_Item(axis) - value * hidden;
    Vector3 localPosition = m_Content->get_localPosition();
    const float newLocal = localPosition.get_Item(axis) + targetMin - m_ContentBounds.get_min().get_Item(axis);
    if (Mathf::Abs(localPosition.get_Item(axis) - newLocal) <= kPositionTolerance)
        return;
    localPosition.set_Item(axis, newLocal);
    m_Content->set_localPosition(localPosition);
    m_Velocity.set_Item(axis, 0.0f);
    UpdateBounds();
}

void ScrollRect::StopMovement()
{
    m_Velocity = Vector2::get_zero();
}

void ScrollRect::Rebuild(CanvasUpdate executing)
{
    if (executing != CanvasUpdate::PostLayout)
        return;
    UpdateBounds();
    UpdateScrollbars(Vector2::get_zero());
    UpdatePrevData();
    m_HasRebuiltLayout = true;
}

void ScrollRect::OnEnable()
{
    UIBehaviour::OnEnable();
    ListenToScrollbar(m_HorizontalScrollbar, 0, true);
    ListenToScrollbar(m_VerticalScrollbar, 1, true);
    CanvasUpdateRegistry::RegisterCanvasElementForLayoutRebuild(this);
}

void ScrollRect::OnDisable()
{
    CanvasUpdateRegistry::UnRegisterCanvasElementForRebuild(this);
    ListenToScrollbar(m_HorizontalScrollbar, 0, false);
    ListenToScrollbar(m_VerticalScrollbar, 1, false);
    m_HasRebuiltLayout = false;
    UIBehaviour::OnDisable();
}

bool ScrollRect::IsActive()
{
    return UIBehaviour::IsActive() && Object::op_Implicit(m_Content);
}

bool ScrollRect::IsLeftButton(PointerEventData* eventData)
{
    return eventData->get_button() == PointerEventData::InputButton::Left;
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData*)
{
    m_Velocity = Vector2::get_zero();
}

void ScrollRect::OnBeginDrag(PointerEventData* eventData)
{
    if (!IsLeftButton(eventData) || !IsActive())
        return;
    UpdateBounds();
    m_PointerStartLocalCursor = Vector2::get_zero();
    RectTransformUtility::ScreenPointToLocalPointInRectangle(get_viewRect(), eventData->get_position(),
                                                             eventData->get_pressEventCamera(), m_PointerStartLocalCursor);
    m_ContentStartPosition = m_Content->get_anchoredPosition();
    m_Dragging = true;
}

void ScrollRect::OnEndDrag(PointerEventData* eventData)
{
    if (!IsLeftButton(eventData))
        return;
    m_Dragging = false;
}

void ScrollRect::OnDrag(PointerEventData* eventData)
{
    if (!IsLeftButton(eventData) || !IsActive())
        return;
    Vector2 localCursor;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(get_viewRect(), eventData->get_position(),
                                                                  eventData->get_pressEventCamera(), localCursor))
        return;
    UpdateBounds();
    Vector2 position = m_ContentStartPosition + (localCursor - m_PointerStartLocalCursor);
    const Vector2 offset = CalculateOffset(position - m_Content->get_anchoredPosition());
    position = position + offset;
    if (m_MovementType == MovementType::Elastic)
    {
        const Vector3 viewSize = m_ViewBounds.get_size();
        if (offset.x != 0.0f)
            position.x = position.x - RubberDelta(offset.x, viewSize.x);
        if (offset.y != 0.0f)
            position.y = position.y - RubberDelta(offset.y, viewSize.y);
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnScroll(PointerEventData* data)
{
    if (!IsActive())
        return;
    EnsureLayoutHasRebuilt();
    UpdateBounds();
    Vector2 delta = data->get_scrollDelta();
    delta.y = -delta.y;
    if (m_Vertical && !m_Horizontal)
    {
        if (Mathf::Abs(delta.x) > Mathf::Abs(delta.y))
            delta.y = delta.x;
        delta.x = 0.0f;
    }
    if (m_Horizontal && !m_Vertical)
    {
        if (Mathf::Abs(delta.y) > Mathf::Abs(delta.x))
            delta.x = delta.y;
        delta.y = 0.0f;
    }
    Vector2 position = m_Content->get_anchoredPosition();
    position = position + delta * m_ScrollSensitivity;
    if (m_MovementType == MovementType::Clamped)
        position = position + CalculateOffset(position - m_Content->get_anchoredPosition());
    SetContentAnchoredPosition(position);
    UpdateBounds();
}

void ScrollRect::SetContentAnchoredPosition(Vector2 position)
{
    const Vector2 current = m_Content->get_anchoredPosition();
    if (!m_Horizontal)
        position.x = current.x;
    if (!m_Vertical)
        position.y = current.y;
    if (position == current)
        return;
    m_Content->set_anchoredPosition(position);
    UpdateBounds();
}

void ScrollRect::LateUpdate()
{
    if (!Object::op_Implicit(m_Content))
        return;
    EnsureLayoutHasRebuilt();
    UpdateBounds();
    const float deltaTime = Time::get_unscaledDeltaTime();
    Vector2 offset = CalculateOffset(Vector2::get_zero());
    if (!m_Dragging && (offset != Vector2::get_zero() || m_Velocity != Vector2::get_zero()))
    {
        Vector2 position = m_Content->get_anchoredPosition();
        for (int32_t axis = 0; axis < 2; ++axis)
        {
            if (m_MovementType == MovementType::Elastic && offset.get_Item(axis) != 0.0f)
            {
                float speed = m_Velocity.get_Item(axis);
                const float current = m_Content->get_anchoredPosition().get_Item(axis);
                position.set_Item(axis, Mathf::SmoothDamp(current, current + offset.get_Item(axis), speed, m_Elasticity,
                                                          std::numeric_limits<float>::infinity(), deltaTime));
                m_Velocity.set_Item(axis, speed);
            }
            else if (m_Inertia)
            {
                float speed = m_Velocity.get_Item(axis) * std::pow(m_DecelerationRate, deltaTime);
                if (Mathf::Abs(speed) < 1.0f)
                    speed = 0.0f;
                m_Velocity.set_Item(axis, speed);
                position.set_Item(axis, position.get_Item(axis) + speed * deltaTime);
            }
            else
            {
                m_Velocity.set_Item(axis, 0.0f);
            }
        }
        if (m_Velocity != Vector2::get_zero())
        {
            if (m_MovementType == MovementType::Clamped)
            {
                offset = CalculateOffset(position - m_Content->get_anchoredPosition());
                position = position + offset;
            }
            SetContentAnchoredPosition(position);
        }
    }
    // A frame of no time measures no speed: dividing by it would leave the view coasting on an
    // infinite or undefined velocity after the release.
    if (m_Dragging && m_Inertia && deltaTime > 0.0f)
    {
        const Vector2 newVelocity = (m_Content->get_anchoredPosition() - m_PrevPosition) / deltaTime;
        m_Velocity = Vector2::Lerp(m_Velocity, newVelocity, deltaTime * 10.0f);
    }
    if (!(m_ViewBounds == m_PrevViewBounds) || !(m_ContentBounds == m_PrevContentBounds) ||
        m_Content->get_anchoredPosition() != m_PrevPosition)
    {
        UpdateScrollbars(offset);
        m_OnValueChanged->Invoke(get_normalizedPosition());
        UpdatePrevData();
    }
}

void ScrollRect::UpdatePrevData()
{
    m_PrevPosition = Object::op_Implicit(m_Content) ? m_Content->get_anchoredPosition() : Vector2::get_zero();
    m_PrevViewBounds = m_ViewBounds;
    m_PrevContentBounds = m_ContentBounds;
}

void ScrollRect::UpdateScrollbars(Vector2 offset)
{
    const Vector3 contentSize = m_ContentBounds.get_size();
    const Vector3 viewSize = m_ViewBounds.get_size();
    if (Object::op_Implicit(m_HorizontalScrollbar))
    {
        m_HorizontalScrollbar->set_size(
            contentSize.x > 0.0f ? Mathf::Clamp01((viewSize.x - Mathf::Abs(offset.x)) / contentSize.x) : 1.0f);
        m_HorizontalScrollbar->set_value(get_horizontalNormalizedPosition());
    }
    if (Object::op_Implicit(m_VerticalScrollbar))
    {
        m_VerticalScrollbar->set_size(
            contentSize.y > 0.0f ? Mathf::Clamp01((viewSize.y - Mathf::Abs(offset.y)) / contentSize.y) : 1.0f);
        m_VerticalScrollbar->set_value(get_verticalNormalizedPosition());
    }
}

void ScrollRect::UpdateBounds()
{
    const Rect view = get_viewRect()->get_rect();
    const Vector2 viewCenter = view.get_center();
    const Vector2 viewSize = view.get_size();
    m_ViewBounds = Bounds(Vector3(viewCenter.x, viewCenter.y, 0.0f), Vector3(viewSize.x, viewSize.y, 0.0f));
    m_ContentBounds = GetBounds();
    if (!Object::op_Implicit(m_Content))
        return;
    // Content smaller than the view counts as large as the view, placed by its pivot.
    Vector3 contentSize = m_ContentBounds.get_size();
    Vector3 contentCenter = m_ContentBounds.get_center();
    const Vector2 pivot = m_Content->get_pivot();
    const Vector3 excess = m_ViewBounds.get_size() - contentSize;
    if (excess.x > 0.0f)
    {
        contentCenter.x -= excess.x * (pivot.x - 0.5f);
        contentSize.x = m_ViewBounds.get_size().x;
    }
    if (excess.y > 0.0f)
    {
        contentCenter.y -= excess.y * (pivot.y - 0.5f);
        contentSize.y = m_ViewBounds.get_size().y;
    }
    m_ContentBounds.set_size(contentSize);
    m_ContentBounds.set_center(contentCenter);
}

Bounds ScrollRect::GetBounds()
{
    if (!Object::op_Implicit(m_Content))
        return Bounds();
    constexpr float kLargest = std::numeric_limits<float>::max();
    Vector3 min(kLargest, kLargest, kLargest);
    Vector3 max(-kLargest, -kLargest, -kLargest);
    m_Content->GetWorldCorners(m_Corners);
    const Matrix4x4 toLocal = get_viewRect()->get_worldToLocalMatrix();
    for (int32_t i = 0; i < 4; ++i)
    {
        const Vector3 corner = toLocal.MultiplyPoint3x4(m_Corners->Elements()[i]);
        min = Vector3::Min(corner, min);
        max = Vector3::Max(corner, max);
    }
    Bounds bounds(min, Vector3::get_zero());
    bounds.Encapsulate(max);
    return bounds;
}

Vector2 ScrollRect::CalculateOffset(Vector2 delta)
{
    Vector2 offset = Vector2::get_zero();
    if (m_MovementType == MovementType::Unrestricted)
        return offset;
    const Vector3 viewMin = m_ViewBounds.get_min();
    const Vector3 viewMax = m_ViewBounds.get_max();
    Vector2 min(m_ContentBounds.get_min().x, m_ContentBounds.get_min().y);
    Vector2 max(m_ContentBounds.get_max().x, m_ContentBounds.get_max().y);
    if (m_Horizontal)
    {
        min.x += delta.x;
        max.x += delta.x;
        if (min.x > viewMin.x)
            offset.x = viewMin.x - min.x;
        else if (max.x < viewMax.x)
            offset.x = viewMax.x - max.x;
    }
    if (m_Vertical)
    {
        min.y += delta.y;
        max.y += delta.y;
        if (max.y < viewMax.y)
            offset.y = viewMax.y - max.y;
        else if (min.y > viewMin.y)
            offset.y = viewMin.y - min.y;
    }
    return offset;
}

float ScrollRect::RubberDelta(float overStretching, float viewSize)
{
    return (1.0f - 1.0f / (Mathf::Abs(overStretching) * 0.55f / viewSize + 1.0f)) * viewSize * Mathf::Sign(overStretching);
}

void ScrollRect::EnsureLayoutHasRebuilt()
{
    if (!m_HasRebuiltLayout && !CanvasUpdateRegistry::IsRebuildingLayout())
        Canvas::ForceUpdateCanvases();
}
} // namespace KestoEngine::UI
