#pragma once

#include "Runtime/Foundation/Memory/MemoryLabel.h"

#include <cstdint>

// Ranks 32-bit keys in ascending order by four byte-wise counting passes. The ranks persist
// between sorts of the same count: each sort starts from the order the previous one left, and
// the passes are stable, so sorting by one key and then by another orders by the second key
// first and by the first among equals. Already ordered keys, and bytes every key shares, cost
// no pass.
class RadixSorter
{
public:
    explicit RadixSorter(MemoryLabel label);
    ~RadixSorter();
    RadixSorter(const RadixSorter&) = delete;
    RadixSorter& operator=(const RadixSorter&) = delete;

    // The indices of the keys in ascending order (as int32 when isSigned), count of them; valid
    // until the next sort. A count other than the previous sort's starts from the identity.
    // Null when the rank storage could not be had.
    const uint32_t* Sort(const uint32_t* keys, uint32_t count, bool isSigned);

private:
    bool PrepareRanks(uint32_t count);

    MemoryLabel m_Label;
    uint32_t m_Histogram[4 * 256];
    uint32_t m_Offsets[256];
    uint32_t* m_Ranks = nullptr;
    uint32_t* m_NextRanks = nullptr;
    uint32_t m_Capacity = 0;
    uint32_t m_RankedCount = 0;
};
