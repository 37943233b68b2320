#pragma once

#include "Kits/ClassLibrary/System/Delegate.h"
#include "Kits/Lintra/LintraHeap.h"
#include "Kits/Lintra/LintraInvoker.h"

#include <new>
#include <type_traits>
#include <utility>
#include <vector>

// A C++ lambda as a managed delegate (a C# anonymous method or lambda):
//
//     auto* onDone = System::DelegateFromLambda<KestoAction<int32_t>>([counter](int32_t n) { counter->total += n; });
//
// The delegate is of class D, combines, removes and is invoked like any other, and calls the
// lambda. The captures are copied into a collector block that the delegate's target holds, so
// captured managed pointers stay alive with the delegate; they must need no destructor.
namespace System
{
// The target of a lambda delegate: it owns the captures.
struct LambdaClosure : Object
{
    LINTRA_OBJECT(LambdaClosure, Object)
    intptr_t m_Captures; // the lambda, in a scanned collector block
};

// A method record of LambdaClosure for one lambda type (static metadata, made once).
const lintra::MethodInfo* NewLambdaMethod(std::vector<const lintra::TypeRecord*> parameters,
                                          const lintra::TypeRecord* returnType, lintra::Invoker invoker,
                                          void* direct);

template <class Lambda, class R, class... A>
struct LambdaCall
{
    static Lambda& Of(Object* closure)
    {
        return *reinterpret_cast<Lambda*>(static_cast<LambdaClosure*>(closure)->m_Captures);
    }
    static R Direct(Object* closure, A... arguments) { return Of(closure)(arguments...); }

    template <size_t... I>
    static Object* Call(Object* closure, void** arguments, void* result, std::index_sequence<I...>)
    {
        (void)arguments;
        if constexpr (std::is_void_v<R>)
        {
            (void)result;
            Of(closure)(lintra::UnpackArgument<A>(arguments[I])...);
            return nullptr;
        }
        else
            return lintra::DeliverResult(Of(closure)(lintra::UnpackArgument<A>(arguments[I])...), result);
    }
    static Object* Invoke(const lintra::MethodInfo*, Object* target, void** arguments, Object** exception,
                          void* result)
    {
        return lintra::InvokeGuarded(
            exception, [&] { return Call(target, arguments, result, std::index_sequence_for<A...>{}); });
    }
    static const lintra::MethodInfo* Method()
    {
        static const lintra::MethodInfo* method =
            NewLambdaMethod({lintra::TypeOf<A>()...}, lintra::TypeOf<R>(), &Invoke, reinterpret_cast<void*>(&Direct));
        return method;
    }
};

template <class Signature>
struct DelegateInvokeOf;
template <class D, class R, class... A>
struct DelegateInvokeOf<R (D::*)(A...)>
{
    template <class Lambda>
    using Call = LambdaCall<Lambda, R, A...>;
};

template <class D, class Lambda>
D* DelegateFromLambda(Lambda lambda)
{
    static_assert(std::is_trivially_destructible_v<Lambda>,
                  "a lambda made a delegate keeps only captures without destructors (managed pointers, values)");
    using Call = typename DelegateInvokeOf<decltype(&D::Invoke)>::template Call<Lambda>;
    if constexpr (requires { D::Definition(); })
        D::Definition();
    auto* closure = lintra::New<LambdaClosure>(&lintra::ClassStorage<LambdaClosure>());
    void* captures = lintra::AllocateScannedBlock(sizeof(Lambda));
    new (captures) Lambda(std::move(lambda));
    closure->m_Captures = reinterpret_cast<intptr_t>(captures);
    return static_cast<D*>(NewDelegate(&lintra::ClassStorage<D>(), closure, Call::Method()));
}

// Named by RegisterClassLibrary so that the closure's registration is linked in.
void LinkLambdaClosure();
} // namespace System
