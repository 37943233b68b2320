#include "Runtime/Mono/TransferScriptFields.h"

#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Foundation/Threads/ThreadID.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/MonoScriptCache.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/Mono/ScriptFieldEngineValues.h"

#include <atomic>
#include <cstring>
#include <string>

namespace
{
constexpr int32_t kTypeCodeBoolean = 2;
constexpr int32_t kTypeCodeString = 14;
constexpr int32_t kTypeCodeInt32 = 8;
constexpr int32_t kTypeCodeByte = 5;
constexpr int32_t kTypeCodeValueType = 17;
constexpr int32_t kTypeCodeClass = 18;
// Char, Int16, UInt16, UInt32, Int64 and UInt64: refused as plain fields and arrays.
constexpr uint32_t kRefusedPrimitiveMask = 0xEC8;
constexpr int kFieldAccessMask = 0xF;
constexpr int kFieldAccessPublic = 6;
constexpr int kFieldRefusedAttributes = 0x10 | 0x20 | 0x80;
constexpr uint32_t kClassSerializableFlag = 0x2000;

std::atomic<int64_t> s_CacheBuildCount{0};

bool IsRefusedPrimitive(int32_t typeCode, int32_t highest)
{
    return typeCode >= 0 && typeCode <= highest && ((kRefusedPrimitiveMask >> typeCode) & 1) != 0;
}

int32_t TypeCodeOfClass(ScriptingClass klass)
{
    return klass != nullptr ? ScriptingTypeGetTypeCode(ScriptingClassGetType(klass)) : 0;
}

std::string DeclaringClassName(ScriptingClass klass)
{
    const char* ns = ScriptingClassGetNamespace(klass);
    std::string name;
    if (ns != nullptr && ns[0] != '\0')
    {
        name = ns;
        name += "::";
    }
    name += ScriptingClassGetName(klass);
    return name;
}

void ReportDepthLimit(ScriptingClass declaringClass)
{
    const std::string message = "Serialization depth limit exceeded at '" + DeclaringClassName(declaringClass) +
                                "'. There may be an object composition cycle in one or more of your serialized classes.";
    int32_t instanceID = 0;
    if (IsMainThread() && MonoManagerSingletonIfExists() != nullptr)
    {
        if (MonoScript* script = FindScriptForClass(declaringClass))
            instanceID = script->GetInstanceID();
    }
    ReportLogMessage(message.c_str(), 0, __FILE__, __LINE__, kLogModeError, instanceID);
}

ScriptFieldKind EngineStructKind(ScriptingClass klass, const CommonScriptingClasses& common)
{
    const std::pair<ScriptingClass, ScriptFieldKind> structs[] = {
        {common.vector3, ScriptFieldKind::Vector3},       {common.vector2, ScriptFieldKind::Vector2},
        {common.vector4, ScriptFieldKind::Vector4},       {common.rect, ScriptFieldKind::Rect},
        {common.quaternion, ScriptFieldKind::Quaternion}, {common.matrix4x4, ScriptFieldKind::Matrix4x4},
        {common.bounds, ScriptFieldKind::Bounds},         {common.color, ScriptFieldKind::Color},
        {common.color32, ScriptFieldKind::Color32},       {common.layerMask, ScriptFieldKind::LayerMask},
    };
    for (const auto& [structClass, kind] : structs)
        if (structClass != nullptr && structClass == klass)
            return kind;
    return ScriptFieldKind::None;
}

ScriptFieldKind EngineValueKind(ScriptingClass klass, const CommonScriptingClasses& common)
{
    const std::pair<ScriptingClass, ScriptFieldKind> values[] = {
        {common.animationCurve, ScriptFieldKind::Curve},
        {common.gradient, ScriptFieldKind::Gradient},
        {common.rectOffset, ScriptFieldKind::RectOffset},
        {common.guiStyle, ScriptFieldKind::GUIStyle},
    };
    for (const auto& [valueClass, kind] : values)
        if (valueClass != nullptr && valueClass == klass)
            return kind;
    return ScriptFieldKind::None;
}

FieldTransferCommand DescribeField(const ScriptFieldInfo& info)
{
    FieldTransferCommand command;
    command.field = info.field;
    command.fieldName = info.name;
    command.typeName = info.fieldClass != nullptr ? ScriptingClassGetName(info.fieldClass) : "";
    command.fieldClass = info.fieldClass;
    command.typeCode = info.typeCode;
    command.fieldOffset = ScriptingFieldGetOffset(info.field);
    command.metaFlags = info.metaFlags;
    command.valueClass = info.fieldClass;
    command.valueTypeCode = info.typeCode;
    return command;
}

// Appends the command and, right after it, the nested class's commands; answers false when the
// nested class gives a references-only list nothing.
bool AppendWithChildren(FieldTransferCommand command, const ScriptFieldInfo& info, ScriptingClass nestedClass,
                        FieldCommandList& list, const ScriptFieldOperations& operations, bool sharedDepthFlag)
{
    FieldCommandList children;
    children.depthError = sharedDepthFlag && list.depthError;
    ScriptClassWalk walk{nestedClass, info.commonClasses, info.depth + 1, info.key, &operations};
    AddClassFieldCommands(walk, children, false);
    if (sharedDepthFlag)
        list.depthError = children.depthError;
    if (info.key.referencesOnly != 0 && children.commands.empty())
        return false;
    command.childCount = static_cast<int32_t>(children.commands.size());
    list.Append(command);
    for (const FieldTransferCommand& child : children.commands)
        list.Append(child);
    return true;
}
} // namespace

