#include "Kits/PhysicsKit/NxKitMemory.h"

#include <LinearMath/btAlignedAllocator.h>

#include <cstdint>
#include <cstdlib>

namespace
{
NxUserAllocator* g_KitAllocator = nullptr;

void* LibraryAlignedAllocate(size_t size, int alignment)
{
    return NxKitAllocate(size, static_cast<size_t>(alignment));
}

void* LibraryAllocate(size_t size)
{
    return NxKitAllocate(size, 16);
}
} // namespace

void NxSetKitAllocator(NxUserAllocator* allocator)
{
    g_KitAllocator = allocator;
    if (allocator != nullptr)
    {
        btAlignedAllocSetCustomAligned(&LibraryAlignedAllocate, &NxKitFree);
        btAlignedAllocSetCustom(&LibraryAllocate, &NxKitFree);
    }
    else
    {
        btAlignedAllocSetCustomAligned(nullptr, nullptr);
        btAlignedAllocSetCustom(nullptr, nullptr);
    }
}

NxUserAllocator* NxGetKitAllocator()
{
    return g_KitAllocator;
}

void* NxKitAllocate(size_t size, size_t alignment)
{
    if (alignment < 16)
        alignment = 16;
    // Room for the allocator's own pointer in front of the aligned block.
    const size_t total = size + alignment + sizeof(void*);
    void* raw = g_KitAllocator != nullptr ? g_KitAllocator->malloc(total, NxMemoryType::Persistent) : std::malloc(total);
    if (raw == nullptr)
        return nullptr;
    const uintptr_t start = reinterpret_cast<uintptr_t>(raw) + sizeof(void*);
    const uintptr_t aligned = (start + alignment - 1) & ~static_cast<uintptr_t>(alignment - 1);
    reinterpret_cast<void**>(aligned)[-1] = raw;
    return reinterpret_cast<void*>(aligned);
}

void NxKitFree(void* block)
{
    if (block == nullptr)
        return;
    void* raw = static_cast<void**>(block)[-1];
    if (g_KitAllocator != nullptr)
        g_KitAllocator->free(raw);
    else
        std::free(raw);
}
