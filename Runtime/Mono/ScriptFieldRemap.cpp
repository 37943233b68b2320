// Reference remapping of script fields: the list holds only fields that can hold references to
// engine objects; each is handed to the remapper as an instance ID and stored again.
#include "Runtime/Mono/ScriptFieldEngineValues.h"
#include "Runtime/Mono/TransferScriptFields.h"
#include "Runtime/Objects/ScriptingRuntimeFunctions.h"
#include "Runtime/Serialize/PPtrRemapper.h"

namespace
{
ScriptRemapTransfer& Remap(FieldTransferContext& context)
{
    return context.GetTransfer<ScriptRemapTransfer>();
}

class MetaFlagsScope
{
public:
    MetaFlagsScope(PPtrRemapper& remapper, uint32_t flags) : m_Remapper(remapper) { m_Remapper.PushMetaFlags(flags); }
    ~MetaFlagsScope() { m_Remapper.PopMetaFlags(); }
    MetaFlagsScope(const MetaFlagsScope&) = delete;
    MetaFlagsScope& operator=(const MetaFlagsScope&) = delete;

private:
    PPtrRemapper& m_Remapper;
};

int32_t InstanceIDOf(ScriptingObject object)
{
    return object != nullptr ? ScriptingObjectGetInstanceID(object) : 0;
}

// Remaps the engine value's references and stores the value back into the object (a new one,
// stored into the slot, when null).
void RemapEngineValue(ScriptRemapTransfer& remap, const ScriptEngineValueHandlers& handlers, ScriptingObject* slot,
                      ScriptingClass klass, uint32_t metaFlags)
{
    ScriptEngineValue value(handlers);
    ScriptingObject object = *slot;
    if (object == nullptr)
    {
        ScriptingObject defaults = ScriptingObjectNew(klass);
        ScriptingObjectRunDefaultConstructorLogged(defaults);
        handlers.copyFromManaged(defaults, value.Get());
    }
    else
        handlers.copyFromManaged(object, value.Get());
    if (handlers.remapReferences != nullptr)
    {
        MetaFlagsScope scope(remap.remapper, metaFlags);
        handlers.remapReferences(value.Get(), remap.remapper);
    }
    if (object == nullptr)
    {
        object = ScriptingObjectNew(klass);
        ScriptingObjectRunDefaultConstructorLogged(object);
        *slot = object;
    }
    handlers.copyToManaged(value.Get(), object);
    if (handlers.afterRemap != nullptr)
        handlers.afterRemap(object);
}

void RemapValue(const FieldTransferCommand& command, FieldTransferContext& context)
{
    ScriptRemapTransfer& remap = Remap(context);
    auto* slot = reinterpret_cast<ScriptingObject*>(context.FieldAddress(command));
    if (command.valueKind != ScriptFieldKind::ObjectReference)
    {
        RemapEngineValue(remap, *GetScriptEngineValueHandlers(command.valueKind), slot, command.valueClass,
                         command.metaFlags);
        return;
    }
    int32_t instanceID = InstanceIDOf(*slot);
    {
        MetaFlagsScope scope(remap.remapper, command.metaFlags);
        remap.remapper.TransferReference(instanceID);
    }
    *slot = InstanceIDToScriptingObjectOfClass(instanceID, remap.remapper.GetFlags(), command.valueClass);
}

void RemapNested(const FieldTransferCommand& command, FieldTransferContext& context)
{
    FieldTransferContext child = TakeNestedFieldChildren(command, context);
    MetaFlagsScope scope(Remap(context).remapper, command.metaFlags);
    RunChildCommands(child);
}

void RemapArray(const FieldTransferCommand& command, FieldTransferContext& context)
{
    ArrayOrListAccessor accessor(context.Ref(), command.field);
    context.slot = accessor.Get();
    if (context.slot.length == -1)
        context.slot = ArraySlot{ScriptingArrayNew(command.valueClass, 0), 0};
    command.elementOperation(command, context);
    if (Remap(context).writeBack)
        accessor.Set(context.slot.array, context.slot.length);
}

void RemapElements(const FieldTransferCommand& command, FieldTransferContext& context)
{
    ScriptRemapTransfer& remap = Remap(context);
    const ArraySlot& slot = context.slot;
    if (command.valueKind != ScriptFieldKind::ObjectReference)
    {
        const ScriptEngineValueHandlers& handlers = *GetScriptEngineValueHandlers(command.valueKind);
        for (int32_t i = 0; i < slot.length; ++i)
            RemapEngineValue(remap, handlers, ScriptingArrayElementAddressOfReference(slot.array, i), command.valueClass,
                             command.metaFlags);
        return;
    }
    // All IDs are remapped, in element order, before any element is stored again.
    std::vector<int32_t> instanceIDs(static_cast<size_t>(slot.length));
    for (int32_t i = 0; i < slot.length; ++i)
        instanceIDs[i] = InstanceIDOf(ScriptingArrayGetObject(slot.array, i));
    {
        MetaFlagsScope scope(remap.remapper, command.metaFlags);
        for (int32_t& instanceID : instanceIDs)
            remap.remapper.TransferReference(instanceID);
    }
    for (int32_t i = 0; i < slot.length; ++i)
        ScriptingArraySetObject(slot.array, i,
                                InstanceIDToScriptingObjectOfClass(instanceIDs[i], remap.remapper.GetFlags(),
                                                                   command.valueClass));
}

void RemapNestedElements(const FieldTransferCommand& command, FieldTransferContext& context)
{
    FieldTransferContext children = context.TakeChildren(command.childCount, nullptr, command.valueClass, false);
    const ArraySlot& slot = context.slot;
    MetaFlagsScope scope(Remap(context).remapper, command.metaFlags);
    for (int32_t i = 0; i < slot.length; ++i)
    {
        FieldTransferContext element = NestedElementContext(command, children, slot.array, i);
        RunChildCommands(element);
    }
}

void RemapCallback(const FieldTransferCommand& command, FieldTransferContext& context)
{
    if (command.isBefore || Remap(context).writeBack)
        InvokeScriptFieldCallback(command, context);
}
} // namespace

const ScriptFieldOperations kScriptFieldRemapOperations = {
    &RemapValue, &RemapNested, &RemapArray, &RemapElements, &RemapNestedElements, &RemapCallback,
};