bool IsArrayOrListClass(ScriptingClass klass)
{
    return klass != nullptr && (TypeCodeOfClass(klass) == kScriptingTypeCodeArray || IsGenericListClass(klass));
}

bool IsNestedSerializableClass(ScriptingClass klass)
{
    if (klass == nullptr || (ScriptingClassGetFlags(klass) & kClassSerializableFlag) == 0)
        return false;
    if (ScriptingClassIsAbstract(klass) || ScriptingClassIsInterface(klass))
        return false;
    ScriptingImage image = ScriptingClassGetImage(klass);
    if (image == ScriptingGetCorlib())
        return false;
    MonoManager* manager = MonoManagerSingletonIfExists();
    return manager != nullptr && manager->GetAssemblyIndexFromImage(image) != -1;
}

bool IsSerializedScriptField(FieldCommandList& list, ScriptingClass declaringClass, int32_t depth, ScriptFieldInfo& info,
                             const CommonScriptingClasses& common)
{
    info.metaFlags = kScriptFieldMetaFlags;
    if ((info.attributes & kFieldRefusedAttributes) != 0)
        return false;
    if (IsRefusedPrimitive(info.typeCode, kScriptingTypeCodeArray))
        return false;
    if (info.typeCode == kScriptingTypeCodeArray &&
        IsRefusedPrimitive(TypeCodeOfClass(ScriptingTypeGetClassOrElementClass(info.fieldType)), 11))
        return false;
    if (info.typeCode == kTypeCodeClass)
    {
        if (common.systemMulticastDelegate != nullptr &&
            ScriptingClassIsSubclassOf(info.fieldClass, common.systemMulticastDelegate))
            return false;
        if (info.fieldClass == ScriptingFieldGetParent(info.field) &&
            !IsClassOrSubclassOf(info.fieldClass, common.engineObject))
            return false;
    }
    if (depth >= kScriptFieldDepthLimit && (info.typeCode == kTypeCodeClass || IsArrayOrListClass(info.fieldClass)))
    {
        if (!list.depthError)
            ReportDepthLimit(declaringClass);
        list.depthError = true;
        return false;
    }
    if (std::strchr(info.name, '.') != nullptr)
        return false;
    if ((info.attributes & kFieldAccessMask) == kFieldAccessPublic)
        return true;
    if (common.serializePrivateVariables != nullptr &&
        ScriptingClassHasAttribute(declaringClass, common.serializePrivateVariables))
        return true;
    return common.serializeField != nullptr && ScriptingFieldHasAttribute(info.field, common.serializeField);
}

