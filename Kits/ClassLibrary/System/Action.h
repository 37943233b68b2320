#pragma once

#include "Kits/ClassLibrary/System/Delegate.h"
#include "Kits/Lintra/LintraCorlib.h"
#include "Kits/Lintra/LintraRegistration.h"

// System.Action`1<T>: the delegate of one argument and no result that completion callbacks
// are. Each instance over a C++ type is its own generic class, defined on first use.
namespace System
{
template <class T>
struct Action : MulticastDelegate
{
    LINTRA_OBJECT(Action, MulticastDelegate)

    void Invoke(T argument) { InvokeDelegate<void, T>(this, argument); }

    static const lintra::ClassDefinition& Definition()
    {
        static const lintra::ClassDefinition& definition = [] () -> const lintra::ClassDefinition& {
            lintra::ClassDefinition made = lintra::MakeClassDefinition<Action, MulticastDelegate>(
                lintra::kCorlibName, "System", "Action`1", lintra::kClassPublic | lintra::kClassSealed,
                [](lintra::ClassBuilder& builder) {
                    builder.Class().genericArguments = {lintra::TypeOf<T>()};
                    lintra::ClassBuilder& def = builder;
                    using Self = Action;
                    LINTRA_METHOD(Invoke, lintra::kMethodPublic | lintra::kMethodVirtual)
                });
            made.isGenericInstance = true;
            return lintra::AddClassDefinition(made);
        }();
        return definition;
    }

    // A delegate of this class calling `Function` on `target` (null for a static method).
    template <auto Function>
    static Action* New(lintra::Object* target)
    {
        Definition();
        return NewDelegate<Action, Function>(target);
    }
};
} // namespace System
