// Binary read of script fields: each command takes exactly its kind's bytes from the stream and
// stores them at a precomputed offset; arrays of the right length are reused with their elements.
#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Mono/ScriptFieldEngineValues.h"
#include "Runtime/Mono/TransferScriptFields.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"

#include <cstring>
#include <limits>
#include <string>

namespace
{
BinaryReadTransfer& Reader(FieldTransferContext& context)
{
    return context.GetTransfer<BinaryReadTransfer>();
}


// Fixed-size values through the cache's inline path.
void ReadFixed(BlockCacheReader& cache, void* destination, uint32_t size)
{
    switch (size)
    {
    case 1: cache.ReadValue(*static_cast<FixedFieldBytes<1>*>(destination)); break;
    case 2: cache.ReadValue(*static_cast<FixedFieldBytes<2>*>(destination)); break;
    case 4: cache.ReadValue(*static_cast<FixedFieldBytes<4>*>(destination)); break;
    case 8: cache.ReadValue(*static_cast<FixedFieldBytes<8>*>(destination)); break;
    case 12: cache.ReadValue(*static_cast<FixedFieldBytes<12>*>(destination)); break;
    case 16: cache.ReadValue(*static_cast<FixedFieldBytes<16>*>(destination)); break;
    case 24: cache.ReadValue(*static_cast<FixedFieldBytes<24>*>(destination)); break;
    default: cache.Read(destination, size); break;
    }
}

// The stream holds the matrix row by row; managed storage is column by column.
void ReadMatrix(BlockCacheReader& cache, float* columns)
{
    float rows[16];
    cache.ReadValue(*reinterpret_cast<FixedFieldBytes<64>*>(rows));
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            columns[column * 4 + row] = rows[row * 4 + column];
}

void ReportBadCount(const FieldTransferCommand& command, int64_t count)
{
    const std::string message = "Script field '" + std::string(command.fieldName) + "' has a bad count (" +
                                std::to_string(count) + ") in the stream; it is read as empty";
    ReportLogMessage(message.c_str(), 0, __FILE__, __LINE__, kLogModeError, 0);
}

// An int32 count that the rest of the stream can hold at elementSize bytes per element; a
// negative or oversized count fails the reader and gives 0.
int32_t ReadCount(BlockCacheReader& cache, const FieldTransferCommand& command, uint32_t elementSize)
{
    int32_t count = 0;
    cache.ReadValue(count);
    if (count == 0)
        return 0;
    if (count < 0)
    {
        cache.CanReadElements(std::numeric_limits<uint64_t>::max(), 1);
        ReportBadCount(command, count);
        return 0;
    }
    if (!cache.CanReadElements(static_cast<uint64_t>(count), elementSize == 0 ? 1 : elementSize))
    {
        ReportBadCount(command, count);
        return 0;
    }
    return count;
}

ScriptingString ReadString(BlockCacheReader& cache, const FieldTransferCommand& command)
{
    const int32_t count = ReadCount(cache, command, 1);
    std::string bytes(static_cast<size_t>(count), '\0');
    if (count != 0)
        cache.ReadDirect(bytes.data(), static_cast<uint64_t>(count));
    cache.Align();
    const size_t end = bytes.find('\0');
    return ScriptingStringNewWithLength(bytes.data(), static_cast<int>(end == std::string::npos ? bytes.size() : end));
}

ScriptingObject ReadReference(BinaryReadTransfer& reader, ScriptingClass declaredClass)
{
    int32_t instanceID = 0;
    reader.TransferReference(instanceID);
    return InstanceIDToScriptingObjectOfClass(instanceID, reader.GetFlags(), declaredClass);
}

// Reads an engine value and copies it into the object (a new one when null); answers the object.
ScriptingObject ReadEngineValue(BinaryReadTransfer& reader, const ScriptEngineValueHandlers& handlers,
                                ScriptingObject object, ScriptingClass klass)
{
    ScriptEngineValue value(handlers);
    handlers.read(value.Get(), reader);
    if (object == nullptr)
    {
        object = ScriptingObjectNew(klass);
        ScriptingObjectRunDefaultConstructorLogged(object);
    }
    handlers.copyToManaged(value.Get(), object);
    return object;
}

void ReadValue(const FieldTransferCommand& command, FieldTransferContext& context)
{
    BinaryReadTransfer& reader = Reader(context);
    BlockCacheReader& cache = reader.GetCache();
    uint8_t* address = context.FieldAddress(command);
    const ScriptFieldKind kind = command.valueKind;
    switch (kind)
    {
    case ScriptFieldKind::String:
        *reinterpret_cast<ScriptingString*>(address) = ReadString(cache, command);
        return;
    case ScriptFieldKind::Matrix4x4: ReadMatrix(cache, reinterpret_cast<float*>(address)); return;
    case ScriptFieldKind::ObjectReference:
        *reinterpret_cast<ScriptingObject*>(address) = ReadReference(reader, command.valueClass);
        return;
    default: break;
    }
    if (ScriptFieldKindIsEngineValue(kind))
    {
        auto* slot = reinterpret_cast<ScriptingObject*>(address);
        *slot = ReadEngineValue(reader, *GetScriptEngineValueHandlers(kind), *slot, command.valueClass);
        return;
    }
    ReadFixed(cache, address, ScriptFieldKindFixedSize(kind));
    if (ScriptFieldKindAlignsAfter(kind))
        cache.Align();
}

void ReadNested(const FieldTransferCommand& command, FieldTransferContext& context)
{
    FieldTransferContext child = TakeNestedFieldChildren(command, context);
    RunChildCommands(child);
}

void ReadArray(const FieldTransferCommand& command, FieldTransferContext& context)
{
    ArrayOrListAccessor accessor(context.Ref(), command.field);
    context.slot = accessor.Get();
    command.elementOperation(command, context);
    if (context.slot.length != -1)
        accessor.Set(context.slot.array, context.slot.length);
}

void EnsureSlotLength(const FieldTransferCommand& command, ArraySlot& slot, int32_t count)
{
    if (slot.length == count && slot.array != nullptr)
        return;
    slot.array = ScriptingArrayNew(command.valueClass, count);
    slot.length = count;
}

uint32_t LeastStreamSize(ScriptFieldKind kind)
{
    if (kind == ScriptFieldKind::String)
        return 4;
    if (kind == ScriptFieldKind::ObjectReference)
        return 8;
    if (ScriptFieldKindIsEngineValue(kind))
        return GetScriptEngineValueHandlers(kind)->minimumStreamSize;
    return ScriptFieldKindFixedSize(kind);
}

void ReadElements(const FieldTransferCommand& command, FieldTransferContext& context)
{
    BinaryReadTransfer& reader = Reader(context);
    BlockCacheReader& cache = reader.GetCache();
    const ScriptFieldKind kind = command.valueKind;
    const int32_t count = ReadCount(cache, command, LeastStreamSize(kind));
    ArraySlot& slot = context.slot;
    EnsureSlotLength(command, slot, count);
    switch (kind)
    {
    case ScriptFieldKind::String:
        for (int32_t i = 0; i < count; ++i)
            ScriptingArraySetObject(slot.array, i, reinterpret_cast<ScriptingObject>(ReadString(cache, command)));
        return;
    case ScriptFieldKind::ObjectReference:
        for (int32_t i = 0; i < count; ++i)
            ScriptingArraySetObject(slot.array, i, ReadReference(reader, command.valueClass));
        return;
    case ScriptFieldKind::Matrix4x4:
        for (int32_t i = 0; i < count; ++i)
            ReadMatrix(cache, static_cast<float*>(ScriptingArrayElementAddress(slot.array, i, command.elementSize)));
        return;
    default: break;
    }
    if (ScriptFieldKindIsEngineValue(kind))
    {
        const ScriptEngineValueHandlers& handlers = *GetScriptEngineValueHandlers(kind);
        for (int32_t i = 0; i < count; ++i)
            ScriptingArraySetObject(slot.array, i,
                                    ReadEngineValue(reader, handlers, ScriptingArrayGetObject(slot.array, i),
                                                    command.valueClass));
        return;
    }
    if (count != 0)
        cache.ReadDirect(ScriptingArrayElementAddress(slot.array, 0, command.elementSize),
                         static_cast<uint64_t>(count) * ScriptFieldKindFixedSize(kind));
    if (ScriptFieldKindAlignsAfter(kind))
        cache.Align();
}

void ReadNestedElements(const FieldTransferCommand& command, FieldTransferContext& context)
{
    FieldTransferContext children = context.TakeChildren(command.childCount, nullptr, command.valueClass, false);
    BlockCacheReader& cache = Reader(context).GetCache();
    const int32_t count = ReadCount(cache, command, 1);
    ArraySlot& slot = context.slot;
    EnsureSlotLength(command, slot, count);
    for (int32_t i = 0; i < count; ++i)
    {
        FieldTransferContext element = NestedElementContext(command, children, slot.array, i);
        RunChildCommands(element);
    }
}

void ReadCallback(const FieldTransferCommand& command, FieldTransferContext& context)
{
    if (command.isAfter)
        InvokeScriptFieldCallback(command, context);
}
} // namespace

const ScriptFieldOperations kScriptFieldReadOperations = {
    &ReadValue, &ReadNested, &ReadArray, &ReadElements, &ReadNestedElements, &ReadCallback,
};