ScriptFieldKind ChooseScriptFieldKind(ScriptingClass klass, int32_t typeCode, const CommonScriptingClasses& common,
                                      ScriptingField field)
{
    if (typeCode >= kTypeCodeBoolean && typeCode <= kTypeCodeString)
        return static_cast<ScriptFieldKind>(typeCode - 1);
    if (klass == nullptr)
        return ScriptFieldKind::None;
    if (ScriptFieldKind kind = EngineStructKind(klass, common); kind != ScriptFieldKind::None)
        return kind;
    if (ScriptingClassIsEnum(klass))
    {
        ScriptingType underlying = ScriptingClassGetElementType(klass);
        const int32_t code = underlying != nullptr ? ScriptingTypeGetTypeCode(underlying) : 0;
        if (code == kTypeCodeInt32)
            return ScriptFieldKind::EnumInt32;
        if (code == kTypeCodeByte)
            return ScriptFieldKind::EnumByte;
        const std::string message = FormatUnsupportedEnumMessage(field);
        ReportLogMessage(message.c_str(), 0, __FILE__, __LINE__, kLogModeError, 0);
        return ScriptFieldKind::None;
    }
    if (ScriptFieldKind kind = EngineValueKind(klass, common); kind != ScriptFieldKind::None)
    {
        if (GetScriptEngineValueHandlers(kind) != nullptr)
            return kind;
        // The module that owns the value has not installed its transfer: the field keeps its
        // value, and says why it is not saved.
        const std::string message = FormatMissingEngineValueMessage(field);
        ReportLogMessage(message.c_str(), 0, __FILE__, __LINE__, kLogModeError, 0);
        return ScriptFieldKind::None;
    }
    if (typeCode == kTypeCodeClass && IsClassOrSubclassOf(klass, common.engineObject))
        return ScriptFieldKind::ObjectReference;
    if ((typeCode == kTypeCodeValueType || typeCode == kTypeCodeClass) && IsNestedSerializableClass(klass))
        return ScriptFieldKind::Nested;
    return ScriptFieldKind::None;
}

void AddScriptFieldCommands(const ScriptFieldInfo& info, FieldCommandList& list, const ScriptFieldOperations& operations)
{
    const CommonScriptingClasses& common = *info.commonClasses;
    const bool referencesOnly = info.key.referencesOnly != 0;
    FieldTransferCommand command = DescribeField(info);
    if (IsArrayOrListClass(info.fieldClass))
    {
        ScriptingClass elementClass = ArrayOrListAccessor::ElementClassOfField(info.field);
        if (elementClass == nullptr || IsArrayOrListClass(elementClass))
            return;
        const int32_t elementCode = TypeCodeOfClass(elementClass);
        const ScriptFieldKind kind = ChooseScriptFieldKind(elementClass, elementCode, common, info.field);
        if (kind == ScriptFieldKind::None)
            return;
        if (kind == ScriptFieldKind::Boolean)
            command.metaFlags |= kScriptFieldBooleanMetaFlags;
        command.valueClass = elementClass;
        command.valueTypeCode = elementCode;
        command.valueKind = kind;
        command.elementSize = ScriptingClassArrayElementSize(elementClass);
        command.operation = operations.array;
        if (kind == ScriptFieldKind::Nested)
        {
            command.elementOperation = operations.nestedElements;
            command.elementTypeName = ScriptingClassGetName(elementClass);
            AppendWithChildren(command, info, elementClass, list, operations, false);
            return;
        }
        if (referencesOnly && !ScriptFieldKindCarriesReferences(kind))
            return;
        command.elementOperation = operations.elements;
        list.Append(command);
        return;
    }
    const ScriptFieldKind kind = ChooseScriptFieldKind(info.fieldClass, info.typeCode, common, info.field);
    if (kind == ScriptFieldKind::None)
        return;
    if (kind == ScriptFieldKind::Boolean)
        command.metaFlags |= kScriptFieldBooleanMetaFlags;
    command.valueKind = kind;
    if (kind == ScriptFieldKind::Nested)
    {
        command.operation = operations.nested;
        AppendWithChildren(command, info, info.fieldClass, list, operations, true);
        return;
    }
    if (referencesOnly && !ScriptFieldKindCarriesReferences(kind))
        return;
    command.operation = operations.value;
    list.Append(command);
}

