#pragma once

#include "Runtime/Mono/ArrayOrListAccessor.h"
#include "Runtime/Mono/ScriptingBackend.h"

#include <cstdint>
#include <vector>

struct CommonScriptingClasses;

// The kinds a serialized script field (or an array or list element) can have. The order of the
// engine structs and engine values is the order in which the kind choice tests them.
enum class ScriptFieldKind : uint8_t
{
    None,
    Boolean,
    Char,
    SByte,
    Byte,
    Int16,
    UInt16,
    Int32,
    UInt32,
    Int64,
    UInt64,
    Single,
    Double,
    String,
    Vector3,
    Vector2,
    Vector4,
    Rect,
    Quaternion,
    Matrix4x4,
    Bounds,
    Color,
    Color32,
    LayerMask,
    EnumInt32,
    EnumByte,
    Curve,
    Gradient,
    RectOffset,
    GUIStyle,
    ObjectReference,
    Nested,
};

// Whether values of the kind may hold references to engine objects.
constexpr bool ScriptFieldKindCarriesReferences(ScriptFieldKind kind)
{
    return kind == ScriptFieldKind::GUIStyle || kind == ScriptFieldKind::ObjectReference;
}
constexpr bool ScriptFieldKindIsEngineValue(ScriptFieldKind kind)
{
    return kind >= ScriptFieldKind::Curve && kind <= ScriptFieldKind::GUIStyle;
}

// The stream bytes of one value of a fixed-size kind (also its size in managed memory); 0 for
// strings, references, engine values and nested values, whose size varies or is their own.
constexpr uint32_t ScriptFieldKindFixedSize(ScriptFieldKind kind)
{
    switch (kind)
    {
    case ScriptFieldKind::Boolean:
    case ScriptFieldKind::SByte:
    case ScriptFieldKind::Byte:
    case ScriptFieldKind::EnumByte: return 1;
    case ScriptFieldKind::Char:
    case ScriptFieldKind::Int16:
    case ScriptFieldKind::UInt16: return 2;
    case ScriptFieldKind::Int32:
    case ScriptFieldKind::UInt32:
    case ScriptFieldKind::Single:
    case ScriptFieldKind::EnumInt32:
    case ScriptFieldKind::Color32:
    case ScriptFieldKind::LayerMask: return 4;
    case ScriptFieldKind::Int64:
    case ScriptFieldKind::UInt64:
    case ScriptFieldKind::Double:
    case ScriptFieldKind::Vector2: return 8;
    case ScriptFieldKind::Vector3: return 12;
    case ScriptFieldKind::Vector4:
    case ScriptFieldKind::Rect:
    case ScriptFieldKind::Quaternion:
    case ScriptFieldKind::Color: return 16;
    case ScriptFieldKind::Bounds: return 24;
    case ScriptFieldKind::Matrix4x4: return 64;
    default: return 0;
    }
}

// 1- and 2-byte values (and sequences of them) are followed by padding to 4 in the stream.
constexpr bool ScriptFieldKindAlignsAfter(ScriptFieldKind kind)
{
    const uint32_t size = ScriptFieldKindFixedSize(kind);
    return size == 1 || size == 2;
}

// Transfer kinds of the list keys.
enum class ScriptTransferKind : uint8_t
{
    BinaryRead = 1,
    BinaryWrite = 3,
    TypeTree = 6,
    Remap = 7,
};

// (transfer kind, references-only flag).
struct ScriptTransferKey
{
    ScriptTransferKind transfer = ScriptTransferKind::BinaryRead;
    uint8_t referencesOnly = 0;

    bool operator==(const ScriptTransferKey&) const = default;
};

struct FieldTransferCommand;
struct FieldTransferContext;
using FieldTransferOperation = void (*)(const FieldTransferCommand& command, FieldTransferContext& context);

