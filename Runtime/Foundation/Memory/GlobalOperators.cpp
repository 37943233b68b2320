#include "Runtime/Foundation/Memory/GlobalOperators.h"

#include "Runtime/Foundation/Memory/MemoryHub.h"

void* AllocateForOperatorNew(size_t size, bool arrayForm)
{
    if (size == 0)
        size = 4;
    return MemoryAllocate(size, 16, kMemNewDelete, kAllocateOptionNone, arrayForm ? "Overloaded New[]" : "Overloaded New",
                          0);
}

void* AllocateForOperatorNewNothrow(size_t size, bool arrayForm)
{
    return MemoryAllocate(size, 16, kMemNewDelete, kAllocateOptionNone, arrayForm ? "Overloaded New[]" : "Overloaded New",
                          0);
}

void* AllocateAlignedForOperatorNew(size_t size, size_t alignment)
{
    if (size == 0)
        size = 4;
    // The new/delete allocator aligns only to 16, so over-aligned types go to "Default";
    // the free under "NewDelete" finds them through the owner search.
    const MemoryLabel label = alignment > 16 ? kMemDefault : kMemNewDelete;
    return MemoryAllocate(size, static_cast<int>(alignment), label, kAllocateOptionNone, "Overloaded New", 0);
}

void FreeForOperatorDelete(void* pointer)
{
    MemoryFree(pointer, kMemNewDelete);
}
