#pragma once

#include "ScriptingAPI/Core/EngineObjects.h"
#include "ScriptingAPI/Events/KestoEvent.h"
#include "UI/EventSystems/BaseEventData.h"
#include "UI/EventSystems/EventInterfaces.h"
#include "UI/EventSystems/PointerEventData.h"

// A component that receives every UI event and forwards each to the callbacks of the entries
// configured for its kind, in list order.
namespace KestoEngine::EventSystems
{
enum class EventTriggerType : int32_t
{
    PointerEnter = 0,
    PointerExit = 1,
    PointerDown = 2,
    PointerUp = 3,
    PointerClick = 4,
    Drag = 5,
    Drop = 6,
    Scroll = 7,
    UpdateSelected = 8,
    Select = 9,
    Deselect = 10,
    Move = 11,
    InitializePotentialDrag = 12,
    BeginDrag = 13,
    EndDrag = 14,
    Submit = 15,
    Cancel = 16,
};

// Declared for handler code; nothing here reads it.
enum class EventHandle : int32_t
{
    Unused = 0,
    Used = 1,
};

struct EventTrigger : MonoBehaviour
{
    LINTRA_OBJECT(EventTrigger, MonoBehaviour)

    // [Serializable] class TriggerEvent : KestoEvent<BaseEventData> {}
    struct TriggerEvent : Events::KestoEvent<BaseEventData*>
    {
        LINTRA_OBJECT(TriggerEvent, Events::KestoEvent<BaseEventData*>)
        void ctor();
        static TriggerEvent* New();
    };

    struct Entry : lintra::Object
    {
        LINTRA_OBJECT(Entry, lintra::Object)
        EventTriggerType eventID;
        TriggerEvent* callback;
        void ctor();
        static Entry* New();
    };

    // Null until assigned or read from the scene.
    lintra::List<Entry*>* delegates;

    void ctor();

    virtual void OnPointerEnter(PointerEventData* eventData);
    virtual void OnPointerExit(PointerEventData* eventData);
    virtual void OnDrag(PointerEventData* eventData);
    virtual void OnDrop(PointerEventData* eventData);
    virtual void OnPointerDown(PointerEventData* eventData);
    virtual void OnPointerUp(PointerEventData* eventData);
    virtual void OnPointerClick(PointerEventData* eventData);
    virtual void OnSelect(BaseEventData* eventData);
    virtual void OnDeselect(BaseEventData* eventData);
    virtual void OnScroll(PointerEventData* eventData);
    virtual void OnMove(AxisEventData* eventData);
    virtual void OnUpdateSelected(BaseEventData* eventData);
    virtual void OnInitializePotentialDrag(PointerEventData* eventData);
    virtual void OnBeginDrag(PointerEventData* eventData);
    virtual void OnEndDrag(PointerEventData* eventData);
    virtual void OnSubmit(BaseEventData* eventData);
    virtual void OnCancel(BaseEventData* eventData);

    // Invokes the callback of every entry of that kind; nothing without a list.
    void Execute(EventTriggerType id, BaseEventData* eventData);
};

// Named by RegisterUISystem so that this file's registrations are linked in.
void LinkEventTriggerClasses();
} // namespace KestoEngine::EventSystems
