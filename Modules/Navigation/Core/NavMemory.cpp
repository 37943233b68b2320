#include "Modules/Navigation/Core/NavMemory.h"

#include "Runtime/Foundation/Memory/MemoryHub.h"
#include "Runtime/Foundation/Memory/MemoryLabel.h"

#include <atomic>

namespace
{
constexpr int kNavAlignment = 16;
std::atomic<MemoryLabel> g_NavLabel{kMemNavigation};
} // namespace

MemoryLabel GetNavMemoryLabel()
{
    return g_NavLabel.load(std::memory_order_relaxed);
}

void SetNavMemoryLabel(MemoryLabel label)
{
    g_NavLabel.store(label, std::memory_order_relaxed);
}

void* NavAlloc(size_t size)
{
    return MemoryAllocate(size, kNavAlignment, GetNavMemoryLabel(), 0, "", __LINE__);
}

void* NavRealloc(void* pointer, size_t size)
{
    return MemoryReallocate(pointer, size, kNavAlignment, GetNavMemoryLabel(), 0, "", __LINE__);
}

void NavFree(void* pointer)
{
    // Blocks are freed by their owner whatever label is bound now.
    MemoryFree(pointer, kMemNavigation);
}
