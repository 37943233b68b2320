#include "Runtime/Camera/RenderQueueSortKeys.h"

#include <algorithm>
#include <bit>

namespace
{
// A pass item with its comparisons in order: the words first to last, then the object index.
struct PassItemSortKey
{
    uint64_t words[5];
    ForwardPassItem item;
};

// A function object, so that the sort inlines it.
struct PrecedesByKey
{
    bool operator()(const PassItemSortKey& a, const PassItemSortKey& b) const
    {
        for (int i = 0; i < 5; ++i)
            if (a.words[i] != b.words[i])
                return a.words[i] < b.words[i];
        return a.item.objectIndex < b.item.objectIndex;
    }
};

// Signed values moved into unsigned ones of the same order.
constexpr uint64_t Biased16(int16_t value)
{
    return static_cast<uint16_t>(value) ^ 0x8000u;
}
constexpr uint64_t Biased32(int32_t value)
{
    return static_cast<uint32_t>(value) ^ 0x80000000u;
}

// A float's order as an unsigned integer's. The comparators find -0 and +0 equal, so both map
// to +0's key; a NaN arrives as -infinity already.
uint64_t DistanceKey(float distance)
{
    const uint32_t bits = std::bit_cast<uint32_t>(distance + 0.0f);
    return (bits & 0x80000000u) != 0 ? ~bits : bits | 0x80000000u;
}

PassItemSortKey MakeSortKey(const DrawStateSortKeys& keys, const RenderQueueEntry& entry, ForwardPassItem item,
                            bool opaque)
{
    const uint64_t head = Biased16(EntrySortingLayer(entry)) << 48 | Biased16(EntrySortingOrder(entry)) << 32 |
                          Biased16(entry.queue) << 16;
    // Nearer first then the key's low half; an opaque order wants both reversed, which one
    // complement of the whole word gives.
    const uint64_t distance =
        DistanceKey(EntrySortDistance(entry)) << 32 | uint64_t{static_cast<uint16_t>(entry.secondarySortKey)} << 16;

    const uint64_t notFirst = (item.passWord & keys.firstPassBit) != 0 ? 0 : 1;
    const uint64_t staticBatch = keys.staticBatchesDescending ? ~Biased32(entry.staticBatchKey) & 0xFFFFFFFFu
                                                              : Biased32(entry.staticBatchKey);
    const uint64_t stateFirst = notFirst << 48 | uint64_t{entry.lightmapIndex} << 32 | staticBatch;
    const uint64_t materialSlot = entry.staticBatchKey == 0 ? entry.materialIndex : 0;
    const uint64_t shader = keys.byShader ? Biased32(entry.shader->GetInstanceID()) : 0;
    const uint64_t stateSecond = materialSlot << 32 | shader;
    const uint64_t stateThird =
        Biased32(entry.material->GetInstanceID()) << 32 | uint64_t{item.passWord & keys.passIndexMask};

    if (opaque)
        return {{head, stateFirst, stateSecond, stateThird, ~distance}, item};
    return {{head, distance, stateFirst, stateSecond, stateThird}, item};
}
} // namespace

void SortPassItems(const DrawStateSortKeys& keys, const RenderQueueEntry* entries, DynamicArray<ForwardPassItem>& items,
                   bool opaque)
{
    DynamicArray<PassItemSortKey> sortKeys{kMemTempAlloc};
    sortKeys.ResizeUninitialized(items.size(), false);
    if (sortKeys.size() != items.size())
    {
        // No room for the keys: the comparators give the same order, only slower.
        std::sort(items.begin(), items.end(), [&](const ForwardPassItem& a, const ForwardPassItem& b) {
            return opaque ? CompareOpaqueItems(keys, entries, a, b) : CompareTransparentItems(keys, entries, a, b);
        });
        return;
    }
    for (size_t i = 0; i < items.size(); ++i)
        sortKeys[i] = MakeSortKey(keys, entries[items[i].objectIndex], items[i], opaque);
    std::sort(sortKeys.begin(), sortKeys.end(), PrecedesByKey{});
    for (size_t i = 0; i < items.size(); ++i)
        items[i] = sortKeys[i].item;
}
