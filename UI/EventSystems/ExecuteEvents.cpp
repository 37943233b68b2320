#include "UI/EventSystems/ExecuteEvents.h"

#include "Kits/ClassLibrary/System/LambdaDelegate.h"
#include "UI/UIAssembly.h"

namespace KestoEngine::EventSystems
{
EventFunction<IPointerEnterHandler>* ExecuteEvents::s_PointerEnterHandler = nullptr;
EventFunction<IPointerExitHandler>* ExecuteEvents::s_PointerExitHandler = nullptr;
EventFunction<IPointerDownHandler>* ExecuteEvents::s_PointerDownHandler = nullptr;
EventFunction<IPointerUpHandler>* ExecuteEvents::s_PointerUpHandler = nullptr;
EventFunction<IPointerClickHandler>* ExecuteEvents::s_PointerClickHandler = nullptr;
EventFunction<IInitializePotentialDragHandler>* ExecuteEvents::s_InitializePotentialDragHandler = nullptr;
EventFunction<IBeginDragHandler>* ExecuteEvents::s_BeginDragHandler = nullptr;
EventFunction<IDragHandler>* ExecuteEvents::s_DragHandler = nullptr;
EventFunction<IEndDragHandler>* ExecuteEvents::s_EndDragHandler = nullptr;
EventFunction<IDropHandler>* ExecuteEvents::s_DropHandler = nullptr;
EventFunction<IScrollHandler>* ExecuteEvents::s_ScrollHandler = nullptr;
EventFunction<IUpdateSelectedHandler>* ExecuteEvents::s_UpdateSelectedHandler = nullptr;
EventFunction<ISelectHandler>* ExecuteEvents::s_SelectHandler = nullptr;
EventFunction<IDeselectHandler>* ExecuteEvents::s_DeselectHandler = nullptr;
EventFunction<IMoveHandler>* ExecuteEvents::s_MoveHandler = nullptr;
EventFunction<ISubmitHandler>* ExecuteEvents::s_SubmitHandler = nullptr;
EventFunction<ICancelHandler>* ExecuteEvents::s_CancelHandler = nullptr;
ExecuteEvents::HandlerListPool* ExecuteEvents::s_HandlerListPool = nullptr;
ExecuteEvents::TransformListPool* ExecuteEvents::s_TransformListPool = nullptr;

// clang-format off
LINTRA_CLASS(ExecuteEvents, UI::kUIAssembly, "KestoEngine.EventSystems", "ExecuteEvents", lintra::Object,
             lintra::kClassPublic | lintra::kClassAbstract | lintra::kClassSealed)
    LINTRA_STATIC_FIELD(s_PointerEnterHandler, lintra::kFieldPrivate)
    LINTRA_STATIC_FIELD(s_PointerExitHandler, lintra::kFieldPrivate)
    LINTRA_STATIC_FIELD(s_PointerDownHandler, lintra::kFieldPrivate)
    LINTRA_STATIC_FIELD(s_PointerUpHandler, lintra::kFieldPrivate)
    LINTRA_STATIC_FIELD(s_PointerClickHandler, lintra::kFieldPrivate)
    LINTRA_STATIC_FIELD(s_InitializePotentialDragHandler, lintra::kFieldPrivate)
    LINTRA_STATIC_FIELD(s_BeginDragHandler, lintra::kFieldPrivate)
    LINTRA_STATIC_FIELD(s_DragHandler, lintra::kFieldPrivate)
    LINTRA_STATIC_FIELD(s_EndDragHandler, lintra::kFieldPrivate)
    LINTRA_STATIC_FIELD(s_DropHandler, lintra::kFieldPrivate)
    LINTRA_STATIC_FIELD(s_ScrollHandler, lintra::kFieldPrivate)
    LINTRA_STATIC_FIELD(s_UpdateSelectedHandler, lintra::kFieldPrivate)
    LINTRA_STATIC_FIELD(s_SelectHandler, lintra::kFieldPrivate)
    LINTRA_STATIC_FIELD(s_DeselectHandler, lintra::kFieldPrivate)
    LINTRA_STATIC_FIELD(s_MoveHandler, lintra::kFieldPrivate)
    LINTRA_STATIC_FIELD(s_SubmitHandler, lintra::kFieldPrivate)
    LINTRA_STATIC_FIELD(s_CancelHandler, lintra::kFieldPrivate)
    LINTRA_STATIC_FIELD(s_HandlerListPool, lintra::kFieldPrivate)
    LINTRA_STATIC_FIELD(s_TransformListPool, lintra::kFieldPrivate)
    LINTRA_METHOD(get_pointerEnterHandler, lintra::kMethodPublic)
    LINTRA_METHOD(get_pointerExitHandler, lintra::kMethodPublic)
    LINTRA_METHOD(get_pointerDownHandler, lintra::kMethodPublic)
    LINTRA_METHOD(get_pointerUpHandler, lintra::kMethodPublic)
    LINTRA_METHOD(get_pointerClickHandler, lintra::kMethodPublic)
    LINTRA_METHOD(get_initializePotentialDrag, lintra::kMethodPublic)
    LINTRA_METHOD(get_beginDragHandler, lintra::kMethodPublic)
    LINTRA_METHOD(get_dragHandler, lintra::kMethodPublic)
    LINTRA_METHOD(get_endDragHandler, lintra::kMethodPublic)
    LINTRA_METHOD(get_dropHandler, lintra::kMethodPublic)
    LINTRA_METHOD(get_scrollHandler, lintra::kMethodPublic)
    LINTRA_METHOD(get_updateSelectedHandler, lintra::kMethodPublic)
    LINTRA_METHOD(get_selectHandler, lintra::kMethodPublic)
    LINTRA_METHOD(get_deselectHandler, lintra::kMethodPublic)
    LINTRA_METHOD(get_moveHandler, lintra::kMethodPublic)
    LINTRA_METHOD(get_submitHandler, lintra::kMethodPublic)
    LINTRA_METHOD(get_cancelHandler, lintra::kMethodPublic)
    LINTRA_METHOD(ExecutePointerEnter, lintra::kMethodPrivate)
    LINTRA_METHOD(ExecutePointerExit, lintra::kMethodPrivate)
    LINTRA_METHOD(ExecutePointerDown, lintra::kMethodPrivate)
    LINTRA_METHOD(ExecutePointerUp, lintra::kMethodPrivate)
    LINTRA_METHOD(ExecutePointerClick, lintra::kMethodPrivate)
    LINTRA_METHOD(ExecuteInitializePotentialDrag, lintra::kMethodPrivate)
    LINTRA_METHOD(ExecuteBeginDrag, lintra::kMethodPrivate)
    LINTRA_METHOD(ExecuteDrag, lintra::kMethodPrivate)
    LINTRA_METHOD(ExecuteEndDrag, lintra::kMethodPrivate)
    LINTRA_METHOD(ExecuteDrop, lintra::kMethodPrivate)
    LINTRA_METHOD(ExecuteScroll, lintra::kMethodPrivate)
    LINTRA_METHOD(ExecuteUpdateSelected, lintra::kMethodPrivate)
    LINTRA_METHOD(ExecuteSelect, lintra::kMethodPrivate)
    LINTRA_METHOD(ExecuteDeselect, lintra::kMethodPrivate)
    LINTRA_METHOD(ExecuteMove, lintra::kMethodPrivate)
    LINTRA_METHOD(ExecuteSubmit, lintra::kMethodPrivate)
    LINTRA_METHOD(ExecuteCancel, lintra::kMethodPrivate)
    LINTRA_METHOD(GetEventChain, lintra::kMethodPrivate)
LINTRA_END()
// clang-format on

void LinkExecuteEventsClasses()
{
}

namespace
{
template <class Pool, class List>
Pool* NewClearingPool()
{
    return Pool::New(nullptr, System::DelegateFromLambda<typename Pool::Action>([](List* list) { list->Clear(); }));
}
} // namespace

void ExecuteEvents::Initialize()
{
    if (s_HandlerListPool != nullptr)
        return;
    s_PointerEnterHandler = EventFunction<IPointerEnterHandler>::New<&ExecuteEvents::ExecutePointerEnter>();
    s_PointerExitHandler = EventFunction<IPointerExitHandler>::New<&ExecuteEvents::ExecutePointerExit>();
    s_PointerDownHandler = EventFunction<IPointerDownHandler>::New<&ExecuteEvents::ExecutePointerDown>();
    s_PointerUpHandler = EventFunction<IPointerUpHandler>::New<&ExecuteEvents::ExecutePointerUp>();
    s_PointerClickHandler = EventFunction<IPointerClickHandler>::New<&ExecuteEvents::ExecutePointerClick>();
    s_InitializePotentialDragHandler = EventFunction<IInitializePotentialDragHandler>::New<&ExecuteEvents::ExecuteInitializePotentialDrag>();
    s_BeginDragHandler = EventFunction<IBeginDragHandler>::New<&ExecuteEvents::ExecuteBeginDrag>();
    s_DragHandler = EventFunction<IDragHandler>::New<&ExecuteEvents::ExecuteDrag>();
    s_EndDragHandler = EventFunction<IEndDragHandler>::New<&ExecuteEvents::ExecuteEndDrag>();
    s_DropHandler = EventFunction<IDropHandler>::New<&ExecuteEvents::ExecuteDrop>();
    s_ScrollHandler = EventFunction<IScrollHandler>::New<&ExecuteEvents::ExecuteScroll>();
    s_UpdateSelectedHandler = EventFunction<IUpdateSelectedHandler>::New<&ExecuteEvents::ExecuteUpdateSelected>();
    s_SelectHandler = EventFunction<ISelectHandler>::New<&ExecuteEvents::ExecuteSelect>();
    s_DeselectHandler = EventFunction<IDeselectHandler>::New<&ExecuteEvents::ExecuteDeselect>();
    s_MoveHandler = EventFunction<IMoveHandler>::New<&ExecuteEvents::ExecuteMove>();
    s_SubmitHandler = EventFunction<ISubmitHandler>::New<&ExecuteEvents::ExecuteSubmit>();
    s_CancelHandler = EventFunction<ICancelHandler>::New<&ExecuteEvents::ExecuteCancel>();
    s_TransformListPool = NewClearingPool<TransformListPool, TransformList>();
    s_HandlerListPool = NewClearingPool<HandlerListPool, HandlerList>();
}

EventFunction<IPointerEnterHandler>* ExecuteEvents::get_pointerEnterHandler()
{
    Initialize();
    return s_PointerEnterHandler;
}

EventFunction<IPointerExitHandler>* ExecuteEvents::get_pointerExitHandler()
{
    Initialize();
    return s_PointerExitHandler;
}

EventFunction<IPointerDownHandler>* ExecuteEvents::get_pointerDownHandler()
{
    Initialize();
    return s_PointerDownHandler;
}

EventFunction<IPointerUpHandler>* ExecuteEvents::get_pointerUpHandler()
{
    Initialize();
    return s_PointerUpHandler;
}

EventFunction<IPointerClickHandler>* ExecuteEvents::get_pointerClickHandler()
{
    Initialize();
    return s_PointerClickHandler;
}

EventFunction<IInitializePotentialDragHandler>* ExecuteEvents::get_initializePotentialDrag()
{
    Initialize();
    return s_InitializePotentialDragHandler;
}

EventFunction<IBeginDragHandler>* ExecuteEvents::get_beginDragHandler()
{
    Initialize();
    return s_BeginDragHandler;
}

EventFunction<IDragHandler>* ExecuteEvents::get_dragHandler()
{
    Initialize();
    return s_DragHandler;
}

EventFunction<IEndDragHandler>* ExecuteEvents::get_endDragHandler()
{
    Initialize();
    return s_EndDragHandler;
}

EventFunction<IDropHandler>* ExecuteEvents::get_dropHandler()
{
    Initialize();
    return s_DropHandler;
}

EventFunction<IScrollHandler>* ExecuteEvents::get_scrollHandler()
{
    Initialize();
    return s_ScrollHandler;
}

EventFunction<IUpdateSelectedHandler>* ExecuteEvents::get_updateSelectedHandler()
{
    Initialize();
    return s_UpdateSelectedHandler;
}

EventFunction<ISelectHandler>* ExecuteEvents::get_selectHandler()
{
    Initialize();
    return s_SelectHandler;
}

EventFunction<IDeselectHandler>* ExecuteEvents::get_deselectHandler()
{
    Initialize();
    return s_DeselectHandler;
}

EventFunction<IMoveHandler>* ExecuteEvents::get_moveHandler()
{
    Initialize();
    return s_MoveHandler;
}

EventFunction<ISubmitHandler>* ExecuteEvents::get_submitHandler()
{
    Initialize();
    return s_SubmitHandler;
}

EventFunction<ICancelHandler>* ExecuteEvents::get_cancelHandler()
{
    Initialize();
    return s_CancelHandler;
}

void ExecuteEvents::ExecutePointerEnter(lintra::Object* handler, BaseEventData* eventData)
{
    LINTRA_INTERFACE_CALL(IPointerEnterHandler, OnPointerEnter, handler, ValidateEventData<PointerEventData>(eventData));
}

void ExecuteEvents::ExecutePointerExit(lintra::Object* handler, BaseEventData* eventData)
{
    LINTRA_INTERFACE_CALL(IPointerExitHandler, OnPointerExit, handler, ValidateEventData<PointerEventData>(eventData));
}

void ExecuteEvents::ExecutePointerDown(lintra::Object* handler, BaseEventData* eventData)
{
    LINTRA_INTERFACE_CALL(IPointerDownHandler, OnPointerDown, handler, ValidateEventData<PointerEventData>(eventData));
}

void ExecuteEvents::ExecutePointerUp(lintra::Object* handler, BaseEventData* eventData)
{
    LINTRA_INTERFACE_CALL(IPointerUpHandler, OnPointerUp, handler, ValidateEventData<PointerEventData>(eventData));
}

void ExecuteEvents::ExecutePointerClick(lintra::Object* handler, BaseEventData* eventData)
{
    LINTRA_INTERFACE_CALL(IPointerClickHandler, OnPointerClick, handler, ValidateEventData<PointerEventData>(eventData));
}

void ExecuteEvents::ExecuteInitializePotentialDrag(lintra::Object* handler, BaseEventData* eventData)
{
    LINTRA_INTERFACE_CALL(IInitializePotentialDragHandler, OnInitializePotentialDrag, handler, ValidateEventData<PointerEventData>(eventData));
}

void ExecuteEvents::ExecuteBeginDrag(lintra::Object* handler, BaseEventData* eventData)
{
    LINTRA_INTERFACE_CALL(IBeginDragHandler, OnBeginDrag, handler, ValidateEventData<PointerEventData>(eventData));
}

void ExecuteEvents::ExecuteDrag(lintra::Object* handler, BaseEventData* eventData)
{
    LINTRA_INTERFACE_CALL(IDragHandler, OnDrag, handler, ValidateEventData<PointerEventData>(eventData));
}

void ExecuteEvents::ExecuteEndDrag(lintra::Object* handler, BaseEventData* eventData)
{
    LINTRA_INTERFACE_CALL(IEndDragHandler, OnEndDrag, handler, ValidateEventData<PointerEventData>(eventData));
}

void ExecuteEvents::ExecuteDrop(lintra::Object* handler, BaseEventData* eventData)
{
    LINTRA_INTERFACE_CALL(IDropHandler, OnDrop, handler, ValidateEventData<PointerEventData>(eventData));
}

void ExecuteEvents::ExecuteScroll(lintra::Object* handler, BaseEventData* eventData)
{
    LINTRA_INTERFACE_CALL(IScrollHandler, OnScroll, handler, ValidateEventData<PointerEventData>(eventData));
}

void ExecuteEvents::ExecuteUpdateSelected(lintra::Object* handler, BaseEventData* eventData)
{
    LINTRA_INTERFACE_CALL(IUpdateSelectedHandler, OnUpdateSelected, handler, eventData);
}

void ExecuteEvents::ExecuteSelect(lintra::Object* handler, BaseEventData* eventData)
{
    LINTRA_INTERFACE_CALL(ISelectHandler, OnSelect, handler, eventData);
}

void ExecuteEvents::ExecuteDeselect(lintra::Object* handler, BaseEventData* eventData)
{
    LINTRA_INTERFACE_CALL(IDeselectHandler, OnDeselect, handler, eventData);
}

void ExecuteEvents::ExecuteMove(lintra::Object* handler, BaseEventData* eventData)
{
    LINTRA_INTERFACE_CALL(IMoveHandler, OnMove, handler, ValidateEventData<AxisEventData>(eventData));
}

void ExecuteEvents::ExecuteSubmit(lintra::Object* handler, BaseEventData* eventData)
{
    LINTRA_INTERFACE_CALL(ISubmitHandler, OnSubmit, handler, eventData);
}

void ExecuteEvents::ExecuteCancel(lintra::Object* handler, BaseEventData* eventData)
{
    LINTRA_INTERFACE_CALL(ICancelHandler, OnCancel, handler, eventData);
}

void ExecuteEvents::GetEventChain(GameObject* root, lintra::List<Transform*>* eventChain)
{
    eventChain->Clear();
    if (!KestoEngine::Object::op_Implicit(root))
        return;
    for (Transform* t = root->get_transform(); t != nullptr; t = t->get_parent())
        eventChain->Add(t);
}

lintra::String* ExecuteEvents::FullTypeName(lintra::ClassInfo* klass)
{
    std::string name = klass->ns != nullptr && klass->ns[0] != '\0' ? std::string(klass->ns) + "." : std::string();
    name += klass->name;
    return System::StringMembers::FromUTF8(name.c_str());
}

void ExecuteEvents::LogWrongHandlerType(lintra::ClassInfo* expected, lintra::Object* entry)
{
    const std::string message = std::string("Type ") + expected->name + " expected " +
                                (entry != nullptr ? entry->klass->name : "null") + " received.";
    lintra::Object* failure = lintra::CreateException(lintra::ExceptionKind::InvalidCast, "Specified cast is not valid.");
    Debug::LogException(System::ExceptionMembers::Create(&lintra::ClassStorage<lintra::Exception>(),
                                                         System::StringMembers::FromUTF8(message.c_str()),
                                                         static_cast<lintra::Exception*>(failure)));
}
} // namespace KestoEngine::EventSystems
