#pragma once

#include "Kits/Lintra/LintraDeclaredMembers.h"
#include "Kits/Lintra/LintraMetadata.h"

#include <cstddef>
#include <new>
#include <type_traits>

// How translated code declares its classes to the runtime: one registration block per class,
// next to its C++ definition (see README.md). The block only records a definition at static
// initialisation; the runtime links every definition when it starts (and at once for a
// definition that appears later, such as a newly used generic instance).
namespace lintra
{
class ClassBuilder;
struct ClassDefinition;
template <class T>
struct List;

// The one class record of a C++ type; its contents come from the type's registration block.
template <class T>
ClassInfo& ClassStorage()
{
    static ClassInfo info{};
    return info;
}

template <class T>
struct IsArrayOf : std::false_type
{
};
template <class E>
struct IsArrayOf<ArrayOf<E>> : std::true_type
{
};
template <class T>
struct IsList : std::false_type
{
};
template <class E>
struct IsList<List<E>> : std::true_type
{
};

// Integer types of equal size and sign share one managed class.
template <class T>
using CanonicalInteger = std::conditional_t<
    sizeof(T) == 1, std::conditional_t<std::is_signed_v<T>, int8_t, uint8_t>,
    std::conditional_t<sizeof(T) == 2, std::conditional_t<std::is_signed_v<T>, int16_t, uint16_t>,
                       std::conditional_t<sizeof(T) == 4, std::conditional_t<std::is_signed_v<T>, int32_t, uint32_t>,
                                          std::conditional_t<std::is_signed_v<T>, int64_t, uint64_t>>>>;

template <class T>
constexpr TypeCode IntegerCode()
{
    constexpr bool s = std::is_signed_v<T>;
    switch (sizeof(T))
    {
    case 1: return s ? TypeCode::I1 : TypeCode::U1;
    case 2: return s ? TypeCode::I2 : TypeCode::U2;
    case 4: return s ? TypeCode::I4 : TypeCode::U4;
    default: return s ? TypeCode::I8 : TypeCode::U8;
    }
}

template <class Storage>
const TypeRecord* PlainType(TypeCode code)
{
    static const TypeRecord record{code, &ClassStorage<Storage>(), nullptr, false};
    return &record;
}

template <class T>
const TypeRecord* TypeOf();

template <class T>
void ConstructRaw(void* memory)
{
    new (memory) T(RawInit{});
}

// Arrays of an element type that translated code names as ArrayOf<E> (and of every class a
// registration block defines) are built as that C++ type, so that typed access sees the
// object's real dynamic type; arrays of a class without one are built as the ArrayOf of its
// nearest base class that has one (object[] at the root).
void RegisterArrayConstructor(const TypeRecord* elementType, void (*rawConstruct)(void*));

// The type record of T[]; its class is created when first asked for (TypeGetClass).
template <class E>
const TypeRecord* ArrayTypeOf()
{
    static const TypeRecord record{TypeCode::SzArray, nullptr, TypeOf<E>(), false};
    static const bool registered = (RegisterArrayConstructor(TypeOf<E>(), &ConstructRaw<ArrayOf<E>>), true);
    (void)registered;
    return &record;
}

// The record alone; a List<E> record does not define the class (its definition uses this).
template <class P>
const TypeRecord* ReferenceTypeRecord()
{
    if constexpr (std::is_same_v<P, String>)
        return PlainType<String>(TypeCode::String);
    else if constexpr (std::is_same_v<P, Object>)
        return PlainType<Object>(TypeCode::Object);
    else if constexpr (IsArrayOf<P>::value)
        return ArrayTypeOf<typename P::ElementType>();
    else if constexpr (IsList<P>::value)
        return PlainType<P>(TypeCode::GenericInst);
    else
        return PlainType<P>(TypeCode::Class);
}

template <class P>
const TypeRecord* ReferenceTypeOf()
{
    if constexpr (IsList<P>::value)
        P::Definition();
    return ReferenceTypeRecord<P>();
}

template <class T>
const TypeRecord* ByRefTypeOf()
{
    static const TypeRecord record{TypeOf<T>()->code, TypeOf<T>()->klass, TypeOf<T>()->element, true};
    return &record;
}

// The type record of a C++ type as translated code declares it: primitives, String*,
// Object*, pointers to managed classes, ArrayOf<E>*, List<E>*, registered structs and enums;
// a reference or a pointer to a value is a by-reference parameter.
template <class T>
const TypeRecord* TypeOf()
{
    using U = std::remove_cv_t<T>;
    if constexpr (std::is_void_v<U>)
        return PlainType<void>(TypeCode::Void);
    else if constexpr (std::is_same_v<U, bool>)
        return PlainType<bool>(TypeCode::Boolean);
    else if constexpr (std::is_same_v<U, char16_t>)
        return PlainType<char16_t>(TypeCode::Char);
    else if constexpr (std::is_same_v<U, float>)
        return PlainType<float>(TypeCode::R4);
    else if constexpr (std::is_same_v<U, double>)
        return PlainType<double>(TypeCode::R8);
    else if constexpr (std::is_integral_v<U>)
        return PlainType<CanonicalInteger<U>>(IntegerCode<U>());
    else if constexpr (std::is_lvalue_reference_v<U>)
        return ByRefTypeOf<std::remove_reference_t<U>>();
    else if constexpr (std::is_pointer_v<U>)
    {
        using P = std::remove_cv_t<std::remove_pointer_t<U>>;
        if constexpr (std::is_base_of_v<Object, P>)
            return ReferenceTypeOf<P>();
        else
            return ByRefTypeOf<P>();
    }
    else
    {
        static_assert(std::is_class_v<U> || std::is_enum_v<U>, "no managed type for this C++ type");
        return PlainType<U>(TypeCode::ValueType);
    }
}

template <class E>
void RegisterArrayTypeOf()
{
    ArrayTypeOf<E>();
}

// The class of a type (for an array type the array class, created on first request).
ClassInfo* TypeGetClass(const TypeRecord* type);

template <class T>
ClassInfo* ClassOf()
{
    return TypeGetClass(TypeOf<T>());
}

// What a registration block records.
struct ClassDefinition
{
    ClassInfo* klass;
    ClassInfo* parent; // null only for System.Object (and interfaces)
    const char* image;
    const char* ns;
    const char* name;
    uint32_t flags;
    bool valueType;
    bool isEnum;
    bool isGenericInstance;
    bool isGenericDefinition;
    bool hasFinalizer;
    int32_t instanceSize;
    const TypeRecord* type;
    const TypeRecord* element;
    void (*rawConstruct)(void* memory);
    void (*describe)(ClassBuilder& builder);
    // The convention methods (engine messages) the C++ type declares itself.
    ProbedMethods conventionMethods;
};

// Records a definition; linked at the runtime's start, or at once when it has started.
const ClassDefinition& AddClassDefinition(const ClassDefinition& definition);

template <class T, class Base>
ClassDefinition MakeClassDefinition(const char* image, const char* ns, const char* name, uint32_t flags,
                                    void (*describe)(ClassBuilder&))
{
    static_assert(std::is_base_of_v<Object, T>, "a managed class derives from lintra::Object");
    ClassDefinition definition{};
    definition.klass = &ClassStorage<T>();
    if constexpr (!std::is_void_v<Base>)
    {
        static_assert(std::is_base_of_v<Base, T>, "the C++ base is the managed parent");
        definition.parent = &ClassStorage<Base>();
    }
    definition.image = image;
    definition.ns = ns;
    definition.name = name;
    definition.flags = flags;
    definition.isGenericInstance = IsList<T>::value;
    definition.hasFinalizer = !std::is_same_v<decltype(&T::Finalize), void (Object::*)()>;
    definition.instanceSize = static_cast<int32_t>(sizeof(T));
    definition.type = ReferenceTypeRecord<T>();
    definition.rawConstruct = &ConstructRaw<T>;
    definition.describe = describe;
    definition.conventionMethods = ProbeConventionMethods(static_cast<T*>(nullptr));
    return definition;
}

template <class T, class Base>
const ClassDefinition& DefineClass(const char* image, const char* ns, const char* name, uint32_t flags,
                                   void (*describe)(ClassBuilder&))
{
    const ClassDefinition& definition = AddClassDefinition(MakeClassDefinition<T, Base>(image, ns, name, flags, describe));
    // Arrays of the class are built as its own typed view.
    RegisterArrayConstructor(definition.type, &ConstructRaw<ArrayOf<T*>>);
    return definition;
}

// A value type (plain struct, primitive or enum); its boxed form is the header and the value.
void ConstructBoxedValue(void* memory);

template <class V>
constexpr size_t ValueSize()
{
    if constexpr (std::is_void_v<V>)
        return 0;
    else
        return sizeof(V);
}

template <class V>
const ClassDefinition& DefineValueType(const char* image, const char* ns, const char* name, uint32_t flags,
                                       void (*describe)(ClassBuilder&), ClassInfo* parent)
{
    ClassDefinition definition{};
    definition.klass = &ClassStorage<V>();
    definition.parent = parent;
    definition.image = image;
    definition.ns = ns;
    definition.name = name;
    definition.flags = flags | kClassSealed;
    definition.valueType = true;
    definition.isEnum = std::is_enum_v<V>;
    if constexpr (std::is_enum_v<V>)
        definition.element = TypeOf<std::underlying_type_t<V>>();
    definition.instanceSize = static_cast<int32_t>(sizeof(Object) + ValueSize<V>());
    definition.type = TypeOf<V>();
    definition.rawConstruct = &ConstructBoxedValue;
    definition.describe = describe;
    const ClassDefinition& added = AddClassDefinition(definition);
    if constexpr (!std::is_void_v<V>)
        RegisterArrayConstructor(added.type, &ConstructRaw<ArrayOf<V>>);
    return added;
}

// The class of an interface a class implements; a generic interface instance (IComparer<T>)
// records its definition on first use, here.
template <class I>
ClassInfo* InterfaceClassOf()
{
    if constexpr (requires { I::Definition(); })
        I::Definition();
    return &ClassStorage<I>();
}

ClassInfo* ValueTypeBaseClass(); // System.ValueType
ClassInfo* EnumBaseClass();      // System.Enum

// Fills a class's members while the runtime links it. Attributes attach to the member
// declared last (the class itself before any member).
class ClassBuilder
{
public:
    explicit ClassBuilder(ClassInfo& klass);

