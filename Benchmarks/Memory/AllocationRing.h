#pragma once

// The request pattern the allocator benchmarks share: a ring of live blocks in which the oldest
// is freed and a new one taken, so frees and allocations interleave, with sizes from 16 bytes
// up to a maximum in a fixed pseudo-random order that every contestant of a run replays.

#include <benchmark/benchmark.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <random>

constexpr size_t kAllocationRingSize = 512;
constexpr size_t kAllocationPatternLength = 4096;

template <size_t kMaxSize, uint32_t kSeed>
const std::array<uint16_t, kAllocationPatternLength>& AllocationSizePattern()
{
    static const std::array<uint16_t, kAllocationPatternLength> pattern = [] {
        std::array<uint16_t, kAllocationPatternLength> sizes{};
        std::mt19937 random(kSeed);
        for (uint16_t& size : sizes)
            size = static_cast<uint16_t>(16 + random() % (kMaxSize - 16 + 1));
        return sizes;
    }();
    return pattern;
}

// Contestant: Allocate(size) and Free(pointer), one way of taking and returning blocks.
template <class Contestant, size_t kMaxSize, uint32_t kSeed>
class AllocationRing
{
public:
    // Threads start at different places in the pattern so that they do not ask in lockstep.
    explicit AllocationRing(size_t patternStart = 0) : m_Pattern(patternStart % kAllocationPatternLength)
    {
        for (void*& slot : m_Slots)
            slot = m_Contestant.Allocate(NextSize());
    }
    ~AllocationRing()
    {
        for (void* slot : m_Slots)
            m_Contestant.Free(slot);
    }
    AllocationRing(const AllocationRing&) = delete;
    AllocationRing& operator=(const AllocationRing&) = delete;

    void Replace(size_t count)
    {
        for (size_t i = 0; i < count; ++i)
        {
            void*& slot = m_Slots[m_Next];
            m_Contestant.Free(slot);
            slot = m_Contestant.Allocate(NextSize());
            benchmark::DoNotOptimize(slot);
            m_Next = (m_Next + 1) % kAllocationRingSize;
        }
    }

private:
    size_t NextSize()
    {
        const size_t size = AllocationSizePattern<kMaxSize, kSeed>()[m_Pattern];
        m_Pattern = (m_Pattern + 1) % kAllocationPatternLength;
        return size;
    }

    Contestant m_Contestant;
    std::array<void*, kAllocationRingSize> m_Slots{};
    size_t m_Next = 0;
    size_t m_Pattern;
};
