#include "Modules/Animator/Kinetra/ValueArray.h"

#include "Modules/Animator/Kinetra/PoseMath.h"
#include "Modules/Animator/Kinetra/QuaternionMath.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <type_traits>

namespace kinetra
{
namespace
{
constexpr size_t kVectorAlignment = 16;
constexpr size_t kScalarAlignment = 4;
constexpr size_t kByteAlignment = 1;

struct StorageCounts
{
    uint32_t bools = 0;
    uint32_t ints = 0;
    uint32_t floats = 0;
    uint32_t positions = 0;
    uint32_t quaternions = 0;
    uint32_t scales = 0;
};

StorageCounts CountStorage(const ValueArrayConstant& constant)
{
    StorageCounts counts;
    const ValueConstant* entries = constant.m_ValueArray.Get();
    for (uint32_t i = 0; i < constant.m_Count; ++i)
    {
        switch (entries[i].m_Type)
        {
            case kBoolType:
            case kTriggerType: ++counts.bools; break;
            case kIntType: ++counts.ints; break;
            case kFloatType: ++counts.floats; break;
            case kPositionType: ++counts.positions; break;
            case kQuaternionType: ++counts.quaternions; break;
            case kScaleType: ++counts.scales; break;
            default: break;
        }
    }
    return counts;
}

// An array of count values set to value; nothing for count 0. False when the allocator fails.
template <class T>
bool AllocateFilled(OffsetPtr<T>& pointer, uint32_t& countField, uint32_t count, const T& value, size_t alignment,
                    memory::Allocator& allocator)
{
    countField = count;
    pointer.Reset();
    if (count == 0)
        return true;
    void* storage = allocator.Allocate(static_cast<size_t>(count) * sizeof(T), alignment);
    if (storage == nullptr)
    {
        countField = 0;
        return false;
    }
    T* elements = static_cast<T*>(storage);
    for (uint32_t i = 0; i < count; ++i)
        new (elements + i) T(value);
    pointer.Set(elements);
    return true;
}

template <class Record>
void ReleaseParts(Record& record, memory::Allocator& allocator)
{
    allocator.Deallocate(record.m_BoolValues.Get());
    allocator.Deallocate(record.m_IntValues.Get());
    allocator.Deallocate(record.m_FloatValues.Get());
    allocator.Deallocate(record.m_PositionValues.Get());
    allocator.Deallocate(record.m_QuaternionValues.Get());
    allocator.Deallocate(record.m_ScaleValues.Get());
}

// Mask parts are allocated in whole blocks (the tail past the count zeroed), so two parts of
// the same length are combined a block at a time: a mask of a few dozen values costs a few
// instructions per part instead of a byte loop with its remainder. What a block operation
// writes into the tail is never read as a flag.
constexpr uint32_t kMaskBlock = 16;

inline uint32_t MaskBlockCount(uint32_t count)
{
    return (count + kMaskBlock - 1) / kMaskBlock;
}

// The five masked parts of a mask, in one loop per operation; without another mask the
// operation sees 0 for it. Parts of equal length go block by block (the operation on 16 flags
// at once), others entry by entry.
template <class Operation>
void ForEachMaskPart(ValueArrayMask& mask, const ValueArrayMask* other, Operation operation)
{
    auto part = [&](OffsetPtr<uint8_t>& flags, uint32_t count, const OffsetPtr<uint8_t>* otherFlags, uint32_t otherCount) {
        if (count == 0)
            return;
        uint8_t* destination = flags.Get();
#if defined(__SSE2__)
        if (otherFlags == nullptr || otherCount == count)
        {
            const uint8_t* source = otherFlags != nullptr ? otherFlags->Get() : nullptr;
            const uint32_t blocks = MaskBlockCount(count);
            for (uint32_t b = 0; b < blocks; ++b)
            {
                __m128i* at = reinterpret_cast<__m128i*>(destination) + b;
                const __m128i theirs = source != nullptr
                                           ? _mm_loadu_si128(reinterpret_cast<const __m128i*>(source) + b)
                                           : _mm_setzero_si128();
                _mm_storeu_si128(at, operation(_mm_loadu_si128(at), theirs));
            }
            return;
        }
#endif
        if (otherFlags == nullptr)
        {
            for (uint32_t i = 0; i < count; ++i)
                destination[i] = operation(destination[i], uint8_t(0));
            return;
        }
        const uint8_t* source = otherFlags->Get();
        const uint32_t bound = std::min(count, otherCount);
        for (uint32_t i = 0; i < bound; ++i)
            destination[i] = operation(destination[i], source[i]);
    };
    part(mask.m_PositionValues, mask.m_PositionCount, other ? &other->m_PositionValues : nullptr,
         other ? other->m_PositionCount : 0);
    part(mask.m_QuaternionValues, mask.m_QuaternionCount, other ? &other->m_QuaternionValues : nullptr,
         other ? other->m_QuaternionCount : 0);
    part(mask.m_ScaleValues, mask.m_ScaleCount, other ? &other->m_ScaleValues : nullptr, other ? other->m_ScaleCount : 0);
    part(mask.m_FloatValues, mask.m_FloatCount, other ? &other->m_FloatValues : nullptr, other ? other->m_FloatCount : 0);
    part(mask.m_IntValues, mask.m_IntCount, other ? &other->m_IntValues : nullptr, other ? other->m_IntCount : 0);
}

// The mask operations, on one flag (own, other) and on a block of 16.
struct SetFlags
{
    explicit SetFlags(bool flag) : value(flag ? 1 : 0) {}
    uint8_t value;
    uint8_t operator()(uint8_t, uint8_t) const { return value; }
#if defined(__SSE2__)
    __m128i operator()(__m128i, __m128i) const { return _mm_set1_epi8(static_cast<char>(value)); }
#endif
};
struct CopyFlags
{
    uint8_t operator()(uint8_t, uint8_t other) const { return other; }
#if defined(__SSE2__)
    __m128i operator()(__m128i, __m128i other) const { return other; }
#endif
};
struct OrFlags
{
    uint8_t operator()(uint8_t own, uint8_t other) const { return uint8_t(own | other); }
#if defined(__SSE2__)
    __m128i operator()(__m128i own, __m128i other) const { return _mm_or_si128(own, other); }
#endif
};
struct AndFlags
{
    uint8_t operator()(uint8_t own, uint8_t other) const { return uint8_t(own & other); }
#if defined(__SSE2__)
    __m128i operator()(__m128i own, __m128i other) const { return _mm_and_si128(own, other); }
#endif
};
// The own flags inverted in place, or the other's into the destination.
struct InvertedFlags
{
    explicit InvertedFlags(bool own) : inPlace(own) {}
    bool inPlace;
    uint8_t operator()(uint8_t own, uint8_t other) const { return uint8_t((inPlace ? own : other) ^ 1u); }
#if defined(__SSE2__)
    __m128i operator()(__m128i own, __m128i other) const
    {
        return _mm_xor_si128(inPlace ? own : other, _mm_set1_epi8(1));
    }
#endif
};

// A mask part: count flags of 0 in whole blocks.
bool AllocateMaskPart(OffsetPtr<uint8_t>& pointer, uint32_t& countField, uint32_t count, memory::Allocator& allocator)
{
    countField = count;
    pointer.Reset();
    if (count == 0)
        return true;
    const size_t bytes = static_cast<size_t>(MaskBlockCount(count)) * kMaskBlock;
    void* storage = allocator.Allocate(bytes, kMaskBlock);
    if (storage == nullptr)
    {
        countField = 0;
        return false;
    }
    std::memset(storage, 0, bytes);
    pointer.Set(static_cast<uint8_t*>(storage));
    return true;
}

// Where the value of a constant's entry lives in a value array; null for codes without storage
// or an index beyond the array.
struct ValueSlot
{
    void* address = nullptr;
    size_t size = 0;
};

ValueSlot SlotOf(const ValueArray& values, const ValueConstant& entry)
{
    auto slot = [&](auto& pointer, uint32_t count) -> ValueSlot {
        using Element = std::remove_pointer_t<decltype(pointer.Get())>;
        if (entry.m_Index >= count)
            return {};
        return {const_cast<std::remove_const_t<Element>*>(pointer.Get()) + entry.m_Index, sizeof(Element)};
    };
    switch (entry.m_Type)
    {
        case kBoolType:
        case kTriggerType: return slot(values.m_BoolValues, values.m_BoolCount);
        case kIntType: return slot(values.m_IntValues, values.m_IntCount);
        case kFloatType: return slot(values.m_FloatValues, values.m_FloatCount);
        case kPositionType: return slot(values.m_PositionValues, values.m_PositionCount);
        case kQuaternionType: return slot(values.m_QuaternionValues, values.m_QuaternionCount);
        case kScaleType: return slot(values.m_ScaleValues, values.m_ScaleCount);
        default: return {};
    }
}

bool SameStorage(uint32_t a, uint32_t b)
{
    return a == b;
}

void CopyEntry(const ValueArray& source, const ValueConstant& from, ValueArray& destination, const ValueConstant& to)
{
    const ValueSlot read = SlotOf(source, from);
    const ValueSlot write = SlotOf(destination, to);
    if (read.address != nullptr && write.address != nullptr)
        std::memcpy(write.address, read.address, read.size);
}

inline float Accumulate(float sum, float value, float weight) { return sum + weight * value; }
inline float4 Accumulate(const float4& sum, const float4& value, float weight)
{
    return {sum.x + weight * value.x, sum.y + weight * value.y, sum.z + weight * value.z, sum.w + weight * value.w};
}
// Adds the weighted quaternion on the side of the sum so far, so q and -q reinforce each other.
inline float4 AccumulateAligned(const float4& sum, const float4& q, float weight)
{
    return Accumulate(sum, q, QuaternionDot(sum, q) >= 0.0f ? weight : -weight);
}

#if defined(__SSE__)
// QuaternionDot of two vectors: the lanes' products added in its order.
inline float DotInOrder(__m128 a, __m128 b)
{
    const __m128 p = _mm_mul_ps(a, b);
    float sum = _mm_cvtss_f32(p);
    sum += _mm_cvtss_f32(_mm_shuffle_ps(p, p, _MM_SHUFFLE(1, 1, 1, 1)));
    sum += _mm_cvtss_f32(_mm_shuffle_ps(p, p, _MM_SHUFFLE(2, 2, 2, 2)));
    sum += _mm_cvtss_f32(_mm_shuffle_ps(p, p, _MM_SHUFFLE(3, 3, 3, 3)));
    return sum;
}
inline __m128 AccumulateAlignedLanes(__m128 sum, __m128 q, float weight)
{
    const float w = DotInOrder(sum, q) >= 0.0f ? weight : -weight;
    return _mm_add_ps(sum, _mm_mul_ps(_mm_set1_ps(w), q));
}
#endif

inline float4 Add(const float4& a, const float4& b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }
inline float4 Sub(const float4& a, const float4& b) { return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w}; }
inline float4 Scale(const float4& a, float s) { return {a.x * s, a.y * s, a.z * s, a.w * s}; }
} // namespace