    void Field(const char* name, size_t offset, const TypeRecord* type, uint16_t flags);
    void StaticField(const char* name, void* address, const TypeRecord* type, uint16_t flags);
    void Literal(const char* name, const TypeRecord* type, uint16_t access);
    void Method(const char* name, uint16_t flags, std::vector<const TypeRecord*> parameters, const TypeRecord* returnType,
                Invoker invoker, void* direct = nullptr);
    // A generic method that is declared but not instantiated: metadata only.
    void GenericMethodDefinition(const char* name, uint16_t flags, int32_t parameterCount);
    void ClassConstructor(void (*function)());
    void Implements(ClassInfo* interfaceClass);
    // An explicit implementation of `interfaceMethod` by this class's method `methodName`.
    void Implement(ClassInfo* interfaceClass, const char* interfaceMethod, const char* methodName);
    void Attribute(ClassInfo* attributeClass, const char* argument = nullptr);
    // An attribute whose object `make` builds (constructors taking types or several values).
    void AttributeObject(ClassInfo* attributeClass, Object* (*make)());

    ClassInfo& Class() { return m_Class; }

private:
    ClassInfo& m_Class;
    std::vector<AttrRecord>* m_AttributeTarget;
};
} // namespace lintra

#include "Kits/Lintra/LintraInvoker.h"

