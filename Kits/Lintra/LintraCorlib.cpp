#include "Kits/Lintra/LintraCorlib.h"

#include "Kits/Lintra/LintraGCHandle.h"
#include "Kits/Lintra/LintraHeap.h"
#include "Kits/Lintra/LintraList.h"
#include "Kits/Lintra/LintraMetadataRegistry.h"

namespace lintra
{
// clang-format off
LINTRA_CLASS(Object, kCorlibName, "System", "Object", void, kClassPublic | kClassSerializable)
LINTRA_END()
LINTRA_CLASS(ValueType, kCorlibName, "System", "ValueType", Object, kClassPublic | kClassAbstract | kClassSerializable)
LINTRA_END()
LINTRA_CLASS(Enum, kCorlibName, "System", "Enum", ValueType, kClassPublic | kClassAbstract | kClassSerializable)
LINTRA_END()
LINTRA_CLASS(String, kCorlibName, "System", "String", Object, kClassPublic | kClassSealed | kClassSerializable)
LINTRA_END()
LINTRA_CLASS(Array, kCorlibName, "System", "Array", Object, kClassPublic | kClassAbstract | kClassSerializable)
LINTRA_END()
LINTRA_CLASS(Type, kCorlibName, "System", "Type", Object, kClassPublic | kClassAbstract | kClassSerializable)
LINTRA_END()
LINTRA_CLASS(Exception, kCorlibName, "System", "Exception", Object, kClassPublic | kClassSerializable)
    LINTRA_FIELD(_message, kFieldPrivate)
    LINTRA_FIELD(_stackTrace, kFieldPrivate)
    LINTRA_FIELD(_innerException, kFieldPrivate)
    LINTRA_FIELD(_HResult, kFieldPrivate)
LINTRA_END()
LINTRA_CLASS(SystemException, kCorlibName, "System", "SystemException", Exception, kClassPublic | kClassSerializable)
LINTRA_END()
LINTRA_CLASS(ArithmeticException, kCorlibName, "System", "ArithmeticException", SystemException, kClassPublic | kClassSerializable)
LINTRA_END()
LINTRA_CLASS(OverflowException, kCorlibName, "System", "OverflowException", ArithmeticException, kClassPublic | kClassSerializable)
LINTRA_END()
LINTRA_CLASS(NullReferenceException, kCorlibName, "System", "NullReferenceException", SystemException, kClassPublic | kClassSerializable)
LINTRA_END()
LINTRA_CLASS(IndexOutOfRangeException, kCorlibName, "System", "IndexOutOfRangeException", SystemException, kClassPublic | kClassSealed | kClassSerializable)
LINTRA_END()
LINTRA_CLASS(InvalidCastException, kCorlibName, "System", "InvalidCastException", SystemException, kClassPublic | kClassSerializable)
LINTRA_END()
LINTRA_CLASS(OutOfMemoryException, kCorlibName, "System", "OutOfMemoryException", SystemException, kClassPublic | kClassSerializable)
LINTRA_END()
LINTRA_CLASS(MissingMethodException, kCorlibName, "System", "MissingMethodException", SystemException, kClassPublic | kClassSerializable)
LINTRA_END()
LINTRA_CLASS(ArgumentException, kCorlibName, "System", "ArgumentException", SystemException, kClassPublic | kClassSerializable)
LINTRA_END()
LINTRA_CLASS(ExecutionEngineException, kCorlibName, "System", "ExecutionEngineException", SystemException, kClassPublic | kClassSealed | kClassSerializable)
LINTRA_END()

LINTRA_STRUCT(void, kCorlibName, "System", "Void", kClassPublic) LINTRA_STRUCT_END()
LINTRA_STRUCT(bool, kCorlibName, "System", "Boolean", kClassPublic | kClassSerializable) LINTRA_STRUCT_END()
LINTRA_STRUCT(char16_t, kCorlibName, "System", "Char", kClassPublic | kClassSerializable) LINTRA_STRUCT_END()
LINTRA_STRUCT(int8_t, kCorlibName, "System", "SByte", kClassPublic | kClassSerializable) LINTRA_STRUCT_END()
LINTRA_STRUCT(uint8_t, kCorlibName, "System", "Byte", kClassPublic | kClassSerializable) LINTRA_STRUCT_END()
LINTRA_STRUCT(int16_t, kCorlibName, "System", "Int16", kClassPublic | kClassSerializable) LINTRA_STRUCT_END()
LINTRA_STRUCT(uint16_t, kCorlibName, "System", "UInt16", kClassPublic | kClassSerializable) LINTRA_STRUCT_END()
LINTRA_STRUCT(int32_t, kCorlibName, "System", "Int32", kClassPublic | kClassSerializable) LINTRA_STRUCT_END()
LINTRA_STRUCT(uint32_t, kCorlibName, "System", "UInt32", kClassPublic | kClassSerializable) LINTRA_STRUCT_END()
LINTRA_STRUCT(int64_t, kCorlibName, "System", "Int64", kClassPublic | kClassSerializable) LINTRA_STRUCT_END()
LINTRA_STRUCT(uint64_t, kCorlibName, "System", "UInt64", kClassPublic | kClassSerializable) LINTRA_STRUCT_END()
LINTRA_STRUCT(float, kCorlibName, "System", "Single", kClassPublic | kClassSerializable) LINTRA_STRUCT_END()
LINTRA_STRUCT(double, kCorlibName, "System", "Double", kClassPublic | kClassSerializable) LINTRA_STRUCT_END()
// clang-format on

namespace
{
// The generic type definition "List`1" that lookups by name find; each List<E> in use is an
// instance class of its own.
struct ListDefinition : List<Object*>
{
    explicit ListDefinition(RawInit raw) : List<Object*>(raw) {}
    static ArrayOf<Object*>* DefinitionEmptyArray;
};
ArrayOf<Object*>* ListDefinition::DefinitionEmptyArray = nullptr;

ClassDefinition MakeListDefinition()
{
    ClassDefinition definition = MakeClassDefinition<ListDefinition, Object>(
        kCorlibName, "System.Collections.Generic", "List`1", kClassPublic | kClassSerializable, [](ClassBuilder& builder) {
            DescribeListFields(builder, TypeOf<ArrayOf<Object*>*>(), &ListDefinition::DefinitionEmptyArray);
            builder.Class().genericArguments.clear();
        });
    definition.isGenericDefinition = true;
    return definition;
}

const ClassDefinition& s_ListDefinition = AddClassDefinition(MakeListDefinition());
} // namespace

void DescribeListFields(ClassBuilder& builder, const TypeRecord* itemsType, void* emptyArrayAddress)
{
    builder.Literal("DefaultCapacity", TypeOf<int32_t>(), kFieldPrivate);
    builder.Field("_items", 16, itemsType, kFieldPrivate);
    builder.Field("_size", 24, TypeOf<int32_t>(), kFieldPrivate);
    builder.Field("_version", 28, TypeOf<int32_t>(), kFieldPrivate);
    builder.StaticField("EmptyArray", emptyArrayAddress, itemsType, kFieldPrivate | kFieldInitOnly);
    builder.Class().genericArguments = {itemsType->element};
}

void RegisterCorlib()
{
    // Referenced from the runtime's start so that the registrations above are linked in.
    (void)s_ListDefinition;
}

Type* ClassGetTypeObject(ClassInfo* klass)
{
    if (klass == nullptr)
        return nullptr;
    std::lock_guard<std::recursive_mutex> lock(MetadataMutex());
    if (klass->typeObjectHandle != 0)
        return static_cast<Type*>(GCHandleGetTarget(klass->typeObjectHandle));
    Type* type = New<Type>(&ClassStorage<Type>());
    if (type == nullptr)
        return nullptr;
    type->m_Class = klass;
    klass->typeObjectHandle = GCHandleNew(type, GCHandleKind::Strong);
    return type;
}

String* Type::ToString()
{
    const std::string name = ClassFullName(m_Class);
    return NewStringUTF8(name.c_str(), name.size());
}

ClassInfo* ClassFromTypeObject(const Object* typeObject)
{
    if (typeObject == nullptr || !IsSubclassOf(typeObject->klass, &ClassStorage<Type>()))
        return nullptr;
    return static_cast<const Type*>(typeObject)->m_Class;
}
} // namespace lintra
