#pragma once

#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Events/BaseInvokableCall.h"
#include "ScriptingAPI/Events/KestoAction.h"

#include <cassert>
#include <utility>

// KestoEngine.Events.InvokableCall (no argument) and InvokableCall`1 to `4: a listener held as
// a delegate, and CachedInvokableCall`1: a stored listener that always passes the argument it
// was built with.
namespace KestoEngine::Events
{
template <class... T>
struct InvokableCall : BaseInvokableCall
{
    LINTRA_OBJECT(InvokableCall, BaseInvokableCall)

    using Action = KestoAction<T...>;
    static constexpr int32_t kArgumentCount = static_cast<int32_t>(sizeof...(T));

    Action* Delegate;

    // Binds `theFunction` on `target` as a delegate of this call's action type.
    void ctor(lintra::Object* target, System::Reflection::MethodInfo* theFunction)
    {
        BaseInvokableCall::ctor(target, theFunction);
        lintra::ClassInfo* actionClass = ActionClass(this->klass);
        System::Delegate* bound =
            System::Delegate::CreateDelegate(lintra::ClassGetTypeObject(actionClass), target, theFunction);
        Delegate = CastToAction(System::Delegate::Combine(Delegate, bound), actionClass);
    }

    void ctor(Action* action)
    {
        BaseInvokableCall::ctor();
        Delegate = CastToAction(System::Delegate::Combine(Delegate, action), &lintra::ClassStorage<Action>());
    }

    void Invoke(lintra::ArrayOf<lintra::Object*>* args) override
    {
        if constexpr (kArgumentCount == 0)
        {
            (void)args;
            if (AllowInvoke(Delegate))
                Delegate->Invoke();
        }
        else
        {
            if (args == nullptr)
                lintra::RaiseNullReference();
            ThrowOnInvalidSize(args, kArgumentCount);
            const std::vector<const lintra::TypeRecord*>& types = RuntimeTypeArguments(this->klass);
            assert(types.size() == sizeof...(T) && "a call's class carries one type argument per parameter");
            for (int32_t i = 0; i < kArgumentCount; ++i)
                ThrowOnInvalidArg(args->Elements()[i], lintra::TypeGetClass(types[static_cast<size_t>(i)]));
            if (AllowInvoke(Delegate))
                InvokeWith(args, std::index_sequence_for<T...>());
        }
    }

    bool Find(lintra::Object* targetObj, System::Reflection::MethodInfo* method) override
    {
        return lintra::NotNull(Delegate)->get_Target() == targetObj && Delegate->get_Method() == method;
    }

    static InvokableCall* New(lintra::Object* target, System::Reflection::MethodInfo* theFunction)
    {
        Definition();
        auto* call = lintra::New<InvokableCall>(&lintra::ClassStorage<InvokableCall>());
        call->ctor(target, theFunction);
        return call;
    }

    static InvokableCall* New(Action* action)
    {
        Definition();
        auto* call = lintra::New<InvokableCall>(&lintra::ClassStorage<InvokableCall>());
        call->ctor(action);
        return call;
    }

    static const lintra::ClassDefinition& Definition()
    {
        static constexpr GenericNames kNames = {"InvokableCall", "InvokableCall`1", "InvokableCall`2",
                                                "InvokableCall`3", "InvokableCall`4"};
        Action::Definition();
        static const lintra::ClassDefinition& definition =
            DefineEventClass<InvokableCall, BaseInvokableCall, T...>(kNames, lintra::kClassPublic);
        return definition;
    }

    static void Describe(lintra::ClassBuilder& def)
    {
        using Self = InvokableCall;
        _Pragma("GCC diagnostic push") _Pragma("GCC diagnostic ignored \"-Winvalid-offsetof\"")
        LINTRA_FIELD(Delegate, lintra::kFieldPrivate)
        _Pragma("GCC diagnostic pop")
        LINTRA_CTOR_OVERLOAD(ctor, void (Self::*)(lintra::Object*, System::Reflection::MethodInfo*))
        LINTRA_CTOR_OVERLOAD(ctor, void (Self::*)(Action*))
        LINTRA_VIRTUAL(Invoke, lintra::kMethodPublic)
        LINTRA_VIRTUAL(Find, lintra::kMethodPublic)
    }

private:
    template <size_t... I>
    void InvokeWith(lintra::ArrayOf<lintra::Object*>* args, std::index_sequence<I...>)
    {
        Delegate->Invoke(FromObject<T>(args->Elements()[I])...);
    }

    // The action class of a call of `callClass`: this template's own, or for a call made at run
    // time over an engine class the action instance over that class, sharing the body over object.
    static lintra::ClassInfo* ActionClass(lintra::ClassInfo* callClass)
    {
        lintra::ClassInfo* own = &lintra::ClassStorage<Action>();
        const std::vector<const lintra::TypeRecord*>& types = RuntimeTypeArguments(callClass);
        if constexpr (kArgumentCount == 1 && (std::is_same_v<T, lintra::Object*> && ...))
        {
            if (!HasTypeArguments<T...>(types))
                return lintra::InstantiateSharedGeneric(own, types);
        }
        return own;
    }

    static Action* CastToAction(System::Delegate* combined, lintra::ClassInfo* actionClass)
    {
        if (combined != nullptr && !lintra::IsSubclassOf(combined->klass, actionClass))
            lintra::RaiseInvalidCast();
        return static_cast<Action*>(combined);
    }
};

template <class T>
struct CachedInvokableCall : InvokableCall<T>
{
    LINTRA_OBJECT(CachedInvokableCall, InvokableCall<T>)

    lintra::ArrayOf<lintra::Object*>* m_Arg1;

    void ctor(KestoEngine::Object* target, System::Reflection::MethodInfo* theFunction, T argument)
    {
        m_Arg1 = NewObjectArray(1);
        InvokableCall<T>::ctor(target, theFunction);
        m_Arg1->Elements()[0] = ToObject(argument);
    }

    // The stored argument, whatever the event passes.
    void Invoke(lintra::ArrayOf<lintra::Object*>*) override { InvokableCall<T>::Invoke(m_Arg1); }

    static CachedInvokableCall* New(KestoEngine::Object* target, System::Reflection::MethodInfo* theFunction, T argument)
    {
        Definition();
        auto* call = lintra::New<CachedInvokableCall>(&lintra::ClassStorage<CachedInvokableCall>());
        call->ctor(target, theFunction, argument);
        return call;
    }

    static const lintra::ClassDefinition& Definition()
    {
        static constexpr GenericNames kNames = {"CachedInvokableCall", "CachedInvokableCall`1", "", "", ""};
        InvokableCall<T>::Definition();
        static const lintra::ClassDefinition& definition =
            DefineEventClass<CachedInvokableCall, InvokableCall<T>, T>(kNames, lintra::kClassPublic);
        return definition;
    }

    static void Describe(lintra::ClassBuilder& def)
    {
        using Self = CachedInvokableCall;
        _Pragma("GCC diagnostic push") _Pragma("GCC diagnostic ignored \"-Winvalid-offsetof\"")
        LINTRA_FIELD(m_Arg1, lintra::kFieldPrivate)
        _Pragma("GCC diagnostic pop")
        LINTRA_CTOR(ctor)
        LINTRA_VIRTUAL(Invoke, lintra::kMethodPublic)
    }
};

// The generic class definition "CachedInvokableCall`1" that reflection instantiates for the
// declared type of an object argument.
lintra::Type* CachedInvokableCallDefinition();
} // namespace KestoEngine::Events
