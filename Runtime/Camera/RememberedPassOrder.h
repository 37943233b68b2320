#pragma once
// What a loop keeps of its last sort from one call to the next, per camera and list: a frame's
// pass items are mostly the last frame's, so their order is found again from it.
#include "Runtime/Foundation/Utilities/DynamicArray.h"

#include <cstdint>

// One enabled pass of one object: the object's position in the entry list (counted over every
// entry, also those skipped) and a word describing the pass.
struct ForwardPassItem
{
    uint32_t objectIndex = 0;
    uint32_t passWord = 0;
};
static_assert(sizeof(ForwardPassItem) == 8);

// A pass item with its comparisons packed into words that compare as unsigned integers, first
// to last, then the object index.
struct PackedPassSortKey
{
    uint64_t words[5];
    uint32_t objectIndex;
    uint32_t passWord;
};
static_assert(sizeof(PackedPassSortKey) == 48);

// What an item's key is made of, as the entry and item held it: when these bytes are the same,
// so is the key, which is then not made again. Plain bytes, compared as such.
struct PassSortInputs
{
    // The entry's fields from its queue to its view depth, which lie without gaps.
    uint8_t entryFields[24];
    int32_t sortingKey;
    int32_t shaderID;
    int32_t materialID;
    uint32_t objectIndex;
    uint32_t passWord;
    uint32_t unused;
};
static_assert(sizeof(PassSortInputs) == 48);

struct RememberedPassOrder
{
    // The keys of the last sort, in the order its items came in, and the order it found. The
    // order is taken as it is when this call's keys are all the same: only the sort writes
    // these.
    DynamicArray<PackedPassSortKey> keys{kMemRenderer};
    DynamicArray<uint32_t> order{kMemRenderer};
    // What each key was made of.
    DynamicArray<PassSortInputs> inputs{kMemRenderer};
    // The last call's items as they came in and as it gave them back: when the items and what
    // their keys are made of are the same, the call gives the same items back without a key.
    DynamicArray<ForwardPassItem> itemsIn{kMemRenderer};
    DynamicArray<ForwardPassItem> itemsOut{kMemRenderer};

    void Forget()
    {
        keys.ResizeUninitialized(0);
        order.ResizeUninitialized(0);
        inputs.ResizeUninitialized(0);
        itemsIn.ResizeUninitialized(0);
        itemsOut.ResizeUninitialized(0);
    }
};
