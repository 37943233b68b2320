#pragma once

#include "Runtime/Mono/FieldTransferCommand.h"

#include <cstdint>

class BinaryReadTransfer;
class BinaryWriteTransfer;
class TypeTreeBuilder;
class PPtrRemapper;

// The seam to the native values that the managed AnimationCurve, Gradient, RectOffset and
// GUIStyle own through their m_Ptr. Script fields of these classes are transferred only once the
// class that owns the native value has registered its handlers here; until then such a field
// has no kind and keeps its value through every transfer.
struct ScriptEngineValueHandlers
{
    // The serialized type name ("AnimationCurve", "GradientNEW", "RectOffset", "GUIStyle").
    const char* typeName;
    // The fewest stream bytes one value takes (bounds counts of arrays from the stream).
    uint32_t minimumStreamSize;
    // A temporary native value in its default state, and its release.
    void* (*createDefault)();
    void (*destroy)(void* value);
    // Between the temporary and the native value a managed object owns.
    void (*copyFromManaged)(ScriptingObject object, void* value);
    void (*copyToManaged)(const void* value, ScriptingObject object);
    void (*read)(void* value, BinaryReadTransfer& transfer);
    void (*write)(void* value, BinaryWriteTransfer& transfer);
    // Adds the children of the value's node.
    void (*describe)(TypeTreeBuilder& builder);
    // Hands every reference the value holds to the remapper (null for values without any).
    void (*remapReferences)(void* value, PPtrRemapper& remapper);
    // Called on the managed object after its value was replaced by a remapping (may be null).
    void (*afterRemap)(ScriptingObject object);
};

// Null unregisters. Registration happens at start-up, before any script class is compiled.
void SetScriptEngineValueHandlers(ScriptFieldKind kind, const ScriptEngineValueHandlers* handlers);
const ScriptEngineValueHandlers* GetScriptEngineValueHandlers(ScriptFieldKind kind);

// RAII holder of a temporary native value.
class ScriptEngineValue
{
public:
    explicit ScriptEngineValue(const ScriptEngineValueHandlers& handlers)
        : m_Handlers(handlers), m_Value(handlers.createDefault())
    {
    }
    ~ScriptEngineValue() { m_Handlers.destroy(m_Value); }
    ScriptEngineValue(const ScriptEngineValue&) = delete;
    ScriptEngineValue& operator=(const ScriptEngineValue&) = delete;
    void* Get() const { return m_Value; }

private:
    const ScriptEngineValueHandlers& m_Handlers;
    void* m_Value;
};