void AddSerializationCallbackCommand(ScriptingMethod method, ScriptingClass receiverInterface, ScriptingClass klass,
                                     FieldCommandList& list, bool isAfter, bool isBefore,
                                     const ScriptFieldOperations& operations)
{
    if (method == kNullScriptingMethod || receiverInterface == nullptr ||
        !IsClassOrSubclassOf(klass, receiverInterface))
        return;
    // Virtual dispatch needs an object of the class; the probe is never constructed or kept.
    ScriptingObject probe = ScriptingObjectNew(klass);
    ScriptingMethod implementation = ScriptingObjectGetVirtualMethod(probe, method);
    if (implementation == kNullScriptingMethod)
        return;
    FieldTransferCommand command;
    command.operation = operations.callback;
    command.callbackMethod = implementation;
    command.isAfter = isAfter;
    command.isBefore = isBefore;
    list.Append(command);
}

void AddClassFieldCommands(const ScriptClassWalk& walk, FieldCommandList& list, bool baseClassPass)
{
    const CommonScriptingClasses& common = *walk.common;
    const ScriptFieldOperations& operations = *walk.operations;
    if (!baseClassPass)
        AddSerializationCallbackCommand(common.onBeforeSerialize, common.serializationCallbackReceiver, walk.klass, list,
                                        false, true, operations);
    ScriptingClass parent = ScriptingClassGetParent(walk.klass);
    if (parent != nullptr && parent != common.monoBehaviour && parent != common.scriptableObject &&
        parent != common.systemObject && parent != ScriptingClassFromName(ScriptingGetCorlib(), "System", "Object"))
    {
        ScriptClassWalk baseWalk = walk;
        baseWalk.klass = parent;
        AddClassFieldCommands(baseWalk, list, true);
    }
    std::vector<ScriptingField> fields;
    ScriptingClassGetFields(walk.klass, fields);
    for (ScriptingField field : fields)
    {
        ScriptFieldInfo info;
        info.field = field;
        info.fieldType = ScriptingFieldGetType(field);
        info.typeCode = ScriptingTypeGetTypeCode(info.fieldType);
        info.fieldClass = ScriptingTypeGetClass(info.fieldType);
        info.attributes = ScriptingFieldGetFlags(field);
        info.name = ScriptingFieldGetName(field);
        info.key = walk.key;
        info.depth = walk.depth;
        info.commonClasses = walk.common;
        if (IsSerializedScriptField(list, walk.klass, walk.depth, info, common))
            AddScriptFieldCommands(info, list, operations);
    }
    if (!baseClassPass)
        AddSerializationCallbackCommand(common.onAfterDeserialize, common.serializationCallbackReceiver, walk.klass, list,
                                        true, false, operations);
}

const ScriptFieldOperations& GetScriptFieldOperations(ScriptTransferKind kind)
{
    switch (kind)
    {
    case ScriptTransferKind::BinaryWrite: return kScriptFieldWriteOperations;
    case ScriptTransferKind::TypeTree: return kScriptFieldTypeTreeOperations;
    case ScriptTransferKind::Remap: return kScriptFieldRemapOperations;
    case ScriptTransferKind::BinaryRead: break;
    }
    return kScriptFieldReadOperations;
}

