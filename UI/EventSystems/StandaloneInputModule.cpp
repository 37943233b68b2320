#include "UI/EventSystems/StandaloneInputModule.h"

#include "Kits/ClassLibrary/System/String.h"
#include "ScriptingAPI/Application/Input.h"
#include "ScriptingAPI/Application/Time.h"
#include "ScriptingAPI/Core/ScriptAttributes.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "UI/EventSystems/EventSystem.h"
#include "UI/EventSystems/ExecuteEvents.h"
#include "UI/UIAssembly.h"

namespace KestoEngine::EventSystems
{
static const lintra::ClassDefinition& s_InputMode = lintra::DefineValueType<StandaloneInputModule::InputMode>(
    UI::kUIAssembly, "KestoEngine.EventSystems", "StandaloneInputModule/InputMode", lintra::kClassPublic, nullptr,
    lintra::EnumBaseClass());

// clang-format off
LINTRA_CLASS(StandaloneInputModule, UI::kUIAssembly, "KestoEngine.EventSystems", "StandaloneInputModule", PointerInputModule,
             lintra::kClassPublic)
    LINTRA_FIELD(m_NextAction, lintra::kFieldPrivate)
    LINTRA_FIELD(m_LastMousePosition, lintra::kFieldPrivate)
    LINTRA_FIELD(m_MousePosition, lintra::kFieldPrivate)
    LINTRA_FIELD(m_HorizontalAxis, lintra::kFieldPrivate) LINTRA_ATTR(SerializeField)
    LINTRA_FIELD(m_VerticalAxis, lintra::kFieldPrivate) LINTRA_ATTR(SerializeField)
    LINTRA_FIELD(m_SubmitButton, lintra::kFieldPrivate) LINTRA_ATTR(SerializeField)
    LINTRA_FIELD(m_CancelButton, lintra::kFieldPrivate) LINTRA_ATTR(SerializeField)
    LINTRA_FIELD(m_InputActionsPerSecond, lintra::kFieldPrivate) LINTRA_ATTR(SerializeField)
    LINTRA_FIELD(m_AllowActivationOnMobileDevice, lintra::kFieldPrivate) LINTRA_ATTR(SerializeField)
    LINTRA_CTOR(ctor)
    LINTRA_METHOD(get_inputMode, lintra::kMethodPublic)
    LINTRA_METHOD(get_inputActionsPerSecond, lintra::kMethodPublic)
    LINTRA_METHOD(set_inputActionsPerSecond, lintra::kMethodPublic)
    LINTRA_METHOD(get_allowActivationOnMobileDevice, lintra::kMethodPublic)
    LINTRA_METHOD(set_allowActivationOnMobileDevice, lintra::kMethodPublic)
    LINTRA_VIRTUAL(Process, lintra::kMethodPublic)
    LINTRA_VIRTUAL(ShouldActivateModule, lintra::kMethodPublic)
    LINTRA_VIRTUAL(DeactivateModule, lintra::kMethodPublic)
    LINTRA_VIRTUAL(ActivateModule, lintra::kMethodPublic)
    LINTRA_VIRTUAL(UpdateModule, lintra::kMethodPublic)
    LINTRA_VIRTUAL(IsModuleSupported, lintra::kMethodPublic)
    LINTRA_METHOD(SendUpdateEventToSelectedObject, lintra::kMethodPrivate)
    LINTRA_METHOD(SendMoveEventToSelectedObject, lintra::kMethodPrivate)
    LINTRA_METHOD(SendSubmitEventToSelectedObject, lintra::kMethodPrivate)
    LINTRA_METHOD(AllowMoveEventProcessing, lintra::kMethodPrivate)
    LINTRA_METHOD(GetRawMoveVector, lintra::kMethodPrivate)
    LINTRA_METHOD(ProcessMouseEvent, lintra::kMethodPrivate)
    LINTRA_METHOD(UseMouse, lintra::kMethodPrivate)
    LINTRA_METHOD(ProcessMousePress, lintra::kMethodPrivate)
LINTRA_END()
// clang-format on

void LinkStandaloneInputModuleClasses()
{
    (void)s_InputMode;
}

namespace
{
Vector2 MousePosition()
{
    const Vector3 mouse = Input::get_mousePosition();
    return Vector2(mouse.x, mouse.y);
}
} // namespace

void StandaloneInputModule::ctor()
{
    using System::StringMembers::FromUTF8;
    m_LastMousePosition = Vector2::get_zero();
    m_MousePosition = Vector2::get_zero();
    m_HorizontalAxis = FromUTF8("Horizontal");
    m_VerticalAxis = FromUTF8("Vertical");
    m_SubmitButton = FromUTF8("Submit");
    m_CancelButton = FromUTF8("Cancel");
    m_InputActionsPerSecond = 10.0f;
    PointerInputModule::ctor();
}

void StandaloneInputModule::UpdateModule()
{
    m_LastMousePosition = m_MousePosition;
    m_MousePosition = MousePosition();
}

bool StandaloneInputModule::IsModuleSupported()
{
    return m_AllowActivationOnMobileDevice || Input::get_mousePresent();
}

bool StandaloneInputModule::ShouldActivateModule()
{
    if (!PointerInputModule::ShouldActivateModule())
        return false;
    return Input::GetButtonDown(m_SubmitButton) || Input::GetButtonDown(m_CancelButton) ||
           !Mathf::Approximately(Input::GetAxisRaw(m_HorizontalAxis), 0.0f) ||
           !Mathf::Approximately(Input::GetAxisRaw(m_VerticalAxis), 0.0f) ||
           (m_MousePosition - m_LastMousePosition).get_sqrMagnitude() > 0.0f || Input::GetMouseButtonDown(0);
}

void StandaloneInputModule::ActivateModule()
{
    PointerInputModule::ActivateModule();
    m_MousePosition = MousePosition();
    m_LastMousePosition = m_MousePosition;
    EventSystem* system = get_eventSystem();
    GameObject* toSelect = system->get_currentSelectedGameObject();
    if (toSelect == nullptr)
        toSelect = system->get_lastSelectedGameObject();
    if (toSelect == nullptr)
        toSelect = system->get_firstSelectedGameObject();
    system->SetSelectedGameObject(toSelect, GetBaseEventData());
}

void StandaloneInputModule::DeactivateModule()
{
    PointerInputModule::DeactivateModule();
    ClearSelection();
}

void StandaloneInputModule::Process()
{
    bool usedEvent = SendUpdateEventToSelectedObject();
    if (get_eventSystem()->get_sendNavigationEvents())
    {
        if (!usedEvent)
            usedEvent = SendMoveEventToSelectedObject();
        if (!usedEvent)
            SendSubmitEventToSelectedObject();
    }
    ProcessMouseEvent();
}

bool StandaloneInputModule::SendSubmitEventToSelectedObject()
{
    EventSystem* system = get_eventSystem();
    if (system->get_currentSelectedGameObject() == nullptr)
        return false;
    BaseEventData* data = GetBaseEventData();
    if (Input::GetButtonDown(m_SubmitButton))
        ExecuteEvents::Execute(system->get_currentSelectedGameObject(), data, ExecuteEvents::get_submitHandler());
    // Read again: a submit receiver may have changed the selection.
    if (Input::GetButtonDown(m_CancelButton))
        ExecuteEvents::Execute(system->get_currentSelectedGameObject(), data, ExecuteEvents::get_cancelHandler());
    return data->get_used();
}

bool StandaloneInputModule::AllowMoveEventProcessing(float time)
{
    return Input::GetButtonDown(m_HorizontalAxis) || Input::GetButtonDown(m_VerticalAxis) || time > m_NextAction;
}

Vector2 StandaloneInputModule::GetRawMoveVector()
{
    Vector2 move(Input::GetAxisRaw(m_HorizontalAxis), Input::GetAxisRaw(m_VerticalAxis));
    if (Input::GetButtonDown(m_HorizontalAxis))
    {
        if (move.x < 0.0f)
            move.x = -1.0f;
        if (move.x > 0.0f)
            move.x = 1.0f;
    }
    if (Input::GetButtonDown(m_VerticalAxis))
    {
        if (move.y < 0.0f)
            move.y = -1.0f;
        if (move.y > 0.0f)
            move.y = 1.0f;
    }
    return move;
}

bool StandaloneInputModule::SendMoveEventToSelectedObject()
{
    const float time = Time::get_unscaledTime();
    if (!AllowMoveEventProcessing(time))
        return false;
    const Vector2 movement = GetRawMoveVector();
    AxisEventData* axisEventData = GetAxisEventData(movement.x, movement.y, kDefaultMoveDeadZone);
    const Vector2 moveVector = axisEventData->get_moveVector();
    if (!Mathf::Approximately(moveVector.x, 0.0f) || !Mathf::Approximately(moveVector.y, 0.0f))
        ExecuteEvents::Execute(get_eventSystem()->get_currentSelectedGameObject(), axisEventData,
                               ExecuteEvents::get_moveHandler());
    // With no actions per second this is infinity: a held direction never repeats.
    m_NextAction = time + 1.0f / m_InputActionsPerSecond;
    return axisEventData->get_used();
}

bool StandaloneInputModule::SendUpdateEventToSelectedObject()
{
    EventSystem* system = get_eventSystem();
    if (system->get_currentSelectedGameObject() == nullptr)
        return false;
    BaseEventData* data = GetBaseEventData();
    ExecuteEvents::Execute(system->get_currentSelectedGameObject(), data, ExecuteEvents::get_updateSelectedHandler());
    return data->get_used();
}

bool StandaloneInputModule::UseMouse(bool pressed, bool released, PointerEventData* pointerData)
{
    return pressed || released || pointerData->IsPointerMoving() || pointerData->IsScrolling();
}

void StandaloneInputModule::ProcessMouseEvent()
{
    MouseState* mouseData = GetMousePointerEventData();
    const bool pressed = mouseData->AnyPressesThisFrame();
    const bool released = mouseData->AnyReleasesThisFrame();
    MouseButtonEventData* leftButtonData = mouseData->GetButtonState(InputButton::Left)->get_eventData();
    if (!UseMouse(pressed, released, leftButtonData->buttonData))
        return;
    ProcessMousePress(leftButtonData);
    ProcessMove(leftButtonData->buttonData);
    ProcessDrag(leftButtonData->buttonData);
    for (InputButton button : {InputButton::Right, InputButton::Middle})
    {
        MouseButtonEventData* other = mouseData->GetButtonState(button)->get_eventData();
        ProcessMousePress(other);
        ProcessDrag(other->buttonData);
    }
    PointerEventData* left = leftButtonData->buttonData;
    if (!Mathf::Approximately(left->get_scrollDelta().get_sqrMagnitude(), 0.0f))
    {
        GameObject* scrollHandler = ExecuteEvents::GetEventHandler<IScrollHandler>(left->get_pointerCurrentRaycast().get_gameObject());
        ExecuteEvents::ExecuteHierarchy(scrollHandler, left, ExecuteEvents::get_scrollHandler());
    }
}

void StandaloneInputModule::ProcessMousePress(MouseButtonEventData* data)
{
    if (data->PressedThisFrame())
        ProcessPointerPress(data->buttonData, PointerKind::Mouse);
    if (data->ReleasedThisFrame())
        ProcessPointerRelease(data->buttonData, PointerKind::Mouse);
}
} // namespace KestoEngine::EventSystems
