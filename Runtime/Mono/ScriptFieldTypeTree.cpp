// Type trees of script fields: each command describes its field's stream layout as nodes of the
// type-tree builder. Only a null class-typed nested field of the instance is ever changed.
#include "Runtime/Mono/ScriptFieldEngineValues.h"
#include "Runtime/Mono/TransferScriptFields.h"
#include "Runtime/Serialize/TypeTreeBuilder.h"

#include <string>

namespace
{
constexpr uint32_t kFloatMembers = 0x200000;
constexpr uint32_t kBitFieldMetaFlags = 0x400001;

TypeTreeBuilder& Builder(FieldTransferContext& context)
{
    return context.GetTransfer<TypeTreeBuilder>();
}

// A value with no place in the instance: the node records no address (not the local's).
template <class T>
void Leaf(TypeTreeBuilder& builder, const char* name, uint32_t metaFlags = 0)
{
    T value{};
    builder.BeginField(name, SerializeTraits<T>::GetTypeString(), nullptr, metaFlags | SerializeTraits<T>::kMetaFlags);
    SerializeTraits<T>::Transfer(value, builder);
    builder.EndField();
}

// Consecutive floats; with the first one's address in the instance, each node records where its
// value lies (the animation binding cache binds script fields through these addresses).
void Floats(TypeTreeBuilder& builder, std::initializer_list<const char*> names, uint32_t metaFlags = 0,
            uint8_t* first = nullptr)
{
    for (const char* name : names)
    {
        builder.BeginField(name, "float", first, metaFlags);
        float value = 0.0f;
        builder.TransferBasicData(value);
        builder.EndField();
        if (first != nullptr)
            first += sizeof(float);
    }
}

void Vector3Node(TypeTreeBuilder& builder, const char* name)
{
    builder.BeginField(name, "Vector3f", nullptr, kFloatMembers);
    Floats(builder, {"x", "y", "z"});
    builder.EndField();
}

void StringNode(TypeTreeBuilder& builder, const char* name, uint32_t metaFlags)
{
    builder.BeginField(name, "string", nullptr, metaFlags);
    builder.BeginArray("Array", "Array", nullptr, 1);
    builder.BeginField("data", "char", nullptr, 0);
    uint8_t size = 0;
    builder.TransferBasicData(size);
    builder.EndField();
    builder.EndArray();
    builder.Align();
    builder.EndField();
}

const char* ElementTypeName(ScriptFieldKind kind)
{
    switch (kind)
    {
    case ScriptFieldKind::Boolean:
    case ScriptFieldKind::Byte:
    case ScriptFieldKind::EnumByte: return "UInt8";
    case ScriptFieldKind::SByte: return "SInt8";
    case ScriptFieldKind::Int16: return "SInt16";
    case ScriptFieldKind::Char:
    case ScriptFieldKind::UInt16: return "UInt16";
    case ScriptFieldKind::Int32:
    case ScriptFieldKind::EnumInt32: return "int";
    case ScriptFieldKind::UInt32: return "unsigned int";
    case ScriptFieldKind::Int64: return "SInt64";
    case ScriptFieldKind::UInt64: return "UInt64";
    case ScriptFieldKind::Single: return "float";
    case ScriptFieldKind::Double: return "double";
    default: return nullptr;
    }
}

// One node of the kind, named name; the alignment after small values is the caller's. address is
// the value's place in a live instance, or null.
void DescribeKind(TypeTreeBuilder& builder, ScriptFieldKind kind, const char* name, ScriptingClass valueClass,
                  uint32_t metaFlags, uint8_t* address = nullptr)
{
    if (const char* typeName = ElementTypeName(kind))
    {
        builder.BeginField(name, typeName, address, metaFlags);
        uint8_t bytes[8] = {};
        const uint32_t size = ScriptFieldKindFixedSize(kind);
        switch (size)
        {
        case 1: builder.TransferBasicData(bytes[0]); break;
        case 2: builder.TransferBasicData(*reinterpret_cast<uint16_t*>(bytes)); break;
        case 4: builder.TransferBasicData(*reinterpret_cast<uint32_t*>(bytes)); break;
        default: builder.TransferBasicData(*reinterpret_cast<uint64_t*>(bytes)); break;
        }
        builder.EndField();
        return;
    }
    switch (kind)
    {
    case ScriptFieldKind::String: StringNode(builder, name, metaFlags); return;
    case ScriptFieldKind::Vector3:
        builder.BeginField(name, "Vector3f", address, metaFlags | kFloatMembers);
        Floats(builder, {"x", "y", "z"}, 0, address);
        break;
    case ScriptFieldKind::Vector2:
        builder.BeginField(name, "Vector2f", address, metaFlags | kFloatMembers);
        Floats(builder, {"x", "y"}, 0, address);
        break;
    case ScriptFieldKind::Vector4:
        builder.BeginField(name, "Vector4f", address, metaFlags | kFloatMembers);
        Floats(builder, {"x", "y", "z", "w"}, 0, address);
        break;
    case ScriptFieldKind::Rect:
        builder.BeginField(name, "Rectf", address, metaFlags);
        builder.SetVersion(2);
        Floats(builder, {"x", "y", "width", "height"}, 0, address);
        break;
    case ScriptFieldKind::Quaternion:
        builder.BeginField(name, "Quaternionf", address, metaFlags | kFloatMembers);
        Floats(builder, {"x", "y", "z", "w"}, 0, address);
        break;
    case ScriptFieldKind::Matrix4x4:
    {
        builder.BeginField(name, "Matrix4x4f", nullptr, metaFlags);
        char element[4] = {'e', '0', '0', '\0'};
        for (int row = 0; row < 4; ++row)
            for (int column = 0; column < 4; ++column)
            {
                element[1] = static_cast<char>('0' + row);
                element[2] = static_cast<char>('0' + column);
                Leaf<float>(builder, element);
            }
        break;
    }
    case ScriptFieldKind::Bounds:
        builder.BeginField(name, "AABB", nullptr, metaFlags);
        Vector3Node(builder, "m_Center");
        Vector3Node(builder, "m_Extent");
        break;
    case ScriptFieldKind::Color:
        builder.BeginField(name, "ColorRGBA", address, metaFlags | kFloatMembers);
        Floats(builder, {"r", "g", "b", "a"}, 1, address);
        break;
    case ScriptFieldKind::Color32:
        builder.BeginField(name, "ColorRGBA", nullptr, metaFlags);
        builder.SetVersion(2);
        Leaf<uint32_t>(builder, "rgba", 1);
        break;
    case ScriptFieldKind::LayerMask:
        builder.BeginField(name, "BitField", nullptr, metaFlags);
        builder.SetVersion(2);
        Leaf<uint32_t>(builder, "m_Bits", kBitFieldMetaFlags);
        break;
    case ScriptFieldKind::ObjectReference:
    {
        // Built in full whatever the class name's length.
        const std::string typeName = std::string("PPtr<$") + ScriptingClassGetName(valueClass) + ">";
        builder.BeginField(name, typeName.c_str(), nullptr, metaFlags);
        Leaf<int32_t>(builder, "m_FileID", 1);
        Leaf<int32_t>(builder, "m_PathID", 1);
        break;
    }
    default:
    {
        const ScriptEngineValueHandlers& handlers = *GetScriptEngineValueHandlers(kind);
        builder.BeginField(name, handlers.typeName, nullptr, metaFlags);
        handlers.describe(builder);
        break;
    }
    }
    builder.EndField();
}

void DescribeValue(const FieldTransferCommand& command, FieldTransferContext& context)
{
    TypeTreeBuilder& builder = Builder(context);
    uint8_t* address = context.instance != nullptr ? context.FieldAddress(command) : nullptr;
    DescribeKind(builder, command.valueKind, command.fieldName, command.valueClass, command.metaFlags, address);
    if (ScriptFieldKindAlignsAfter(command.valueKind))
        builder.Align();
}

// The nested instance: a struct in place, a class field's object (a null one gets a new,
// stored object); without an instance a class gets an unstored object without constructor.
FieldTransferContext NestedChild(const FieldTransferCommand& command, FieldTransferContext& context)
{
    if (ScriptingClassIsValueType(command.fieldClass))
    {
        uint8_t* address = context.instance != nullptr ? context.FieldAddress(command) : nullptr;
        return context.TakeChildren(command.childCount, address, command.fieldClass, true);
    }
    if (context.instance == nullptr)
        return context.TakeChildren(command.childCount, reinterpret_cast<uint8_t*>(ScriptingObjectNew(command.fieldClass)),
                                    command.fieldClass, false);
    ScriptingFieldRef nested = GetFieldObjectOrCreateAt(command.fieldOffset, command.fieldClass, context.Ref(), true);
    return context.TakeChildren(command.childCount, static_cast<uint8_t*>(nested.container), command.fieldClass, false);
}

void DescribeNested(const FieldTransferCommand& command, FieldTransferContext& context)
{
    TypeTreeBuilder& builder = Builder(context);
    builder.BeginField(command.fieldName, command.typeName, nullptr, command.metaFlags);
    FieldTransferContext child = NestedChild(command, context);
    RunChildCommands(child);
    builder.EndField();
}

void DescribeArray(const FieldTransferCommand& command, FieldTransferContext& context)
{
    context.slot = ArraySlot{};
    if (context.instance != nullptr)
        context.slot = ArrayOrListAccessor(context.Ref(), command.field).Get();
    command.elementOperation(command, context);
}

void DescribeElements(const FieldTransferCommand& command, FieldTransferContext& context)
{
    TypeTreeBuilder& builder = Builder(context);
    const ScriptFieldKind kind = command.valueKind;
    builder.BeginField(command.fieldName, "vector", nullptr, command.metaFlags);
    builder.BeginArray("Array", "Array", nullptr, 0);
    DescribeKind(builder, kind, "data", command.valueClass, 0);
    builder.EndArray();
    if (ScriptFieldKindFixedSize(kind) == 1 && kind != ScriptFieldKind::SByte)
        builder.Align();
    builder.EndField();
    if (ScriptFieldKindAlignsAfter(kind))
        builder.Align();
}

void DescribeNestedElements(const FieldTransferCommand& command, FieldTransferContext& context)
{
    TypeTreeBuilder& builder = Builder(context);
    // The element class is described once, without reading any element.
    FieldTransferContext element = context.TakeChildren(command.childCount, nullptr, command.valueClass,
                                                        ScriptingClassIsValueType(command.valueClass));
    builder.BeginField(command.fieldName, command.elementTypeName, nullptr, command.metaFlags);
    builder.BeginArray("Array", "Array", nullptr, 0);
    builder.BeginField("data", "Generic Mono", nullptr, 0);
    RunChildCommands(element);
    builder.EndField();
    builder.EndArray();
    builder.EndField();
}

void DescribeCallback(const FieldTransferCommand&, FieldTransferContext&)
{
}
} // namespace

const ScriptFieldOperations kScriptFieldTypeTreeOperations = {
    &DescribeValue, &DescribeNested, &DescribeArray, &DescribeElements, &DescribeNestedElements, &DescribeCallback,
};
