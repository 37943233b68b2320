#include "UI/EventSystems/EventTrigger.h"

#include "Kits/ClassLibrary/System/Enum.h"
#include "ScriptingAPI/Core/ScriptAttributes.h"
#include "UI/UIAssembly.h"

namespace KestoEngine::EventSystems
{
namespace
{
// The parent of TriggerEvent: the events issue left the event over BaseEventData to the UI.
const lintra::ClassDefinition& s_TriggerArguments = Events::DefineEventArguments<BaseEventData*>();
} // namespace

static const lintra::ClassDefinition& s_EventTriggerType = lintra::DefineValueType<EventTriggerType>(
    UI::kUIAssembly, "KestoEngine.EventSystems", "EventTriggerType", lintra::kClassPublic, nullptr, lintra::EnumBaseClass());
static const bool s_EventTriggerTypeNames = System::EnumMembers::DefineNames<EventTriggerType>(
    {{"PointerEnter", EventTriggerType::PointerEnter},
     {"PointerExit", EventTriggerType::PointerExit},
     {"PointerDown", EventTriggerType::PointerDown},
     {"PointerUp", EventTriggerType::PointerUp},
     {"PointerClick", EventTriggerType::PointerClick},
     {"Drag", EventTriggerType::Drag},
     {"Drop", EventTriggerType::Drop},
     {"Scroll", EventTriggerType::Scroll},
     {"UpdateSelected", EventTriggerType::UpdateSelected},
     {"Select", EventTriggerType::Select},
     {"Deselect", EventTriggerType::Deselect},
     {"Move", EventTriggerType::Move},
     {"InitializePotentialDrag", EventTriggerType::InitializePotentialDrag},
     {"BeginDrag", EventTriggerType::BeginDrag},
     {"EndDrag", EventTriggerType::EndDrag},
     {"Submit", EventTriggerType::Submit},
     {"Cancel", EventTriggerType::Cancel}});
static const lintra::ClassDefinition& s_EventHandle = lintra::DefineValueType<EventHandle>(
    UI::kUIAssembly, "KestoEngine.EventSystems", "EventHandle", lintra::kClassPublic, nullptr, lintra::EnumBaseClass());

using TriggerEvent = EventTrigger::TriggerEvent;
using Entry = EventTrigger::Entry;

// clang-format off
LINTRA_CLASS(TriggerEvent, UI::kUIAssembly, "KestoEngine.EventSystems", "EventTrigger/TriggerEvent",
             Events::KestoEvent<BaseEventData*>, lintra::kClassPublic | lintra::kClassSerializable)
    LINTRA_CTOR(ctor)
LINTRA_END()
LINTRA_CLASS(Entry, UI::kUIAssembly, "KestoEngine.EventSystems", "EventTrigger/Entry", lintra::Object,
             lintra::kClassPublic | lintra::kClassSerializable)
    LINTRA_FIELD(eventID, lintra::kFieldPublic)
    LINTRA_FIELD(callback, lintra::kFieldPublic)
    LINTRA_CTOR(ctor)
LINTRA_END()
LINTRA_CLASS(EventTrigger, UI::kUIAssembly, "KestoEngine.EventSystems", "EventTrigger", MonoBehaviour, lintra::kClassPublic)
    LINTRA_IMPLEMENTS(IEventSystemHandler)
    LINTRA_IMPLEMENTS(IPointerEnterHandler)
    LINTRA_IMPLEMENTS(IPointerExitHandler)
    LINTRA_IMPLEMENTS(IDragHandler)
    LINTRA_IMPLEMENTS(IDropHandler)
    LINTRA_IMPLEMENTS(IPointerDownHandler)
    LINTRA_IMPLEMENTS(IPointerUpHandler)
    LINTRA_IMPLEMENTS(IPointerClickHandler)
    LINTRA_IMPLEMENTS(ISelectHandler)
    LINTRA_IMPLEMENTS(IDeselectHandler)
    LINTRA_IMPLEMENTS(IScrollHandler)
    LINTRA_IMPLEMENTS(IMoveHandler)
    LINTRA_IMPLEMENTS(IUpdateSelectedHandler)
    LINTRA_IMPLEMENTS(IInitializePotentialDragHandler)
    LINTRA_IMPLEMENTS(IBeginDragHandler)
    LINTRA_IMPLEMENTS(IEndDragHandler)
    LINTRA_IMPLEMENTS(ISubmitHandler)
    LINTRA_IMPLEMENTS(ICancelHandler)
    LINTRA_FIELD(delegates, lintra::kFieldPublic)
    LINTRA_CTOR(ctor)
    LINTRA_VIRTUAL(OnPointerEnter, lintra::kMethodPublic)
    LINTRA_VIRTUAL(OnPointerExit, lintra::kMethodPublic)
    LINTRA_VIRTUAL(OnDrag, lintra::kMethodPublic)
    LINTRA_VIRTUAL(OnDrop, lintra::kMethodPublic)
    LINTRA_VIRTUAL(OnPointerDown, lintra::kMethodPublic)
    LINTRA_VIRTUAL(OnPointerUp, lintra::kMethodPublic)
    LINTRA_VIRTUAL(OnPointerClick, lintra::kMethodPublic)
    LINTRA_VIRTUAL(OnSelect, lintra::kMethodPublic)
    LINTRA_VIRTUAL(OnDeselect, lintra::kMethodPublic)
    LINTRA_VIRTUAL(OnScroll, lintra::kMethodPublic)
    LINTRA_VIRTUAL(OnMove, lintra::kMethodPublic)
    LINTRA_VIRTUAL(OnUpdateSelected, lintra::kMethodPublic)
    LINTRA_VIRTUAL(OnInitializePotentialDrag, lintra::kMethodPublic)
    LINTRA_VIRTUAL(OnBeginDrag, lintra::kMethodPublic)
    LINTRA_VIRTUAL(OnEndDrag, lintra::kMethodPublic)
    LINTRA_VIRTUAL(OnSubmit, lintra::kMethodPublic)
    LINTRA_VIRTUAL(OnCancel, lintra::kMethodPublic)
    LINTRA_METHOD(Execute, lintra::kMethodPrivate)
LINTRA_END()
// clang-format on

void LinkEventTriggerClasses()
{
    (void)s_TriggerArguments;
    (void)s_EventTriggerType;
    (void)s_EventTriggerTypeNames;
    (void)s_EventHandle;
}

void TriggerEvent::ctor()
{
    KestoEvent<BaseEventData*>::ctor();
}

TriggerEvent* TriggerEvent::New()
{
    auto* event = lintra::New<TriggerEvent>(&lintra::ClassStorage<TriggerEvent>());
    event->ctor();
    return event;
}

void Entry::ctor()
{
    eventID = EventTriggerType::PointerClick;
    callback = TriggerEvent::New();
}

Entry* Entry::New()
{
    auto* entry = lintra::New<Entry>(&lintra::ClassStorage<Entry>());
    entry->ctor();
    return entry;
}

void EventTrigger::ctor()
{
    MonoBehaviour::ctor();
}

void EventTrigger::Execute(EventTriggerType id, BaseEventData* eventData)
{
    if (delegates == nullptr)
        return;
    const int32_t count = delegates->get_Count();
    for (int32_t i = 0; i < count; ++i)
    {
        Entry* entry = delegates->get_Item(i);
        if (lintra::NotNull(entry)->eventID == id && entry->callback != nullptr)
            entry->callback->Invoke(eventData);
    }
}

void EventTrigger::OnPointerEnter(PointerEventData* eventData)
{
    Execute(EventTriggerType::PointerEnter, eventData);
}

void EventTrigger::OnPointerExit(PointerEventData* eventData)
{
    Execute(EventTriggerType::PointerExit, eventData);
}

void EventTrigger::OnDrag(PointerEventData* eventData)
{
    Execute(EventTriggerType::Drag, eventData);
}

void EventTrigger::OnDrop(PointerEventData* eventData)
{
    Execute(EventTriggerType::Drop, eventData);
}

void EventTrigger::OnPointerDown(PointerEventData* eventData)
{
    Execute(EventTriggerType::PointerDown, eventData);
}

void EventTrigger::OnPointerUp(PointerEventData* eventData)
{
    Execute(EventTriggerType::PointerUp, eventData);
}

void EventTrigger::OnPointerClick(PointerEventData* eventData)
{
    Execute(EventTriggerType::PointerClick, eventData);
}

void EventTrigger::OnSelect(BaseEventData* eventData)
{
    Execute(EventTriggerType::Select, eventData);
}

void EventTrigger::OnDeselect(BaseEventData* eventData)
{
    Execute(EventTriggerType::Deselect, eventData);
}

void EventTrigger::OnScroll(PointerEventData* eventData)
{
    Execute(EventTriggerType::Scroll, eventData);
}

void EventTrigger::OnMove(AxisEventData* eventData)
{
    Execute(EventTriggerType::Move, eventData);
}

void EventTrigger::OnUpdateSelected(BaseEventData* eventData)
{
    Execute(EventTriggerType::UpdateSelected, eventData);
}

void EventTrigger::OnInitializePotentialDrag(PointerEventData* eventData)
{
    Execute(EventTriggerType::InitializePotentialDrag, eventData);
}

void EventTrigger::OnBeginDrag(PointerEventData* eventData)
{
    Execute(EventTriggerType::BeginDrag, eventData);
}

void EventTrigger::OnEndDrag(PointerEventData* eventData)
{
    Execute(EventTriggerType::EndDrag, eventData);
}

void EventTrigger::OnSubmit(BaseEventData* eventData)
{
    Execute(EventTriggerType::Submit, eventData);
}

void EventTrigger::OnCancel(BaseEventData* eventData)
{
    Execute(EventTriggerType::Cancel, eventData);
}
} // namespace KestoEngine::EventSystems
