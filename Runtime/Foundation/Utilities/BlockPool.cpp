#include "Runtime/Foundation/Utilities/BlockPool.h"

#include "Runtime/Foundation/Log/FormatString.h"
#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Foundation/Memory/AddressCheckerMarks.h"
#include "Runtime/Foundation/Memory/MemoryHub.h"
#include "Runtime/Foundation/Utilities/StartupTable.h"

#include <algorithm>
#include <cassert>
#include <climits>
#include <cstring>
#include <new>

namespace
{
constexpr int32_t kMinimumBlockSize = 8;
constexpr int kSlabAlignment = 16;

void* NextFree(void* block)
{
    void* next;
    std::memcpy(&next, block, sizeof(next));
    return next;
}

void SetNextFree(void* block, void* next)
{
    std::memcpy(block, &next, sizeof(next));
}
} // namespace

BlockPool::BlockPool(int32_t blockSize, int32_t slabSize, MemoryLabel label)
    : m_BlockSize(std::max(blockSize, kMinimumBlockSize))
    , m_SlabSize(std::max(slabSize, 0))
    , m_BlocksPerSlab(m_SlabSize / m_BlockSize)
    , m_Slabs(label)
    , m_Label(label)
{
}

BlockPool::~BlockPool()
{
    for (void* slab : m_Slabs)
        MemoryFree(slab, m_Label);
    m_Slabs.Clear();
    m_FreeList = nullptr;
}

void* BlockPool::Allocate(size_t requested)
{
    if (requested > static_cast<size_t>(m_BlockSize))
    {
        const int shown = requested > static_cast<size_t>(INT_MAX) ? INT_MAX : static_cast<int>(requested);
        const std::string message =
            FormatString("requested larger amount than block size! requested: %d, blocksize: %d", shown, m_BlockSize);
        ReportLogMessage(message.c_str(), 0, "", 144, kLogModeError, 0);
        return nullptr;
    }
    if (m_FreeList == nullptr && m_Grow)
        AddSlab();
    if (m_FreeList == nullptr)
        return nullptr;
    void* block = m_FreeList;
    // Free blocks, their links included, are not addressable (see Deallocate); what is handed
    // out is the requested bytes only.
    MarkAddressable(block, static_cast<size_t>(m_BlockSize));
    m_FreeList = NextFree(block);
    MarkNotAddressable(static_cast<char*>(block) + requested, static_cast<size_t>(m_BlockSize) - requested);
    return block;
}

void BlockPool::Deallocate(void* block)
{
    if (block == nullptr)
        return;
    MarkAddressable(block, sizeof(void*));
    SetNextFree(block, m_FreeList);
    MarkNotAddressable(block, static_cast<size_t>(m_BlockSize));
    m_FreeList = block;
}

void BlockPool::AddSlab()
{
    // A slab too small for two blocks still supplies one, so it must hold at least that one.
    const int32_t blocks = std::max(m_BlocksPerSlab, 1);
    const size_t bytes = std::max(static_cast<size_t>(m_SlabSize), static_cast<size_t>(m_BlockSize));
    char* slab = static_cast<char*>(
        MemoryAllocate(bytes, kSlabAlignment, m_Label, kAllocateOptionReturnNullIfOutOfMemory, "", __LINE__));
    void** slot = slab != nullptr ? m_Slabs.AppendSlot() : nullptr;
    if (slot == nullptr)
    {
        if (slab != nullptr)
            MemoryFree(slab, m_Label);
        ReportLogMessage("out of memory!", 0, "", 125, kLogModeError, 0);
        return;
    }
    *slot = slab;
    for (int32_t i = 0; i + 1 < blocks; ++i)
        SetNextFree(slab + static_cast<size_t>(i) * m_BlockSize, slab + static_cast<size_t>(i + 1) * m_BlockSize);
    SetNextFree(slab + static_cast<size_t>(blocks - 1) * m_BlockSize, m_FreeList);
    MarkNotAddressable(slab, bytes);
    m_FreeList = slab;
}

namespace
{
DynamicArray<BlockPool*>* s_PoolList = nullptr;

void CreatePoolList()
{
    if (s_PoolList != nullptr)
        return;
    void* storage = MemoryAllocate(sizeof(DynamicArray<BlockPool*>), alignof(DynamicArray<BlockPool*>), kMemPoolAlloc,
                                   kAllocateOptionNone, "", __LINE__);
    s_PoolList = new (storage) DynamicArray<BlockPool*>(kMemPoolAlloc);
}

void DestroyPoolList()
{
    if (s_PoolList == nullptr)
        return;
    for (BlockPool* pool : *s_PoolList)
    {
        pool->~BlockPool();
        MemoryFree(pool, kMemPoolAlloc);
    }
    s_PoolList->~DynamicArray<BlockPool*>();
    MemoryFree(s_PoolList, kMemPoolAlloc);
    s_PoolList = nullptr;
}

StartupShutdownRegistration s_PoolListRegistration(CreatePoolList, DestroyPoolList);
} // namespace

void RegisterBlockPool(BlockPool* pool)
{
    assert(pool != nullptr);
    // A pool registered before the engine started still needs its list.
    CreatePoolList();
    s_PoolList->push_back(pool);
}

size_t GetRegisteredBlockPoolCount()
{
    return s_PoolList != nullptr ? s_PoolList->size() : 0;
}
