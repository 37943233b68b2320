#pragma once

#include "Kits/ClassLibrary/System/Exceptions.h"
#include "Kits/Lintra/LintraObject.h"

// System.Reflection over the runtime's metadata. There is one MethodInfo (or ConstructorInfo)
// object per method for the whole run, so reflection results compare by reference. System.Type's
// C++ type belongs to the runtime: its members are free functions in TypeMembers.
namespace System::Reflection
{
namespace BindingFlags
{
constexpr int32_t Default = 0;
constexpr int32_t DeclaredOnly = 2;
constexpr int32_t Instance = 4;
constexpr int32_t Static = 8;
constexpr int32_t Public = 16;
constexpr int32_t NonPublic = 32;
constexpr int32_t FlattenHierarchy = 64;
constexpr int32_t InvokeMethod = 0x100;
} // namespace BindingFlags

struct ParameterInfo;

struct MemberInfo : Object
{
    LINTRA_OBJECT(MemberInfo, Object)
};

struct MethodBase : MemberInfo
{
    LINTRA_OBJECT(MethodBase, MemberInfo)
    intptr_t m_Method; // the runtime's method record (static metadata, not a managed reference)

    const lintra::MethodInfo* Method() const { return reinterpret_cast<const lintra::MethodInfo*>(m_Method); }
    String* get_Name();
    Type* get_DeclaringType();
    bool get_IsStatic();
    lintra::ArrayOf<ParameterInfo*>* GetParameters();
    // Calls the method: argument count, types (with the binder's widening of primitives) and
    // the target are checked; what the method raises comes back wrapped in
    // System.Reflection.TargetInvocationException.
    Object* Invoke(Object* target, lintra::ArrayOf<Object*>* parameters);
};

struct MethodInfo : MethodBase
{
    LINTRA_OBJECT(MethodInfo, MethodBase)
    Type* get_ReturnType();
};

struct ConstructorInfo : MethodBase
{
    LINTRA_OBJECT(ConstructorInfo, MethodBase)
    // A new object of the declaring class, built by this constructor.
    Object* Invoke(lintra::ArrayOf<Object*>* parameters);
};

struct ParameterInfo : Object
{
    LINTRA_OBJECT(ParameterInfo, Object)
    Type* ClassImpl;
    int32_t PositionImpl;
    Type* get_ParameterType() { return ClassImpl; }
    int32_t get_Position() { return PositionImpl; }
};

// The reflection object of a runtime method (MethodInfo, or ConstructorInfo for ".ctor").
MethodBase* MethodBaseOf(const lintra::MethodInfo* method);
MethodInfo* MethodInfoOf(const lintra::MethodInfo* method);

// Whether `argument` can be passed for a parameter of `parameterType`: null for a reference
// type, an instance of it, or a boxed primitive the binder widens to it (Int32 to Int64,
// Single, Double, ...).
bool ArgumentFits(const lintra::TypeRecord* parameterType, const Object* argument);
} // namespace System::Reflection

namespace System::TypeMembers
{
String* get_Name(Type* self);
String* get_Namespace(Type* self);
String* get_FullName(Type* self);
Type* get_BaseType(Type* self);
bool get_IsValueType(Type* self);
bool get_IsPrimitive(Type* self);
bool get_IsInterface(Type* self);
bool IsAssignableFrom(Type* self, Type* other);
bool IsInstanceOfType(Type* self, Object* object);
String* ToString(Type* self);

// The public method of that name (instance or static); null when none.
Reflection::MethodInfo* GetMethod(Type* self, String* name);
// The method of that name whose parameter types are exactly `types`, among the members the
// flags select: the class's own, then inherited ones (private members of base classes are
// not inherited; static ones only with FlattenHierarchy). Null when none.
Reflection::MethodInfo* GetMethod(Type* self, String* name, int32_t bindingAttr, Object* binder,
                                  lintra::ArrayOf<Type*>* types, Object* modifiers);
// The public instance constructor with exactly these parameter types; null when none.
Reflection::ConstructorInfo* GetConstructor(Type* self, lintra::ArrayOf<Type*>* types);
// Calls the first method of that name, among those the flags select, whose parameters accept
// the arguments (null arguments: a method without parameters). None raises
// System.MissingMethodException.
Object* InvokeMember(Type* self, String* name, int32_t invokeAttr, Object* binder, Object* target,
                     lintra::ArrayOf<Object*>* args);
// New attribute objects of `attributeType` (or derived) declared on the class itself, in
// declaration order; `inherit` also walks the base classes, taking their attributes whose
// usage is inherited (a single-use one only when no derived class declared its own).
lintra::ArrayOf<Object*>* GetCustomAttributes(Type* self, Type* attributeType, bool inherit);
// The instance of a generic class definition. Reference-type arguments share the compiled
// body of the instance over System.Object; value-type arguments need an instance that
// translated code registered (else System.NotSupportedException).
Type* MakeGenericType(Type* self, lintra::ArrayOf<Type*>* typeArguments);
// "Ns.Name" or "Ns.Name, Assembly"; null when no loaded image has it.
Type* GetType(String* typeName);
} // namespace System::TypeMembers
