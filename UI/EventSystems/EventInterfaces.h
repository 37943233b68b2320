#pragma once

#include "Kits/Lintra/LintraCorlib.h"
#include "Kits/Lintra/LintraRegistration.h"

// The receivers of UI events: a component receives a kind of event by implementing its
// interface. Metadata only: ExecuteEvents calls the implementations through LINTRA_INTERFACE_CALL
// on the component, which is what a reference to the interface is.
namespace KestoEngine::EventSystems
{
struct BaseEventData;
struct AxisEventData;
struct PointerEventData;

// The marker of handler interfaces; the runtime has no interface inheritance, so each handler
// interface stands alone and an implementer that wants the marker names it too.
struct IEventSystemHandler : lintra::Object
{
    LINTRA_OBJECT(IEventSystemHandler, lintra::Object)
};

struct IPointerEnterHandler : lintra::Object
{
    LINTRA_OBJECT(IPointerEnterHandler, lintra::Object)
    void OnPointerEnter(PointerEventData* eventData);
};

struct IPointerExitHandler : lintra::Object
{
    LINTRA_OBJECT(IPointerExitHandler, lintra::Object)
    void OnPointerExit(PointerEventData* eventData);
};

struct IPointerDownHandler : lintra::Object
{
    LINTRA_OBJECT(IPointerDownHandler, lintra::Object)
    void OnPointerDown(PointerEventData* eventData);
};

struct IPointerUpHandler : lintra::Object
{
    LINTRA_OBJECT(IPointerUpHandler, lintra::Object)
    void OnPointerUp(PointerEventData* eventData);
};

struct IPointerClickHandler : lintra::Object
{
    LINTRA_OBJECT(IPointerClickHandler, lintra::Object)
    void OnPointerClick(PointerEventData* eventData);
};

struct IInitializePotentialDragHandler : lintra::Object
{
    LINTRA_OBJECT(IInitializePotentialDragHandler, lintra::Object)
    void OnInitializePotentialDrag(PointerEventData* eventData);
};

struct IBeginDragHandler : lintra::Object
{
    LINTRA_OBJECT(IBeginDragHandler, lintra::Object)
    void OnBeginDrag(PointerEventData* eventData);
};

struct IDragHandler : lintra::Object
{
    LINTRA_OBJECT(IDragHandler, lintra::Object)
    void OnDrag(PointerEventData* eventData);
};

struct IEndDragHandler : lintra::Object
{
    LINTRA_OBJECT(IEndDragHandler, lintra::Object)
    void OnEndDrag(PointerEventData* eventData);
};

struct IDropHandler : lintra::Object
{
    LINTRA_OBJECT(IDropHandler, lintra::Object)
    void OnDrop(PointerEventData* eventData);
};

struct IScrollHandler : lintra::Object
{
    LINTRA_OBJECT(IScrollHandler, lintra::Object)
    void OnScroll(PointerEventData* eventData);
};

struct IUpdateSelectedHandler : lintra::Object
{
    LINTRA_OBJECT(IUpdateSelectedHandler, lintra::Object)
    void OnUpdateSelected(BaseEventData* eventData);
};

struct ISelectHandler : lintra::Object
{
    LINTRA_OBJECT(ISelectHandler, lintra::Object)
    void OnSelect(BaseEventData* eventData);
};

struct IDeselectHandler : lintra::Object
{
    LINTRA_OBJECT(IDeselectHandler, lintra::Object)
    void OnDeselect(BaseEventData* eventData);
};

struct IMoveHandler : lintra::Object
{
    LINTRA_OBJECT(IMoveHandler, lintra::Object)
    void OnMove(AxisEventData* eventData);
};

struct ISubmitHandler : lintra::Object
{
    LINTRA_OBJECT(ISubmitHandler, lintra::Object)
    void OnSubmit(BaseEventData* eventData);
};

struct ICancelHandler : lintra::Object
{
    LINTRA_OBJECT(ICancelHandler, lintra::Object)
    void OnCancel(BaseEventData* eventData);
};

// Named by RegisterUISystem so that this file's registrations are linked in.
void LinkEventInterfaceClasses();
} // namespace KestoEngine::EventSystems