// One precompiled step of a script-field list. Holds nothing per instance or per transfer.
struct FieldTransferCommand
{
    FieldTransferOperation operation = nullptr;
    ScriptingField field = nullptr;
    const char* fieldName = "";
    const char* typeName = "";
    ScriptingClass fieldClass = nullptr;
    int32_t typeCode = 0;
    int32_t fieldOffset = 0;
    uint32_t metaFlags = 0;
    // The field class, or the element class for arrays and lists.
    ScriptingClass valueClass = nullptr;
    int32_t valueTypeCode = 0;
    ScriptFieldKind valueKind = ScriptFieldKind::None;
    // Element storage size in a managed array (arrays and lists only).
    int32_t elementSize = 0;
    const char* elementTypeName = "";
    FieldTransferOperation elementOperation = nullptr;
    // The commands right after this one that form its sub-list.
    int32_t childCount = 0;
    ScriptingMethod callbackMethod = kNullScriptingMethod;
    bool isAfter = false;
    bool isBefore = false;
};

// The flat command list of one class and transfer kind; nested values keep their commands
// inline after their own command.
struct FieldCommandList
{
    std::vector<FieldTransferCommand> commands;
    bool depthError = false;

    void Append(const FieldTransferCommand& command)
    {
        if (commands.size() == commands.capacity())
            commands.reserve(commands.empty() ? 1 : commands.size() * 2);
        commands.push_back(command);
    }
};

// The compiled lists of one script class, owned by its method cache.
struct ScriptTransferCache
{
    static constexpr int kMaxEntries = 7;
    struct Entry
    {
        ScriptTransferKey key;
        FieldCommandList list;
    };
    Entry entries[kMaxEntries];
    int entryCount = 0;

    const FieldCommandList* Find(ScriptTransferKey key) const;
};

// What a running command operates on.
struct FieldTransferContext
{
    // Set when the instance is a value stored inside another object or array (no header).
    bool isInline = false;
    uint8_t* instance = nullptr;
    ScriptingClass klass = nullptr;
    const FieldTransferCommand* cursor = nullptr;
    const FieldTransferCommand* end = nullptr;
    // The transfer object of the list's kind.
    void* transfer = nullptr;
    ArraySlot slot;

    int32_t Remaining() const { return static_cast<int32_t>(end - cursor); }
    ScriptingFieldRef Ref() const { return ScriptingFieldRef{!isInline, instance, klass}; }
    uint8_t* FieldAddress(const FieldTransferCommand& command) const
    {
        return Ref().AddressAtOffset(command.fieldOffset);
    }
    template <class Transfer>
    Transfer& GetTransfer() const
    {
        return *static_cast<Transfer*>(transfer);
    }
    // Takes the next n commands as the children of the running command.
    FieldTransferContext TakeChildren(int32_t count, uint8_t* childInstance, ScriptingClass childClass, bool inlineValue)
    {
        FieldTransferContext child;
        child.isInline = inlineValue;
        child.instance = childInstance;
        child.klass = childClass;
        child.cursor = cursor;
        child.end = cursor + count;
        child.transfer = transfer;
        cursor += count;
        return child;
    }
};

// The field handed from the class walk to the per-field builders.
struct ScriptFieldInfo
{
    ScriptingField field = nullptr;
    ScriptingClass fieldClass = nullptr;
    ScriptingType fieldType = nullptr;
    int32_t typeCode = 0;
    int32_t attributes = 0;
    const char* name = "";
    ScriptTransferKey key;
    uint32_t metaFlags = 0;
    int32_t depth = 0;
    const CommonScriptingClasses* commonClasses = nullptr;
};

// The operations of one transfer kind; the class walk and the per-field builders are shared.
struct ScriptFieldOperations
{
    // One field of a simple kind (switches on the command's value kind).
    FieldTransferOperation value;
    FieldTransferOperation nested;
    FieldTransferOperation array;
    // The element operations of arrays and lists.
    FieldTransferOperation elements;
    FieldTransferOperation nestedElements;
    FieldTransferOperation callback;
};
