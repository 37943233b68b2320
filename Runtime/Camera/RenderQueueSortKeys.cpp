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

// Below this many items a comparison sort is as quick as the radix passes' set-up.
constexpr size_t kRadixMinimumCount = 64;

uint32_t KeyByte(const PassItemSortKey& key, int word, int shift)
{
    const uint64_t value = word < 5 ? key.words[word] : key.item.objectIndex;
    return static_cast<uint32_t>(value >> shift) & 0xFFu;
}

// A stable least-significant-byte-first radix sort of the keys' order, in the order
// PrecedesByKey gives: only the bytes in which some keys differ take a pass (most of a frame's
// key bytes are equal: one queue, one layer, few lightmaps), and the object index takes none
// when the keys already come in object order, which stability then keeps for ties. orders has
// room for two orders of count; answers the one that holds the result.
const uint32_t* RadixSortKeys(const PassItemSortKey* keys, uint32_t count, uint32_t* orders, uint8_t* column)
{
    uint64_t varying[6] = {};
    bool inObjectOrder = true;
    const PassItemSortKey& first = keys[0];
    for (uint32_t i = 0; i < count; ++i)
    {
        for (int word = 0; word < 5; ++word)
            varying[word] |= keys[i].words[word] ^ first.words[word];
        varying[5] |= keys[i].item.objectIndex ^ first.item.objectIndex;
        if (i > 0 && keys[i].item.objectIndex < keys[i - 1].item.objectIndex)
            inObjectOrder = false;
    }
    if (inObjectOrder)
        varying[5] = 0;

    uint32_t* order = orders;
    uint32_t* next = orders + count;
    for (uint32_t i = 0; i < count; ++i)
        order[i] = i;
    // The least significant first: the object index, then the words from the last to the first.
    for (int word = 5; word >= 0; --word)
        for (int shift = 0; shift < (word == 5 ? 32 : 64); shift += 8)
        {
            if (((varying[word] >> shift) & 0xFFu) == 0)
                continue;
            uint32_t offsets[256] = {};
            for (uint32_t i = 0; i < count; ++i)
            {
                const uint32_t byte = KeyByte(keys[order[i]], word, shift);
                column[i] = static_cast<uint8_t>(byte);
                ++offsets[byte];
            }
            uint32_t start = 0;
            for (uint32_t& offset : offsets)
            {
                const uint32_t bucket = offset;
                offset = start;
                start += bucket;
            }
            for (uint32_t i = 0; i < count; ++i)
                next[offsets[column[i]]++] = order[i];
            std::swap(order, next);
        }
    return order;
}
} // namespace

void SortPassItems(const DrawStateSortKeys& keys, const RenderQueueEntry* entries, DynamicArray<ForwardPassItem>& items,
                   bool opaque)
{
    const size_t count = items.size();
    if (count < 2)
        return;
    // The keys, then two orders and the byte column of a radix pass, in one block.
    DynamicArray<PassItemSortKey> sortKeys{kMemTempAlloc};
    DynamicArray<uint32_t> orders{kMemTempAlloc};
    DynamicArray<uint8_t> column{kMemTempAlloc};
    sortKeys.ResizeUninitialized(count, false);
    if (count >= kRadixMinimumCount)
    {
        orders.ResizeUninitialized(count * 2, false);
        column.ResizeUninitialized(count, false);
    }
    if (sortKeys.size() != count)
    {
        // No room for the keys: the comparators give the same order, only slower.
        std::sort(items.begin(), items.end(), [&](const ForwardPassItem& a, const ForwardPassItem& b) {
            return opaque ? CompareOpaqueItems(keys, entries, a, b) : CompareTransparentItems(keys, entries, a, b);
        });
        return;
    }
    for (size_t i = 0; i < count; ++i)
        sortKeys[i] = MakeSortKey(keys, entries[items[i].objectIndex], items[i], opaque);
    if (orders.size() != count * 2 || column.size() != count)
    {
        std::sort(sortKeys.begin(), sortKeys.end(), PrecedesByKey{});
        for (size_t i = 0; i < count; ++i)
            items[i] = sortKeys[i].item;
        return;
    }
    const uint32_t* order = RadixSortKeys(sortKeys.data(), static_cast<uint32_t>(count), orders.data(), column.data());
    for (size_t i = 0; i < count; ++i)
        items[i] = sortKeys[order[i]].item;
}
