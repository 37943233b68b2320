#include "Runtime/Serialize/BlockMemoryCacheWriter.h"

#include "Runtime/Foundation/Memory/MemoryHub.h"

#include <cassert>

BlockMemoryCacheWriter::BlockMemoryCacheWriter(MemoryLabel label) : m_Label(label) {}

BlockMemoryCacheWriter::~BlockMemoryCacheWriter()
{
    assert(m_LockCount == 0);
    for (uint8_t* block : m_Blocks)
        MemoryFree(block, m_Label);
}

void BlockMemoryCacheWriter::LockCacheBlock(int32_t block, uint8_t** start, uint8_t** end)
{
    assert(block >= 0);
    while (m_Blocks.size() <= static_cast<size_t>(block))
        m_Blocks.push_back(
            static_cast<uint8_t*>(MemoryAllocate(kBlockSize, 16, m_Label, kAllocateOptionNone, "", __LINE__)));
    ++m_LockCount;
    *start = m_Blocks[block];
    *end = *start + kBlockSize;
}

void BlockMemoryCacheWriter::UnlockCacheBlock(int32_t)
{
    assert(m_LockCount > 0);
    --m_LockCount;
}

bool BlockMemoryCacheWriter::CompleteWriting(uint64_t size)
{
    m_Size = size;
    return true;
}
