#pragma once

#include <cstddef>

// What the kit allocates for: the debug forms carry the allocation's purpose.
enum class NxMemoryType
{
    Persistent,
    Temp,
};

// Every block the kit allocates (its own objects and the simulation library's) comes from
// the allocator the SDK was created with. Blocks must be 16-byte aligned.
class NxUserAllocator
{
public:
    virtual void* mallocDEBUG(size_t size, const char* fileName, int line) = 0;
    virtual void* mallocDEBUG(size_t size, const char* fileName, int line, const char* className,
                              NxMemoryType type) = 0;
    virtual void* malloc(size_t size) = 0;
    virtual void* malloc(size_t size, NxMemoryType type) = 0;
    virtual void* realloc(void* memory, size_t size) = 0;
    virtual void free(void* memory) = 0;

protected:
    ~NxUserAllocator() = default;
};
