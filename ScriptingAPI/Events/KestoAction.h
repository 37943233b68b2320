#pragma once

#include "Kits/ClassLibrary/System/Delegate.h"
#include "ScriptingAPI/Events/EventClassSupport.h"

// KestoEngine.Events.KestoAction and KestoAction`1 to `4: the delegates that run-time
// listeners are. Invoking one calls every combined target in the order of combination.
namespace KestoEngine::Events
{
template <class... T>
struct KestoAction : System::MulticastDelegate
{
    LINTRA_OBJECT(KestoAction, System::MulticastDelegate)

    void Invoke(T... arguments) { System::InvokeDelegate<void, T...>(this, arguments...); }

    static const lintra::ClassDefinition& Definition()
    {
        static constexpr GenericNames kNames = {"KestoAction", "KestoAction`1", "KestoAction`2", "KestoAction`3",
                                                "KestoAction`4"};
        static const lintra::ClassDefinition& definition =
            DefineEventClass<KestoAction, System::MulticastDelegate, T...>(kNames, lintra::kClassPublic |
                                                                                       lintra::kClassSealed);
        return definition;
    }

    static void Describe(lintra::ClassBuilder& def)
    {
        using Self = KestoAction;
        LINTRA_METHOD(Invoke, lintra::kMethodPublic | lintra::kMethodVirtual)
    }

    // A delegate of this class calling `method` on `target` (null for a static method).
    template <auto Function>
    static KestoAction* New(lintra::Object* target)
    {
        Definition();
        return System::NewDelegate<KestoAction, Function>(target);
    }
};
} // namespace KestoEngine::Events
