#include "Modules/Animation/ClassPropertyTable.h"

#include "Modules/Animation/AnimationPathHash.h"
#include "Runtime/Foundation/Memory/MemoryHub.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Serialize/GenerateTypeTree.h"
#include "Runtime/Serialize/TransferFlags.h"
#include "Runtime/Serialize/TypeTree.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace
{
// The managed type code of class-typed fields.
constexpr int kScriptingTypeCodeClass = 18;

void CollectChild(const TypeTree& node, ScriptingObject instance, uint32_t state, bool directlyBelowRoot,
                  std::vector<PropertyRecord>& records)
{
    const uint32_t hash = FinishPathHash(state);
    const int32_t kind = PropertyKindFromTypeNode(node);
    if (instance == nullptr)
    {
        if (node.m_ByteOffset >= 0 && kind != 0)
            records.push_back({hash, static_cast<uint32_t>(node.m_ByteOffset), kind, -1});
        return;
    }
    ScriptingClass klass = ScriptingObjectGetClass(instance);
    if (kind == kCurveTargetFloat || kind == kCurveTargetBoolByte)
    {
        const intptr_t offset = static_cast<const uint8_t*>(node.m_DirectPtr) - reinterpret_cast<const uint8_t*>(instance);
        if (node.m_DirectPtr != nullptr && offset >= 0 && offset < ScriptingClassGetInstanceSize(klass))
            records.push_back({hash, static_cast<uint32_t>(offset), kind, -1});
        return;
    }
    if (!directlyBelowRoot)
        return;
    ScriptingField field = ScriptingClassGetFieldFromName(klass, node.m_Name.c_str());
    if (field == nullptr)
        return;
    ScriptingType type = ScriptingFieldGetType(field);
    if (type == nullptr || ScriptingTypeGetTypeCode(type) != kScriptingTypeCodeClass)
        return;
    const int32_t classID = ScriptingClassToClassID(ScriptingTypeGetClass(type));
    if (classID == 0 || classID == -1 || classID == MonoBehaviour::kClassID)
        return;
    records.push_back({hash, static_cast<uint32_t>(ScriptingFieldGetOffset(field)), kCurveTargetScriptReference, classID});
}
} // namespace

int32_t PropertyKindFromTypeNode(const TypeTree& node)
{
    if ((node.m_MetaFlags & kMetaNotAnimated) != 0)
        return 0;
    if (node.m_Type == "float")
        return kCurveTargetFloat;
    if (node.m_Type == "bool")
        return kCurveTargetBoolByte;
    if (node.m_Type == "UInt8" && (node.m_MetaFlags & kMetaAnimatesAsBool) != 0)
        return kCurveTargetBoolByte;
    return 0;
}

void CollectPropertyRecords(const TypeTree& node, ScriptingObject instance, uint32_t parentState, bool isRoot,
                            std::vector<PropertyRecord>& records)
{
    for (const TypeTree& child : node.m_Children)
    {
        const uint32_t state = AppendNameHash(parentState, '.', child.m_Name);
        CollectChild(child, instance, state, isRoot, records);
        CollectPropertyRecords(child, instance, state, false, records);
    }
}

ClassPropertyTable* BuildClassPropertyTable(int32_t classID, ScriptingObject instance, ScriptingClass scriptClass,
                                            Object& object)
{
    std::vector<PropertyRecord> records;
    {
        TypeTree tree;
        GenerateTypeTree(object, tree, 0);
        CollectPropertyRecords(tree, instance, kPathHashRootState, true, records);
    }
    std::sort(records.begin(), records.end(),
              [](const PropertyRecord& a, const PropertyRecord& b) { return a.attributeHash < b.attributeHash; });
    void* block = MemoryAllocate(sizeof(ClassPropertyTable) + records.size() * sizeof(PropertyRecord),
                                 alignof(ClassPropertyTable), kMemAnimation, kAllocateOptionNone, __FILE__, __LINE__);
    auto* table = new (block) ClassPropertyTable{scriptClass, classID, static_cast<uint32_t>(records.size())};
    if (!records.empty())
        std::memcpy(table->Records(), records.data(), records.size() * sizeof(PropertyRecord));
    return table;
}

void DestroyClassPropertyTable(ClassPropertyTable* table)
{
    if (table != nullptr)
        MemoryFree(table, kMemAnimation);
}

int32_t ClassPropertyTable::Bind(const GenericBinding& binding, Object& object, uint8_t* base, CurveTarget& target) const
{
    const PropertyRecord* begin = Records();
    const PropertyRecord* end = begin + count;
    const PropertyRecord* found = std::lower_bound(
        begin, end, binding.attribute, [](const PropertyRecord& record, uint32_t hash) { return record.attributeHash < hash; });
    if (found == end || found->attributeHash != binding.attribute)
    {
        target.kind = kCurveTargetUnbound;
        return -1;
    }
    target = {reinterpret_cast<uint64_t>(base + found->offset), found->kind, nullptr, &object};
    if (binding.isPPtrCurve == 0)
    {
        if (found->kind == kCurveTargetBoolByte)
            return kBoundTypeBool;
        if (found->kind == kCurveTargetFloat)
            return kBoundTypeFloat;
    }
    else if (found->kind == kCurveTargetScriptReference)
        return found->referencedClassID;
    target = {};
    return -1;
}
