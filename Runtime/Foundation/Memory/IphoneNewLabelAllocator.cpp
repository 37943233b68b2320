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
    void* pointer = PlatformAllocate(size, alignment);
    if (pointer == nullptr)
        return nullptr;
    RecursiveMutexAutoLock lock(m_Mutex);
    const bool marked = m_PageTable.Mark(Address(pointer));
    // The page table is the only bookkeeping this allocator keeps.
    m_OverheadBytes = m_PageTable.GetOverheadBytes();
    if (!marked)
    {
        std::free(pointer);
        return nullptr;
    }
    return pointer;
}

void* IphoneNewLabelAllocator::Reallocate(void* pointer, size_t size, int alignment)
{
    if (pointer == nullptr)
        return Allocate(size, alignment);

    RecursiveMutexAutoLock lock(m_Mutex);
    if (!m_PageTable.Test(Address(pointer)))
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

    // A resize to 0 bytes would free the block and answer null, which callers read as a
    // failure that left the old block alive.
    void* result = std::realloc(pointer, std::max<size_t>(size, 1));
    if (result == nullptr)
        return nullptr;
    if (result != pointer)
    {
        if (!m_PageTable.Mark(Address(result)))
            ReportLogMessage("Could not record a reallocated block in the page table", 0, "", __LINE__,
                             kLogModeError, 0);
        m_PageTable.Clear(Address(pointer));
        m_OverheadBytes = m_PageTable.GetOverheadBytes();
    }
    return result;
}

void IphoneNewLabelAllocator::Deallocate(void* pointer)
{
    if (pointer == nullptr)
        return;
    {
        RecursiveMutexAutoLock lock(m_Mutex);
        const bool cleared = m_PageTable.Clear(Address(pointer));
        m_OverheadBytes = m_PageTable.GetOverheadBytes();
        if (!cleared)
        {
            ReportLogMessage("Freeing a pointer the allocator does not hold", 0, "", __LINE__, kLogModeError, 0);
            return;
        }
    }
    std::free(pointer);
}

bool IphoneNewLabelAllocator::Contains(const void* pointer)
{
    if (pointer == nullptr)
        return false;
    RecursiveMutexAutoLock lock(m_Mutex);
    return m_PageTable.Test(Address(pointer));
}

size_t IphoneNewLabelAllocator::UsableSize(const void* pointer) const
{
    if (pointer == nullptr)
        return 0;
    RecursiveMutexAutoLock lock(m_Mutex);
    if (!m_PageTable.Test(Address(pointer)))
        return 0;
    return malloc_usable_size(const_cast<void*>(pointer));
}
