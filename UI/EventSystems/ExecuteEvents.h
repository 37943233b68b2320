#pragma once

#include "Kits/ClassLibrary/System/Delegate.h"
#include "Kits/ClassLibrary/System/Exceptions.h"
#include "Kits/ClassLibrary/System/String.h"
#include "Kits/Lintra/LintraException.h"
#include "Kits/Lintra/LintraList.h"
#include "ScriptingAPI/Core/Debug.h"
#include "ScriptingAPI/Core/EngineObjects.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "UI/Collections/ComponentListPool.h"
#include "UI/Collections/ObjectPool.h"
#include "UI/Collections/UIGenericInstance.h"
#include "UI/EventSystems/BaseEventData.h"
#include "UI/EventSystems/EventInterfaces.h"
#include "UI/EventSystems/PointerEventData.h"

// Delivery of UI events by interface: the receivers of an event are the enabled components of
// an object that implement the event's handler interface; ExecuteHierarchy sends to the
// nearest object, from a root upward, that has any. A receiver that throws is logged and the
// others still receive the event.
namespace KestoEngine::EventSystems
{
// The typed call of one handler interface: the handler (the component) and the event data.
template <class T>
struct EventFunction : System::MulticastDelegate
{
    LINTRA_OBJECT(EventFunction, System::MulticastDelegate)

    void Invoke(lintra::Object* handler, BaseEventData* eventData)
    {
        System::InvokeDelegate<void, lintra::Object*, BaseEventData*>(this, handler, eventData);
    }

    template <auto Function>
    static EventFunction* New()
    {
        Definition();
        return System::NewDelegate<EventFunction, Function>(nullptr);
    }

    static const lintra::ClassDefinition& Definition()
    {
        static const lintra::ClassDefinition& definition = UI::DefineUIGenericInstance<EventFunction, System::MulticastDelegate>(
            "KestoEngine.EventSystems", "ExecuteEvents/EventFunction`1", lintra::kClassPublic | lintra::kClassSealed,
            [](lintra::ClassBuilder& def) {
                using Self = EventFunction;
                LINTRA_METHOD(Invoke, lintra::kMethodPublic | lintra::kMethodVirtual)
                def.Class().genericArguments = {lintra::TypeOf<T*>()};
            });
        return definition;
    }
};

struct ExecuteEvents : lintra::Object
{
    LINTRA_OBJECT(ExecuteEvents, lintra::Object)

    // Lists of receivers: the components themselves (an interface reference is the object).
    using HandlerList = lintra::List<lintra::Object*>;
    using HandlerListPool = UI::ObjectPool<HandlerList*>;
    using TransformList = lintra::List<Transform*>;
    using TransformListPool = UI::ObjectPool<TransformList*>;

    static EventFunction<IPointerEnterHandler>* s_PointerEnterHandler;
    static EventFunction<IPointerExitHandler>* s_PointerExitHandler;
    static EventFunction<IPointerDownHandler>* s_PointerDownHandler;
    static EventFunction<IPointerUpHandler>* s_PointerUpHandler;
    static EventFunction<IPointerClickHandler>* s_PointerClickHandler;
    static EventFunction<IInitializePotentialDragHandler>* s_InitializePotentialDragHandler;
    static EventFunction<IBeginDragHandler>* s_BeginDragHandler;
    static EventFunction<IDragHandler>* s_DragHandler;
    static EventFunction<IEndDragHandler>* s_EndDragHandler;
    static EventFunction<IDropHandler>* s_DropHandler;
    static EventFunction<IScrollHandler>* s_ScrollHandler;
    static EventFunction<IUpdateSelectedHandler>* s_UpdateSelectedHandler;
    static EventFunction<ISelectHandler>* s_SelectHandler;
    static EventFunction<IDeselectHandler>* s_DeselectHandler;
    static EventFunction<IMoveHandler>* s_MoveHandler;
    static EventFunction<ISubmitHandler>* s_SubmitHandler;
    static EventFunction<ICancelHandler>* s_CancelHandler;
    static HandlerListPool* s_HandlerListPool;
    // Each hierarchy walk takes its own chain, so a receiver that starts another walk leaves
    // the outer one's chain alone.
    static TransformListPool* s_TransformListPool;

    // Makes the functions and pools on first use.
    static void Initialize();

