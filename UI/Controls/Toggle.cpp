#include "UI/Controls/Toggle.h"

#include "Kits/ClassLibrary/System/Enum.h"
#include "Kits/ClassLibrary/System/Exceptions.h"
#include "Kits/ClassLibrary/System/String.h"
#include "ScriptingAPI/Canvas/RectTransform.h"
#include "ScriptingAPI/Core/ScriptAttributes.h"
#include "UI/Core/Graphic.h"
#include "UI/EventSystems/EventInterfaces.h"
#include "UI/EventSystems/PointerEventData.h"
#include "UI/UIAssembly.h"

namespace KestoEngine::UI
{
// Stored as their underlying int, so that the fields of these types are kept with the control.
static const lintra::ClassDefinition& s_ToggleTransition = lintra::DefineValueType<Toggle::ToggleTransition>(
    kUIAssembly, "KestoEngine.UI", "Toggle/ToggleTransition", lintra::kClassPublic, nullptr, lintra::EnumBaseClass());
static const bool s_ToggleTransitionNames = System::EnumMembers::DefineNames<Toggle::ToggleTransition>({{"None", Toggle::ToggleTransition::None}, {"Fade", Toggle::ToggleTransition::Fade}});

namespace
{
lintra::Object* RequireRect()
{
    return RequireComponent::New(TypeObjectOf<RectTransform>());
}
} // namespace

using ToggleEvent = Toggle::ToggleEvent;

// clang-format off
LINTRA_CLASS(ToggleEvent, kUIAssembly, "KestoEngine.UI", "Toggle/ToggleEvent", Events::KestoEvent<bool>,
             lintra::kClassPublic | lintra::kClassSerializable)
    LINTRA_CTOR(ctor)
LINTRA_END()

LINTRA_CLASS(Toggle, kUIAssembly, "KestoEngine.UI", "Toggle", Selectable, lintra::kClassPublic)
    LINTRA_ATTR_OBJECT(RequireComponent, &RequireRect)
    LINTRA_IMPLEMENTS(EventSystems::IPointerClickHandler)
    LINTRA_IMPLEMENTS(EventSystems::ISubmitHandler)
    LINTRA_IMPLEMENTS(ICanvasElement)
    LINTRA_FIELD(toggleTransition, lintra::kFieldPublic)
    LINTRA_FIELD(graphic, lintra::kFieldPublic)
    LINTRA_FIELD(m_Group, lintra::kFieldPrivate) LINTRA_ATTR(SerializeField)
    LINTRA_FIELD(onValueChanged, lintra::kFieldPublic)
    LINTRA_FIELD(m_IsOn, lintra::kFieldPrivate) LINTRA_ATTR(SerializeField) LINTRA_ATTR(FormerlySerializedAsAttribute, "m_IsActive")
    LINTRA_CTOR(ctor)
    LINTRA_METHOD(get_group, lintra::kMethodPublic)
    LINTRA_METHOD(set_group, lintra::kMethodPublic)
    LINTRA_METHOD(get_isOn, lintra::kMethodPublic)
    LINTRA_METHOD(set_isOn, lintra::kMethodPublic)
    LINTRA_VIRTUAL(Rebuild, lintra::kMethodPublic)
    LINTRA_VIRTUAL(OnPointerClick, lintra::kMethodPublic)
    LINTRA_VIRTUAL(OnSubmit, lintra::kMethodPublic)
    LINTRA_METHOD(IsDestroyed, lintra::kMethodPublic)
    LINTRA_METHOD(get_transform, lintra::kMethodPublic)
    LINTRA_VIRTUAL(OnEnable, lintra::kMethodFamily)
    LINTRA_VIRTUAL(Start, lintra::kMethodFamily)
    LINTRA_VIRTUAL(OnDisable, lintra::kMethodFamily)
LINTRA_END()

LINTRA_CLASS(ToggleGroup, kUIAssembly, "KestoEngine.UI", "ToggleGroup", EventSystems::UIBehaviour, lintra::kClassPublic)
    LINTRA_FIELD(m_AllowSwitchOff, lintra::kFieldPrivate) LINTRA_ATTR(SerializeField)
    LINTRA_FIELD(m_Toggles, lintra::kFieldPrivate)
    LINTRA_CTOR(ctor)
    LINTRA_METHOD(get_allowSwitchOff, lintra::kMethodPublic)
    LINTRA_METHOD(set_allowSwitchOff, lintra::kMethodPublic)
    LINTRA_METHOD(RegisterToggle, lintra::kMethodPublic)
    LINTRA_METHOD(UnregisterToggle, lintra::kMethodPublic)
    LINTRA_METHOD(NotifyToggleOn, lintra::kMethodPublic)
    LINTRA_METHOD(AnyTogglesOn, lintra::kMethodPublic)
    LINTRA_METHOD(SetAllTogglesOff, lintra::kMethodPublic)
LINTRA_END()
// clang-format on

void LinkToggleClasses()
{
}

void ToggleEvent::ctor()
{
    Events::KestoEvent<bool>::ctor();
}

ToggleEvent* ToggleEvent::New()
{
    auto* event = lintra::New<ToggleEvent>(&lintra::ClassStorage<ToggleEvent>());
    event->ctor();
    return event;
}

void Toggle::ctor()
{
    toggleTransition = ToggleTransition::Fade;
    graphic = nullptr;
    m_Group = nullptr;
    onValueChanged = ToggleEvent::New();
    m_IsOn = false;
    Selectable::ctor();
}

void Toggle::set_group(ToggleGroup* value)
{
    SetToggleGroup(value, true);
    PlayEffect(true);
}

void Toggle::Rebuild(CanvasUpdate)
{
}

void Toggle::OnPointerClick(EventSystems::PointerEventData* eventData)
{
    if (eventData->get_button() != EventSystems::PointerEventData::InputButton::Left)
        return;
    InternalToggle();
}

void Toggle::OnSubmit(EventSystems::BaseEventData*)
{
    InternalToggle();
}

void Toggle::OnEnable()
{
    Selectable::OnEnable();
    SetToggleGroup(m_Group, false);
    PlayEffect(true);
}

void Toggle::Start()
{
    PlayEffect(true);
}

void Toggle::OnDisable()
{
    SetToggleGroup(nullptr, false);
    Selectable::OnDisable();
}

void Toggle::InternalToggle()
{
    if (!IsActive() || !IsInteractable())
        return;
    Set(!m_IsOn, true);
}

void Toggle::Set(bool value, bool sendCallback)
{
    if (m_IsOn == value)
        return;
    m_IsOn = value;
    if (Object::op_Implicit(m_Group) && IsActive())
    {
        if (m_IsOn)
        {
            m_Group->NotifyToggleOn(this);
        }
        else if (!m_Group->AnyTogglesOn() && !m_Group->get_allowSwitchOff())
        {
            m_IsOn = true;
            m_Group->NotifyToggleOn(this);
        }
    }
    PlayEffect(toggleTransition == ToggleTransition::None);
    if (sendCallback)
        onValueChanged->Invoke(m_IsOn);
}

void Toggle::SetToggleGroup(ToggleGroup* newGroup, bool setMemberValue)
{
    ToggleGroup* oldGroup = m_Group;
    if (Object::op_Implicit(m_Group))
        m_Group->UnregisterToggle(this);
    if (setMemberValue)
        m_Group = newGroup;
    if (Object::op_Implicit(m_Group) && IsActive())
        m_Group->RegisterToggle(this);
    if (Object::op_Implicit(newGroup) && newGroup != oldGroup && m_IsOn && IsActive())
        m_Group->NotifyToggleOn(this);
}

void Toggle::PlayEffect(bool instant)
{
    if (!Object::op_Implicit(graphic))
        return;
    graphic->CrossFadeAlpha(m_IsOn ? 1.0f : 0.0f, instant ? 0.0f : 0.1f, true);
}

void ToggleGroup::ctor()
{
    m_AllowSwitchOff = false;
    m_Toggles = lintra::List<Toggle*>::New();
    UIBehaviour::ctor();
}

void ToggleGroup::RegisterToggle(Toggle* toggle)
{
    if (!m_Toggles->Contains(toggle))
        m_Toggles->Add(toggle);
}

void ToggleGroup::UnregisterToggle(Toggle* toggle)
{
    if (m_Toggles->Contains(toggle))
        m_Toggles->Remove(toggle);
}

void ToggleGroup::ValidateToggleIsInGroup(Toggle* toggle)
{
    if (toggle != nullptr && m_Toggles->Contains(toggle))
        return;
    using System::StringMembers::FromUTF8;
    lintra::Object* parts[] = {FromUTF8("Toggle "), toggle, FromUTF8(" is not part of ToggleGroup "), this};
    auto* array = lintra::NewArrayOf<lintra::Object*>(lintra::ClassOf<lintra::Object*>(), std::size(parts));
    for (size_t i = 0; i < std::size(parts); ++i)
        array->Elements()[i] = parts[i];
    lintra::RaiseNew<System::ArgumentException>(System::StringMembers::ToUTF8(System::StringMembers::Concat(array)).c_str());
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle)
{
    ValidateToggleIsInGroup(toggle);
    for (int32_t i = 0; i < m_Toggles->get_Count(); ++i)
    {
        Toggle* member = m_Toggles->get_Item(i);
        if (member != toggle)
            member->set_isOn(false);
    }
}

bool ToggleGroup::AnyTogglesOn()
{
    for (int32_t i = 0; i < m_Toggles->get_Count(); ++i)
    {
        if (m_Toggles->get_Item(i)->get_isOn())
            return true;
    }
    return false;
}

System::Collections::IteratorBlock ToggleGroup::ActiveToggles()
{
    for (int32_t i = 0; i < m_Toggles->get_Count(); ++i)
    {
        Toggle* member = m_Toggles->get_Item(i);
        if (member->get_isOn())
            co_yield member;
    }
}

void ToggleGroup::SetAllTogglesOff()
{
    const bool oldAllowSwitchOff = m_AllowSwitchOff;
    m_AllowSwitchOff = true;
    for (int32_t i = 0; i < m_Toggles->get_Count(); ++i)
        m_Toggles->get_Item(i)->set_isOn(false);
    m_AllowSwitchOff = oldAllowSwitchOff;
}
} // namespace KestoEngine::UI
