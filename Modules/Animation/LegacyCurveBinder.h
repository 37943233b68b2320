#pragma once
// Binds the curves of legacy clips by name to places in an Animation component's hierarchy:
// transform channels, float and bool-like fields of components and scripts, game-object
// activity, blend-shape weights and material properties. The bound records are written every
// frame by the sampler; everything that is not a transform channel goes through
// SetBoundCurveFloatValue.

#include "Runtime/Foundation/Memory/LabelledStlAllocator.h"

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

class CurveBindingSet;
class Object;
class Transform;
class TypeTree;

// Kinds of a bound curve (the low 4 bits of its kind word).
enum LegacyBindingKind : uint32_t
{
    kLegacyUnbound = 0,
    kLegacyLocalPosition = 1,
    kLegacyLocalRotation = 2,
    kLegacyLocalScale = 3,
    kLegacyFloatField = 5,
    kLegacyBoolByteField = 6,
    kLegacyBlendShapeWeight = 7,
    kLegacyGameObjectActive = 8,
    kLegacyMaterialReference = 9,
    kLegacySpriteReference = 10,
    kLegacyMaterialFloat = 11,
    kLegacyMaterialVectorComponent = 12,
    kLegacyMaterialScaleOffsetComponent = 13,
};

constexpr uint32_t kLegacyKindMask = 0xF;
// Property IDs of material kinds live in bits 4-27, their components in bits 28-29.
constexpr uint32_t kLegacyPropertyIDLimit = 1u << 24;

constexpr uint32_t LegacyKindOf(uint32_t kindWord)
{
    return kindWord & kLegacyKindMask;
}
constexpr uint32_t LegacyPropertyIDOf(uint32_t kindWord)
{
    return (kindWord >> 4) & (kLegacyPropertyIDLimit - 1);
}
constexpr uint32_t LegacyComponentOf(uint32_t kindWord)
{
    return (kindWord >> 28) & 3u;
}
constexpr uint32_t LegacyBlendShapeIndexOf(uint32_t kindWord)
{
    return kindWord >> 4;
}

// One key of a component's binding set resolved to its target.
struct LegacyBoundCurve
{
    int32_t targetInstanceID = 0;
    // The value's address inside the target (transform channels and fields); null otherwise.
    void* location = nullptr;
    // The renderer's material slot of the material kinds.
    int32_t materialSlot = 0;
    uint32_t kind = kLegacyUnbound;
    // Bit k: active state k has a curve for this binding (kept by the sampler).
    uint32_t activeStateMask = 0;
    Object* target = nullptr;
};

// Transform channels animated below a root (TransformChangeBits values).
constexpr int32_t kLegacyChangePosition = 1;
constexpr int32_t kLegacyChangeRotation = 2;
constexpr int32_t kLegacyChangeScale = 8;

// Resolves every key of the set (one record per key, at the key's index; kind 0 when the path,
// component or property is not there), the top-most animated transform of every branch below the
// root, and the transform channels animated.
void BindCurveBindingSet(const CurveBindingSet& set, Transform& root, std::vector<LegacyBoundCurve>& boundCurves,
                         std::vector<Transform*>& animatedTransforms, int32_t& changeBits);

// Binds the attribute of the target found for the class ID; fills the location, material slot
// and kind of the record and answers whether it is bound. Never reports anything.
bool BindCurveToTarget(int32_t classID, Object& target, const char* attribute, LegacyBoundCurve& bound);

// Writes a value of a non-transform kind; false when nothing could be written.
bool SetBoundCurveFloatValue(const LegacyBoundCurve& bound, float value);

// Type trees of native classes by class ID, made on first use and kept for the process.
using LegacyTypeTreeCache =
    std::map<int32_t, TypeTree*, std::less<int32_t>, LabelledStlAllocator<std::pair<const int32_t, TypeTree*>, kMemAnimation>>;
LegacyTypeTreeCache* GetLegacyTypeTreeCache();
void CreateLegacyTypeTreeCache();
void DestroyLegacyTypeTreeCache();
