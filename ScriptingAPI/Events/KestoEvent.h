#pragma once

#include "ScriptingAPI/Events/InvokableCall.h"
#include "ScriptingAPI/Events/KestoEventBase.h"

// KestoEngine.Events.KestoEvent (no argument, a serializable class scripts declare fields of)
// and KestoEvent`1 to `4 (abstract: scripts derive a serializable class for their argument
// types). Listeners added at run time are KestoAction delegates of the same arguments.
namespace KestoEngine::Events
{
template <class... T>
struct KestoEvent : KestoEventBase
{
    LINTRA_OBJECT(KestoEvent, KestoEventBase)

    using Action = KestoAction<T...>;
    static constexpr int32_t kArgumentCount = static_cast<int32_t>(sizeof...(T));

    // The object[] every invocation reuses with its boxes (events are invoked from the main
    // thread only); an invocation from inside a listener gets an array of its own, so that the
    // listeners after that one still see their invocation's arguments.
    lintra::ArrayOf<lintra::Object*>* m_InvokeArray;

    void ctor()
    {
        m_InvokeArray = NewObjectArray(kArgumentCount);
        KestoEventBase::ctor();
    }

    void AddListener(Action* call) { AddCall(GetDelegate(call)); }

    // Removes every run-time listener with the action's target and method.
    void RemoveListener(Action* call)
    {
        lintra::NotNull(call);
        KestoEventBase::RemoveListener(call->get_Target(), call->get_Method());
    }

    System::Reflection::MethodInfo* FindMethod_Impl(lintra::String* name, lintra::Object* targetObj) override
    {
        return GetValidMethodInfo(targetObj, name, TypeArrayOf<T...>());
    }

    BaseInvokableCall* GetDelegate(lintra::Object* target, System::Reflection::MethodInfo* theFunction) override
    {
        return InvokableCall<T...>::New(target, theFunction);
    }

    static BaseInvokableCall* GetDelegate(Action* action) { return InvokableCall<T...>::New(action); }

    void Invoke(T... arguments)
    {
        lintra::ArrayOf<lintra::Object*>* array = m_InvokeArray;
        if constexpr (kArgumentCount != 0)
        {
            if (lintra::NotNull(m_Calls)->IsInvoking())
                array = NewObjectArray(kArgumentCount);
        }
        size_t index = 0;
        ((array->Elements()[index] = ToObjectReusing(array->Elements()[index], arguments), ++index), ...);
        (void)index;
        KestoEventBase::Invoke(array);
    }

    static KestoEvent* New()
    {
        static_assert(sizeof...(T) == 0, "events with arguments are abstract; scripts derive their own");
        Definition();
        auto* event = lintra::New<KestoEvent>(&lintra::ClassStorage<KestoEvent>());
        event->ctor();
        return event;
    }

    static const lintra::ClassDefinition& Definition()
    {
        static constexpr GenericNames kNames = {"KestoEvent", "KestoEvent`1", "KestoEvent`2", "KestoEvent`3",
                                                "KestoEvent`4"};
        InvokableCall<T...>::Definition();
        static const lintra::ClassDefinition& definition = DefineEventClass<KestoEvent, KestoEventBase, T...>(
            kNames, lintra::kClassPublic | (kArgumentCount == 0 ? lintra::kClassSerializable : lintra::kClassAbstract));
        return definition;
    }

    static void Describe(lintra::ClassBuilder& def)
    {
        using Self = KestoEvent;
        _Pragma("GCC diagnostic push") _Pragma("GCC diagnostic ignored \"-Winvalid-offsetof\"")
        LINTRA_FIELD(m_InvokeArray, lintra::kFieldPrivate)
        _Pragma("GCC diagnostic pop")
        LINTRA_CTOR(ctor)
        LINTRA_METHOD(AddListener, lintra::kMethodPublic)
        LINTRA_METHOD(RemoveListener, lintra::kMethodPublic)
        LINTRA_VIRTUAL(FindMethod_Impl, lintra::kMethodFamily)
        LINTRA_METHOD_OVERLOAD(GetDelegate,
                               BaseInvokableCall* (Self::*)(lintra::Object*, System::Reflection::MethodInfo*),
                               lintra::kMethodFamily | lintra::kMethodVirtual)
        LINTRA_METHOD_OVERLOAD(GetDelegate, BaseInvokableCall* (*)(Action*), lintra::kMethodPrivate)
        LINTRA_METHOD(Invoke, lintra::kMethodPublic)
    }
};

// Makes sure the event, call and action classes of these argument types are defined; a
// script's event class of its own argument types names it before it declares its class.
template <class... T>
const lintra::ClassDefinition& DefineEventArguments()
{
    if constexpr (sizeof...(T) == 1)
        CachedInvokableCall<T...>::Definition();
    return KestoEvent<T...>::Definition();
}

void LinkEventClasses();
} // namespace KestoEngine::Events
