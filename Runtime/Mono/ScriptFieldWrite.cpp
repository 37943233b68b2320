// Binary write of script fields: the counterpart of the read, in the same layouts. Values are
// written in the machine's (little-endian) order; null strings, arrays, lists and engine values
// are written as empty or default ones.
#include "Runtime/Mono/ScriptFieldEngineValues.h"
#include "Runtime/Mono/TransferScriptFields.h"
#include "Runtime/Objects/ScriptingRuntimeFunctions.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"

#include <string>

namespace
{
BinaryWriteTransfer& Writer(FieldTransferContext& context)
{
    return context.GetTransfer<BinaryWriteTransfer>();
}


void WriteFixed(BlockCacheWriter& cache, const void* source, uint32_t size)
{
    switch (size)
    {
    case 1: cache.WriteValue(*static_cast<const FixedFieldBytes<1>*>(source)); break;
    case 2: cache.WriteValue(*static_cast<const FixedFieldBytes<2>*>(source)); break;
    case 4: cache.WriteValue(*static_cast<const FixedFieldBytes<4>*>(source)); break;
    case 8: cache.WriteValue(*static_cast<const FixedFieldBytes<8>*>(source)); break;
    case 12: cache.WriteValue(*static_cast<const FixedFieldBytes<12>*>(source)); break;
    case 16: cache.WriteValue(*static_cast<const FixedFieldBytes<16>*>(source)); break;
    case 24: cache.WriteValue(*static_cast<const FixedFieldBytes<24>*>(source)); break;
    default: cache.Write(source, size); break;
    }
}

void WriteMatrix(BlockCacheWriter& cache, const float* columns)
{
    float rows[16];
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            rows[row * 4 + column] = columns[column * 4 + row];
    cache.WriteValue(*reinterpret_cast<const FixedFieldBytes<64>*>(rows));
}

void WriteString(BlockCacheWriter& cache, ScriptingString string)
{
    std::string text = string != nullptr ? ScriptingStringToEngineString(string) : std::string();
    // A U+0000 character ends the text.
    const size_t end = text.find('\0');
    if (end != std::string::npos)
        text.resize(end);
    const int32_t count = static_cast<int32_t>(text.size());
    cache.WriteValue(count);
    cache.WriteBytes(text.data(), text.size());
    cache.Align();
}

void WriteReference(BinaryWriteTransfer& writer, ScriptingObject object)
{
    int32_t instanceID = object != nullptr ? ScriptingObjectGetInstanceID(object) : 0;
    writer.TransferReference(instanceID);
}

// The native value of the object, or of a freshly constructed temporary one when it is null.
void WriteEngineValue(BinaryWriteTransfer& writer, const ScriptEngineValueHandlers& handlers, ScriptingObject object,
                      ScriptingClass klass, bool constructWhenNull)
{
    ScriptEngineValue value(handlers);
    if (object == nullptr && constructWhenNull)
    {
        object = ScriptingObjectNew(klass);
        ScriptingObjectRunDefaultConstructorLogged(object);
    }
    if (object != nullptr)
        handlers.copyFromManaged(object, value.Get());
    handlers.write(value.Get(), writer);
}

void WriteValue(const FieldTransferCommand& command, FieldTransferContext& context)
{
    BinaryWriteTransfer& writer = Writer(context);
    BlockCacheWriter& cache = writer.GetCache();
    const uint8_t* address = context.FieldAddress(command);
    const ScriptFieldKind kind = command.valueKind;
    switch (kind)
    {
    case ScriptFieldKind::String: WriteString(cache, *reinterpret_cast<const ScriptingString*>(address)); return;
    case ScriptFieldKind::Matrix4x4: WriteMatrix(cache, reinterpret_cast<const float*>(address)); return;
    case ScriptFieldKind::ObjectReference: WriteReference(writer, *reinterpret_cast<const ScriptingObject*>(address)); return;
    default: break;
    }
    if (ScriptFieldKindIsEngineValue(kind))
    {
        WriteEngineValue(writer, *GetScriptEngineValueHandlers(kind), *reinterpret_cast<const ScriptingObject*>(address),
                         command.valueClass, true);
        return;
    }
    WriteFixed(cache, address, ScriptFieldKindFixedSize(kind));
    if (ScriptFieldKindAlignsAfter(kind))
        cache.Align();
}

void WriteNested(const FieldTransferCommand& command, FieldTransferContext& context)
{
    FieldTransferContext child = TakeNestedFieldChildren(command, context);
    RunChildCommands(child);
}

void WriteArray(const FieldTransferCommand& command, FieldTransferContext& context)
{
    ArrayOrListAccessor accessor(context.Ref(), command.field);
    context.slot = accessor.Get();
    if (context.slot.length < 0)
        context.slot = ArraySlot{nullptr, 0};
    command.elementOperation(command, context);
}

void WriteElements(const FieldTransferCommand& command, FieldTransferContext& context)
{
    BinaryWriteTransfer& writer = Writer(context);
    BlockCacheWriter& cache = writer.GetCache();
    const ArraySlot& slot = context.slot;
    const int32_t count = slot.length;
    cache.WriteValue(count);
    const ScriptFieldKind kind = command.valueKind;
    switch (kind)
    {
    case ScriptFieldKind::String:
        for (int32_t i = 0; i < count; ++i)
            WriteString(cache, reinterpret_cast<ScriptingString>(ScriptingArrayGetObject(slot.array, i)));
        return;
    case ScriptFieldKind::ObjectReference:
        for (int32_t i = 0; i < count; ++i)
            WriteReference(writer, ScriptingArrayGetObject(slot.array, i));
        return;
    case ScriptFieldKind::Matrix4x4:
        for (int32_t i = 0; i < count; ++i)
            WriteMatrix(cache, static_cast<const float*>(ScriptingArrayElementAddress(slot.array, i, command.elementSize)));
        return;
    default: break;
    }
    if (ScriptFieldKindIsEngineValue(kind))
    {
        // A null element is written as the native default; no managed object is made for it.
        const ScriptEngineValueHandlers& handlers = *GetScriptEngineValueHandlers(kind);
        for (int32_t i = 0; i < count; ++i)
            WriteEngineValue(writer, handlers, ScriptingArrayGetObject(slot.array, i), command.valueClass, false);
        return;
    }
    if (count != 0)
        cache.WriteBytes(ScriptingArrayElementAddress(slot.array, 0, command.elementSize),
                         static_cast<uint64_t>(count) * ScriptFieldKindFixedSize(kind));
    if (ScriptFieldKindAlignsAfter(kind))
        cache.Align();
}

void WriteNestedElements(const FieldTransferCommand& command, FieldTransferContext& context)
{
    FieldTransferContext children = context.TakeChildren(command.childCount, nullptr, command.valueClass, false);
    BlockCacheWriter& cache = Writer(context).GetCache();
    const ArraySlot& slot = context.slot;
    const int32_t count = slot.length;
    cache.WriteValue(count);
    for (int32_t i = 0; i < count; ++i)
    {
        FieldTransferContext element = NestedElementContext(command, children, slot.array, i);
        RunChildCommands(element);
    }
}

void WriteCallback(const FieldTransferCommand& command, FieldTransferContext& context)
{
    if (command.isBefore)
        InvokeScriptFieldCallback(command, context);
}
} // namespace

const ScriptFieldOperations kScriptFieldWriteOperations = {
    &WriteValue, &WriteNested, &WriteArray, &WriteElements, &WriteNestedElements, &WriteCallback,
};