ValueArrayConstant* CreateValueArrayConstant(uint32_t type, uint32_t count, memory::Allocator& allocator)
{
    ValueArrayConstant* constant = ConstructInBlob<ValueArrayConstant>(allocator);
    if (constant == nullptr || count == 0)
        return constant;
    ValueConstant* entries = AllocateValueConstants(allocator, count, kScalarAlignment);
    if (entries == nullptr)
    {
        allocator.Deallocate(constant);
        return nullptr;
    }
    for (uint32_t i = 0; i < count; ++i)
    {
        entries[i].m_Type = type;
        entries[i].m_Index = i;
    }
    constant->m_ValueArray.Set(entries);
    constant->m_Count = count;
    return constant;
}

ValueArrayConstant* CopyValueArrayConstant(const ValueArrayConstant& source, uint32_t count, memory::Allocator& allocator)
{
    count = std::min(count, source.m_Count);
    ValueArrayConstant* constant = CreateValueArrayConstant(0, count, allocator);
    if (constant != nullptr && count != 0)
        std::memcpy(constant->m_ValueArray.Get(), source.m_ValueArray.Get(), count * sizeof(ValueConstant));
    return constant;
}

void DestroyValueArrayConstant(ValueArrayConstant* constant, memory::Allocator& allocator)
{
    if (constant == nullptr)
        return;
    allocator.Deallocate(constant->m_ValueArray.Get());
    allocator.Deallocate(constant);
}

