#include "UI/EventSystems/PointerEventData.h"

#include "Kits/ClassLibrary/System/Enum.h"
#include "Kits/ClassLibrary/System/String.h"
#include "Kits/ClassLibrary/System/Text/StringBuilder.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "UI/EventSystems/BaseRaycaster.h"
#include "UI/EventSystems/EventSystem.h"
#include "UI/UIAssembly.h"

namespace KestoEngine::EventSystems
{
using InputButton = PointerEventData::InputButton;
using FramePressState = PointerEventData::FramePressState;

static const lintra::ClassDefinition& s_InputButton = lintra::DefineValueType<InputButton>(
    UI::kUIAssembly, "KestoEngine.EventSystems", "PointerEventData/InputButton", lintra::kClassPublic, nullptr,
    lintra::EnumBaseClass());
static const bool s_InputButtonNames = System::EnumMembers::DefineNames<InputButton>(
    {{"Left", InputButton::Left}, {"Right", InputButton::Right}, {"Middle", InputButton::Middle}});
static const lintra::ClassDefinition& s_FramePressState = lintra::DefineValueType<FramePressState>(
    UI::kUIAssembly, "KestoEngine.EventSystems", "PointerEventData/FramePressState", lintra::kClassPublic, nullptr,
    lintra::EnumBaseClass());
static const bool s_FramePressStateNames = System::EnumMembers::DefineNames<FramePressState>(
    {{"Pressed", FramePressState::Pressed},
     {"Released", FramePressState::Released},
     {"PressedAndReleased", FramePressState::PressedAndReleased},
     {"NotChanged", FramePressState::NotChanged}});

// clang-format off
LINTRA_CLASS(PointerEventData, UI::kUIAssembly, "KestoEngine.EventSystems", "PointerEventData", BaseEventData, lintra::kClassPublic)
    LINTRA_FIELD(m_PointerPress, lintra::kFieldPrivate)
    LINTRA_FIELD(m_PointerEnter, lintra::kFieldPrivate)
    LINTRA_FIELD(m_LastPress, lintra::kFieldPrivate)
    LINTRA_FIELD(m_RawPointerPress, lintra::kFieldPrivate)
    LINTRA_FIELD(m_PointerDrag, lintra::kFieldPrivate)
    LINTRA_FIELD(m_PointerCurrentRaycast, lintra::kFieldPrivate)
    LINTRA_FIELD(m_PointerPressRaycast, lintra::kFieldPrivate)
    LINTRA_FIELD(m_EligibleForClick, lintra::kFieldPrivate)
    LINTRA_FIELD(m_PointerId, lintra::kFieldPrivate)
    LINTRA_FIELD(m_Position, lintra::kFieldPrivate)
    LINTRA_FIELD(m_Delta, lintra::kFieldPrivate)
    LINTRA_FIELD(m_PressPosition, lintra::kFieldPrivate)
    LINTRA_FIELD(m_WorldPosition, lintra::kFieldPrivate)
    LINTRA_FIELD(m_WorldNormal, lintra::kFieldPrivate)
    LINTRA_FIELD(m_ClickTime, lintra::kFieldPrivate)
    LINTRA_FIELD(m_ClickCount, lintra::kFieldPrivate)
    LINTRA_FIELD(m_ScrollDelta, lintra::kFieldPrivate)
    LINTRA_FIELD(m_UseDragThreshold, lintra::kFieldPrivate)
    LINTRA_FIELD(m_Dragging, lintra::kFieldPrivate)
    LINTRA_FIELD(m_Button, lintra::kFieldPrivate)
    LINTRA_CTOR(ctor)
    LINTRA_METHOD(get_pointerPress, lintra::kMethodPublic)
    LINTRA_METHOD(set_pointerPress, lintra::kMethodPublic)
    LINTRA_METHOD(get_pointerEnter, lintra::kMethodPublic)
    LINTRA_METHOD(get_lastPress, lintra::kMethodPublic)
    LINTRA_METHOD(get_pointerDrag, lintra::kMethodPublic)
    LINTRA_METHOD(get_position, lintra::kMethodPublic)
    LINTRA_METHOD(get_delta, lintra::kMethodPublic)
    LINTRA_METHOD(get_clickCount, lintra::kMethodPublic)
    LINTRA_METHOD(get_enterEventCamera, lintra::kMethodPublic)
    LINTRA_METHOD(get_pressEventCamera, lintra::kMethodPublic)
    LINTRA_METHOD(IsPointerMoving, lintra::kMethodPublic)
    LINTRA_METHOD(IsScrolling, lintra::kMethodPublic)
    LINTRA_VIRTUAL(ToString, lintra::kMethodPublic)
LINTRA_END()
// clang-format on

void LinkPointerEventDataClasses()
{
    (void)s_InputButton;
    (void)s_InputButtonNames;
    (void)s_FramePressState;
    (void)s_FramePressStateNames;
}

void PointerEventData::ctor(EventSystem* eventSystem)
{
    BaseEventData::ctor(eventSystem);
    m_EligibleForClick = false;
    m_PointerId = -1;
    m_Position = Vector2::get_zero();
    m_Delta = Vector2::get_zero();
    m_PressPosition = Vector2::get_zero();
    m_ClickTime = 0.0f;
    m_ClickCount = 0;
    m_ScrollDelta = Vector2::get_zero();
    m_UseDragThreshold = true;
    m_Dragging = false;
    m_Button = InputButton::Left;
}

PointerEventData* PointerEventData::New(EventSystem* eventSystem)
{
    auto* made = lintra::New<PointerEventData>(&lintra::ClassStorage<PointerEventData>());
    made->ctor(eventSystem);
    return made;
}

void PointerEventData::set_pointerPress(GameObject* value)
{
    if (m_PointerPress == value)
        return;
    m_LastPress = m_PointerPress;
    m_PointerPress = value;
}

Camera* PointerEventData::get_enterEventCamera()
{
    BaseRaycaster* module = m_PointerCurrentRaycast.module;
    return KestoEngine::Object::op_Implicit(module) ? module->get_eventCamera() : nullptr;
}

Camera* PointerEventData::get_pressEventCamera()
{
    BaseRaycaster* module = m_PointerPressRaycast.module;
    return KestoEngine::Object::op_Implicit(module) ? module->get_eventCamera() : nullptr;
}

bool PointerEventData::IsPointerMoving()
{
    return m_Delta.get_sqrMagnitude() > 0.0f;
}

bool PointerEventData::IsScrolling()
{
    return m_ScrollDelta.get_sqrMagnitude() > 0.0f;
}

lintra::String* PointerEventData::ToString()
{
    using System::StringMembers::FromUTF8;
    auto* text = System::Text::StringBuilder::New();
    auto line = [text](const char* label, lintra::Object* value) {
        text->Append(FromUTF8(label));
        if (value != nullptr)
            text->Append(value->ToString());
        text->Append(FromUTF8("\n"));
    };
    line("<b>Position</b>: ", lintra::BoxValue(m_Position));
    line("<b>delta</b>: ", lintra::BoxValue(m_Delta));
    line("<b>eligibleForClick</b>: ", lintra::BoxValue(m_EligibleForClick));
    line("<b>pointerEnter</b>: ", m_PointerEnter);
    line("<b>pointerPress</b>: ", m_PointerPress);
    line("<b>lastPointerPress</b>: ", m_LastPress);
    line("<b>pointerDrag</b>: ", m_PointerDrag);
    line("<b>Use Drag Threshold</b>: ", lintra::BoxValue(m_UseDragThreshold));
    return text->ToString();
}
} // namespace KestoEngine::EventSystems
