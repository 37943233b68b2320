#pragma once

#include "Runtime/Camera/RenderLoopHelpers.h"
#include "Runtime/Foundation/Utilities/DynamicArray.h"
#include "Runtime/Shaders/Assets/Material.h"
#include "Runtime/Shaders/Assets/Shader.h"

#include <compare>
#include <cstdint>

// The loops' sort orders are chains of the comparisons below, each answering less, equal or
// greater so that the next one is asked only on a tie. Kept inline: they run inside the sorts.

// Sorting layer, order in the layer and queue: the head of every order.
inline std::strong_ordering CompareLayerOrderQueue(const RenderQueueEntry& a, const RenderQueueEntry& b)
{
    if (const auto order = EntrySortingLayer(a) <=> EntrySortingLayer(b); order != 0)
        return order;
    if (const auto order = EntrySortingOrder(a) <=> EntrySortingOrder(b); order != 0)
        return order;
    return a.queue <=> b.queue;
}

// Nearer first by sort distance, then by the low half of the secondary key; swap the arguments
// for farther first.
inline std::strong_ordering CompareDistanceThenKey(const RenderQueueEntry& a, const RenderQueueEntry& b)
{
    const float distanceA = EntrySortDistance(a), distanceB = EntrySortDistance(b);
    if (distanceA != distanceB)
        return distanceA < distanceB ? std::strong_ordering::less : std::strong_ordering::greater;
    return static_cast<uint16_t>(a.secondarySortKey) <=> static_cast<uint16_t>(b.secondarySortKey);
}

// How a loop groups the draws that share state; the two loops differ in these only.
struct DrawStateSortKeys
{
    uint32_t firstPassBit;
    uint32_t passIndexMask;
    bool staticBatchesDescending;
    bool byShader;
};

// An object's first pass, then lightmap, static batch, material slot (outside static batches),
// shader, material and pass: items drawn with the same state end up next to each other.
inline std::strong_ordering CompareDrawState(const DrawStateSortKeys& keys, const RenderQueueEntry& ea,
                                             const ForwardPassItem& a, const RenderQueueEntry& eb,
                                             const ForwardPassItem& b)
{
    const bool firstA = (a.passWord & keys.firstPassBit) != 0, firstB = (b.passWord & keys.firstPassBit) != 0;
    if (firstA != firstB)
        return firstA ? std::strong_ordering::less : std::strong_ordering::greater;
    if (const auto order = ea.lightmapIndex <=> eb.lightmapIndex; order != 0)
        return order;
    if (ea.staticBatchKey != eb.staticBatchKey)
        return keys.staticBatchesDescending ? eb.staticBatchKey <=> ea.staticBatchKey
                                            : ea.staticBatchKey <=> eb.staticBatchKey;
    if (ea.staticBatchKey == 0)
        if (const auto order = ea.materialIndex <=> eb.materialIndex; order != 0)
            return order;
    if (keys.byShader)
        if (const auto order = ea.shader->GetInstanceID() <=> eb.shader->GetInstanceID(); order != 0)
            return order;
    if (const auto order = ea.material->GetInstanceID() <=> eb.material->GetInstanceID(); order != 0)
        return order;
    return (a.passWord & keys.passIndexMask) <=> (b.passWord & keys.passIndexMask);
}

// The two orders every loop sorts by, each chaining the comparisons above with the loop's keys.
// Opaque: state first, then front to back; transparent: back to front, then state.
inline bool CompareOpaqueItems(const DrawStateSortKeys& keys, const RenderQueueEntry* entries, const ForwardPassItem& a,
                               const ForwardPassItem& b)
{
    const RenderQueueEntry& ea = entries[a.objectIndex];
    const RenderQueueEntry& eb = entries[b.objectIndex];
    if (const auto order = CompareLayerOrderQueue(ea, eb); order != 0)
        return order < 0;
    if (const auto order = CompareDrawState(keys, ea, a, eb, b); order != 0)
        return order < 0;
    if (const auto order = CompareDistanceThenKey(eb, ea); order != 0)
        return order < 0;
    return a.objectIndex < b.objectIndex;
}

inline bool CompareTransparentItems(const DrawStateSortKeys& keys, const RenderQueueEntry* entries,
                                    const ForwardPassItem& a, const ForwardPassItem& b)
{
    const RenderQueueEntry& ea = entries[a.objectIndex];
    const RenderQueueEntry& eb = entries[b.objectIndex];
    if (const auto order = CompareLayerOrderQueue(ea, eb); order != 0)
        return order < 0;
    if (const auto order = CompareDistanceThenKey(ea, eb); order != 0)
        return order < 0;
    if (const auto order = CompareDrawState(keys, ea, a, eb, b); order != 0)
        return order < 0;
    return a.objectIndex < b.objectIndex;
}

// Sorts a loop's pass items in the order CompareOpaqueItems (or CompareTransparentItems) gives,
// each item's comparisons packed once into words that compare as unsigned integers: the sort
// then reads no entry, shader or material, which the comparators do at every step. memory,
// when given, is kept by the caller from one call to the next: the keys and order this call
// found, tried first by the next one (a frame's order is mostly the last frame's: when the items
// and what each key is made of are the last call's, its items come back as it sorted them, no key
// made; a key whose inputs did not change is not made again). A memory
// serves one loop's keys and one of the two orders; only the sort writes it, and the result does
// not depend on it.
void SortPassItems(const DrawStateSortKeys& keys, const RenderQueueEntry* entries, DynamicArray<ForwardPassItem>& items,
                   bool opaque, RememberedPassOrder* memory = nullptr);
