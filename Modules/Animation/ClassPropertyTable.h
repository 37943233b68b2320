#pragma once
// The animatable fields of one engine class or one script class, sorted by attribute hash, so
// that binding a curve to a field is a binary search instead of a walk over a type tree. Built
// once from a live object's type tree (a behaviour's tree carries each script field's address
// inside the managed instance); header and records are one block of the "Animation" label.

#include "Runtime/Mono/ScriptingBackend.h"
#include "Runtime/Objects/AnimationBinding.h"

#include <cstdint>
#include <vector>

class Object;
class TypeTree;

// Kinds of a curve target besides the custom binding types (20-24).
constexpr int32_t kCurveTargetUnbound = 0;
constexpr int32_t kCurveTargetFloat = 5;
constexpr int32_t kCurveTargetBoolByte = 6;
constexpr int32_t kCurveTargetGameObjectActive = 7;
constexpr int32_t kCurveTargetScriptReference = 9;

struct PropertyRecord
{
    uint32_t attributeHash;
    // From the object's start, or for scripts from the managed instance's start.
    uint32_t offset;
    // kCurveTargetFloat, kCurveTargetBoolByte or kCurveTargetScriptReference.
    int32_t kind;
    // The engine class of a referenced object, -1 for values.
    int32_t referencedClassID;
};

struct ClassPropertyTable
{
    // Null for a native class.
    ScriptingClass scriptClass;
    int32_t classID;
    uint32_t count;

    const PropertyRecord* Records() const { return reinterpret_cast<const PropertyRecord*>(this + 1); }
    PropertyRecord* Records() { return reinterpret_cast<PropertyRecord*>(this + 1); }

    // Binds the field of the binding's attribute in the object whose values start at base: the
    // bind result, or -1 with a target of kind 0.
    int32_t Bind(const GenericBinding& binding, Object& object, uint8_t* base, CurveTarget& target) const;
};
static_assert(sizeof(ClassPropertyTable) % alignof(PropertyRecord) == 0);

// The table of the object's class (instance and script class null), or of a behaviour's script
// (its managed instance and class).
ClassPropertyTable* BuildClassPropertyTable(int32_t classID, ScriptingObject instance, ScriptingClass scriptClass,
                                            Object& object);
void DestroyClassPropertyTable(ClassPropertyTable* table);

// The records of the node's children and their descendants; parentState is the running
// attribute-hash state of the node (kPathHashRootState for the root).
void CollectPropertyRecords(const TypeTree& node, ScriptingObject instance, uint32_t parentState, bool isRoot,
                            std::vector<PropertyRecord>& records);
// 5 for "float", 6 for "bool" and for "UInt8" animated as a bool, else 0 (always 0 for fields
// declared not animatable).
int32_t PropertyKindFromTypeNode(const TypeTree& node);
