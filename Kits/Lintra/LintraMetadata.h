#pragma once

#include "Kits/Lintra/LintraObject.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// The runtime's metadata: images, classes, fields, methods and type records. Every record
// lives in static storage or in plain native memory and stays valid for the whole run; the
// engine's scripting handles are pointers to these records.
namespace lintra
{
struct ClassInfo;
struct MethodInfo;
struct Image;

// ECMA-335 element-type codes.
enum class TypeCode : uint8_t
{
    End = 0x00,
    Void = 0x01,
    Boolean = 0x02,
    Char = 0x03,
    I1 = 0x04,
    U1 = 0x05,
    I2 = 0x06,
    U2 = 0x07,
    I4 = 0x08,
    U4 = 0x09,
    I8 = 0x0a,
    U8 = 0x0b,
    R4 = 0x0c,
    R8 = 0x0d,
    String = 0x0e,
    Ptr = 0x0f,
    ByRef = 0x10,
    ValueType = 0x11,
    Class = 0x12,
    Var = 0x13,
    Array = 0x14,
    GenericInst = 0x15,
    TypedByRef = 0x16,
    I = 0x18,
    U = 0x19,
    FnPtr = 0x1b,
    Object = 0x1c,
    SzArray = 0x1d,
    MVar = 0x1e,
};

// Class attribute flags.
constexpr uint32_t kClassPublic = 0x1;
constexpr uint32_t kClassNotPublic = 0x0;
constexpr uint32_t kClassInterface = 0x20;
constexpr uint32_t kClassAbstract = 0x80;
constexpr uint32_t kClassSealed = 0x100;
constexpr uint32_t kClassSerializable = 0x2000;

// Field attribute flags: access in the low three bits.
constexpr uint16_t kFieldAccessMask = 0x7;
constexpr uint16_t kFieldPrivate = 0x1;
constexpr uint16_t kFieldFamily = 0x4;
constexpr uint16_t kFieldPublic = 0x6;
constexpr uint16_t kFieldStatic = 0x10;
constexpr uint16_t kFieldInitOnly = 0x20;
constexpr uint16_t kFieldLiteral = 0x40;
constexpr uint16_t kFieldNotSerialized = 0x80;

// Method attribute flags.
constexpr uint16_t kMethodPrivate = 0x1;
constexpr uint16_t kMethodFamily = 0x4;
constexpr uint16_t kMethodPublic = 0x6;
constexpr uint16_t kMethodStatic = 0x10;
constexpr uint16_t kMethodVirtual = 0x40;
constexpr uint16_t kMethodAbstract = 0x400;
constexpr uint16_t kMethodSpecialName = 0x800;
constexpr uint16_t kMethodRTSpecialName = 0x1000;

// What a field, parameter or return value is declared as. `klass` is the class of the type
// (the array class for SzArray); `element` the element type of an array.
struct TypeRecord
{
    TypeCode code;
    ClassInfo* klass;
    const TypeRecord* element;
    bool byref;
};

// A custom attribute on a class, field or method; `argument` is the attribute's one text
// argument where it has one (FormerlySerializedAs).
struct AttrRecord
{
    ClassInfo* attrClass;
    const char* argument;
    Object* (*make)(); // builds the attribute object when its constructor takes more than one text
};

struct FieldInfo
{
    const char* name;
    const TypeRecord* type;
    ClassInfo* parent;
    int32_t offset; // object header included; boxed form for value types
    uint16_t flags;
    void* staticAddress; // static fields: their storage (C++ static data, a collector root)
    std::vector<AttrRecord> attributes;
};

// The call of a method from an argument block: `arguments[i]` points at a value-type argument's
// data or is the reference itself. A reference result is returned. A value-type result is written
// into `result` when the caller gives storage for it (the size of the value type), and null is
// returned, so the call allocates nothing; without storage it comes back boxed. A managed
// exception comes back through `exception` with a null result and `result` untouched.
using Invoker = Object* (*)(const MethodInfo* method, Object* target, void** arguments, Object** exception,
                            void* result);

struct MethodInfo
{
    const char* name;
    ClassInfo* klass;
    uint16_t flags;
    std::vector<const TypeRecord*> parameters;
    const TypeRecord* returnType;
    Invoker invoker;
    // The typed, non-virtual call of exactly this method: R (*)(Object* self, A...) for an
    // instance method, R (*)(A...) for a static one; null for interface and abstract methods.
    void* direct;
    int32_t slot; // vtable slot of a virtual method, else -1
    bool isGenericDefinition;
    std::vector<AttrRecord> attributes;

