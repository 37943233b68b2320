#pragma once
// The allocator the animation runtime builds its relocatable constants from. Offset-pointer
// transfers take their storage through it, so a constant lands wherever its owner wants it.

#include <cstddef>

namespace kinetra::memory
{
class Allocator
{
public:
    // Size bytes aligned to alignment (a power of two), or null.
    virtual void* Allocate(size_t size, size_t alignment) = 0;
    virtual void Deallocate(void* address) = 0;

protected:
    // Owners destroy the concrete allocator they hold; nobody deletes through this interface.
    ~Allocator() = default;
};
} // namespace kinetra::memory
