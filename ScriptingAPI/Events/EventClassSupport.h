#pragma once

#include "Kits/Lintra/LintraCast.h"
#include "Kits/Lintra/LintraCorlib.h"
#include "Kits/Lintra/LintraHeap.h"
#include "Kits/Lintra/LintraRegistration.h"

#include <cstddef>
#include <cstring>
#include <type_traits>
#include <vector>

// What the event classes share: where they are registered, how a generic instance of one of
// them is defined from its C++ template, and the boxing between typed arguments and the
// object[] an invocation carries.
namespace KestoEngine::Events
{
constexpr const char* kEventsImage = "KestoEngine.dll";
constexpr const char* kEventsNamespace = "KestoEngine.Events";
// The generic events, actions and calls come with zero to this many arguments.
constexpr size_t kMaxEventArguments = 4;

// The managed name of a class of N type arguments: names[0] for none, "Name`N" otherwise.
using GenericNames = const char* const[kMaxEventArguments + 1];

// Defines the class of a C++ template instance C<Arguments...> deriving from Base; C::Describe
// lists its members. With arguments it is a generic instance whose type arguments are
// recorded, so that its name reads "Ns.Name`1<System.Int32>" and reflection can find it.
template <class C, class Base, class... Arguments>
const lintra::ClassDefinition& DefineEventClass(const GenericNames& names, uint32_t flags)
{
    static_assert(sizeof...(Arguments) <= kMaxEventArguments, "events carry at most four arguments");
    lintra::ClassDefinition made = lintra::MakeClassDefinition<C, Base>(
        kEventsImage, kEventsNamespace, names[sizeof...(Arguments)], flags, [](lintra::ClassBuilder& builder) {
            builder.Class().genericArguments = {lintra::TypeOf<Arguments>()...};
            C::Describe(builder);
        });
    made.isGenericInstance = sizeof...(Arguments) > 0;
    return lintra::AddClassDefinition(made);
}

// The type arguments of the class's nearest generic ancestor (its own when it is one). Classes
// made at run time from a shared body (CachedInvokableCall over an engine class) know their
// real arguments only here, not in the C++ template.
const std::vector<const lintra::TypeRecord*>& RuntimeTypeArguments(const lintra::ClassInfo* klass);

template <class... T>
bool HasTypeArguments(const std::vector<const lintra::TypeRecord*>& arguments)
{
    const std::vector<const lintra::TypeRecord*> own = {lintra::TypeOf<T>()...};
    return arguments == own;
}

template <class T>
lintra::Type* TypeObjectOf()
{
    return lintra::ClassGetTypeObject(lintra::ClassOf<T>());
}

// typeof(T0), typeof(T1), ... as a Type[].
template <class... T>
lintra::ArrayOf<lintra::Type*>* TypeArrayOf()
{
    auto* types = lintra::NewArrayOf<lintra::Type*>(lintra::ClassOf<lintra::Type*>(), sizeof...(T));
    size_t index = 0;
    ((types->Elements()[index++] = TypeObjectOf<T>()), ...);
    (void)index;
    return types;
}

// An argument as the object[] of an invocation holds it: references as they are, values boxed.
template <class T>
lintra::Object* ToObject(const T& value)
{
    if constexpr (std::is_pointer_v<T>)
        return value;
    else
        return lintra::BoxValue(value);
}

// The same into a slot that may hold the box of an earlier invocation: a box of the value's own
// class is written over instead of allocating another, so that an event invoked every frame
// allocates nothing. Only for the event's own argument array, whose boxes no listener sees (each
// is handed the unboxed value).
template <class T>
lintra::Object* ToObjectReusing(lintra::Object* previous, const T& value)
{
    if constexpr (std::is_pointer_v<T>)
        return value;
    else
    {
        if (previous == nullptr || previous->klass != lintra::ClassOf<T>())
            return lintra::BoxValue(value);
        std::memcpy(reinterpret_cast<char*>(previous) + sizeof(lintra::Object), &value, sizeof(T));
        return previous;
    }
}

// An element of the object[] as the listener's parameter type: references were checked by the
// caller; values unbox (null raises System.NullReferenceException, another class
// System.InvalidCastException).
template <class T>
T FromObject(lintra::Object* value)
{
    if constexpr (std::is_pointer_v<T>)
        return static_cast<T>(value);
    else
        return lintra::Unbox<T>(value);
}

lintra::ArrayOf<lintra::Object*>* NewObjectArray(int32_t length);
} // namespace KestoEngine::Events