    static EventFunction<IPointerEnterHandler>* get_pointerEnterHandler();
    static EventFunction<IPointerExitHandler>* get_pointerExitHandler();
    static EventFunction<IPointerDownHandler>* get_pointerDownHandler();
    static EventFunction<IPointerUpHandler>* get_pointerUpHandler();
    static EventFunction<IPointerClickHandler>* get_pointerClickHandler();
    static EventFunction<IInitializePotentialDragHandler>* get_initializePotentialDrag();
    static EventFunction<IBeginDragHandler>* get_beginDragHandler();
    static EventFunction<IDragHandler>* get_dragHandler();
    static EventFunction<IEndDragHandler>* get_endDragHandler();
    static EventFunction<IDropHandler>* get_dropHandler();
    static EventFunction<IScrollHandler>* get_scrollHandler();
    static EventFunction<IUpdateSelectedHandler>* get_updateSelectedHandler();
    static EventFunction<ISelectHandler>* get_selectHandler();
    static EventFunction<IDeselectHandler>* get_deselectHandler();
    static EventFunction<IMoveHandler>* get_moveHandler();
    static EventFunction<ISubmitHandler>* get_submitHandler();
    static EventFunction<ICancelHandler>* get_cancelHandler();

    // The wrappers the functions are bound to: each calls its interface method.
    static void ExecutePointerEnter(lintra::Object* handler, BaseEventData* eventData);
    static void ExecutePointerExit(lintra::Object* handler, BaseEventData* eventData);
    static void ExecutePointerDown(lintra::Object* handler, BaseEventData* eventData);
    static void ExecutePointerUp(lintra::Object* handler, BaseEventData* eventData);
    static void ExecutePointerClick(lintra::Object* handler, BaseEventData* eventData);
    static void ExecuteInitializePotentialDrag(lintra::Object* handler, BaseEventData* eventData);
    static void ExecuteBeginDrag(lintra::Object* handler, BaseEventData* eventData);
    static void ExecuteDrag(lintra::Object* handler, BaseEventData* eventData);
    static void ExecuteEndDrag(lintra::Object* handler, BaseEventData* eventData);
    static void ExecuteDrop(lintra::Object* handler, BaseEventData* eventData);
    static void ExecuteScroll(lintra::Object* handler, BaseEventData* eventData);
    static void ExecuteUpdateSelected(lintra::Object* handler, BaseEventData* eventData);
    static void ExecuteSelect(lintra::Object* handler, BaseEventData* eventData);
    static void ExecuteDeselect(lintra::Object* handler, BaseEventData* eventData);
    static void ExecuteMove(lintra::Object* handler, BaseEventData* eventData);
    static void ExecuteSubmit(lintra::Object* handler, BaseEventData* eventData);
    static void ExecuteCancel(lintra::Object* handler, BaseEventData* eventData);

    // The data as T; another type raises an argument error naming both full type names.
    template <class T>
    static T* ValidateEventData(BaseEventData* data);

    // Enabled behaviours on an active object, and any other component, that implement T.
    template <class T>
    static bool ShouldSendToComponent(Component* component);
    // Appends the receivers of T on `go` (none when it is missing or inactive); a null list is
    // an argument error.
    template <class T>
    static void GetEventList(GameObject* go, HandlerList* results);

    // Sends to every receiver on the target; true when there was one.
    template <class T>
    static bool Execute(GameObject* target, BaseEventData* eventData, EventFunction<T>* functor);
    // Sends to the nearest object from the root upward that has receivers; that object or null.
    template <class T>
    static GameObject* ExecuteHierarchy(GameObject* root, BaseEventData* eventData, EventFunction<T>* callbackFunction);
    template <class T>
    static bool CanHandleEvent(GameObject* go);
    // The nearest object from the root upward with receivers of T; nothing is sent.
    template <class T>
    static GameObject* GetEventHandler(GameObject* root);

    // The root and its ancestors, nearest first.
    static void GetEventChain(GameObject* root, lintra::List<Transform*>* eventChain);

