#include "UI/EventSystems/PointerInputModule.h"

#include "Kits/ClassLibrary/System/String.h"
#include "Kits/ClassLibrary/System/Text/StringBuilder.h"
#include "ScriptingAPI/Application/Input.h"
#include "ScriptingAPI/Application/Time.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "UI/EventSystems/EventSystem.h"
#include "UI/EventSystems/ExecuteEvents.h"
#include "UI/UIAssembly.h"

namespace KestoEngine::EventSystems
{
using MouseButtonEventData = PointerInputModule::MouseButtonEventData;
using ButtonState = PointerInputModule::ButtonState;
using MouseState = PointerInputModule::MouseState;
using FramePressState = PointerEventData::FramePressState;
using InputButton = PointerEventData::InputButton;

// clang-format off
LINTRA_CLASS(MouseButtonEventData, UI::kUIAssembly, "KestoEngine.EventSystems", "PointerInputModule/MouseButtonEventData",
             lintra::Object, lintra::kClassPublic)
    LINTRA_FIELD(buttonState, lintra::kFieldPublic)
    LINTRA_FIELD(buttonData, lintra::kFieldPublic)
    LINTRA_METHOD(PressedThisFrame, lintra::kMethodPublic)
    LINTRA_METHOD(ReleasedThisFrame, lintra::kMethodPublic)
LINTRA_END()
LINTRA_CLASS(ButtonState, UI::kUIAssembly, "KestoEngine.EventSystems", "PointerInputModule/ButtonState", lintra::Object,
             lintra::kClassPublic)
    LINTRA_FIELD(m_Button, lintra::kFieldPrivate)
    LINTRA_FIELD(m_EventData, lintra::kFieldPrivate)
    LINTRA_METHOD(get_button, lintra::kMethodPublic)
    LINTRA_METHOD(get_eventData, lintra::kMethodPublic)
LINTRA_END()
LINTRA_CLASS(MouseState, UI::kUIAssembly, "KestoEngine.EventSystems", "PointerInputModule/MouseState", lintra::Object,
             lintra::kClassPublic)
    LINTRA_FIELD(m_TrackedButtons, lintra::kFieldPrivate)
    LINTRA_METHOD(AnyPressesThisFrame, lintra::kMethodPublic)
    LINTRA_METHOD(AnyReleasesThisFrame, lintra::kMethodPublic)
    LINTRA_METHOD(GetButtonState, lintra::kMethodPublic)
    LINTRA_METHOD(SetButtonState, lintra::kMethodPublic)
LINTRA_END()
LINTRA_CLASS(PointerInputModule, UI::kUIAssembly, "KestoEngine.EventSystems", "PointerInputModule", BaseInputModule,
             lintra::kClassPublic | lintra::kClassAbstract)
    LINTRA_LITERAL(kMouseLeftId, int32_t, lintra::kFieldPublic)
    LINTRA_LITERAL(kMouseRightId, int32_t, lintra::kFieldPublic)
    LINTRA_LITERAL(kMouseMiddleId, int32_t, lintra::kFieldPublic)
    LINTRA_LITERAL(kFakeTouchesId, int32_t, lintra::kFieldPublic)
    LINTRA_FIELD(m_PointerData, lintra::kFieldFamily)
    LINTRA_FIELD(m_MouseState, lintra::kFieldPrivate)
    LINTRA_CTOR(ctor)
    LINTRA_METHOD(RemovePointerData, lintra::kMethodFamily)
    LINTRA_METHOD(GetLastPointerEventData, lintra::kMethodFamily)
    LINTRA_METHOD(CopyFromTo, lintra::kMethodFamily)
    LINTRA_METHOD(StateForMouseButton, lintra::kMethodFamily)
    LINTRA_VIRTUAL(GetMousePointerEventData, lintra::kMethodFamily)
    LINTRA_METHOD(ShouldStartDrag, lintra::kMethodPrivate)
    LINTRA_VIRTUAL(ProcessMove, lintra::kMethodFamily)
    LINTRA_VIRTUAL(ProcessDrag, lintra::kMethodFamily)
    LINTRA_VIRTUAL(IsPointerOverGameObject, lintra::kMethodPublic)
    LINTRA_METHOD(ClearSelection, lintra::kMethodFamily)
    LINTRA_METHOD(DeselectIfSelectionChanged, lintra::kMethodFamily)
    LINTRA_VIRTUAL(ToString, lintra::kMethodPublic)
LINTRA_END()
// clang-format on

void LinkPointerInputModuleClasses()
{
}

MouseButtonEventData* MouseButtonEventData::New()
{
    return lintra::New<MouseButtonEventData>(&lintra::ClassStorage<MouseButtonEventData>());
}

bool MouseButtonEventData::PressedThisFrame()
{
    return buttonState == FramePressState::Pressed || buttonState == FramePressState::PressedAndReleased;
}

bool MouseButtonEventData::ReleasedThisFrame()
{
    return buttonState == FramePressState::Released || buttonState == FramePressState::PressedAndReleased;
}

ButtonState* ButtonState::New(InputButton button)
{
    auto* made = lintra::New<ButtonState>(&lintra::ClassStorage<ButtonState>());
    made->m_Button = button;
    made->m_EventData = MouseButtonEventData::New();
    return made;
}

MouseState* MouseState::New()
{
    auto* made = lintra::New<MouseState>(&lintra::ClassStorage<MouseState>());
    made->m_TrackedButtons = lintra::List<ButtonState*>::New();
    return made;
}

bool MouseState::AnyPressesThisFrame()
{
    for (int32_t i = 0; i < m_TrackedButtons->get_Count(); ++i)
    {
        if (m_TrackedButtons->get_Item(i)->get_eventData()->PressedThisFrame())
            return true;
    }
    return false;
}

bool MouseState::AnyReleasesThisFrame()
{
    for (int32_t i = 0; i < m_TrackedButtons->get_Count(); ++i)
    {
        if (m_TrackedButtons->get_Item(i)->get_eventData()->ReleasedThisFrame())
            return true;
    }
    return false;
}

ButtonState* MouseState::GetButtonState(InputButton button)
{
    for (int32_t i = 0; i < m_TrackedButtons->get_Count(); ++i)
    {
        if (m_TrackedButtons->get_Item(i)->get_button() == button)
            return m_TrackedButtons->get_Item(i);
    }
    ButtonState* tracked = ButtonState::New(button);
    m_TrackedButtons->Add(tracked);
    return tracked;
}

void MouseState::SetButtonState(InputButton button, FramePressState stateForMouseButton, PointerEventData* data)
{
    MouseButtonEventData* eventData = GetButtonState(button)->get_eventData();
    eventData->buttonState = stateForMouseButton;
    eventData->buttonData = data;
}

void PointerInputModule::ctor()
{
    m_PointerData = PointerMap::New();
    m_MouseState = MouseState::New();
    BaseInputModule::ctor();
}

bool PointerInputModule::GetPointerData(int32_t id, PointerEventData*& data, bool create)
{
    data = nullptr;
    if (!m_PointerData->TryGetValue(id, data) && create)
    {
        data = PointerEventData::New(get_eventSystem());
        data->set_pointerId(id);
        m_PointerData->Add(id, data);
        return true;
    }
    return false;
}

void PointerInputModule::RemovePointerData(PointerEventData* data)
{
    m_PointerData->Remove(data->get_pointerId());
}

PointerEventData* PointerInputModule::GetLastPointerEventData(int32_t id)
{
    PointerEventData* data = nullptr;
    GetPointerData(id, data, false);
    return data;
}

namespace
{
// The frame's top hit of the pointer, through the module's one result list.
void CastPointer(EventSystem* eventSystem, PointerEventData* data, lintra::List<RaycastResult>* cache)
{
    eventSystem->RaycastAll(data, cache);
    data->set_pointerCurrentRaycast(BaseInputModule::FindFirstRaycast(cache));
    cache->Clear();
}
} // namespace

PointerEventData* PointerInputModule::GetTouchPointerEventData(Touch input, bool& pressed, bool& released)
{
    PointerEventData* data = nullptr;
    const bool created = GetPointerData(input.get_fingerId(), data, true);
    data->Reset();
    const TouchPhase phase = input.get_phase();
    pressed = created || phase == TouchPhase::Began;
    released = phase == TouchPhase::Canceled || phase == TouchPhase::Ended;
    if (created)
        data->set_position(input.get_position());
    data->set_delta(pressed ? Vector2::get_zero() : input.get_position() - data->get_position());
    data->set_position(input.get_position());
    data->set_button(InputButton::Left);
    CastPointer(get_eventSystem(), data, m_RaycastResultCache);
    return data;
}

void PointerInputModule::CopyFromTo(PointerEventData* from, PointerEventData* to)
{
    to->set_position(from->get_position());
    to->set_delta(from->get_delta());
    to->set_scrollDelta(from->get_scrollDelta());
    to->set_pointerCurrentRaycast(from->get_pointerCurrentRaycast());
    to->set_pointerEnter(from->get_pointerEnter());
}

FramePressState PointerInputModule::StateForMouseButton(int32_t buttonId)
{
    const bool pressed = Input::GetMouseButtonDown(buttonId);
    const bool released = Input::GetMouseButtonUp(buttonId);
    if (pressed && released)
        return FramePressState::PressedAndReleased;
    if (pressed)
        return FramePressState::Pressed;
    if (released)
        return FramePressState::Released;
    return FramePressState::NotChanged;
}

MouseState* PointerInputModule::GetMousePointerEventData()
{
    PointerEventData* leftData = nullptr;
    const bool created = GetPointerData(kMouseLeftId, leftData, true);
    leftData->Reset();
    const Vector3 mouse = Input::get_mousePosition();
    const Vector2 position(mouse.x, mouse.y);
    if (created)
        leftData->set_position(position);
    leftData->set_delta(position - leftData->get_position());
    leftData->set_position(position);
    const Vector3 scroll = Input::get_mouseScrollDelta();
    leftData->set_scrollDelta(Vector2(scroll.x, scroll.y));
    leftData->set_button(InputButton::Left);
    CastPointer(get_eventSystem(), leftData, m_RaycastResultCache);

    PointerEventData* rightData = nullptr;
    GetPointerData(kMouseRightId, rightData, true);
    CopyFromTo(leftData, rightData);
    rightData->set_button(InputButton::Right);
    PointerEventData* middleData = nullptr;
    GetPointerData(kMouseMiddleId, middleData, true);
    CopyFromTo(leftData, middleData);
    middleData->set_button(InputButton::Middle);

    m_MouseState->SetButtonState(InputButton::Left, StateForMouseButton(0), leftData);
    m_MouseState->SetButtonState(InputButton::Right, StateForMouseButton(1), rightData);
    m_MouseState->SetButtonState(InputButton::Middle, StateForMouseButton(2), middleData);
    return m_MouseState;
}

bool PointerInputModule::ShouldStartDrag(Vector2 pressPos, Vector2 currentPos, float threshold, bool useDragThreshold)
{
    if (!useDragThreshold)
        return true;
    return (pressPos - currentPos).get_sqrMagnitude() >= threshold * threshold;
}

void PointerInputModule::ProcessMove(PointerEventData* pointerEvent)
{
    HandlePointerExitAndEnter(pointerEvent, pointerEvent->get_pointerCurrentRaycast().get_gameObject());
}

void PointerInputModule::ProcessDrag(PointerEventData* pointerEvent)
{
    // Drags start and go on only in frames with movement.
    if (pointerEvent->get_delta().get_sqrMagnitude() == 0.0f)
        return;
    GameObject* drag = pointerEvent->get_pointerDrag();
    if (Object::op_Implicit(drag) && !pointerEvent->get_dragging() &&
        ShouldStartDrag(pointerEvent->get_pressPosition(), pointerEvent->get_position(),
                        static_cast<float>(get_eventSystem()->get_pixelDragThreshold()), pointerEvent->get_useDragThreshold()))
    {
        ExecuteEvents::Execute(drag, pointerEvent, ExecuteEvents::get_beginDragHandler());
        pointerEvent->set_dragging(true);
    }
    if (pointerEvent->get_dragging() && Object::op_Implicit(drag))
    {
        if (pointerEvent->get_pointerPress() != drag)
        {
            ExecuteEvents::Execute(pointerEvent->get_pointerPress(), pointerEvent, ExecuteEvents::get_pointerUpHandler());
            pointerEvent->set_eligibleForClick(false);
            pointerEvent->set_pointerPress(nullptr);
            pointerEvent->set_rawPointerPress(nullptr);
        }
        ExecuteEvents::Execute(drag, pointerEvent, ExecuteEvents::get_dragHandler());
    }
}

bool PointerInputModule::IsPointerOverGameObject(int32_t pointerId)
{
    PointerEventData* last = GetLastPointerEventData(pointerId);
    return last != nullptr && Object::op_Implicit(last->get_pointerEnter());
}

void PointerInputModule::ClearSelection()
{
    BaseEventData* data = GetBaseEventData();
    for (auto entry : *m_PointerData)
        HandlePointerExitAndEnter(entry.get_Value(), nullptr);
    m_PointerData->Clear();
    get_eventSystem()->SetSelectedGameObject(nullptr, data);
}

void PointerInputModule::DeselectIfSelectionChanged(GameObject* currentOverGo, BaseEventData* pointerEvent)
{
    GameObject* selectHandler = ExecuteEvents::GetEventHandler<ISelectHandler>(currentOverGo);
    if (selectHandler != get_eventSystem()->get_currentSelectedGameObject())
        get_eventSystem()->SetSelectedGameObject(nullptr, pointerEvent);
}

namespace
{
// A second press on the same object within this many seconds counts as a further click.
constexpr float kDoubleClickSeconds = 0.3f;
} // namespace

void PointerInputModule::ProcessPointerPress(PointerEventData* pointerEvent, PointerKind kind)
{
    GameObject* currentOverGo = pointerEvent->get_pointerCurrentRaycast().get_gameObject();
    pointerEvent->set_eligibleForClick(true);
    pointerEvent->set_delta(Vector2::get_zero());
    pointerEvent->set_dragging(false);
    pointerEvent->set_useDragThreshold(true);
    pointerEvent->set_pressPosition(pointerEvent->get_position());
    pointerEvent->set_pointerPressRaycast(pointerEvent->get_pointerCurrentRaycast());
    DeselectIfSelectionChanged(currentOverGo, pointerEvent);
    if (kind == PointerKind::Touch && pointerEvent->get_pointerEnter() != currentOverGo)
    {
        HandlePointerExitAndEnter(pointerEvent, currentOverGo);
        pointerEvent->set_pointerEnter(currentOverGo);
    }
    GameObject* newPressed = ExecuteEvents::ExecuteHierarchy(currentOverGo, pointerEvent, ExecuteEvents::get_pointerDownHandler());
    if (newPressed == nullptr)
        newPressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(currentOverGo);
    const float time = Time::get_unscaledTime();
    if (newPressed == pointerEvent->get_lastPress())
    {
        const float diffTime = time - pointerEvent->get_clickTime();
        pointerEvent->set_clickCount(diffTime < kDoubleClickSeconds ? pointerEvent->get_clickCount() + 1 : 1);
        pointerEvent->set_clickTime(time);
    }
    else
        pointerEvent->set_clickCount(1);
    pointerEvent->set_pointerPress(newPressed);
    pointerEvent->set_rawPointerPress(currentOverGo);
    pointerEvent->set_clickTime(time);
    pointerEvent->set_pointerDrag(ExecuteEvents::GetEventHandler<IDragHandler>(currentOverGo));
    if (Object::op_Implicit(pointerEvent->get_pointerDrag()))
        ExecuteEvents::Execute(pointerEvent->get_pointerDrag(), pointerEvent, ExecuteEvents::get_initializePotentialDrag());
}

void PointerInputModule::ProcessPointerRelease(PointerEventData* pointerEvent, PointerKind kind)
{
    GameObject* currentOverGo = pointerEvent->get_pointerCurrentRaycast().get_gameObject();
    ExecuteEvents::Execute(pointerEvent->get_pointerPress(), pointerEvent, ExecuteEvents::get_pointerUpHandler());
    GameObject* pointerUpHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(currentOverGo);
    if (pointerEvent->get_pointerPress() == pointerUpHandler && pointerEvent->get_eligibleForClick())
        ExecuteEvents::Execute(pointerEvent->get_pointerPress(), pointerEvent, ExecuteEvents::get_pointerClickHandler());
    else if (Object::op_Implicit(pointerEvent->get_pointerDrag()))
        ExecuteEvents::ExecuteHierarchy(currentOverGo, pointerEvent, ExecuteEvents::get_dropHandler());
    pointerEvent->set_eligibleForClick(false);
    pointerEvent->set_pointerPress(nullptr);
    pointerEvent->set_rawPointerPress(nullptr);
    if (Object::op_Implicit(pointerEvent->get_pointerDrag()) && pointerEvent->get_dragging())
        ExecuteEvents::Execute(pointerEvent->get_pointerDrag(), pointerEvent, ExecuteEvents::get_endDragHandler());
    pointerEvent->set_dragging(false);
    pointerEvent->set_pointerDrag(nullptr);
    if (kind == PointerKind::Mouse)
    {
        if (currentOverGo != pointerEvent->get_pointerEnter())
        {
            HandlePointerExitAndEnter(pointerEvent, nullptr);
            HandlePointerExitAndEnter(pointerEvent, currentOverGo);
        }
        return;
    }
    ExecuteEvents::ExecuteHierarchy(pointerEvent->get_pointerEnter(), pointerEvent, ExecuteEvents::get_pointerExitHandler());
    pointerEvent->set_pointerEnter(nullptr);
}

lintra::String* PointerInputModule::ToString()
{
    using System::StringMembers::FromUTF8;
    auto* text = System::Text::StringBuilder::New();
    text->Append(FromUTF8("<b>Pointer Input Module of type: </b>"));
    text->Append(ExecuteEvents::FullTypeName(klass));
    text->Append(FromUTF8("\n"));
    for (auto entry : *m_PointerData)
    {
        if (entry.get_Value() == nullptr)
            continue;
        text->Append(FromUTF8("<B>Pointer:</b> "));
        text->Append(lintra::BoxValue(entry.get_Key()));
        text->Append(FromUTF8("\n"));
        text->Append(entry.get_Value()->ToString());
        text->Append(FromUTF8("\n"));
    }
    return text->ToString();
}
} // namespace KestoEngine::EventSystems
