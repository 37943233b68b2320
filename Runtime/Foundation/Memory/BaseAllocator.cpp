#include "Runtime/Foundation/Memory/BaseAllocator.h"

namespace
{
// Identifiers below 17 are left to allocators that are not engine allocators.
std::atomic<int32_t> s_NextAllocatorIdentifier{16};
}

BaseAllocator::BaseAllocator(const char* name)
    : m_Name(name)
    , m_AllocatorIdentifier(s_NextAllocatorIdentifier.fetch_add(1) + 1)
{
}

void* BaseAllocator::Reallocate(void*, size_t, int)
{
    return nullptr;
}

void BaseAllocator::GetFreeBlockHistogram(uint32_t*, int)
{
}

void BaseAllocator::GetUsedBlockHistogram(uint32_t*, int)
{
}

void BaseAllocator::RecordAllocation(size_t requested, size_t overhead)
{
    m_UsedBytes += requested;
    m_OverheadBytes += overhead;
    if (m_UsedBytes > m_PeakUsedBytes)
        m_PeakUsedBytes = m_UsedBytes;
    ++m_LiveBlocks;
}

void BaseAllocator::RecordDeallocation(size_t requested, size_t overhead)
{
    m_UsedBytes -= requested;
    m_OverheadBytes -= overhead;
    --m_LiveBlocks;
}