uint32_t FindValueIndex(const ValueArrayConstant* constant, uint32_t id)
{
    if (constant == nullptr)
        return kNoIndex;
    const ValueConstant* entries = constant->m_ValueArray.Get();
    for (uint32_t i = 0; i < constant->m_Count; ++i)
    {
        if (entries[i].m_ID == id)
            return i;
    }
    return kNoIndex;
}

ValueArray* CreateValueArray(const ValueArrayConstant& constant, memory::Allocator& allocator)
{
    ValueArray* values = ConstructInBlob<ValueArray>(allocator);
    if (values == nullptr)
        return nullptr;
    const StorageCounts counts = CountStorage(constant);
    const bool made =
        AllocateFilled(values->m_BoolValues, values->m_BoolCount, counts.bools, uint8_t(0), kByteAlignment, allocator) &&
        AllocateFilled(values->m_IntValues, values->m_IntCount, counts.ints, int32_t(0), kScalarAlignment, allocator) &&
        AllocateFilled(values->m_FloatValues, values->m_FloatCount, counts.floats, 0.0f, kScalarAlignment, allocator) &&
        AllocateFilled(values->m_PositionValues, values->m_PositionCount, counts.positions, float4{}, kVectorAlignment,
                       allocator) &&
        AllocateFilled(values->m_QuaternionValues, values->m_QuaternionCount, counts.quaternions,
                       float4{0.0f, 0.0f, 0.0f, 1.0f}, kVectorAlignment, allocator) &&
        AllocateFilled(values->m_ScaleValues, values->m_ScaleCount, counts.scales, float4{1.0f, 1.0f, 1.0f, 1.0f},
                       kVectorAlignment, allocator);
    if (!made)
    {
        DestroyValueArray(values, allocator);
        return nullptr;
    }
    return values;
}

void DestroyValueArray(ValueArray* values, memory::Allocator& allocator)
{
    if (values == nullptr)
        return;
    ReleaseParts(*values, allocator);
    allocator.Deallocate(values);
}

