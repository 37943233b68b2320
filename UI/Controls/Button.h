#pragma once

#include "Kits/ClassLibrary/System/Collections/IteratorBlock.h"
#include "ScriptingAPI/Events/KestoEvent.h"
#include "UI/Controls/Selectable.h"

// The push button: a click with the primary button or a submit invokes its event; a submit
// shows the pressed look for one fade and then the look of the current state.
namespace KestoEngine::EventSystems
{
struct BaseEventData;
struct PointerEventData;
} // namespace KestoEngine::EventSystems

namespace KestoEngine::UI
{
struct Button : Selectable
{
    LINTRA_OBJECT(Button, Selectable)

    struct ButtonClickedEvent : Events::KestoEvent<>
    {
        LINTRA_OBJECT(ButtonClickedEvent, Events::KestoEvent<>)
        void ctor();
        static ButtonClickedEvent* New();
    };

    ButtonClickedEvent* m_OnClick;

    void ctor();

    ButtonClickedEvent* get_onClick() { return m_OnClick; }
    void set_onClick(ButtonClickedEvent* value) { m_OnClick = value; }

    virtual void OnPointerClick(EventSystems::PointerEventData* eventData);
    virtual void OnSubmit(EventSystems::BaseEventData* eventData);

    void Press();
    static System::Collections::IteratorBlock OnFinishSubmit(Button* self);
};

// Named by RegisterUISystem so that this file's registrations are linked in.
void LinkButtonClasses();
} // namespace KestoEngine::UI