namespace lintra
{
template <auto Function, class Signature>
struct MethodThunk;

template <auto Function>
void DescribeMethodMember(ClassBuilder& def, const char* name, uint16_t flags)
{
    using Thunk = MethodThunk<Function, decltype(Function)>;
    def.Method(name, flags | Thunk::kStaticFlag, Thunk::Parameters(), Thunk::Return(), &Thunk::Invoke,
               reinterpret_cast<void*>(&Thunk::Direct));
}

template <class T, auto Member>
void DescribeFieldMember(ClassBuilder& def, const char* name, uint16_t flags)
{
    // The offset is measured on a raw object, which has a valid vtable and nothing else.
    alignas(T) unsigned char storage[sizeof(T)];
    T* object = new (storage) T(RawInit{});
    const size_t offset = static_cast<size_t>(reinterpret_cast<unsigned char*>(&(object->*Member)) - storage);
    def.Field(name, offset, TypeOf<std::remove_reference_t<decltype(object->*Member)>>(), flags);
}
} // namespace lintra

// The registration block. Inside it `Self` names the class being declared.
#define LINTRA_CLASS(CppType, image, ns, name, CppBase, classFlags)                                                 \
    _Pragma("GCC diagnostic push") _Pragma("GCC diagnostic ignored \"-Winvalid-offsetof\"") static const ::lintra:: \
        ClassDefinition& LINTRA_REGISTRATION_NAME(__COUNTER__) =                                                      \
            ::lintra::DefineClass<CppType, CppBase>(image, ns, name, classFlags, [](::lintra::ClassBuilder& def) { \
                using Self [[maybe_unused]] = CppType;                                                             \
                ::lintra::DescribeDeclaredMembers<CppType>(def);

#define LINTRA_STRUCT(CppType, image, ns, name, classFlags)                                                         \
    _Pragma("GCC diagnostic push") _Pragma("GCC diagnostic ignored \"-Winvalid-offsetof\"") static const ::lintra:: \
        ClassDefinition& LINTRA_REGISTRATION_NAME(__COUNTER__) = ::lintra::DefineValueType<CppType>(                  \
            image, ns, name, classFlags,                                                                           \
            [](::lintra::ClassBuilder& def) {                                                                      \
                using Self [[maybe_unused]] = CppType;                                                             \
                (void)def;

#define LINTRA_FIELD(member, fieldFlags)                                                                            \
    def.Field(#member, offsetof(Self, member), ::lintra::TypeOf<decltype(Self::member)>(), fieldFlags);
#define LINTRA_STATIC_FIELD(member, fieldFlags)                                                                     \
    def.StaticField(#member, static_cast<void*>(&Self::member), ::lintra::TypeOf<decltype(Self::member)>(),      \
                    fieldFlags);
#define LINTRA_LITERAL(fieldName, CppType, access) def.Literal(#fieldName, ::lintra::TypeOf<CppType>(), access);
#define LINTRA_CTOR(function)                                                                                       \
    def.Method(".ctor", ::lintra::kMethodPublic | ::lintra::kMethodSpecialName | ::lintra::kMethodRTSpecialName,      \
               ::lintra::MethodThunk<&Self::function>::Parameters(), ::lintra::TypeOf<void>(),                      \
               &::lintra::MethodThunk<&Self::function>::Invoke,                                                    \
               reinterpret_cast<void*>(&::lintra::MethodThunk<&Self::function>::Direct));
// A constructor overload: the C++ signature picks it, e.g. void (Self::*)(lintra::String*).
#define LINTRA_CTOR_OVERLOAD(function, Signature)                                                                   \
    def.Method(".ctor", ::lintra::kMethodPublic | ::lintra::kMethodSpecialName | ::lintra::kMethodRTSpecialName,      \
               ::lintra::MethodThunk<static_cast<Signature>(&Self::function)>::Parameters(), ::lintra::TypeOf<void>(), \
               &::lintra::MethodThunk<static_cast<Signature>(&Self::function)>::Invoke,                            \
               reinterpret_cast<void*>(&::lintra::MethodThunk<static_cast<Signature>(&Self::function)>::Direct));
#define LINTRA_METHOD(function, methodFlags)                                                                        \
    def.Method(#function, (methodFlags) | ::lintra::MethodThunk<&Self::function>::kStaticFlag,                      \
               ::lintra::MethodThunk<&Self::function>::Parameters(), ::lintra::MethodThunk<&Self::function>::Return(), \
               &::lintra::MethodThunk<&Self::function>::Invoke,                                                    \
               reinterpret_cast<void*>(&::lintra::MethodThunk<&Self::function>::Direct));
// An overloaded method: the C++ signature picks the overload, e.g. void (Self::*)(int32_t).
#define LINTRA_METHOD_OVERLOAD(function, Signature, methodFlags)                                                    \
    def.Method(#function, (methodFlags) | ::lintra::MethodThunk<static_cast<Signature>(&Self::function)>::kStaticFlag, \
               ::lintra::MethodThunk<static_cast<Signature>(&Self::function)>::Parameters(),                       \
               ::lintra::MethodThunk<static_cast<Signature>(&Self::function)>::Return(),                           \
               &::lintra::MethodThunk<static_cast<Signature>(&Self::function)>::Invoke,                            \
               reinterpret_cast<void*>(&::lintra::MethodThunk<static_cast<Signature>(&Self::function)>::Direct));
// A method of an interface: metadata only (its signature); classes implement it.
#define LINTRA_INTERFACE_METHOD(function)                                                                           \
    def.Method(#function, ::lintra::kMethodPublic | ::lintra::kMethodVirtual | ::lintra::kMethodAbstract,           \
               ::lintra::MethodSignature<decltype(&Self::function)>::Parameters(),                                 \
               ::lintra::MethodSignature<decltype(&Self::function)>::Return(), nullptr, nullptr);
#define LINTRA_VIRTUAL(function, methodFlags) LINTRA_METHOD(function, (methodFlags) | ::lintra::kMethodVirtual)
#define LINTRA_CCTOR(function) def.ClassConstructor(&Self::function);
#define LINTRA_IMPLEMENTS(Interface) def.Implements(::lintra::InterfaceClassOf<Interface>());
#define LINTRA_IMPL(Interface, interfaceMethod, function)                                                           \
    def.Implement(&::lintra::ClassStorage<Interface>(), #interfaceMethod, #function);
#define LINTRA_ATTR(AttributeType, ...) def.Attribute(&::lintra::ClassStorage<AttributeType>() __VA_OPT__(, ) __VA_ARGS__);
// An attribute built by `make` (a function returning the attribute object).
#define LINTRA_ATTR_OBJECT(AttributeType, make) def.AttributeObject(&::lintra::ClassStorage<AttributeType>(), make);
#define LINTRA_END()                                                                                                \
    });                                                                                                            \
    _Pragma("GCC diagnostic pop")
#define LINTRA_STRUCT_END()                                                                                         \
    }, ::lintra::ValueTypeBaseClass());                                                                            \
    _Pragma("GCC diagnostic pop")

// Numbered by __COUNTER__, which no other file of a jumbo unit repeats, as a line number would.
#define LINTRA_REGISTRATION_CONCAT(a, b) a##b
#define LINTRA_REGISTRATION_NAME(number) LINTRA_REGISTRATION_CONCAT(s_LintraClassDefinition, number)

// Inside a translated class: the raw constructor the runtime builds objects with.
#define LINTRA_OBJECT(CppType, CppBase)                                                                             \
public:                                                                                                            \
    using LintraCppBase = CppBase;                                                                                 \
    using LintraSelf = CppType;                                                                                    \
    template <class>                                                                                               \
    friend struct ::lintra::MemberProbe;                                                                           \
    explicit CppType(::lintra::RawInit raw) : CppBase(raw) {}
