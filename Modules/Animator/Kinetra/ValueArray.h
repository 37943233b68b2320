#pragma once
// Typed value storage of the animation runtime: a ValueArray holds one array per storage type
// (bools, ints, floats, positions, quaternions, scales), described entry by entry by a
// ValueArrayConstant; a ValueArrayMask marks a subset of the values. The blends and mixes here
// are what layers, blend trees and the avatar evaluation combine their values with.

#include "Modules/Animation/Kinetra/BlobTransfer.h"
#include "Modules/Animation/Kinetra/KinetraAllocator.h"
#include "Modules/Animation/Kinetra/OffsetPtr.h"
#include "Modules/Animation/Kinetra/ValueArrayConstant.h"
#include "Modules/Animation/Kinetra/Xform.h"

#include <cstdint>

namespace kinetra
{
// The type code of a ValueConstant; other codes have no storage and are skipped everywhere.
enum ValueType : uint32_t
{
    kFloatType = 1,
    kIntType = 3,
    kBoolType = 4,
    kPositionType = 6,
    kQuaternionType = 7,
    kScaleType = 8,
    kTriggerType = 9,
};

constexpr uint32_t kNoIndex = 0xFFFFFFFFu;

struct ValueArray
{
    static constexpr bool kIsBlobRecord = true;
    static constexpr uint64_t kMinimumStreamSize = 24;

    uint32_t m_BoolCount = 0;
    OffsetPtr<uint8_t> m_BoolValues;
    uint32_t m_IntCount = 0;
    OffsetPtr<int32_t> m_IntValues;
    uint32_t m_FloatCount = 0;
    OffsetPtr<float> m_FloatValues;
    uint32_t m_PositionCount = 0;
    OffsetPtr<float4> m_PositionValues;
    uint32_t m_QuaternionCount = 0;
    OffsetPtr<float4> m_QuaternionValues;
    uint32_t m_ScaleCount = 0;
    OffsetPtr<float4> m_ScaleValues;

    static const char* GetTypeString() { return "ValueArray"; }
    template <class TransferFunction>
    void Transfer(BlobTransfer<TransferFunction>& transfer)
    {
        transfer.TransferBoolArray(m_BoolValues, m_BoolCount, "m_BoolValues");
        transfer.TransferArray(m_IntValues, m_IntCount, "m_IntValues");
        transfer.TransferArray(m_FloatValues, m_FloatCount, "m_FloatValues");
        transfer.TransferArray(m_PositionValues, m_PositionCount, "m_PositionValues");
        transfer.TransferArray(m_QuaternionValues, m_QuaternionCount, "m_QuaternionValues");
        transfer.TransferArray(m_ScaleValues, m_ScaleCount, "m_ScaleValues");
    }
};

// One flag (0 or 1) per value, in the same six parts. Masks made from a constant leave the bool
// part empty, and the mask operations leave it alone.
struct ValueArrayMask
{
    uint32_t m_BoolCount = 0;
    OffsetPtr<uint8_t> m_BoolValues;
    uint32_t m_IntCount = 0;
    OffsetPtr<uint8_t> m_IntValues;
    uint32_t m_FloatCount = 0;
    OffsetPtr<uint8_t> m_FloatValues;
    uint32_t m_PositionCount = 0;
    OffsetPtr<uint8_t> m_PositionValues;
    uint32_t m_QuaternionCount = 0;
    OffsetPtr<uint8_t> m_QuaternionValues;
    uint32_t m_ScaleCount = 0;
    OffsetPtr<uint8_t> m_ScaleValues;
};

// Entry i gets the type and index i; IDs are the caller's to fill. Null when the allocator fails.
ValueArrayConstant* CreateValueArrayConstant(uint32_t type, uint32_t count, memory::Allocator& allocator);
// The first count entries of the source (count at most the source's).
ValueArrayConstant* CopyValueArrayConstant(const ValueArrayConstant& source, uint32_t count, memory::Allocator& allocator);
void DestroyValueArrayConstant(ValueArrayConstant* constant, memory::Allocator& allocator);
// Position of the first entry with the ID, or kNoIndex (also for a null constant).
uint32_t FindValueIndex(const ValueArrayConstant* constant, uint32_t id);

// Counts per storage type from the constant; quaternions start at (0, 0, 0, 1), scales at 1,
// everything else at 0.
ValueArray* CreateValueArray(const ValueArrayConstant& constant, memory::Allocator& allocator);
void DestroyValueArray(ValueArray* values, memory::Allocator& allocator);
ValueArrayMask* CreateValueArrayMask(const ValueArrayConstant& constant, memory::Allocator& allocator);
void DestroyValueArrayMask(ValueArrayMask* mask, memory::Allocator& allocator);

void SetValueArrayMask(ValueArrayMask& mask, bool flag);
void CopyValueArrayMask(ValueArrayMask& destination, const ValueArrayMask& source);
void OrValueArrayMask(ValueArrayMask& destination, const ValueArrayMask& other);
void AndValueArrayMask(ValueArrayMask& destination, const ValueArrayMask& other);
void InvertValueArrayMask(ValueArrayMask& mask);
// The source's flags inverted, in one pass.
void CopyInvertedValueArrayMask(ValueArrayMask& destination, const ValueArrayMask& source);
// Whether any flag of the masked parts (bools aside) is set.
bool AnyValueArrayMaskFlag(const ValueArrayMask& mask);

void ValueArrayCopy(const ValueArray& source, ValueArray& destination);
// map has one entry per destination entry: the source entry to take, or kNoIndex.
void ValueArrayGather(const ValueArrayConstant& sourceConstant, const ValueArray& source,
                      const ValueArrayConstant& destinationConstant, ValueArray& destination, const uint32_t* map);
// map has one entry per source entry: the destination entry to write, or kNoIndex.
void ValueArrayScatter(const ValueArrayConstant& sourceConstant, const ValueArray& source,
                       const ValueArrayConstant& destinationConstant, ValueArray& destination, const uint32_t* map);
void ValueArrayMaskedCopy(const ValueArray& source, ValueArray& destination, const ValueArrayMask& mask);

// Weighted sum of count inputs; with defaults, a weight sum S below 1 is filled up with
// (1 - S) of the defaults. Ints come from the input of largest weight, bools stay as they are.
// A given copy (of the output's counts) takes every blended entry too.
void ValueArrayBlend(const ValueArray* defaults, ValueArray& output, const ValueArray* const* inputs,
                     const float* weights, uint32_t count, const ValueArrayMask& mask, ValueArray* copy = nullptr);
// Whether two value arrays have the same counts in every part.
bool SameValueArrayCounts(const ValueArray& a, const ValueArray& b);
// One layer's values into the result, additive or overriding; an entry whose first-write flag
// is set mixes with the defaults instead of the result, and the flag is cleared.
void ValueArrayMix(const ValueArray& defaults, const ValueArray& layer, const ValueArrayMask& mask, bool additive,
                   ValueArray& result, ValueArrayMask& firstWrite, float weight);
void ValueArraySubtract(const ValueArray& reference, ValueArray& values, const ValueArrayMask& mask);
void ValueArrayAddDelta(const ValueArray& a, const ValueArray& b, ValueArray& output, const ValueArrayMask& mask,
                        float weight);
} // namespace kinetra
