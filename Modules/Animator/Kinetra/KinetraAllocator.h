#pragma once
// The animator's own allocator: every allocation goes to the engine's memory manager under one
// label ("Animation" for an animator's records, "TempAlloc" for scratch), and each is freed on
// its own.

#include "Modules/Animation/Kinetra/KinetraAllocator.h"
#include "Runtime/Foundation/Memory/MemoryHub.h"

namespace kinetra::memory
{
class KinetraAllocator final : public Allocator
{
public:
    explicit KinetraAllocator(MemoryLabel label) : m_Label(label) {}

    void* Allocate(size_t size, size_t alignment) override
    {
        return MemoryAllocate(size, static_cast<int>(alignment), m_Label, kAllocateOptionNone, __FILE__, __LINE__);
    }
    // Null is accepted and ignored.
    void Deallocate(void* address) override
    {
        if (address != nullptr)
            MemoryFree(address, m_Label);
    }
    MemoryLabel GetLabel() const { return m_Label; }

private:
    MemoryLabel m_Label;
};
} // namespace kinetra::memory