    static lintra::String* FullTypeName(lintra::ClassInfo* klass);
    // Logs "Type <T> expected <actual> received." with the failed cast inside.
    static void LogWrongHandlerType(lintra::ClassInfo* expected, lintra::Object* entry);
};

template <class T>
T* ExecuteEvents::ValidateEventData(BaseEventData* data)
{
    if (T* typed = lintra::As<T>(data))
        return typed;
    lintra::String* actual = data != nullptr ? FullTypeName(data->klass) : System::StringMembers::FromUTF8("null");
    lintra::String* message = System::StringMembers::Concat(
        System::StringMembers::FromUTF8("Invalid type: "), actual,
        System::StringMembers::FromUTF8(" passed to event expecting "), FullTypeName(&lintra::ClassStorage<T>()));
    lintra::Raise(System::ExceptionMembers::Create(&lintra::ClassStorage<lintra::ArgumentException>(), message, nullptr));
}

template <class T>
bool ExecuteEvents::ShouldSendToComponent(Component* component)
{
    if (!lintra::IsInst<T>(component))
        return false;
    if (auto* behaviour = lintra::As<Behaviour>(component); KestoEngine::Object::op_Implicit(behaviour))
        return behaviour->get_enabled() && behaviour->get_isActiveAndEnabled();
    return true;
}

template <class T>
void ExecuteEvents::GetEventList(GameObject* go, HandlerList* results)
{
    if (results == nullptr)
        lintra::RaiseNew<lintra::ArgumentException>("Results array is null\nParameter name: results");
    if (!KestoEngine::Object::op_Implicit(go) || !go->get_activeInHierarchy())
        return;
    lintra::List<Component*>* components = UI::ComponentListPool::Get();
    go->GetComponentsForListInternal(TypeObjectOf<Component>(), TypeObjectOf<Component>(), false, true, false, components);
    for (int32_t i = 0; i < components->get_Count(); ++i)
    {
        Component* component = components->get_Item(i);
        if (ShouldSendToComponent<T>(component))
            results->Add(component);
    }
    UI::ComponentListPool::Release(components);
}

template <class T>
bool ExecuteEvents::Execute(GameObject* target, BaseEventData* eventData, EventFunction<T>* functor)
{
    Initialize();
    HandlerList* internalHandlers = s_HandlerListPool->Get();
    GetEventList<T>(target, internalHandlers);
    const int32_t count = internalHandlers->get_Count();
    for (int32_t i = 0; i < count; ++i)
    {
        lintra::Object* entry = internalHandlers->get_Item(i);
        if (!lintra::IsInst<T>(entry))
        {
            LogWrongHandlerType(&lintra::ClassStorage<T>(), entry);
            continue;
        }
        try
        {
            lintra::NotNull(functor)->Invoke(entry, eventData);
        }
        catch (lintra::ManagedException& thrown)
        {
            Debug::LogException(static_cast<lintra::Exception*>(thrown.Get()));
        }
    }
    s_HandlerListPool->Release(internalHandlers);
    return count > 0;
}

template <class T>
GameObject* ExecuteEvents::ExecuteHierarchy(GameObject* root, BaseEventData* eventData, EventFunction<T>* callbackFunction)
{
    Initialize();
    TransformList* chain = s_TransformListPool->Get();
    GetEventChain(root, chain);
    GameObject* handled = nullptr;
    for (int32_t i = 0; i < chain->get_Count() && handled == nullptr; ++i)
    {
        GameObject* transform = chain->get_Item(i)->get_gameObject();
        if (Execute<T>(transform, eventData, callbackFunction))
            handled = transform;
    }
    s_TransformListPool->Release(chain);
    return handled;
}

template <class T>
bool ExecuteEvents::CanHandleEvent(GameObject* go)
{
    Initialize();
    HandlerList* internalHandlers = s_HandlerListPool->Get();
    GetEventList<T>(go, internalHandlers);
    const int32_t count = internalHandlers->get_Count();
    s_HandlerListPool->Release(internalHandlers);
    return count != 0;
}

template <class T>
GameObject* ExecuteEvents::GetEventHandler(GameObject* root)
{
    if (!KestoEngine::Object::op_Implicit(root))
        return nullptr;
    for (Transform* t = root->get_transform(); t != nullptr; t = t->get_parent())
    {
        if (CanHandleEvent<T>(t->get_gameObject()))
            return t->get_gameObject();
    }
    return nullptr;
}

// Named by RegisterUISystem so that this file's registrations are linked in.
void LinkExecuteEventsClasses();
} // namespace KestoEngine::EventSystems
