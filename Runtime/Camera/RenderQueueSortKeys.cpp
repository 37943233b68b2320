#include "Runtime/Camera/RenderQueueSortKeys.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>

namespace
{
using PassItemSortKey = PackedPassSortKey;

ForwardPassItem ItemOf(const PassItemSortKey& key)
{
    return ForwardPassItem{key.objectIndex, key.passWord};
}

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

// The loop's keys as masks, so that building a key asks nothing of them.
struct KeyMasks
{
    explicit KeyMasks(const DrawStateSortKeys& keys)
        : firstPassBit(keys.firstPassBit), passIndexMask(keys.passIndexMask),
          staticBatchFlip(keys.staticBatchesDescending ? 0xFFFFFFFFu : 0u), byShader(keys.byShader)
    {
    }
    uint32_t firstPassBit;
    uint32_t passIndexMask;
    // Flips the static batch key's order when static batches sort descending.
    uint64_t staticBatchFlip;
    bool byShader;
};

// Written word by word into place: a key built whole and copied would be read back through a
// wider store than the one that wrote it, which stalls every step.
template <bool Opaque>
[[gnu::always_inline]] inline void MakeSortKey(const KeyMasks& masks, const RenderQueueEntry& entry,
                                               ForwardPassItem item, PassItemSortKey& out)
{
    // Layer (the low half) and order (the high half) biased at once, then set apart.
    const uint32_t sorting = static_cast<uint32_t>(entry.sortingKey) ^ 0x80008000u;
    const uint64_t head =
        uint64_t{sorting & 0xFFFFu} << 48 | uint64_t{sorting >> 16} << 32 | Biased16(entry.queue) << 16;
    // Nearer first then the key's low half; an opaque order wants both reversed, which one
    // complement of the whole word gives.
    const uint64_t distance =
        DistanceKey(EntrySortDistance(entry)) << 32 | uint64_t{static_cast<uint16_t>(entry.secondarySortKey)} << 16;

    const uint64_t notFirst = (item.passWord & masks.firstPassBit) == 0;
    const uint64_t staticBatch = Biased32(entry.staticBatchKey) ^ masks.staticBatchFlip;
    const uint64_t stateFirst = notFirst << 48 | uint64_t{entry.lightmapIndex} << 32 | staticBatch;
    const uint64_t materialSlot = entry.staticBatchKey == 0 ? entry.materialIndex : 0;
    const uint64_t shader = masks.byShader ? Biased32(entry.shader->GetInstanceID()) : 0;
    const uint64_t stateSecond = materialSlot << 32 | shader;
    const uint64_t stateThird =
        Biased32(entry.material->GetInstanceID()) << 32 | uint64_t{item.passWord & masks.passIndexMask};

    out.words[0] = head;
    if constexpr (Opaque)
    {
        out.words[1] = stateFirst;
        out.words[2] = stateSecond;
        out.words[3] = stateThird;
        out.words[4] = ~distance;
    }
    else
    {
        out.words[1] = distance;
        out.words[2] = stateFirst;
        out.words[3] = stateSecond;
        out.words[4] = stateThird;
    }
    out.objectIndex = item.objectIndex;
    out.passWord = item.passWord;
}

// Below this many items a comparison sort is as quick as the radix passes' set-up.
constexpr size_t kRadixMinimumCount = 64;

uint32_t KeyByte(const PassItemSortKey& key, int word, int shift)
{
    const uint64_t value = word < 5 ? key.words[word] : key.objectIndex;
    return static_cast<uint32_t>(value >> shift) & 0xFFu;
}

// The bits in which some keys differ from the first, per word and for the object index; the
// object index counts only when the keys do not come in object order, since a stable sort of
// keys in object order keeps that order for ties.
struct VaryingBits
{
    uint64_t words[6] = {};
};

static_assert(offsetof(RenderQueueEntry, viewDepth) + sizeof(float) - offsetof(RenderQueueEntry, queue) ==
                  sizeof(PassSortInputs::entryFields),
              "the entry's key fields must lie without gaps from queue to viewDepth");

// Whether the inputs hold what the entry and item hold now, and, when not, stores them. Compared
// in place from both sides, field by field: inputs built in a local first would be read back
// through wider loads than the stores that wrote them, which stalls every item.
[[gnu::always_inline]] inline bool SameSortInputs(const KeyMasks& masks, const RenderQueueEntry& entry,
                                                  ForwardPassItem item, PassSortInputs& inputs, bool compare)
{
    const int32_t shaderID = masks.byShader ? entry.shader->GetInstanceID() : 0;
    const int32_t materialID = entry.material->GetInstanceID();
    if (compare && std::memcmp(inputs.entryFields, &entry.queue, sizeof(inputs.entryFields)) == 0 &&
        inputs.sortingKey == entry.sortingKey && inputs.shaderID == shaderID && inputs.materialID == materialID &&
        inputs.objectIndex == item.objectIndex && inputs.passWord == item.passWord)
        return true;
    std::memcpy(inputs.entryFields, &entry.queue, sizeof(inputs.entryFields));
    inputs.sortingKey = entry.sortingKey;
    inputs.shaderID = shaderID;
    inputs.materialID = materialID;
    inputs.objectIndex = item.objectIndex;
    inputs.passWord = item.passWord;
    inputs.unused = 0;
    return false;
}

// Packs every item's key into out. With inputs, what each key is made of is kept there too; with
// Compare, inputs and out hold the last call's, and a key whose inputs are the same is not made
// again: the answer tells whether all were the same (without Compare, false).
template <bool Opaque, bool Compare>
bool BuildSortKeys(const KeyMasks& keyMasks, const RenderQueueEntry* entries, const ForwardPassItem* items,
                   uint32_t count, PassItemSortKey* out, PassSortInputs* inputs)
{
    // A copy the stores below cannot reach, so that it stays in registers.
    const KeyMasks masks = keyMasks;
    bool changed = false;
    for (uint32_t i = 0; i < count; ++i)
    {
        const ForwardPassItem item = items[i];
        const RenderQueueEntry& entry = entries[item.objectIndex];
        if (inputs != nullptr && SameSortInputs(masks, entry, item, inputs[i], Compare))
            continue;
        changed = true;
        MakeSortKey<Opaque>(masks, entry, item, out[i]);
    }
    return Compare && !changed;
}

// Eight bytes as one load: through an array the compiler would copy them to the stack first.
[[gnu::always_inline]] inline uint64_t LoadWord(const uint8_t* bytes)
{
    uint64_t word;
    std::memcpy(&word, bytes, sizeof(word));
    return word;
}

// Whether the items are the last call's and each key would be made of what it was made of then:
// the last call's result is then this call's. Differences are gathered without a branch per
// field, as nearly every frame finds none.
bool SameItemsAndInputs(const KeyMasks& keyMasks, const RenderQueueEntry* entries, const ForwardPassItem* items,
                        uint32_t count, const RememberedPassOrder& memory)
{
    if (memory.itemsIn.size() != count || memory.itemsOut.size() != count || memory.inputs.size() != count)
        return false;
    if (std::memcmp(items, memory.itemsIn.data(), sizeof(ForwardPassItem) * count) != 0)
        return false;
    const bool byShader = keyMasks.byShader;
    const PassSortInputs* const inputs = memory.inputs.data();
    for (uint32_t i = 0; i < count; ++i)
    {
        const RenderQueueEntry& entry = entries[items[i].objectIndex];
        const PassSortInputs& last = inputs[i];
        const auto* now = reinterpret_cast<const uint8_t*>(&entry.queue);
        const int32_t shaderID = byShader ? entry.shader->GetInstanceID() : 0;
        const uint64_t differs = (LoadWord(now) ^ LoadWord(last.entryFields)) |
                                 (LoadWord(now + 8) ^ LoadWord(last.entryFields + 8)) |
                                 (LoadWord(now + 16) ^ LoadWord(last.entryFields + 16)) |
                                 static_cast<uint32_t>(entry.sortingKey ^ last.sortingKey) |
                                 static_cast<uint32_t>(shaderID ^ last.shaderID) |
                                 static_cast<uint32_t>(entry.material->GetInstanceID() ^ last.materialID);
        if (differs != 0)
            return false;
    }
    return true;
}

// Keeps the items a call gives back for the next one to compare with; a memory without room keeps
// none, which only costs the next call its shortcut.
void RememberSortedItems(RememberedPassOrder& memory, const DynamicArray<ForwardPassItem>& items)
{
    const size_t count = items.size();
    memory.itemsOut.ResizeUninitialized(memory.itemsIn.size() == count ? count : 0);
    if (memory.itemsOut.size() == count)
        std::memcpy(memory.itemsOut.data(), items.data(), sizeof(ForwardPassItem) * count);
    else
        memory.itemsOut.ResizeUninitialized(0);
}

// The bits in which some keys differ from the first, found only when the keys are to be sorted.
VaryingBits FindVaryingBits(const PassItemSortKey* keys, uint32_t count)
{
    const PassItemSortKey& first = keys[0];
    // Kept in locals: through the array every step would wait for the one before.
    uint64_t w0 = 0, w1 = 0, w2 = 0, w3 = 0, w4 = 0, index = 0;
    bool inObjectOrder = true;
    for (uint32_t i = 1; i < count; ++i)
    {
        const PassItemSortKey& key = keys[i];
        w0 |= key.words[0] ^ first.words[0];
        w1 |= key.words[1] ^ first.words[1];
        w2 |= key.words[2] ^ first.words[2];
        w3 |= key.words[3] ^ first.words[3];
        w4 |= key.words[4] ^ first.words[4];
        index |= key.objectIndex ^ first.objectIndex;
        inObjectOrder = inObjectOrder && key.objectIndex >= keys[i - 1].objectIndex;
    }
    return VaryingBits{{w0, w1, w2, w3, w4, inObjectOrder ? 0 : index}};
}

// A stable least-significant-byte-first radix sort of the keys' order, in the order
// PrecedesByKey gives: only the bytes in which some keys differ take a pass (most of a frame's
// key bytes are equal: one queue, one layer, few lightmaps). orders has room for two orders of
// count; answers the one that holds the result.
const uint32_t* RadixSortKeys(const PassItemSortKey* keys, uint32_t count, const VaryingBits& varying, uint32_t* orders,
                              uint8_t* column)
{
    uint32_t* order = orders;
    uint32_t* next = orders + count;
    for (uint32_t i = 0; i < count; ++i)
        order[i] = i;
    // The least significant first: the object index, then the words from the last to the first.
    for (int word = 5; word >= 0; --word)
        for (int shift = 0; shift < (word == 5 ? 32 : 64); shift += 8)
        {
            if (((varying.words[word] >> shift) & 0xFFu) == 0)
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

// Whether the key at position a comes before the one at b: PrecedesByKey, the object index
// counting only where it varies (see VaryingBits), then the position, as the stable radix
// passes order ties.
struct PrecedesAt
{
    const PassItemSortKey* keys;
    bool byObjectIndex;

    bool operator()(uint32_t a, uint32_t b) const
    {
        const PassItemSortKey& ka = keys[a];
        const PassItemSortKey& kb = keys[b];
        for (int i = 0; i < 5; ++i)
            if (ka.words[i] != kb.words[i])
                return ka.words[i] < kb.words[i];
        if (byObjectIndex && ka.objectIndex != kb.objectIndex)
            return ka.objectIndex < kb.objectIndex;
        return a < b;
    }
};

// How far the remembered order may be from this call's before the repair gives up for the full
// sort: element moves per item on average.
constexpr size_t kRepairMovesPerItem = 4;
// How many positions ahead the repair fetches the key it will compare.
constexpr uint32_t kRepairFetchAhead = 8;

// Puts the positions in order starting from the order the last call gave: scenes change little
// from one frame to the next, so an insertion sort seeded with it has few moves to make. The
// result is the one order the keys and positions define, as from the full sort. False when the
// moves would pass the budget or the remembered order is not one of the positions.
bool RepairRememberedOrder(const PrecedesAt& precedes, uint32_t count, uint32_t* order, uint8_t* seen)
{
    std::fill(seen, seen + count, uint8_t{0});
    const size_t budget = size_t{count} * kRepairMovesPerItem;
    size_t moves = 0;
    for (uint32_t i = 0; i < count; ++i)
    {
        // The keys are met out of memory order; positions past i have not moved yet.
        if (i + kRepairFetchAhead < count && order[i + kRepairFetchAhead] < count)
            __builtin_prefetch(&precedes.keys[order[i + kRepairFetchAhead]]);
        const uint32_t position = order[i];
        if (position >= count || seen[position] != 0)
            return false;
        seen[position] = 1;
        uint32_t j = i;
        while (j > 0 && precedes(position, order[j - 1]))
        {
            order[j] = order[j - 1];
            --j;
        }
        order[j] = position;
        moves += i - j;
        if (moves > budget)
            return false;
    }
    return true;
}
// Whether the order names each of count positions once.
bool IsPermutation(const uint32_t* order, uint32_t count, uint8_t* seen)
{
    std::fill(seen, seen + count, uint8_t{0});
    uint32_t bad = 0;
    for (uint32_t i = 0; i < count; ++i)
    {
        const uint32_t position = order[i];
        if (position >= count)
            return false;
        bad |= seen[position];
        seen[position] = 1;
    }
    return bad == 0;
}
} // namespace

void SortPassItems(const DrawStateSortKeys& keys, const RenderQueueEntry* entries, DynamicArray<ForwardPassItem>& items,
                   bool opaque, RememberedPassOrder* memory)
{
    const size_t count = items.size();
    if (count < 2)
    {
        if (memory != nullptr)
            memory->Forget();
        return;
    }
    const uint32_t count32 = static_cast<uint32_t>(count);
    const KeyMasks masks(keys);
    if (memory != nullptr)
    {
        if (SameItemsAndInputs(masks, entries, items.data(), count32, *memory))
        {
            std::memcpy(items.data(), memory->itemsOut.data(), sizeof(ForwardPassItem) * count);
            return;
        }
        // What this call is handed, kept before the items are sorted in place; what it gives back
        // is kept only once it is found.
        memory->itemsOut.ResizeUninitialized(0);
        memory->itemsIn.ResizeUninitialized(count);
        if (memory->itemsIn.size() == count)
            std::memcpy(memory->itemsIn.data(), items.data(), sizeof(ForwardPassItem) * count);
    }
    // The keys are packed into the remembered ones, each compared with the one it replaces:
    // when none changed, neither did the order.
    const bool remembered = memory != nullptr && memory->keys.size() == count && memory->order.size() == count &&
                            memory->inputs.size() == count;
    DynamicArray<PassItemSortKey> temporaryKeys{kMemTempAlloc};
    DynamicArray<PassItemSortKey>* keyArray = &temporaryKeys;
    if (memory != nullptr)
    {
        memory->keys.ResizeUninitialized(count);
        memory->inputs.ResizeUninitialized(count);
        if (memory->keys.size() == count && memory->inputs.size() == count)
            keyArray = &memory->keys;
        else
        {
            memory->Forget();
            memory = nullptr;
        }
    }
    if (keyArray == &temporaryKeys)
        temporaryKeys.ResizeUninitialized(count, false);
    DynamicArray<PassItemSortKey>& sortKeys = *keyArray;
    DynamicArray<uint32_t> orders{kMemTempAlloc};
    DynamicArray<uint8_t> column{kMemTempAlloc};
    if (sortKeys.size() != count)
    {
        // No room for the keys: the comparators give the same order, only slower.
        std::sort(items.begin(), items.end(), [&](const ForwardPassItem& a, const ForwardPassItem& b) {
            return opaque ? CompareOpaqueItems(keys, entries, a, b) : CompareTransparentItems(keys, entries, a, b);
        });
        return;
    }
    PassSortInputs* inputs = memory != nullptr ? memory->inputs.data() : nullptr;
    const bool unchanged =
        opaque ? (remembered ? BuildSortKeys<true, true>(masks, entries, items.data(), count32, sortKeys.data(), inputs)
                             : BuildSortKeys<true, false>(masks, entries, items.data(), count32, sortKeys.data(), inputs))
               : (remembered ? BuildSortKeys<false, true>(masks, entries, items.data(), count32, sortKeys.data(), inputs)
                             : BuildSortKeys<false, false>(masks, entries, items.data(), count32, sortKeys.data(), inputs));

    // Last call's order first: taken as it is when no key changed, repaired in one pass when it
    // still nearly holds.
    if (remembered)
    {
        DynamicArray<uint32_t>& lastOrder = memory->order;
        column.ResizeUninitialized(count, false);
        if (column.size() == count && unchanged && IsPermutation(lastOrder.data(), count32, column.data()))
        {
            for (size_t i = 0; i < count; ++i)
            {
                if (i + kRepairFetchAhead < count)
                    __builtin_prefetch(&sortKeys[lastOrder[i + kRepairFetchAhead]]);
                items[i] = ItemOf(sortKeys[lastOrder[i]]);
            }
            RememberSortedItems(*memory, items);
            return;
        }
    }
    const VaryingBits varying = FindVaryingBits(sortKeys.data(), count32);
    if (remembered)
    {
        DynamicArray<uint32_t>& lastOrder = memory->order;
        orders.ResizeUninitialized(count, false);
        if (orders.size() == count && column.size() == count)
        {
            std::copy(lastOrder.begin(), lastOrder.end(), orders.begin());
            if (RepairRememberedOrder(PrecedesAt{sortKeys.data(), varying.words[5] != 0}, count32, orders.data(),
                                      column.data()))
            {
                for (size_t i = 0; i < count; ++i)
                {
                    if (i + kRepairFetchAhead < count)
                        __builtin_prefetch(&sortKeys[orders[i + kRepairFetchAhead]]);
                    lastOrder[i] = orders[i];
                    items[i] = ItemOf(sortKeys[orders[i]]);
                }
                RememberSortedItems(*memory, items);
                return;
            }
        }
    }

    const uint32_t* order = nullptr;
    if (count >= kRadixMinimumCount)
    {
        orders.ResizeUninitialized(count * 2, false);
        column.ResizeUninitialized(count, false);
        if (orders.size() == count * 2 && column.size() == count)
            order = RadixSortKeys(sortKeys.data(), count32, varying, orders.data(), column.data());
    }
    if (order == nullptr)
    {
        // A handful of items, or no room for the radix passes' orders.
        orders.ResizeUninitialized(count, false);
        if (orders.size() == count)
        {
            for (uint32_t i = 0; i < count32; ++i)
                orders[i] = i;
            std::sort(orders.begin(), orders.end(), PrecedesAt{sortKeys.data(), true});
            order = orders.data();
        }
    }
    if (order == nullptr)
    {
        // No room for the orders either.
        if (memory != nullptr)
            memory->Forget();
        std::sort(items.begin(), items.end(), [&](const ForwardPassItem& a, const ForwardPassItem& b) {
            return opaque ? CompareOpaqueItems(keys, entries, a, b) : CompareTransparentItems(keys, entries, a, b);
        });
        return;
    }
    if (memory != nullptr)
    {
        memory->order.ResizeUninitialized(count);
        if (memory->order.size() != count)
        {
            memory->Forget();
            memory = nullptr;
        }
    }
    for (size_t i = 0; i < count; ++i)
    {
        items[i] = ItemOf(sortKeys[order[i]]);
        if (memory != nullptr)
            memory->order[i] = order[i];
    }
    if (memory != nullptr)
        RememberSortedItems(*memory, items);
}
