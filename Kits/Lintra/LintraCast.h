#pragma once

#include "Kits/Lintra/LintraException.h"
#include "Kits/Lintra/LintraHeap.h"
#include "Kits/Lintra/LintraInvoker.h"
#include "Kits/Lintra/LintraRegistration.h"

#include <cstring>
#include <type_traits>

// What translated code writes for the managed language's casts, null checks, boxing and
// interface calls. Interfaces are metadata only, so an interface "pointer" is the object.
namespace lintra
{
// `obj is T`: false for null.
template <class T>
bool IsInst(const Object* object)
{
    return object != nullptr && IsSubclassOf(object->klass, &ClassStorage<T>());
}

// `obj as T`: null when the object is null or not a T.
template <class T>
T* As(Object* object)
{
    return IsInst<T>(object) ? static_cast<T*>(object) : nullptr;
}

// `(T)obj`: null stays null; another class raises System.InvalidCastException.
template <class T>
T* Cast(Object* object)
{
    if (object == nullptr)
        return nullptr;
    if (!IsInst<T>(object))
        RaiseInvalidCast();
    return static_cast<T*>(object);
}

// Member access through a reference: null raises System.NullReferenceException.
template <class T>
T* NotNull(T* object)
{
    if (object == nullptr)
        RaiseNullReference();
    return object;
}

// Boxing of a primitive, enum or registered struct.
template <class V>
Object* BoxValue(const V& value)
{
    return Box(ClassOf<V>(), &value, sizeof(V));
}

// `(V)obj` of a boxed value: null raises System.NullReferenceException, a box of another class
// System.InvalidCastException (an enum unboxes to its underlying type and back).
template <class V>
V Unbox(const Object* object)
{
    if (object == nullptr)
        RaiseNullReference();
    const ClassInfo* wanted = ClassOf<V>();
    const ClassInfo* actual = object->klass;
    const bool sameUnderlying = (actual->isEnum && actual->element == wanted->type) ||
                                (wanted->isEnum && wanted->element == actual->type);
    if (actual != wanted && !sameUnderlying)
        RaiseInvalidCast();
    V value;
    std::memcpy(&value, reinterpret_cast<const char*>(object) + sizeof(Object), sizeof(V));
    return value;
}

// The registered method of an interface, by name and C++ signature.
const MethodInfo* FindInterfaceMethod(ClassInfo* interfaceClass, const char* name,
                                      const std::vector<const TypeRecord*>& parameters);

// Calls the object's implementation of an interface method (see LINTRA_INTERFACE_CALL).
// A null object raises System.NullReferenceException; a class that does not implement the
// interface System.InvalidCastException.
template <class Signature, class... A>
auto InterfaceCall(const MethodInfo* interfaceMethod, Object* object, A&&... arguments)
{
    using Direct = typename MethodSignature<Signature>::Direct;
    if (object == nullptr)
        RaiseNullReference();
    const MethodInfo* implementation = GetVirtualMethod(object, interfaceMethod);
    if (implementation == nullptr || implementation->direct == nullptr)
        RaiseInvalidCast();
    return reinterpret_cast<Direct>(implementation->direct)(object, std::forward<A>(arguments)...);
}
} // namespace lintra

// `((Interface)obj).Method(args)`: LINTRA_INTERFACE_CALL(IEnumerator, MoveNext, it).
#define LINTRA_INTERFACE_CALL(Interface, function, object, ...)                                                     \
    ::lintra::InterfaceCall<decltype(&Interface::function)>(                                                       \
        [] {                                                                                                       \
            static const ::lintra::MethodInfo* const method = ::lintra::FindInterfaceMethod(                       \
                &::lintra::ClassStorage<Interface>(), #function,                                                   \
                ::lintra::MethodSignature<decltype(&Interface::function)>::Parameters());                          \
            return method;                                                                                         \
        }(),                                                                                                       \
        object __VA_OPT__(, ) __VA_ARGS__)
