#pragma once

#include "Kits/Lintra/LintraException.h"
#include "Kits/Lintra/LintraHeap.h"
#include "Kits/Lintra/LintraRegistration.h"

#include <cstring>
#include <exception>
#include <new>
#include <type_traits>
#include <utility>

// The invoker of a registered method, generated from its C++ member-function pointer: unpacks
// the argument block, calls the method, hands a value result to the caller's storage (or boxes
// it when there is none) and turns a managed exception into the out-parameter. No C++
// exception leaves an invoker.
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

// A reference is the result itself; a value goes into the caller's storage when there is any,
// else into a box.
template <class R>
Object* DeliverResult(R&& value, void* storage)
{
    using U = std::remove_cv_t<std::remove_reference_t<R>>;
    if constexpr (std::is_pointer_v<U> && std::is_base_of_v<Object, std::remove_cv_t<std::remove_pointer_t<U>>>)
        return const_cast<Object*>(static_cast<const Object*>(value));
    else
    {
        if (storage != nullptr)
        {
            static_assert(std::is_trivially_copyable_v<U>, "value results are copied as their bytes");
            std::memcpy(storage, &value, sizeof(U));
            return nullptr;
        }
        return Box(ClassOf<U>(), &value, sizeof(U));
    }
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
    static Object* Call(T* self, void** arguments, void* result, std::index_sequence<I...>)
    {
        (void)arguments;
        if constexpr (std::is_void_v<R>)
        {
            (void)result;
            (self->*Function)(UnpackArgument<A>(arguments[I])...);
            return nullptr;
        }
        else
            return DeliverResult((self->*Function)(UnpackArgument<A>(arguments[I])...), result);
    }

    // The exact method, called without virtual dispatch (the vtable or interface map chose it).
    static R Direct(Object* self, A... arguments) { return (static_cast<T*>(self)->*Function)(arguments...); }

    static Object* Invoke(const MethodInfo*, Object* target, void** arguments, Object** exception, void* result)
    {
        if (target == nullptr)
        {
            *exception = CreateException(ExceptionKind::NullReference, nullptr);
            return nullptr;
        }
        return InvokeGuarded(exception, [&] {
            return Call(static_cast<T*>(target), arguments, result, std::index_sequence_for<A...>{});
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
    static Object* Call(void** arguments, void* result, std::index_sequence<I...>)
    {
        (void)arguments;
        if constexpr (std::is_void_v<R>)
        {
            (void)result;
            Function(UnpackArgument<A>(arguments[I])...);
            return nullptr;
        }
        else
            return DeliverResult(Function(UnpackArgument<A>(arguments[I])...), result);
    }

    static R Direct(A... arguments) { return Function(arguments...); }

    static Object* Invoke(const MethodInfo*, Object*, void** arguments, Object** exception, void* result)
    {
        return InvokeGuarded(exception, [&] { return Call(arguments, result, std::index_sequence_for<A...>{}); });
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
