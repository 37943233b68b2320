#include "UI/EventSystems/EventInterfaces.h"

#include "UI/EventSystems/PointerEventData.h"
#include "UI/UIAssembly.h"

namespace KestoEngine::EventSystems
{
// clang-format off
LINTRA_CLASS(IEventSystemHandler, UI::kUIAssembly, "KestoEngine.EventSystems", "IEventSystemHandler", lintra::Object,
             lintra::kClassPublic | lintra::kClassInterface | lintra::kClassAbstract)
LINTRA_END()
LINTRA_CLASS(IPointerEnterHandler, UI::kUIAssembly, "KestoEngine.EventSystems", "IPointerEnterHandler", lintra::Object,
             lintra::kClassPublic | lintra::kClassInterface | lintra::kClassAbstract)
    LINTRA_INTERFACE_METHOD(OnPointerEnter)
LINTRA_END()
LINTRA_CLASS(IPointerExitHandler, UI::kUIAssembly, "KestoEngine.EventSystems", "IPointerExitHandler", lintra::Object,
             lintra::kClassPublic | lintra::kClassInterface | lintra::kClassAbstract)
    LINTRA_INTERFACE_METHOD(OnPointerExit)
LINTRA_END()
LINTRA_CLASS(IPointerDownHandler, UI::kUIAssembly, "KestoEngine.EventSystems", "IPointerDownHandler", lintra::Object,
             lintra::kClassPublic | lintra::kClassInterface | lintra::kClassAbstract)
    LINTRA_INTERFACE_METHOD(OnPointerDown)
LINTRA_END()
LINTRA_CLASS(IPointerUpHandler, UI::kUIAssembly, "KestoEngine.EventSystems", "IPointerUpHandler", lintra::Object,
             lintra::kClassPublic | lintra::kClassInterface | lintra::kClassAbstract)
    LINTRA_INTERFACE_METHOD(OnPointerUp)
LINTRA_END()
LINTRA_CLASS(IPointerClickHandler, UI::kUIAssembly, "KestoEngine.EventSystems", "IPointerClickHandler", lintra::Object,
             lintra::kClassPublic | lintra::kClassInterface | lintra::kClassAbstract)
    LINTRA_INTERFACE_METHOD(OnPointerClick)
LINTRA_END()
LINTRA_CLASS(IInitializePotentialDragHandler, UI::kUIAssembly, "KestoEngine.EventSystems", "IInitializePotentialDragHandler", lintra::Object,
             lintra::kClassPublic | lintra::kClassInterface | lintra::kClassAbstract)
    LINTRA_INTERFACE_METHOD(OnInitializePotentialDrag)
LINTRA_END()
LINTRA_CLASS(IBeginDragHandler, UI::kUIAssembly, "KestoEngine.EventSystems", "IBeginDragHandler", lintra::Object,
             lintra::kClassPublic | lintra::kClassInterface | lintra::kClassAbstract)
    LINTRA_INTERFACE_METHOD(OnBeginDrag)
LINTRA_END()
LINTRA_CLASS(IDragHandler, UI::kUIAssembly, "KestoEngine.EventSystems", "IDragHandler", lintra::Object,
             lintra::kClassPublic | lintra::kClassInterface | lintra::kClassAbstract)
    LINTRA_INTERFACE_METHOD(OnDrag)
LINTRA_END()
LINTRA_CLASS(IEndDragHandler, UI::kUIAssembly, "KestoEngine.EventSystems", "IEndDragHandler", lintra::Object,
             lintra::kClassPublic | lintra::kClassInterface | lintra::kClassAbstract)
    LINTRA_INTERFACE_METHOD(OnEndDrag)
LINTRA_END()
LINTRA_CLASS(IDropHandler, UI::kUIAssembly, "KestoEngine.EventSystems", "IDropHandler", lintra::Object,
             lintra::kClassPublic | lintra::kClassInterface | lintra::kClassAbstract)
    LINTRA_INTERFACE_METHOD(OnDrop)
LINTRA_END()
LINTRA_CLASS(IScrollHandler, UI::kUIAssembly, "KestoEngine.EventSystems", "IScrollHandler", lintra::Object,
             lintra::kClassPublic | lintra::kClassInterface | lintra::kClassAbstract)
    LINTRA_INTERFACE_METHOD(OnScroll)
LINTRA_END()
LINTRA_CLASS(IUpdateSelectedHandler, UI::kUIAssembly, "KestoEngine.EventSystems", "IUpdateSelectedHandler", lintra::Object,
             lintra::kClassPublic | lintra::kClassInterface | lintra::kClassAbstract)
    LINTRA_INTERFACE_METHOD(OnUpdateSelected)
LINTRA_END()
LINTRA_CLASS(ISelectHandler, UI::kUIAssembly, "KestoEngine.EventSystems", "ISelectHandler", lintra::Object,
             lintra::kClassPublic | lintra::kClassInterface | lintra::kClassAbstract)
    LINTRA_INTERFACE_METHOD(OnSelect)
LINTRA_END()
LINTRA_CLASS(IDeselectHandler, UI::kUIAssembly, "KestoEngine.EventSystems", "IDeselectHandler", lintra::Object,
             lintra::kClassPublic | lintra::kClassInterface | lintra::kClassAbstract)
    LINTRA_INTERFACE_METHOD(OnDeselect)
LINTRA_END()
LINTRA_CLASS(IMoveHandler, UI::kUIAssembly, "KestoEngine.EventSystems", "IMoveHandler", lintra::Object,
             lintra::kClassPublic | lintra::kClassInterface | lintra::kClassAbstract)
    LINTRA_INTERFACE_METHOD(OnMove)
LINTRA_END()
LINTRA_CLASS(ISubmitHandler, UI::kUIAssembly, "KestoEngine.EventSystems", "ISubmitHandler", lintra::Object,
             lintra::kClassPublic | lintra::kClassInterface | lintra::kClassAbstract)
    LINTRA_INTERFACE_METHOD(OnSubmit)
LINTRA_END()
LINTRA_CLASS(ICancelHandler, UI::kUIAssembly, "KestoEngine.EventSystems", "ICancelHandler", lintra::Object,
             lintra::kClassPublic | lintra::kClassInterface | lintra::kClassAbstract)
    LINTRA_INTERFACE_METHOD(OnCancel)
LINTRA_END()
// clang-format on

void LinkEventInterfaceClasses()
{
}

// Interface methods are metadata only; the bodies exist for the C++ declarations.
void IPointerEnterHandler::OnPointerEnter(PointerEventData*)
{
}

void IPointerExitHandler::OnPointerExit(PointerEventData*)
{
}

void IPointerDownHandler::OnPointerDown(PointerEventData*)
{
}

void IPointerUpHandler::OnPointerUp(PointerEventData*)
{
}

void IPointerClickHandler::OnPointerClick(PointerEventData*)
{
}

void IInitializePotentialDragHandler::OnInitializePotentialDrag(PointerEventData*)
{
}

void IBeginDragHandler::OnBeginDrag(PointerEventData*)
{
}

void IDragHandler::OnDrag(PointerEventData*)
{
}

void IEndDragHandler::OnEndDrag(PointerEventData*)
{
}

void IDropHandler::OnDrop(PointerEventData*)
{
}

void IScrollHandler::OnScroll(PointerEventData*)
{
}

void IUpdateSelectedHandler::OnUpdateSelected(BaseEventData*)
{
}

void ISelectHandler::OnSelect(BaseEventData*)
{
}

void IDeselectHandler::OnDeselect(BaseEventData*)
{
}

void IMoveHandler::OnMove(AxisEventData*)
{
}

void ISubmitHandler::OnSubmit(BaseEventData*)
{
}

void ICancelHandler::OnCancel(BaseEventData*)
{
}

} // namespace KestoEngine::EventSystems