ValueArrayMask* CreateValueArrayMask(const ValueArrayConstant& constant, memory::Allocator& allocator)
{
    ValueArrayMask* mask = ConstructInBlob<ValueArrayMask>(allocator);
    if (mask == nullptr)
        return nullptr;
    const StorageCounts counts = CountStorage(constant);
    const bool made = AllocateMaskPart(mask->m_IntValues, mask->m_IntCount, counts.ints, allocator) &&
                      AllocateMaskPart(mask->m_FloatValues, mask->m_FloatCount, counts.floats, allocator) &&
                      AllocateMaskPart(mask->m_PositionValues, mask->m_PositionCount, counts.positions, allocator) &&
                      AllocateMaskPart(mask->m_QuaternionValues, mask->m_QuaternionCount, counts.quaternions,
                                       allocator) &&
                      AllocateMaskPart(mask->m_ScaleValues, mask->m_ScaleCount, counts.scales, allocator);
    if (!made)
    {
        DestroyValueArrayMask(mask, allocator);
        return nullptr;
    }
    return mask;
}

void DestroyValueArrayMask(ValueArrayMask* mask, memory::Allocator& allocator)
{
    if (mask == nullptr)
        return;
    ReleaseParts(*mask, allocator);
    allocator.Deallocate(mask);
}

void SetValueArrayMask(ValueArrayMask& mask, bool flag)
{
    ForEachMaskPart(mask, nullptr, SetFlags(flag));
}

void CopyValueArrayMask(ValueArrayMask& destination, const ValueArrayMask& source)
{
    ForEachMaskPart(destination, &source, CopyFlags());
}

void OrValueArrayMask(ValueArrayMask& destination, const ValueArrayMask& other)
{
    ForEachMaskPart(destination, &other, OrFlags());
}

void AndValueArrayMask(ValueArrayMask& destination, const ValueArrayMask& other)
{
    ForEachMaskPart(destination, &other, AndFlags());
}

void InvertValueArrayMask(ValueArrayMask& mask)
{
    ForEachMaskPart(mask, nullptr, InvertedFlags(true));
}

void CopyInvertedValueArrayMask(ValueArrayMask& destination, const ValueArrayMask& source)
{
    ForEachMaskPart(destination, &source, InvertedFlags(false));
}

bool AnyValueArrayMaskFlag(const ValueArrayMask& mask)
{
    auto any = [](const OffsetPtr<uint8_t>& flags, uint32_t count) {
        const uint8_t* part = flags.Get();
#if defined(__SSE2__)
        // Whole blocks up to the last, whose flags past the count are not looked at.
        const __m128i clear = _mm_setzero_si128();
        for (uint32_t base = 0; base < count; base += kMaskBlock)
        {
            const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(part + base));
            uint32_t set = ~static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, clear))) & 0xFFFFu;
            if (count - base < kMaskBlock)
                set &= (1u << (count - base)) - 1u;
            if (set != 0)
                return true;
        }
        return false;
#else
        for (uint32_t i = 0; i < count; ++i)
        {
            if (part[i] != 0)
                return true;
        }
        return false;
#endif
    };
    return any(mask.m_PositionValues, mask.m_PositionCount) || any(mask.m_QuaternionValues, mask.m_QuaternionCount) ||
           any(mask.m_ScaleValues, mask.m_ScaleCount) || any(mask.m_FloatValues, mask.m_FloatCount) ||
           any(mask.m_IntValues, mask.m_IntCount);
}

void ValueArrayCopy(const ValueArray& source, ValueArray& destination)
{
    auto copy = [](const auto& from, uint32_t fromCount, auto& to, uint32_t toCount) {
        const uint32_t count = std::min(fromCount, toCount);
        if (count != 0)
            std::memcpy(to.Get(), from.Get(), count * sizeof(*from.Get()));
    };
    copy(source.m_BoolValues, source.m_BoolCount, destination.m_BoolValues, destination.m_BoolCount);
    copy(source.m_IntValues, source.m_IntCount, destination.m_IntValues, destination.m_IntCount);
    copy(source.m_FloatValues, source.m_FloatCount, destination.m_FloatValues, destination.m_FloatCount);
    copy(source.m_PositionValues, source.m_PositionCount, destination.m_PositionValues, destination.m_PositionCount);
    copy(source.m_QuaternionValues, source.m_QuaternionCount, destination.m_QuaternionValues,
         destination.m_QuaternionCount);
    copy(source.m_ScaleValues, source.m_ScaleCount, destination.m_ScaleValues, destination.m_ScaleCount);
}

void ValueArrayGather(const ValueArrayConstant& sourceConstant, const ValueArray& source,
                      const ValueArrayConstant& destinationConstant, ValueArray& destination, const uint32_t* map)
{
    const ValueConstant* from = sourceConstant.m_ValueArray.Get();
    const ValueConstant* to = destinationConstant.m_ValueArray.Get();
    for (uint32_t i = 0; i < destinationConstant.m_Count; ++i)
    {
        const uint32_t m = map[i];
        if (m == kNoIndex || m >= sourceConstant.m_Count || !SameStorage(to[i].m_Type, from[m].m_Type))
            continue;
        CopyEntry(source, from[m], destination, to[i]);
    }
}

