#include "UI/Controls/Button.h"

#include "ScriptingAPI/Application/Time.h"
#include "ScriptingAPI/Core/ScriptAttributes.h"
#include "UI/EventSystems/EventInterfaces.h"
#include "UI/EventSystems/PointerEventData.h"
#include "UI/UIAssembly.h"

namespace KestoEngine::UI
{
using ButtonClickedEvent = Button::ButtonClickedEvent;

// clang-format off
LINTRA_CLASS(ButtonClickedEvent, kUIAssembly, "KestoEngine.UI", "Button/ButtonClickedEvent", Events::KestoEvent<>,
             lintra::kClassPublic | lintra::kClassSerializable)
    LINTRA_CTOR(ctor)
LINTRA_END()

LINTRA_CLASS(Button, kUIAssembly, "KestoEngine.UI", "Button", Selectable, lintra::kClassPublic)
    LINTRA_IMPLEMENTS(EventSystems::IPointerClickHandler)
    LINTRA_IMPLEMENTS(EventSystems::ISubmitHandler)
    LINTRA_FIELD(m_OnClick, lintra::kFieldPrivate) LINTRA_ATTR(SerializeField) LINTRA_ATTR(FormerlySerializedAsAttribute, "onClick")
    LINTRA_CTOR(ctor)
    LINTRA_METHOD(get_onClick, lintra::kMethodPublic)
    LINTRA_METHOD(set_onClick, lintra::kMethodPublic)
    LINTRA_VIRTUAL(OnPointerClick, lintra::kMethodPublic)
    LINTRA_VIRTUAL(OnSubmit, lintra::kMethodPublic)
    LINTRA_METHOD(Press, lintra::kMethodPrivate)
LINTRA_END()
// clang-format on

void LinkButtonClasses()
{
}

void ButtonClickedEvent::ctor()
{
    Events::KestoEvent<>::ctor();
}

ButtonClickedEvent* ButtonClickedEvent::New()
{
    auto* event = lintra::New<ButtonClickedEvent>(&lintra::ClassStorage<ButtonClickedEvent>());
    event->ctor();
    return event;
}

void Button::ctor()
{
    m_OnClick = ButtonClickedEvent::New();
    Selectable::ctor();
}

void Button::Press()
{
    if (!IsActive() || !IsInteractable())
        return;
    m_OnClick->Invoke();
}

void Button::OnPointerClick(EventSystems::PointerEventData* eventData)
{
    if (eventData->get_button() != EventSystems::PointerEventData::InputButton::Left)
        return;
    Press();
}

void Button::OnSubmit(EventSystems::BaseEventData*)
{
    Press();
    // A listener may have disabled the button.
    if (!IsActive() || !IsInteractable())
        return;
    DoStateTransition(SelectionState::Pressed, false);
    StartCoroutine(OnFinishSubmit(this));
}

System::Collections::IteratorBlock Button::OnFinishSubmit(Button* self)
{
    const float fadeTime = self->m_Colors.m_FadeDuration;
    float elapsedTime = 0.0f;
    while (elapsedTime < fadeTime)
    {
        elapsedTime += Time::get_unscaledDeltaTime();
        co_yield nullptr;
    }
    self->DoStateTransition(self->m_CurrentSelectionState, false);
}
} // namespace KestoEngine::UI