void BuildScriptFieldCommands(ScriptingClass klass, ScriptTransferKey key, FieldCommandList& list)
{
    ScriptClassWalk walk{klass, &GetCommonScriptingClasses(), 0, key, &GetScriptFieldOperations(key.transfer)};
    AddClassFieldCommands(walk, list, false);
}

void AddFieldReadCommands(const ScriptFieldInfo& info, FieldCommandList& list)
{
    AddScriptFieldCommands(info, list, kScriptFieldReadOperations);
}
void AddFieldWriteCommands(const ScriptFieldInfo& info, FieldCommandList& list)
{
    AddScriptFieldCommands(info, list, kScriptFieldWriteOperations);
}
void AddFieldTypeTreeCommands(const ScriptFieldInfo& info, FieldCommandList& list)
{
    AddScriptFieldCommands(info, list, kScriptFieldTypeTreeOperations);
}
void AddFieldRemapCommands(const ScriptFieldInfo& info, FieldCommandList& list)
{
    AddScriptFieldCommands(info, list, kScriptFieldRemapOperations);
}

void RunChildCommands(FieldTransferContext& context)
{
    while (context.cursor != context.end)
    {
        const FieldTransferCommand& command = *context.cursor;
        ++context.cursor;
        command.operation(command, context);
    }
}

void RunFieldCommands(const FieldCommandList& list, void* transfer, FieldTransferContext& context)
{
    context.cursor = list.commands.data();
    context.end = list.commands.data() + list.commands.size();
    context.transfer = transfer;
    RunChildCommands(context);
}

void InvokeScriptFieldCallback(const FieldTransferCommand& command, FieldTransferContext& context)
{
    ScriptingInvocationNoArgs invocation(command.callbackMethod);
    invocation.objectInstanceIDContextForException = 0;
    invocation.logException = true;
    if (!context.isInline)
    {
        invocation.object = reinterpret_cast<ScriptingObject>(context.instance);
        invocation.InvokeWithoutExceptionOut();
        return;
    }
    // A value in place has no object header to call through: call a boxed copy, copy it back.
    ScriptingObject box = ScriptingObjectNew(context.klass);
    const int32_t size = ScriptingClassGetInstanceSize(context.klass) - ScriptingFieldRef::kObjectHeaderSize;
    auto* boxData = reinterpret_cast<uint8_t*>(box) + ScriptingFieldRef::kObjectHeaderSize;
    std::memcpy(boxData, context.instance, size);
    invocation.object = box;
    invocation.InvokeWithoutExceptionOut();
    std::memcpy(context.instance, boxData, size);
}

FieldTransferContext TakeNestedFieldChildren(const FieldTransferCommand& command, FieldTransferContext& context)
{
    if (ScriptingClassIsValueType(command.fieldClass))
        return context.TakeChildren(command.childCount, context.FieldAddress(command), command.fieldClass, true);
    ScriptingFieldRef nested = GetFieldObjectOrCreateAt(command.fieldOffset, command.fieldClass, context.Ref(), true);
    return context.TakeChildren(command.childCount, static_cast<uint8_t*>(nested.container), command.fieldClass, false);
}

FieldTransferContext NestedElementContext(const FieldTransferCommand& command, const FieldTransferContext& children,
                                          ScriptingArray array, int32_t index)
{
    FieldTransferContext element = children;
    if (ScriptingClassIsValueType(command.valueClass))
    {
        element.isInline = true;
        element.instance = static_cast<uint8_t*>(ScriptingArrayElementAddress(array, index, command.elementSize));
        return element;
    }
    ScriptingObject object = ScriptingArrayGetObject(array, index);
    if (object == nullptr)
    {
        object = ScriptingObjectNew(command.valueClass);
        ScriptingObjectRunDefaultConstructorLogged(object);
        ScriptingArraySetObject(array, index, object);
    }
    element.isInline = false;
    element.instance = reinterpret_cast<uint8_t*>(object);
    return element;
}

