#pragma once
// A bump allocator over a chain of blocks: constants are built in it piece by piece and freed
// all at once by Reset. Single allocations carry no header and are never freed.

#include "Modules/Animation/Kinetra/KinetraAllocator.h"

#include <cstddef>
#include <cstdint>

namespace kinetra::memory
{
class ChainedAllocator final : public Allocator
{
public:
    // What clips, avatars and controllers use; animators take kAnimatorBlockSize.
    static constexpr size_t kDefaultBlockSize = 4096;
    static constexpr size_t kAnimatorBlockSize = 262144;
    static constexpr size_t kMaxAlignment = 16;

    explicit ChainedAllocator(size_t blockSize = kDefaultBlockSize) : m_BlockSize(blockSize) {}
    ~ChainedAllocator() { Reset(); }
    ChainedAllocator(const ChainedAllocator&) = delete;
    ChainedAllocator& operator=(const ChainedAllocator&) = delete;

    // Alignments above kMaxAlignment are refused (null): blocks start 16-byte aligned.
    void* Allocate(size_t size, size_t alignment) override
    {
        const uintptr_t padding = alignment - 1;
        if (m_Current == nullptr || alignment > kMaxAlignment || (alignment & padding) != 0 ||
            size > m_CurrentEnd - m_Position || m_CurrentEnd - m_Position - size < padding)
            return AllocateSlow(size, alignment);
        const uintptr_t result = (m_Position + padding) & ~padding;
        m_Position = result + size;
        return reinterpret_cast<void*>(result);
    }
    void Deallocate(void*) override {}

    // The following allocations come from a fresh block with at least size bytes of room; the
    // room left in the previous block is not used again. Size 0 changes nothing.
    void Reserve(size_t size);
    // Frees every block; the block size stays.
    void Reset();

    size_t GetBlockSize() const { return m_BlockSize; }
    void SetBlockSize(size_t blockSize) { m_BlockSize = blockSize; }
    size_t GetBlockCount() const;
    // The room of the block allocations come from, and how much of it is used.
    uint8_t* GetCurrentRoomStart() const;
    size_t GetCurrentRoomSize() const;
    size_t GetCurrentUsedSize() const;

    // For a reader that bumps over a run of allocations in locals (LocalCursorBlobReader): the
    // free span of the current room (both 0 before the first block). The position is handed back
    // before any other use of the allocator and stays inside the span.
    uintptr_t GetRoomPosition() const { return m_Position; }
    uintptr_t GetRoomEnd() const { return m_CurrentEnd; }
    void SetRoomPosition(uintptr_t position) { m_Position = position; }

private:
    struct BlockHeader
    {
        BlockHeader* next;
        uint8_t* room;
        size_t roomSize;
    };

    void* AllocateSlow(size_t size, size_t alignment);
    static BlockHeader* CreateBlock(size_t roomSize);
    void Append(BlockHeader* block);

    BlockHeader* m_First = nullptr;
    BlockHeader* m_Current = nullptr;
    uintptr_t m_Position = 0;
    uintptr_t m_CurrentEnd = 0;
    size_t m_BlockSize;
};
} // namespace kinetra::memory
