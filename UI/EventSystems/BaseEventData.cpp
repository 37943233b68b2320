#include "UI/EventSystems/BaseEventData.h"

#include "Kits/ClassLibrary/System/Enum.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "UI/EventSystems/BaseInputModule.h"
#include "UI/EventSystems/EventSystem.h"
#include "UI/UIAssembly.h"

namespace KestoEngine::EventSystems
{
static const lintra::ClassDefinition& s_MoveDirection = lintra::DefineValueType<MoveDirection>(
    UI::kUIAssembly, "KestoEngine.EventSystems", "MoveDirection", lintra::kClassPublic, nullptr, lintra::EnumBaseClass());
static const bool s_MoveDirectionNames = System::EnumMembers::DefineNames<MoveDirection>(
    {{"Left", MoveDirection::Left},
     {"Up", MoveDirection::Up},
     {"Right", MoveDirection::Right},
     {"Down", MoveDirection::Down},
     {"None", MoveDirection::None}});

// clang-format off
LINTRA_CLASS(BaseEventData, UI::kUIAssembly, "KestoEngine.EventSystems", "BaseEventData", lintra::Object, lintra::kClassPublic)
    LINTRA_FIELD(m_EventSystem, lintra::kFieldPrivate)
    LINTRA_FIELD(m_Used, lintra::kFieldPrivate)
    LINTRA_CTOR(ctor)
    LINTRA_METHOD(Reset, lintra::kMethodPublic)
    LINTRA_METHOD(Use, lintra::kMethodPublic)
    LINTRA_METHOD(get_used, lintra::kMethodPublic)
    LINTRA_METHOD(get_currentInputModule, lintra::kMethodPublic)
    LINTRA_METHOD(get_selectedObject, lintra::kMethodPublic)
    LINTRA_METHOD(set_selectedObject, lintra::kMethodPublic)
LINTRA_END()
LINTRA_CLASS(AxisEventData, UI::kUIAssembly, "KestoEngine.EventSystems", "AxisEventData", BaseEventData, lintra::kClassPublic)
    LINTRA_FIELD(m_MoveVector, lintra::kFieldPrivate)
    LINTRA_FIELD(m_MoveDir, lintra::kFieldPrivate)
    LINTRA_CTOR(ctor)
    LINTRA_METHOD(get_moveVector, lintra::kMethodPublic)
    LINTRA_METHOD(set_moveVector, lintra::kMethodPublic)
    LINTRA_METHOD(get_moveDir, lintra::kMethodPublic)
    LINTRA_METHOD(set_moveDir, lintra::kMethodPublic)
LINTRA_END()
// clang-format on

void LinkBaseEventDataClasses()
{
    (void)s_MoveDirection;
    (void)s_MoveDirectionNames;
}

void BaseEventData::ctor(EventSystem* eventSystem)
{
    m_EventSystem = eventSystem;
}

BaseEventData* BaseEventData::New(EventSystem* eventSystem)
{
    auto* made = lintra::New<BaseEventData>(&lintra::ClassStorage<BaseEventData>());
    made->ctor(eventSystem);
    return made;
}

void BaseEventData::Reset()
{
    m_Used = false;
}

void BaseEventData::Use()
{
    m_Used = true;
}

bool BaseEventData::get_used()
{
    return m_Used;
}

BaseInputModule* BaseEventData::get_currentInputModule()
{
    return lintra::NotNull(m_EventSystem)->get_currentInputModule();
}

GameObject* BaseEventData::get_selectedObject()
{
    return lintra::NotNull(m_EventSystem)->get_currentSelectedGameObject();
}

void BaseEventData::set_selectedObject(GameObject* value)
{
    lintra::NotNull(m_EventSystem)->SetSelectedGameObject(value, this);
}

void AxisEventData::ctor(EventSystem* eventSystem)
{
    BaseEventData::ctor(eventSystem);
    m_MoveVector = Vector2::get_zero();
    m_MoveDir = MoveDirection::None;
}

AxisEventData* AxisEventData::New(EventSystem* eventSystem)
{
    auto* made = lintra::New<AxisEventData>(&lintra::ClassStorage<AxisEventData>());
    made->ctor(eventSystem);
    return made;
}
} // namespace KestoEngine::EventSystems