void ValueArrayScatter(const ValueArrayConstant& sourceConstant, const ValueArray& source,
                       const ValueArrayConstant& destinationConstant, ValueArray& destination, const uint32_t* map)
{
    const ValueConstant* from = sourceConstant.m_ValueArray.Get();
    const ValueConstant* to = destinationConstant.m_ValueArray.Get();
    for (uint32_t i = 0; i < sourceConstant.m_Count; ++i)
    {
        const uint32_t m = map[i];
        if (m == kNoIndex || m >= destinationConstant.m_Count || !SameStorage(from[i].m_Type, to[m].m_Type))
            continue;
        CopyEntry(source, from[i], destination, to[m]);
    }
}

void ValueArrayMaskedCopy(const ValueArray& source, ValueArray& destination, const ValueArrayMask& mask)
{
    auto copy = [](const auto& from, auto& to, uint32_t count, const OffsetPtr<uint8_t>& flags) {
        if (count == 0)
            return;
        const auto* read = from.Get();
        auto* write = to.Get();
        const uint8_t* selected = flags.Get();
        for (uint32_t i = 0; i < count; ++i)
        {
            if (selected[i])
                write[i] = read[i];
        }
    };
    copy(source.m_PositionValues, destination.m_PositionValues, destination.m_PositionCount, mask.m_PositionValues);
    copy(source.m_QuaternionValues, destination.m_QuaternionValues, destination.m_QuaternionCount,
         mask.m_QuaternionValues);
    copy(source.m_ScaleValues, destination.m_ScaleValues, destination.m_ScaleCount, mask.m_ScaleValues);
    copy(source.m_FloatValues, destination.m_FloatValues, destination.m_FloatCount, mask.m_FloatValues);
    copy(source.m_IntValues, destination.m_IntValues, destination.m_IntCount, mask.m_IntValues);
    copy(source.m_BoolValues, destination.m_BoolValues, std::min(destination.m_BoolCount, mask.m_BoolCount),
         mask.m_BoolValues);
}

bool SameValueArrayCounts(const ValueArray& a, const ValueArray& b)
{
    return a.m_BoolCount == b.m_BoolCount && a.m_IntCount == b.m_IntCount && a.m_FloatCount == b.m_FloatCount &&
           a.m_PositionCount == b.m_PositionCount && a.m_QuaternionCount == b.m_QuaternionCount &&
           a.m_ScaleCount == b.m_ScaleCount;
}

