#pragma once

#include "Runtime/Mono/FieldTransferCommand.h"

class BinaryReadTransfer;
class BinaryWriteTransfer;
class TypeTreeBuilder;
class PPtrRemapper;
class MonoScriptCache;

// A fixed-size field value as one block, so the binary transfers move it through the block
// cache's inline path.
template <size_t N>
struct FixedFieldBytes
{
    uint8_t data[N];
};

// Script-field serialization: which fields of a script class are serialized, the kind of each,
// the compiled command lists (built once per class and transfer kind, published on the class's
// method cache by one compare-and-swap) and their runs.

// Transfer meta flags every serialized script field carries, and the extra one of Booleans.
constexpr uint32_t kScriptFieldMetaFlags = 0x800;
constexpr uint32_t kScriptFieldBooleanMetaFlags = 0x100;
// Class-typed, array and list fields at this nesting depth or deeper are dropped.
constexpr int32_t kScriptFieldDepthLimit = 8;

bool IsArrayOrListClass(ScriptingClass klass);
bool IsNestedSerializableClass(ScriptingClass klass);
// Sets the info's meta flags to 0x800; may log the depth message once per list.
bool IsSerializedScriptField(FieldCommandList& list, ScriptingClass declaringClass, int32_t depth,
                             ScriptFieldInfo& info, const CommonScriptingClasses& common);
// The kind of a field or element of that class and type code (arrays and lists excluded);
// an enum over another type than Int32 or Byte logs the refusal for the field and is None.
ScriptFieldKind ChooseScriptFieldKind(ScriptingClass klass, int32_t typeCode, const CommonScriptingClasses& common,
                                      ScriptingField field);

// The class walk of one class at one depth, for the transfer kind whose operations are given.
struct ScriptClassWalk
{
    ScriptingClass klass = nullptr;
    const CommonScriptingClasses* common = nullptr;
    int32_t depth = 0;
    ScriptTransferKey key;
    const ScriptFieldOperations* operations = nullptr;
};
void AddClassFieldCommands(const ScriptClassWalk& walk, FieldCommandList& list, bool baseClassPass);
// The per-field builder the four transfer kinds share; they differ only in their operations.
void AddScriptFieldCommands(const ScriptFieldInfo& info, FieldCommandList& list, const ScriptFieldOperations& operations);
void AddSerializationCallbackCommand(ScriptingMethod method, ScriptingClass receiverInterface, ScriptingClass klass,
                                     FieldCommandList& list, bool isAfter, bool isBefore,
                                     const ScriptFieldOperations& operations);
// A whole list for the class at depth 0.
void BuildScriptFieldCommands(ScriptingClass klass, ScriptTransferKey key, FieldCommandList& list);

// The per-field builders of the four transfer kinds.
void AddFieldReadCommands(const ScriptFieldInfo& info, FieldCommandList& list);
void AddFieldWriteCommands(const ScriptFieldInfo& info, FieldCommandList& list);
void AddFieldTypeTreeCommands(const ScriptFieldInfo& info, FieldCommandList& list);
void AddFieldRemapCommands(const ScriptFieldInfo& info, FieldCommandList& list);
extern const ScriptFieldOperations kScriptFieldReadOperations;
extern const ScriptFieldOperations kScriptFieldWriteOperations;
extern const ScriptFieldOperations kScriptFieldTypeTreeOperations;
extern const ScriptFieldOperations kScriptFieldRemapOperations;
const ScriptFieldOperations& GetScriptFieldOperations(ScriptTransferKind kind);

void RunFieldCommands(const FieldCommandList& list, void* transfer, FieldTransferContext& context);
void RunChildCommands(FieldTransferContext& context);
// Runs a serialization-callback command's method on the context's instance (a value in place
// runs on a boxed copy that is copied back); exceptions are logged without a context object.
void InvokeScriptFieldCallback(const FieldTransferCommand& command, FieldTransferContext& context);

// The running command's children on its nested instance: a struct field in place, a class
// field's object (a null field gets a new, constructed and stored object).
FieldTransferContext TakeNestedFieldChildren(const FieldTransferCommand& command, FieldTransferContext& context);
// The element children (a context over the element commands) run on element index of the slot's
// array: a struct element in place, a class element's object (a null element gets a new,
// constructed object stored into the array).
FieldTransferContext NestedElementContext(const FieldTransferCommand& command, const FieldTransferContext& children,
                                          ScriptingArray array, int32_t index);

// The list of the key from the method cache, building and publishing all four on first use.
const FieldCommandList* GetScriptTransferCommands(MonoScriptCache* cache, ScriptTransferKey key);
void DestroyScriptTransferCache(void* cache);
// How many command blocks were built for method caches since the start (a diagnostic).
int64_t GetScriptTransferCacheBuildCount();

// Transfers the script fields of a managed instance; without a method cache a temporary list is
// built for this one call.
void TransferScriptInstance(BinaryReadTransfer& transfer, ScriptingObject instance, ScriptingClass klass,
                            MonoScriptCache* cache);
void TransferScriptInstance(BinaryWriteTransfer& transfer, ScriptingObject instance, ScriptingClass klass,
                            MonoScriptCache* cache);
void TransferScriptInstance(TypeTreeBuilder& transfer, ScriptingObject instance, ScriptingClass klass,
                            MonoScriptCache* cache);
// The remapper does not tell whether it writes its answers back, so the caller says so.
void TransferScriptInstance(PPtrRemapper& transfer, bool writeBack, ScriptingObject instance, ScriptingClass klass,
                            MonoScriptCache* cache);

// What the remapping commands run on.
struct ScriptRemapTransfer
{
    PPtrRemapper& remapper;
    bool writeBack;
};