    int32_t ParameterCount() const { return static_cast<int32_t>(parameters.size()); }
    bool IsStatic() const { return (flags & kMethodStatic) != 0; }
};

// Per-class state of the static constructor.
enum class ClassInitState : int
{
    NotStarted,
    Running,
    Done,
};

// The names of convention methods (engine messages such as Update) that a C++ class declares
// itself, probed at registration so that the runtime can name those left unregistered.
struct ProbedMethods
{
    const char* const* names = nullptr; // `count` entries; null entries were not declared
    size_t count = 0;
};

struct ClassInfo
{
    const char* ns;
    const char* name;
    Image* image;
    ClassInfo* parent;
    uint32_t flags;
    bool valueType;
    bool isEnum;
    bool isGenericInstance;
    bool isGenericDefinition;
    bool isArray;
    bool hasFinalizer;
    bool hasReferences; // instances hold managed references (scanned by the collector)
    bool finalized;     // linked by the runtime's finalisation
    const TypeRecord* type;    // the class's own type record
    const TypeRecord* element; // enum: underlying type; array class: element type
    int32_t instanceSize;      // object header included (boxed size for value types)
    int32_t depth;
    std::vector<ClassInfo*> ancestors; // ancestors[depth] == this
    std::vector<FieldInfo> fields;     // own fields in declaration order, statics and literals included
    std::vector<MethodInfo> methods;   // own methods in declaration order
    std::vector<const MethodInfo*> vtable;
    std::vector<ClassInfo*> interfaces; // own and inherited
    std::vector<std::pair<const MethodInfo*, const MethodInfo*>> interfaceImpl; // (interface method, implementation)
    std::vector<const TypeRecord*> genericArguments; // of a generic instance
    std::vector<AttrRecord> attributes;
    void (*rawConstruct)(void* memory);
    void (*classConstructor)();
    std::atomic<int> initState;
    uint32_t typeObjectHandle; // strong GC handle of the System.Type object, 0 until asked for
    ProbedMethods conventionMethods;
};

struct Image
{
    const char* fileName; // "mscorlib.dll", "KestoEngine.dll", "Assembly-CSharp.dll", ...
    std::vector<ClassInfo*> classes;
};

// Lookups. Names are compared byte for byte.
Image* FindImage(const char* assemblyName); // also tries the name with ".dll", then ".exe"
Image* GetOrCreateImage(const char* fileName);
Image* GetCorlib();
ClassInfo* ClassFromName(Image* image, const char* ns, const char* name);
const FieldInfo* ClassGetFieldFromName(ClassInfo* klass, const char* name);

// True when `klass` is `other`, derives from it, implements it, or `other` is System.Object.
bool IsSubclassOf(const ClassInfo* klass, const ClassInfo* other);
bool HasAttribute(const std::vector<AttrRecord>& attributes, const ClassInfo* attrClass);
const AttrRecord* FindAttribute(const std::vector<AttrRecord>& attributes, const ClassInfo* attrClass);

// The size of one value of the class inside an array or field: 8 for references, -1 for
// types that cannot be elements.
int32_t ElementSizeOfType(const TypeRecord* type);
int32_t ArrayElementSize(const ClassInfo* klass);

// The class of one-dimensional arrays of `element`, created on first request.
ClassInfo* ArrayClassGet(ClassInfo* element);

// The method that the object's class uses for `method` (virtual and interface methods).
const MethodInfo* GetVirtualMethod(const Object* object, const MethodInfo* method);

// The registered method whose invoker is `invoker` (invokers are unique per C++ function).
const MethodInfo* MethodFromInvoker(Invoker invoker);

// A class of the generic definition `definition` for reference-type arguments that shares the
// compiled body of `sharedBody` (the instance over System.Object); created once per argument list.
ClassInfo* InstantiateSharedGeneric(ClassInfo* sharedBody, const std::vector<const TypeRecord*>& arguments);

// "Ns.Name", "Ns.Elem[]", "System.Collections.Generic.List`1<System.Int32>".
std::string TypeFullName(const TypeRecord* type);
std::string ClassFullName(const ClassInfo* klass);

// Whether `pointer` is the address of a class record of this runtime.
bool IsRegisteredClass(const void* pointer);
// Calls `visit` for every linked class (array classes included).
template <class Visit>
void ForEachClass(Visit&& visit);
std::vector<ClassInfo*> SnapshotClasses();

template <class Visit>
void ForEachClass(Visit&& visit)
{
    for (ClassInfo* klass : SnapshotClasses())
        visit(klass);
}
} // namespace lintra
