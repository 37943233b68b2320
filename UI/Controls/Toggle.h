#pragma once

#include "Kits/ClassLibrary/System/Collections/IteratorBlock.h"
#include "ScriptingAPI/Events/KestoEvent.h"
#include "UI/Controls/Selectable.h"
#include "UI/Core/CanvasUpdate.h"

// The check box: a click or submit flips its value, its check mark fades in and out, and a
// group it belongs to keeps at most one member on.
namespace KestoEngine::UI
{
struct Graphic;
struct ToggleGroup;

struct Toggle : Selectable
{
    LINTRA_OBJECT(Toggle, Selectable)

    enum class ToggleTransition : int32_t
    {
        None = 0,
        Fade = 1,
    };

    struct ToggleEvent : Events::KestoEvent<bool>
    {
        LINTRA_OBJECT(ToggleEvent, Events::KestoEvent<bool>)
        void ctor();
        static ToggleEvent* New();
    };

    ToggleTransition toggleTransition;
    Graphic* graphic;
    ToggleGroup* m_Group;
    ToggleEvent* onValueChanged;
    bool m_IsOn;

    void ctor();

    ToggleGroup* get_group() { return m_Group; }
    void set_group(ToggleGroup* value);
    bool get_isOn() { return m_IsOn; }
    void set_isOn(bool value) { Set(value, true); }

    virtual void Rebuild(CanvasUpdate executing);
    virtual void OnPointerClick(EventSystems::PointerEventData* eventData);
    virtual void OnSubmit(EventSystems::BaseEventData* eventData);
    bool IsDestroyed() { return UIBehaviour::IsDestroyed(); }
    Transform* get_transform() { return Component::get_transform(); }
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

    void Set(bool value) { Set(value, true); }
    void Set(bool value, bool sendCallback);
    void SetToggleGroup(ToggleGroup* newGroup, bool setMemberValue);
    void PlayEffect(bool instant);
    void InternalToggle();
};

struct ToggleGroup : EventSystems::UIBehaviour
{
    LINTRA_OBJECT(ToggleGroup, EventSystems::UIBehaviour)

    bool m_AllowSwitchOff;
    lintra::List<Toggle*>* m_Toggles;

    void ctor();

    bool get_allowSwitchOff() { return m_AllowSwitchOff; }
    void set_allowSwitchOff(bool value) { m_AllowSwitchOff = value; }

    void RegisterToggle(Toggle* toggle);
    void UnregisterToggle(Toggle* toggle);
    void NotifyToggleOn(Toggle* toggle);
    bool AnyTogglesOn();
    // Evaluated as it is enumerated.
    System::Collections::IteratorBlock ActiveToggles();
    void SetAllTogglesOff();
    void ValidateToggleIsInGroup(Toggle* toggle);
};

// Named by RegisterUISystem so that this file's registrations are linked in.
void LinkToggleClasses();
} // namespace KestoEngine::UI