const FieldCommandList* ScriptTransferCache::Find(ScriptTransferKey key) const
{
    for (int i = 0; i < entryCount; ++i)
        if (entries[i].key == key)
            return &entries[i].list;
    return nullptr;
}

void DestroyScriptTransferCache(void* cache)
{
    delete static_cast<ScriptTransferCache*>(cache);
}

int64_t GetScriptTransferCacheBuildCount()
{
    return s_CacheBuildCount.load(std::memory_order_relaxed);
}

const FieldCommandList* GetScriptTransferCommands(MonoScriptCache* cache, ScriptTransferKey key)
{
    if (cache == nullptr)
        return nullptr;
    static constexpr ScriptTransferKey kKeys[] = {
        {ScriptTransferKind::BinaryRead, 0},
        {ScriptTransferKind::BinaryWrite, 0},
        {ScriptTransferKind::TypeTree, 0},
        {ScriptTransferKind::Remap, 1},
    };
    for (;;)
    {
        if (auto* published = static_cast<ScriptTransferCache*>(cache->serializationCommands.load(std::memory_order_acquire)))
            return published->Find(key);
        auto* own = new ScriptTransferCache();
        for (ScriptTransferKey listKey : kKeys)
        {
            ScriptTransferCache::Entry& entry = own->entries[own->entryCount++];
            entry.key = listKey;
            BuildScriptFieldCommands(cache->klass, listKey, entry.list);
        }
        void* expected = nullptr;
        if (cache->serializationCommands.compare_exchange_strong(expected, own, std::memory_order_seq_cst))
        {
            cache->serializationCommandsDeleter = &DestroyScriptTransferCache;
            s_CacheBuildCount.fetch_add(1, std::memory_order_relaxed);
            return own->Find(key);
        }
        delete own;
    }
}

namespace
{
template <class Transfer>
void TransferScriptInstanceOfKind(Transfer& transfer, ScriptTransferKey key, ScriptingObject instance,
                                  ScriptingClass klass, MonoScriptCache* cache)
{
    if (instance == nullptr || klass == nullptr)
        return;
    FieldCommandList temporary;
    const FieldCommandList* list = GetScriptTransferCommands(cache, key);
    if (list == nullptr)
    {
        BuildScriptFieldCommands(klass, key, temporary);
        list = &temporary;
    }
    FieldTransferContext context;
    context.instance = reinterpret_cast<uint8_t*>(instance);
    context.klass = klass;
    RunFieldCommands(*list, &transfer, context);
}
} // namespace

void TransferScriptInstance(BinaryReadTransfer& transfer, ScriptingObject instance, ScriptingClass klass,
                            MonoScriptCache* cache)
{
    TransferScriptInstanceOfKind(transfer, {ScriptTransferKind::BinaryRead, 0}, instance, klass, cache);
}
void TransferScriptInstance(BinaryWriteTransfer& transfer, ScriptingObject instance, ScriptingClass klass,
                            MonoScriptCache* cache)
{
    TransferScriptInstanceOfKind(transfer, {ScriptTransferKind::BinaryWrite, 0}, instance, klass, cache);
}
void TransferScriptInstance(TypeTreeBuilder& transfer, ScriptingObject instance, ScriptingClass klass,
                            MonoScriptCache* cache)
{
    TransferScriptInstanceOfKind(transfer, {ScriptTransferKind::TypeTree, 0}, instance, klass, cache);
}
void TransferScriptInstance(PPtrRemapper& transfer, bool writeBack, ScriptingObject instance, ScriptingClass klass,
                            MonoScriptCache* cache)
{
    ScriptRemapTransfer remap{transfer, writeBack};
    TransferScriptInstanceOfKind(remap, {ScriptTransferKind::Remap, 1}, instance, klass, cache);
}
