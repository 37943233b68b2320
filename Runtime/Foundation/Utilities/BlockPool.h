#pragma once

#include "Runtime/Foundation/Memory/MemoryLabel.h"
#include "Runtime/Foundation/Utilities/DynamicArray.h"

#include <cstddef>
#include <cstdint>

// Fixed-size blocks carved from slabs under one memory label. Freed blocks go to the front
// of a free list and are handed out again first; slabs are returned only when the pool dies.
class BlockPool
{
public:
    // Blocks are at least 8 bytes, since a free block holds the link to the next one.
    BlockPool(int32_t blockSize, int32_t slabSize, MemoryLabel label);
    ~BlockPool();
    BlockPool(const BlockPool&) = delete;
    BlockPool& operator=(const BlockPool&) = delete;

    // A block, or null when the request exceeds the block size or no slab could be had
    // (both reported; the pool stays usable).
    void* Allocate(size_t requested);
    void* AllocateBlock() { return Allocate(static_cast<size_t>(m_BlockSize)); }
    // Null does nothing. Ownership is not checked.
    void Deallocate(void* block);

    int32_t GetBlockSize() const { return m_BlockSize; }
    int32_t GetSlabSize() const { return m_SlabSize; }
    int32_t GetBlocksPerSlab() const { return m_BlocksPerSlab; }
    size_t GetSlabCount() const { return m_Slabs.size(); }
    MemoryLabel GetLabel() const { return m_Label; }

private:
    void AddSlab();

    int32_t m_BlockSize;
    int32_t m_SlabSize;
    int32_t m_BlocksPerSlab;
    DynamicArray<void*> m_Slabs;
    void* m_FreeList = nullptr;
    bool m_Grow = true;
    MemoryLabel m_Label;
};

// Hands a pool allocated under "PoolAlloc" to the process-wide pool list, which destroys
// and frees it at engine shutdown.
void RegisterBlockPool(BlockPool* pool);
// Number of pools in the list (for diagnostics).
size_t GetRegisteredBlockPoolCount();
