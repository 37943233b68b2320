#pragma once

#include "Kits/Lintra/LintraException.h"
#include "Kits/Lintra/LintraHeap.h"
#include "Kits/Lintra/LintraRegistration.h"

#include <cstring>
#include <exception>
#include <new>
#include <type_traits>
#include <utility>

// The boxed call of a registered method, generated from its C++ member-function pointer:
// unpacks the argument block, calls the method, boxes a value result and turns a managed
// exception into the out-parameter. No C++ exception leaves an invoker.
namespace lintra
{
template <class A>
A UnpackArgument(void* slot)
{
    using U = std::remove_cv_t<A>;
    if constexpr (std::is_same_v<U, bool>)
        return *static_cast<const uint8_t*>(slot) != 0; // booleans arrive in a 32-bit slot
    else if constexpr (std::is_pointer_v<U> && std::is_base_of_v<Object, std::remove_cv_t<std::remove_pointer_t<U>>>)
        return static_cast<U>(static_cast<Object*>(slot));
    else if constexpr (std::is_lvalue_reference_v<A>)
        return *static_cast<std::remove_reference_t<A>*>(slot);
    else if constexpr (std::is_pointer_v<U>)
        return static_cast<U>(slot);
    else
        return *static_cast<const U*>(slot);
}

template <class R>
Object* BoxResult(R&& result)
{
    using U = std::remove_cv_t<std::remove_reference_t<R>>;
    if constexpr (std::is_pointer_v<U> && std::is_base_of_v<Object, std::remove_cv_t<std::remove_pointer_t<U>>>)
        return const_cast<Object*>(static_cast<const Object*>(result));
    else
        return Box(ClassOf<U>(), &result, sizeof(U));
}

// Runs `call` and turns what it throws into the managed exception out-parameter.
template <class Call>
Object* InvokeGuarded(Object** exception, Call&& call)
{
    *exception = nullptr;
    try
    {
        return call();
    }
    catch (ManagedException& thrown)
    {
        *exception = thrown.Get();
    }
    catch (const std::bad_alloc&)
    {
        *exception = CreateException(ExceptionKind::OutOfMemory, nullptr);
    }
    catch (const std::exception& unexpected)
    {
        // Engine code raises no C++ exceptions; one from a library must not cross the boundary.
        *exception = CreateException(ExceptionKind::ExecutionEngine, unexpected.what());
    }
    return nullptr;
}

template <auto Function, class Signature = decltype(Function)>
struct MethodThunk;

template <auto Function, class T, class R, class... A>
struct MethodThunkInstance
{
    static constexpr uint16_t kStaticFlag = 0;

    template <size_t... I>
    static Object* Call(T* self, void** arguments, std::index_sequence<I...>)
    {
        (void)arguments;
        if constexpr (std::is_void_v<R>)
        {
            (self->*Function)(UnpackArgument<A>(arguments[I])...);
            return nullptr;
        }
        else
            return BoxResult((self->*Function)(UnpackArgument<A>(arguments[I])...));
    }

    // The exact method, called without virtual dispatch (the vtable or interface map chose it).
    static R Direct(Object* self, A... arguments) { return (static_cast<T*>(self)->*Function)(arguments...); }

    static Object* Invoke(const MethodInfo*, Object* target, void** arguments, Object** exception)
    {
        if (target == nullptr)
        {
            *exception = CreateException(ExceptionKind::NullReference, nullptr);
            return nullptr;
        }
        return InvokeGuarded(exception, [&] {
            return Call(static_cast<T*>(target), arguments, std::index_sequence_for<A...>{});
        });
    }

    static std::vector<const TypeRecord*> Parameters() { return {TypeOf<A>()...}; }
    static const TypeRecord* Return() { return TypeOf<R>(); }
};

template <auto Function, class T, class R, class... A>
struct MethodThunk<Function, R (T::*)(A...)> : MethodThunkInstance<Function, T, R, A...>
{
};

template <auto Function, class T, class R, class... A>
struct MethodThunk<Function, R (T::*)(A...) const> : MethodThunkInstance<Function, T, R, A...>
{
};

template <auto Function, class R, class... A>
struct MethodThunk<Function, R (*)(A...)>
{
    static constexpr uint16_t kStaticFlag = kMethodStatic;

    template <size_t... I>
    static Object* Call(void** arguments, std::index_sequence<I...>)
    {
        (void)arguments;
        if constexpr (std::is_void_v<R>)
        {
            Function(UnpackArgument<A>(arguments[I])...);
            return nullptr;
        }
        else
            return BoxResult(Function(UnpackArgument<A>(arguments[I])...));
    }

    static R Direct(A... arguments) { return Function(arguments...); }

    static Object* Invoke(const MethodInfo*, Object*, void** arguments, Object** exception)
    {
        return InvokeGuarded(exception, [&] { return Call(arguments, std::index_sequence_for<A...>{}); });
    }

    static std::vector<const TypeRecord*> Parameters() { return {TypeOf<A>()...}; }
    static const TypeRecord* Return() { return TypeOf<R>(); }
};
// The metadata of a signature alone, for methods that have no body to call (interfaces).
template <class Signature>
struct MethodSignature;

template <class T, class R, class... A>
struct MethodSignature<R (T::*)(A...)>
{
    using Direct = R (*)(Object*, A...);
    static std::vector<const TypeRecord*> Parameters() { return {TypeOf<A>()...}; }
    static const TypeRecord* Return() { return TypeOf<R>(); }
};

template <class T, class R, class... A>
struct MethodSignature<R (T::*)(A...) const> : MethodSignature<R (T::*)(A...)>
{
};
} // namespace lintra
