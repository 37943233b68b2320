#pragma once
// What a loop keeps of its last sort from one call to the next, per camera and list: a frame's
// pass items are mostly the last frame's, so their order is found again from it.
#include "Runtime/Foundation/Utilities/DynamicArray.h"

#include <cstdint>

// A pass item with its comparisons packed into words that compare as unsigned integers, first
// to last, then the object index.
struct PackedPassSortKey
{
    uint64_t words[5];
    uint32_t objectIndex;
    uint32_t passWord;
};
static_assert(sizeof(PackedPassSortKey) == 48);

struct RememberedPassOrder
{
    // The keys of the last sort, in the order its items came in, and the order it found. The
    // order is taken as it is when this call's keys are all the same: only the sort writes
    // either.
    DynamicArray<PackedPassSortKey> keys{kMemRenderer};
    DynamicArray<uint32_t> order{kMemRenderer};

    void Forget()
    {
        keys.ResizeUninitialized(0);
        order.ResizeUninitialized(0);
    }
};