void ValueArrayBlend(const ValueArray* defaults, ValueArray& output, const ValueArray* const* inputs,
                     const float* weights, uint32_t count, const ValueArrayMask& mask, ValueArray* copy)
{
    float sum = 0.0f;
    uint32_t heaviest = 0;
    for (uint32_t j = 0; j < count; ++j)
    {
        sum += weights[j];
        if (weights[j] > weights[heaviest])
            heaviest = j;
    }
    const bool fill = defaults != nullptr && sum < 1.0f;
    const float rest = 1.0f - sum;

    // The first inputs' arrays are resolved once per part, not once per entry; the inputs past
    // them (blend trees of many leaves) are looked up as they come.
    constexpr uint32_t kResolvedInputs = 8;
    const uint32_t resolvedCount = std::min(count, kResolvedInputs);
    auto resolve = [&](auto member, auto* resolved) {
        for (uint32_t j = 0; j < resolvedCount; ++j)
            resolved[j] = (inputs[j]->*member).Get();
    };
    auto inputArray = [&](auto member, auto* const* resolved, uint32_t j) {
        return j < kResolvedInputs ? resolved[j] : (inputs[j]->*member).Get();
    };

    // Entry by entry, each sum in input order; an entry's inputs are all read before it is
    // written, so the output may be one of the inputs.
    auto blendVectors = [&](OffsetPtr<float4> ValueArray::*member, uint32_t n, const OffsetPtr<uint8_t>& flags) {
        if (n == 0)
            return;
        const float4* resolved[kResolvedInputs];
        resolve(member, resolved);
        float4* out = (output.*member).Get();
        float4* also = copy != nullptr ? (copy->*member).Get() : nullptr;
        const uint8_t* selected = flags.Get();
        const float4* fallback = fill ? (defaults->*member).Get() : nullptr;
#if defined(__SSE__)
        __m128 lanes[kResolvedInputs];
        for (uint32_t j = 0; j < resolvedCount; ++j)
            lanes[j] = _mm_set1_ps(weights[j]);
        const __m128 restLanes = _mm_set1_ps(rest);
        if (count == 2)
        {
            // A transition's two slots: the sum as the loop below forms it (from zero, in input
            // order), with the choices of fill and copy made once for the part.
            const float4* a = resolved[0];
            const float4* b = resolved[1];
            auto run = [&](auto withFallback, auto withCopy) {
                for (uint32_t i = 0; i < n; ++i)
                {
                    if (!selected[i])
                        continue;
                    __m128 blended = _mm_add_ps(_mm_setzero_ps(), _mm_mul_ps(lanes[0], simd::Load(a[i])));
                    blended = _mm_add_ps(blended, _mm_mul_ps(lanes[1], simd::Load(b[i])));
                    if constexpr (decltype(withFallback)::value)
                        blended = _mm_add_ps(blended, _mm_mul_ps(restLanes, simd::Load(fallback[i])));
                    simd::Store(out[i], blended);
                    if constexpr (decltype(withCopy)::value)
                        simd::Store(also[i], blended);
                }
            };
            using Yes = std::true_type;
            using No = std::false_type;
            if (fallback != nullptr)
                also != nullptr ? run(Yes(), Yes()) : run(Yes(), No());
            else
                also != nullptr ? run(No(), Yes()) : run(No(), No());
            return;
        }
        if (count == resolvedCount)
        {
            // Every input resolved: the common case of a small tree.
            for (uint32_t i = 0; i < n; ++i)
            {
                if (!selected[i])
                    continue;
                __m128 blended = _mm_setzero_ps();
                for (uint32_t j = 0; j < count; ++j)
                    blended = _mm_add_ps(blended, _mm_mul_ps(lanes[j], simd::Load(resolved[j][i])));
                if (fallback != nullptr)
                    blended = _mm_add_ps(blended, _mm_mul_ps(restLanes, simd::Load(fallback[i])));
                simd::Store(out[i], blended);
                if (also != nullptr)
                    simd::Store(also[i], blended);
            }
            return;
        }
#endif
        for (uint32_t i = 0; i < n; ++i)
        {
            if (!selected[i])
                continue;
            float4 blended{};
            for (uint32_t j = 0; j < count; ++j)
                blended = Accumulate(blended, inputArray(member, resolved, j)[i], weights[j]);
            if (fallback != nullptr)
                blended = Accumulate(blended, fallback[i], rest);
            out[i] = blended;
            if (also != nullptr)
                also[i] = blended;
        }
    };
    blendVectors(&ValueArray::m_PositionValues, output.m_PositionCount, mask.m_PositionValues);
    blendVectors(&ValueArray::m_ScaleValues, output.m_ScaleCount, mask.m_ScaleValues);

    if (output.m_FloatCount != 0)
    {
        const float* resolved[kResolvedInputs];
        resolve(&ValueArray::m_FloatValues, resolved);
        float* out = output.m_FloatValues.Get();
        float* also = copy != nullptr ? copy->m_FloatValues.Get() : nullptr;
        const uint8_t* selected = mask.m_FloatValues.Get();
        const float* fallback = fill ? defaults->m_FloatValues.Get() : nullptr;
        for (uint32_t i = 0; i < output.m_FloatCount; ++i)
        {
            if (!selected[i])
                continue;
            float blended = 0.0f;
            for (uint32_t j = 0; j < count; ++j)
                blended = Accumulate(blended, inputArray(&ValueArray::m_FloatValues, resolved, j)[i], weights[j]);
            if (fallback != nullptr)
                blended = Accumulate(blended, fallback[i], rest);
            out[i] = blended;
            if (also != nullptr)
                also[i] = blended;
        }
    }

    if (output.m_QuaternionCount != 0)
    {
        const float4* resolved[kResolvedInputs];
        resolve(&ValueArray::m_QuaternionValues, resolved);
        float4* rotations = output.m_QuaternionValues.Get();
        float4* also = copy != nullptr ? copy->m_QuaternionValues.Get() : nullptr;
        const uint8_t* rotationFlags = mask.m_QuaternionValues.Get();
        const float4* rotationFallback = fill ? defaults->m_QuaternionValues.Get() : nullptr;
#if defined(__SSE__)
        if (count == resolvedCount)
        {
            // As below, four lanes at a time; the dot products add their lanes in QuaternionDot's
            // order, so the sides chosen and the sums are the same.
            for (uint32_t i = 0; i < output.m_QuaternionCount; ++i)
            {
                if (!rotationFlags[i])
                    continue;
                __m128 blended = _mm_setzero_ps();
                for (uint32_t j = 0; j < count; ++j)
                    blended = AccumulateAlignedLanes(blended, simd::Load(resolved[j][i]), weights[j]);
                if (rotationFallback != nullptr)
                    blended = AccumulateAlignedLanes(blended, simd::Load(rotationFallback[i]), rest);
                const float lengthSquared = DotInOrder(blended, blended);
                if (!(lengthSquared > 0.0f))
                    rotations[i] = {0.0f, 0.0f, 0.0f, 1.0f};
                else
                    simd::Store(rotations[i], _mm_mul_ps(blended, _mm_set1_ps(1.0f / std::sqrt(lengthSquared))));
                if (also != nullptr)
                    also[i] = rotations[i];
            }
        }
        else
#endif
        {
            for (uint32_t i = 0; i < output.m_QuaternionCount; ++i)
            {
                if (!rotationFlags[i])
                    continue;
                float4 blended{};
                for (uint32_t j = 0; j < count; ++j)
                    blended = AccumulateAligned(blended, inputArray(&ValueArray::m_QuaternionValues, resolved, j)[i],
                                                weights[j]);
                if (rotationFallback != nullptr)
                    blended = AccumulateAligned(blended, rotationFallback[i], rest);
                rotations[i] = QuaternionNormalize(blended);
                if (also != nullptr)
                    also[i] = rotations[i];
            }
        }
    }

    if (count == 0 || output.m_IntCount == 0)
        return;
    int32_t* ints = output.m_IntValues.Get();
    int32_t* alsoInts = copy != nullptr ? copy->m_IntValues.Get() : nullptr;
    const int32_t* chosen = inputs[heaviest]->m_IntValues.Get();
    const uint8_t* intFlags = mask.m_IntValues.Get();
    for (uint32_t i = 0; i < output.m_IntCount; ++i)
    {
        if (!intFlags[i])
            continue;
        ints[i] = chosen[i];
        if (alsoInts != nullptr)
            alsoInts[i] = ints[i];
    }
}

