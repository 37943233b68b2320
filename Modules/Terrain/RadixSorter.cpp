#include "Modules/Terrain/RadixSorter.h"

#include "Runtime/Foundation/Memory/MemoryHub.h"

#include <cstring>
#include <utility>

RadixSorter::RadixSorter(MemoryLabel label) : m_Label(label)
{
}

RadixSorter::~RadixSorter()
{
    MemoryFree(m_Ranks, m_Label);
    MemoryFree(m_NextRanks, m_Label);
}

bool RadixSorter::PrepareRanks(uint32_t count)
{
    if (count > m_Capacity)
    {
        MemoryFree(m_Ranks, m_Label);
        MemoryFree(m_NextRanks, m_Label);
        const size_t bytes = size_t(count) * sizeof(uint32_t);
        m_Ranks = static_cast<uint32_t*>(MemoryAllocate(bytes, 16, m_Label, kAllocateOptionNone, "", __LINE__));
        m_NextRanks = static_cast<uint32_t*>(MemoryAllocate(bytes, 16, m_Label, kAllocateOptionNone, "", __LINE__));
        if (m_Ranks == nullptr || m_NextRanks == nullptr)
        {
            MemoryFree(m_Ranks, m_Label);
            MemoryFree(m_NextRanks, m_Label);
            m_Ranks = m_NextRanks = nullptr;
            m_Capacity = m_RankedCount = 0;
            return false;
        }
        m_Capacity = count;
        m_RankedCount = 0;
    }
    // Ranks left by a sort of another count name other keys.
    if (count != m_RankedCount)
    {
        for (uint32_t i = 0; i < count; ++i)
            m_Ranks[i] = i;
        m_RankedCount = count;
    }
    return true;
}

const uint32_t* RadixSorter::Sort(const uint32_t* keys, uint32_t count, bool isSigned)
{
    if (!PrepareRanks(count))
        return nullptr;
    if (count == 0)
        return m_Ranks;

    // The four histograms in one pass, checking on the way whether the keys are already in order
    // when read in the current rank order.
    std::memset(m_Histogram, 0, sizeof(m_Histogram));
    bool ordered = true;
    uint32_t previous = keys[m_Ranks[0]];
    for (uint32_t i = 0; i < count; ++i)
    {
        const uint32_t key = keys[i];
        ++m_Histogram[key & 0xFF];
        ++m_Histogram[256 + ((key >> 8) & 0xFF)];
        ++m_Histogram[512 + ((key >> 16) & 0xFF)];
        ++m_Histogram[768 + (key >> 24)];
        const uint32_t inOrder = keys[m_Ranks[i]];
        if (ordered)
        {
            ordered = isSigned ? int32_t(inOrder) >= int32_t(previous) : inOrder >= previous;
            previous = inOrder;
        }
    }
    if (ordered)
        return m_Ranks;

    for (int pass = 0; pass < 4; ++pass)
    {
        const uint32_t* counts = m_Histogram + 256 * pass;
        const uint32_t firstByte = (keys[0] >> (8 * pass)) & 0xFF;
        if (counts[firstByte] == count)
            continue;
        if (isSigned && pass == 3)
        {
            // Negative values (top bit set) come first.
            m_Offsets[128] = 0;
            for (int bin = 129; bin < 256; ++bin)
                m_Offsets[bin] = m_Offsets[bin - 1] + counts[bin - 1];
            m_Offsets[0] = m_Offsets[255] + counts[255];
            for (int bin = 1; bin < 128; ++bin)
                m_Offsets[bin] = m_Offsets[bin - 1] + counts[bin - 1];
        }
        else
        {
            m_Offsets[0] = 0;
            for (int bin = 1; bin < 256; ++bin)
                m_Offsets[bin] = m_Offsets[bin - 1] + counts[bin - 1];
        }
        for (uint32_t i = 0; i < count; ++i)
        {
            const uint32_t rank = m_Ranks[i];
            m_NextRanks[m_Offsets[(keys[rank] >> (8 * pass)) & 0xFF]++] = rank;
        }
        std::swap(m_Ranks, m_NextRanks);
    }
    return m_Ranks;
}
