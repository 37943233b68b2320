#pragma once
// The animator's own allocator: every allocation goes to the engine's memory manager under one
// label ("Animation" for an animator's records, "TempAlloc" for scratch), and each is freed on
// its own. Beside it, an allocator over a buffer the caller supplies.

#include "Modules/Animation/Kinetra/KinetraAllocator.h"
#include "Runtime/Foundation/Memory/MemoryHub.h"

#include <cstdint>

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

// Pieces of one buffer the caller owns, handed out in order; nothing is given back.
class InPlaceAllocator final : public Allocator
{
public:
    InPlaceAllocator(void* buffer, size_t size) : m_Position(static_cast<char*>(buffer)), m_Start(m_Position), m_Size(size) {}

    // Null when the piece would end beyond the buffer.
    void* Allocate(size_t size, size_t alignment) override
    {
        const uintptr_t position = reinterpret_cast<uintptr_t>(m_Position);
        const uintptr_t aligned = (position + alignment - 1) & ~(static_cast<uintptr_t>(alignment) - 1);
        const uintptr_t end = reinterpret_cast<uintptr_t>(m_Start) + m_Size;
        if (aligned < position || aligned > end || size > end - aligned)
            return nullptr;
        m_Position = m_Start + (aligned - reinterpret_cast<uintptr_t>(m_Start)) + size;
        return m_Start + (aligned - reinterpret_cast<uintptr_t>(m_Start));
    }
    void Deallocate(void*) override {}

private:
    char* m_Position;
    char* m_Start;
    size_t m_Size;
};
} // namespace kinetra::memory