void ValueArrayMix(const ValueArray& defaults, const ValueArray& layer, const ValueArrayMask& mask, bool additive,
                   ValueArray& result, ValueArrayMask& firstWrite, float weight)
{
    // The blend of each part is chosen once: add, lerp or take the layer's values as they are.
    const bool partial = weight < 1.0f;
    auto mixVectors = [&](const OffsetPtr<float4>& base, const OffsetPtr<float4>& layerValues, OffsetPtr<float4>& out,
                          uint32_t n, const OffsetPtr<uint8_t>& flags, OffsetPtr<uint8_t>& first) {
        if (n == 0)
            return;
        const float4* fromDefaults = base.Get();
        const float4* from = layerValues.Get();
        float4* to = out.Get();
        const uint8_t* selected = flags.Get();
        uint8_t* firstFlags = first.Get();
        if (!additive && !partial)
        {
            for (uint32_t i = 0; i < n; ++i)
            {
                if (!selected[i])
                    continue;
                firstFlags[i] = 0;
                to[i] = from[i];
            }
            return;
        }
#if defined(__SSE__)
        const __m128 w = _mm_set1_ps(weight);
#endif
        for (uint32_t i = 0; i < n; ++i)
        {
            if (!selected[i])
                continue;
            const float4& start = firstFlags[i] ? fromDefaults[i] : to[i];
            firstFlags[i] = 0;
#if defined(__SSE__)
            const __m128 a = simd::Load(start);
            const __m128 b = simd::Load(from[i]);
            simd::Store(to[i], additive ? _mm_add_ps(a, _mm_mul_ps(b, w)) : _mm_add_ps(a, _mm_mul_ps(_mm_sub_ps(b, a), w)));
#else
            to[i] = additive ? Add(start, Scale(from[i], weight)) : Add(start, Scale(Sub(from[i], start), weight));
#endif
        }
    };
    mixVectors(defaults.m_PositionValues, layer.m_PositionValues, result.m_PositionValues, layer.m_PositionCount,
               mask.m_PositionValues, firstWrite.m_PositionValues);
    mixVectors(defaults.m_ScaleValues, layer.m_ScaleValues, result.m_ScaleValues, layer.m_ScaleCount, mask.m_ScaleValues,
               firstWrite.m_ScaleValues);

    if (layer.m_QuaternionCount != 0)
    {
        const float4* fromDefaults = defaults.m_QuaternionValues.Get();
        const float4* from = layer.m_QuaternionValues.Get();
        float4* to = result.m_QuaternionValues.Get();
        const uint8_t* selected = mask.m_QuaternionValues.Get();
        uint8_t* firstFlags = firstWrite.m_QuaternionValues.Get();
        for (uint32_t i = 0; i < layer.m_QuaternionCount; ++i)
        {
            if (!selected[i])
                continue;
            const float4 start = firstFlags[i] ? fromDefaults[i] : to[i];
            if (additive)
                to[i] = QuaternionNormalize(QuaternionMultiply(start, QuaternionWeight(from[i], weight)));
            else if (partial)
            {
                const float4 aligned = QuaternionDot(start, from[i]) >= 0.0f ? from[i] : Scale(from[i], -1.0f);
                to[i] = QuaternionNormalize(Add(start, Scale(Sub(aligned, start), weight)));
            }
            else
                to[i] = from[i];
            firstFlags[i] = 0;
        }
    }
    if (layer.m_FloatCount != 0)
    {
        const float* fromDefaults = defaults.m_FloatValues.Get();
        const float* from = layer.m_FloatValues.Get();
        float* to = result.m_FloatValues.Get();
        const uint8_t* selected = mask.m_FloatValues.Get();
        uint8_t* firstFlags = firstWrite.m_FloatValues.Get();
        for (uint32_t i = 0; i < layer.m_FloatCount; ++i)
        {
            if (!selected[i])
                continue;
            const float start = firstFlags[i] ? fromDefaults[i] : to[i];
            if (additive)
                to[i] = start + weight * from[i];
            else
                to[i] = partial ? weight * from[i] + (1.0f - weight) * start : from[i];
            firstFlags[i] = 0;
        }
    }
    if (layer.m_IntCount != 0)
    {
        const int32_t* fromDefaults = defaults.m_IntValues.Get();
        const int32_t* from = layer.m_IntValues.Get();
        int32_t* to = result.m_IntValues.Get();
        const uint8_t* selected = mask.m_IntValues.Get();
        uint8_t* firstFlags = firstWrite.m_IntValues.Get();
        for (uint32_t i = 0; i < layer.m_IntCount; ++i)
        {
            if (!selected[i])
                continue;
            const int32_t start = firstFlags[i] ? fromDefaults[i] : to[i];
            to[i] = weight > 0.5f ? from[i] : start;
            firstFlags[i] = 0;
        }
    }
}

