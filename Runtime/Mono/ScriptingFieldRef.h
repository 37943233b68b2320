#pragma once

#include "Runtime/Mono/ScriptingBackend.h"

#include <cstdint>

// Where a managed field's storage lies: inside a managed object (offsets count the object
// header as they are) or inside the raw data of a value type stored in another object or an
// array element, where the header is not there and 16 comes off every offset.
struct ScriptingFieldRef
{
    static constexpr int kObjectHeaderSize = 16;

    bool isObject = true;
    void* container = nullptr;
    ScriptingClass klass = nullptr;

    uint8_t* AddressAtOffset(int offset) const
    {
        return static_cast<uint8_t*>(container) + offset - (isObject ? 0 : kObjectHeaderSize);
    }
    uint8_t* FieldAddress(ScriptingField field) const { return AddressAtOffset(ScriptingFieldGetOffset(field)); }
};

// The object held by a reference-type field; a null field gets a new object of the field's
// class with its parameterless constructor run (exceptions logged), stored back only when asked.
// A null container answers (true, null, null).
ScriptingFieldRef GetFieldObjectOrCreate(ScriptingField field, const ScriptingFieldRef& ref, bool store);
// The same for a field known by offset and class, as the compiled commands hold them.
ScriptingFieldRef GetFieldObjectOrCreateAt(int offset, ScriptingClass fieldClass, const ScriptingFieldRef& ref,
                                           bool store);

// The managed wrapper of the engine object with that instance ID. Off the main thread (transfer
// flag kTransferLoadingThread) the object is looked up under the registry lock and otherwise
// loaded through the loading thread's path; the main thread resolves it as a persistent
// reference. 0, and an object that cannot be had, give null.
ScriptingObject InstanceIDToScriptingObject(int32_t instanceID, uint32_t transferFlags);
// The same, but an object whose class is neither the declared class nor derived from it gives
// null: a reference field never receives a wrapper of the wrong type.
ScriptingObject InstanceIDToScriptingObjectOfClass(int32_t instanceID, uint32_t transferFlags,
                                                   ScriptingClass declaredClass);
