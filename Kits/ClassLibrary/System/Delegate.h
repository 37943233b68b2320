#pragma once

#include "Kits/ClassLibrary/System/Reflection.h"
#include "Kits/Lintra/LintraCast.h"
#include "Kits/Lintra/LintraStackTrace.h"

// System.Delegate and System.MulticastDelegate. A delegate type is a registered class derived
// from MulticastDelegate with an "Invoke" method of the delegate's signature; its C++ Invoke
// calls InvokeDelegate. A combined delegate keeps its targets in combination order and calls
// them in that order (the result is the last one's).
namespace System
{
struct Delegate : Object
{
    LINTRA_OBJECT(Delegate, Object)
    Object* m_target;
    intptr_t method_code; // the runtime's method record (static metadata)
    intptr_t method_ptr;  // its typed direct call
    lintra::ArrayOf<Delegate*>* delegates; // the single delegates of a combination, else null

    const lintra::MethodInfo* Method() const { return reinterpret_cast<const lintra::MethodInfo*>(method_code); }
    Object* get_Target() { return m_target; }
    Reflection::MethodInfo* get_Method() { return Reflection::MethodInfoOf(Method()); }
    bool Equals(Object* other) override;
    int32_t GetHashCode() override;

    // null with null gives null; delegates of different classes raise System.ArgumentException.
    static Delegate* Combine(Delegate* a, Delegate* b);
    // `source` without the last occurrence of `value`'s targets.
    static Delegate* Remove(Delegate* source, Delegate* value);
    // A delegate of `type` calling `method` on `target` (its override for a virtual method).
    // A signature that does not match the type's Invoke, or an instance method without a target,
    // raises System.ArgumentException ("Error binding to target method.").
    static Delegate* CreateDelegate(Type* type, Object* target, Reflection::MethodInfo* method);
    static Delegate* CreateDelegate(Type* type, Reflection::MethodInfo* method);
};

struct MulticastDelegate : Delegate
{
    LINTRA_OBJECT(MulticastDelegate, Delegate)
};

// A delegate of class D over a registered C++ method (`target` null for a static one).
Delegate* NewDelegate(lintra::ClassInfo* delegateClass, Object* target, const lintra::MethodInfo* method);

template <class D, auto Function>
D* NewDelegate(Object* target)
{
    return static_cast<D*>(NewDelegate(&lintra::ClassStorage<D>(), target, lintra::MethodOf<Function>()));
}

template <class R, class... A>
R InvokeSingle(Delegate* single, A... arguments)
{
    if (single->Method()->IsStatic())
        return reinterpret_cast<R (*)(A...)>(single->method_ptr)(arguments...);
    return reinterpret_cast<R (*)(Object*, A...)>(single->method_ptr)(single->m_target, arguments...);
}

// Calls every target in combination order; a null delegate raises System.NullReferenceException.
template <class R, class... A>
R InvokeDelegate(Delegate* self, A... arguments)
{
    lintra::NotNull(self);
    if (self->delegates == nullptr)
        return InvokeSingle<R, A...>(self, arguments...);
    lintra::ArrayOf<Delegate*>* list = self->delegates;
    const int32_t count = list->Length();
    for (int32_t i = 0; i + 1 < count; ++i)
        InvokeSingle<R, A...>(list->Elements()[i], arguments...);
    return InvokeSingle<R, A...>(list->Elements()[count - 1], arguments...);
}
} // namespace System