void ValueArraySubtract(const ValueArray& reference, ValueArray& values, const ValueArrayMask& mask)
{
    auto subtract = [](const OffsetPtr<float4>& from, OffsetPtr<float4>& to, uint32_t n, const OffsetPtr<uint8_t>& flags) {
        const float4* ref = from.Get();
        float4* out = to.Get();
        const uint8_t* selected = flags.Get();
        for (uint32_t i = 0; i < n; ++i)
        {
            if (selected[i])
                out[i] = Sub(out[i], ref[i]);
        }
    };
    subtract(reference.m_PositionValues, values.m_PositionValues, values.m_PositionCount, mask.m_PositionValues);
    subtract(reference.m_ScaleValues, values.m_ScaleValues, values.m_ScaleCount, mask.m_ScaleValues);
    const float4* refRotations = reference.m_QuaternionValues.Get();
    float4* rotations = values.m_QuaternionValues.Get();
    const uint8_t* rotationFlags = mask.m_QuaternionValues.Get();
    for (uint32_t i = 0; i < values.m_QuaternionCount; ++i)
    {
        if (rotationFlags[i])
            rotations[i] = QuaternionNormalize(QuaternionMultiply(QuaternionConjugate(refRotations[i]), rotations[i]));
    }
    const float* refFloats = reference.m_FloatValues.Get();
    float* floats = values.m_FloatValues.Get();
    const uint8_t* floatFlags = mask.m_FloatValues.Get();
    for (uint32_t i = 0; i < values.m_FloatCount; ++i)
    {
        if (floatFlags[i])
            floats[i] -= refFloats[i];
    }
}

void ValueArrayAddDelta(const ValueArray& a, const ValueArray& b, ValueArray& output, const ValueArrayMask& mask,
                        float weight)
{
    auto addDelta = [weight](const OffsetPtr<float4>& first, const OffsetPtr<float4>& second, OffsetPtr<float4>& to,
                             uint32_t n, const OffsetPtr<uint8_t>& flags) {
        const float4* pa = first.Get();
        const float4* pb = second.Get();
        float4* out = to.Get();
        const uint8_t* selected = flags.Get();
        for (uint32_t i = 0; i < n; ++i)
        {
            if (selected[i])
                out[i] = Add(out[i], Scale(Sub(pa[i], pb[i]), weight));
        }
    };
    addDelta(a.m_PositionValues, b.m_PositionValues, output.m_PositionValues, output.m_PositionCount,
             mask.m_PositionValues);
    addDelta(a.m_ScaleValues, b.m_ScaleValues, output.m_ScaleValues, output.m_ScaleCount, mask.m_ScaleValues);
    const float4* qa = a.m_QuaternionValues.Get();
    const float4* qb = b.m_QuaternionValues.Get();
    float4* rotations = output.m_QuaternionValues.Get();
    const uint8_t* rotationFlags = mask.m_QuaternionValues.Get();
    for (uint32_t i = 0; i < output.m_QuaternionCount; ++i)
    {
        if (!rotationFlags[i])
            continue;
        const float4 delta = QuaternionWeight(QuaternionMultiply(QuaternionConjugate(qb[i]), qa[i]), weight);
        rotations[i] = QuaternionNormalize(QuaternionMultiply(rotations[i], delta));
    }
    const float* fa = a.m_FloatValues.Get();
    const float* fb = b.m_FloatValues.Get();
    float* floats = output.m_FloatValues.Get();
    const uint8_t* floatFlags = mask.m_FloatValues.Get();
    for (uint32_t i = 0; i < output.m_FloatCount; ++i)
    {
        if (floatFlags[i])
            floats[i] += (fa[i] - fb[i]) * weight;
    }
}
} // namespace kinetra
