#include "UI/EventSystems/TouchInputModule.h"

#include "Kits/ClassLibrary/System/String.h"
#include "Kits/ClassLibrary/System/Text/StringBuilder.h"
#include "ScriptingAPI/Application/Input.h"
#include "ScriptingAPI/Application/PlatformServices.h"
#include "ScriptingAPI/Core/ScriptAttributes.h"
#include "UI/EventSystems/EventSystem.h"
#include "UI/EventSystems/ExecuteEvents.h"
#include "UI/UIAssembly.h"

namespace KestoEngine::EventSystems
{
// clang-format off
LINTRA_CLASS(TouchInputModule, UI::kUIAssembly, "KestoEngine.EventSystems", "TouchInputModule", PointerInputModule,
             lintra::kClassPublic)
    LINTRA_FIELD(m_LastMousePosition, lintra::kFieldPrivate)
    LINTRA_FIELD(m_MousePosition, lintra::kFieldPrivate)
    LINTRA_FIELD(m_AllowActivationOnStandalone, lintra::kFieldPrivate) LINTRA_ATTR(SerializeField)
    LINTRA_CTOR(ctor)
    LINTRA_METHOD(get_allowActivationOnStandalone, lintra::kMethodPublic)
    LINTRA_METHOD(set_allowActivationOnStandalone, lintra::kMethodPublic)
    LINTRA_VIRTUAL(ToString, lintra::kMethodPublic)
    LINTRA_VIRTUAL(Process, lintra::kMethodPublic)
    LINTRA_VIRTUAL(ShouldActivateModule, lintra::kMethodPublic)
    LINTRA_VIRTUAL(DeactivateModule, lintra::kMethodPublic)
    LINTRA_VIRTUAL(UpdateModule, lintra::kMethodPublic)
    LINTRA_VIRTUAL(IsModuleSupported, lintra::kMethodPublic)
    LINTRA_METHOD(ProcessTouchPress, lintra::kMethodPrivate)
LINTRA_END()
// clang-format on

void LinkTouchInputModuleClasses()
{
}

namespace
{
Vector2 MousePosition()
{
    const Vector3 mouse = Input::get_mousePosition();
    return Vector2(mouse.x, mouse.y);
}
} // namespace

void TouchInputModule::ctor()
{
    m_LastMousePosition = Vector2::get_zero();
    m_MousePosition = Vector2::get_zero();
    PointerInputModule::ctor();
}

void TouchInputModule::UpdateModule()
{
    m_LastMousePosition = m_MousePosition;
    m_MousePosition = MousePosition();
}

bool TouchInputModule::IsModuleSupported()
{
    return m_AllowActivationOnStandalone || Input::get_touchSupported();
}

bool TouchInputModule::UseFakeInput()
{
    return !Input::get_touchSupported();
}

bool TouchInputModule::ShouldActivateModule()
{
    if (!PointerInputModule::ShouldActivateModule())
        return false;
    if (UseFakeInput())
        return Input::GetMouseButtonDown(0) || (m_MousePosition - m_LastMousePosition).get_sqrMagnitude() > 0.0f;
    const int32_t count = Input::get_touchCount();
    for (int32_t i = 0; i < count; ++i)
    {
        const TouchPhase phase = Input::GetTouch(i).get_phase();
        if (phase == TouchPhase::Began || phase == TouchPhase::Moved || phase == TouchPhase::Stationary)
            return true;
    }
    return false;
}

void TouchInputModule::DeactivateModule()
{
    PointerInputModule::DeactivateModule();
    ClearSelection();
}

void TouchInputModule::Process()
{
    // With the machine's keyboard (a desktop window) the selected object hears its keys each
    // frame, as from the standalone module: a text field edits in place there.
    if (TouchScreenKeyboard::HardwareKeyboardPresent())
        SendUpdateEventToSelectedObject();
    if (UseFakeInput())
        FakeTouches();
    else
        ProcessTouchEvents();
}

void TouchInputModule::SendUpdateEventToSelectedObject()
{
    EventSystem* system = get_eventSystem();
    if (system->get_currentSelectedGameObject() == nullptr)
        return;
    ExecuteEvents::Execute(system->get_currentSelectedGameObject(), GetBaseEventData(),
                           ExecuteEvents::get_updateSelectedHandler());
}

void TouchInputModule::FakeTouches()
{
    MouseButtonEventData* left = GetMousePointerEventData()->GetButtonState(InputButton::Left)->get_eventData();
    if (left->PressedThisFrame())
        left->buttonData->set_delta(Vector2::get_zero());
    ProcessTouchPress(left->buttonData, left->PressedThisFrame(), left->ReleasedThisFrame());
    if (Input::GetMouseButton(0))
    {
        ProcessMove(left->buttonData);
        ProcessDrag(left->buttonData);
    }
}

void TouchInputModule::ProcessTouchEvents()
{
    const int32_t count = Input::get_touchCount();
    for (int32_t i = 0; i < count; ++i)
    {
        const Touch touch = Input::GetTouch(i);
        bool released = false;
        bool pressed = false;
        PointerEventData* pointer = GetTouchPointerEventData(touch, pressed, released);
        ProcessTouchPress(pointer, pressed, released);
        if (!released)
        {
            ProcessMove(pointer);
            ProcessDrag(pointer);
        }
        else
            RemovePointerData(pointer);
    }
}

void TouchInputModule::ProcessTouchPress(PointerEventData* pointerEvent, bool pressed, bool released)
{
    if (pressed)
        ProcessPointerPress(pointerEvent, PointerKind::Touch);
    if (released)
        ProcessPointerRelease(pointerEvent, PointerKind::Touch);
}

lintra::String* TouchInputModule::ToString()
{
    using System::StringMembers::FromUTF8;
    auto* text = System::Text::StringBuilder::New();
    const bool fake = UseFakeInput();
    text->Append(FromUTF8(fake ? "Input: Faked\n" : "Input: Touch\n"));
    if (fake)
    {
        if (PointerEventData* pointer = GetLastPointerEventData(kMouseLeftId); pointer != nullptr)
        {
            text->Append(pointer->ToString());
            text->Append(FromUTF8("\n"));
        }
        return text->ToString();
    }
    for (auto entry : *m_PointerData)
    {
        // A pair's standard text form: "[key, value]".
        text->Append(FromUTF8("["));
        text->Append(lintra::BoxValue(entry.get_Key()));
        text->Append(FromUTF8(", "));
        text->Append(static_cast<lintra::Object*>(entry.get_Value()));
        text->Append(FromUTF8("]\n"));
    }
    return text->ToString();
}
} // namespace KestoEngine::EventSystems
