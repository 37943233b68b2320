#include "Runtime/Foundation/Memory/IphoneNewLabelAllocator.h"

#include "Runtime/Foundation/Log/LogSink.h"

#include <malloc.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace
{
uintptr_t Address(const void* pointer)
{
    return reinterpret_cast<uintptr_t>(pointer);
}
}

void* IphoneNewLabelAllocator::PlatformAllocate(size_t size, int alignment)
{
    if (alignment <= kPlatformAlignment)
        return std::malloc(size);
    void* pointer = nullptr;
    const size_t platformAlignment = std::bit_ceil(static_cast<size_t>(alignment));
    if (posix_memalign(&pointer, platformAlignment, size) != 0)
        return nullptr;
    return pointer;
}

void* IphoneNewLabelAllocator::Allocate(size_t size, int alignment)
{
    if (kUsesSmallBlocks && SmallBlockHeap::Serves(size, alignment))
    {
        if (void* block = m_SmallBlocks.Allocate(size))
            return block;
    }
    return AllocatePlatformBlock(size, alignment);
}

void* IphoneNewLabelAllocator::AllocatePlatformBlock(size_t size, int alignment)
{
    void* pointer = PlatformAllocate(size, alignment);
    if (pointer == nullptr)
        return nullptr;
    MarkResult marked;
    {
        RecursiveMutexAutoLock lock(m_Mutex);
        marked = m_PageTable.Mark(Address(pointer));
        // The page table is the only bookkeeping this allocator keeps.
        m_OverheadBytes = m_PageTable.GetOverheadBytes();
    }
    if (marked == MarkResult::Failed)
    {
        std::free(pointer);
        return nullptr;
    }
    // Reports wait until the mutex is free: the log sink allocates through this allocator.
    if (marked == MarkResult::MarkedInNewWindowBeyondInitial)
        PageTable::ReportWindowBeyondInitial();
    return pointer;
}

void* IphoneNewLabelAllocator::Reallocate(void* pointer, size_t size, int alignment)
{
    if (pointer == nullptr)
        return Allocate(size, alignment);
    if (m_SmallBlocks.HoldsPage(pointer))
        return ReallocateSmallBlock(pointer, size, alignment);

    if (!Contains(pointer))
    {
        ReportLogMessage("Reallocating a pointer the allocator does not hold", 0, "", __LINE__, kLogModeError, 0);
        return nullptr;
    }

    if (alignment > kPlatformAlignment)
    {
        // The platform's resize keeps only its own alignment.
        void* moved = Allocate(size, alignment);
        if (moved == nullptr)
            return nullptr;
        std::memcpy(moved, pointer, std::min(size, malloc_usable_size(pointer)));
        Deallocate(pointer);
        return moved;
    }

    void* result;
    MarkResult marked = MarkResult::Marked;
    {
        // Resized under the mutex: once the platform has released the old address another
        // thread may be handed it, and its fresh mark must not be cleared here.
        RecursiveMutexAutoLock lock(m_Mutex);
        // A resize to 0 bytes would free the block and answer null, which callers read as a
        // failure that left the old block alive.
        const uintptr_t oldAddress = Address(pointer);
        result = std::realloc(pointer, std::max<size_t>(size, 1));
        if (result == nullptr || Address(result) == oldAddress)
            return result;
        marked = m_PageTable.Mark(Address(result));
        m_PageTable.Clear(oldAddress);
        m_OverheadBytes = m_PageTable.GetOverheadBytes();
    }
    if (marked == MarkResult::Failed)
        ReportLogMessage("Could not record a reallocated block in the page table", 0, "", __LINE__, kLogModeError, 0);
    else if (marked == MarkResult::MarkedInNewWindowBeyondInitial)
        PageTable::ReportWindowBeyondInitial();
    return result;
}

void* IphoneNewLabelAllocator::ReallocateSmallBlock(void* pointer, size_t size, int alignment)
{
    const size_t blockSize = m_SmallBlocks.BlockSize(pointer);
    if (blockSize == 0)
    {
        ReportLogMessage("Reallocating a pointer the allocator does not hold", 0, "", __LINE__, kLogModeError, 0);
        return nullptr;
    }
    // A size that still fits keeps the block, as the platform's resize would.
    if (size <= blockSize && alignment <= kPlatformAlignment)
        return pointer;
    void* moved = Allocate(size, alignment);
    if (moved == nullptr)
        return nullptr;
    std::memcpy(moved, pointer, std::min(size, blockSize));
    m_SmallBlocks.Deallocate(pointer);
    return moved;
}

void IphoneNewLabelAllocator::Deallocate(void* pointer)
{
    if (pointer == nullptr)
        return;
    if (!DeallocateIfOwned(pointer))
        ReportLogMessage("Freeing a pointer the allocator does not hold", 0, "", __LINE__, kLogModeError, 0);
}

bool IphoneNewLabelAllocator::DeallocateIfOwned(void* pointer)
{
    if (pointer == nullptr)
        return false;
    switch (m_SmallBlocks.Deallocate(pointer))
    {
    case SmallBlockHeap::FreeResult::Freed:
        return true;
    case SmallBlockHeap::FreeResult::NotLive:
        return false;
    case SmallBlockHeap::FreeResult::NotInHeap:
        break;
    }
    return DeallocatePlatformBlock(pointer);
}

bool IphoneNewLabelAllocator::DeallocatePlatformBlock(void* pointer)
{
    bool cleared;
    {
        RecursiveMutexAutoLock lock(m_Mutex);
        cleared = m_PageTable.Clear(Address(pointer));
        m_OverheadBytes = m_PageTable.GetOverheadBytes();
    }
    if (!cleared)
        return false;
    std::free(pointer);
    return true;
}

bool IphoneNewLabelAllocator::Contains(const void* pointer)
{
    if (pointer == nullptr)
        return false;
    if (SmallBlockRegion::Contains(pointer))
        return m_SmallBlocks.Contains(pointer);
    RecursiveMutexAutoLock lock(m_Mutex);
    return m_PageTable.Test(Address(pointer));
}

size_t IphoneNewLabelAllocator::UsableSize(const void* pointer) const
{
    if (pointer == nullptr)
        return 0;
    if (SmallBlockRegion::Contains(pointer))
        return m_SmallBlocks.BlockSize(pointer);
    RecursiveMutexAutoLock lock(m_Mutex);
    if (!m_PageTable.Test(Address(pointer)))
        return 0;
    return malloc_usable_size(const_cast<void*>(pointer));
}
