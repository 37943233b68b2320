#include "Runtime/Serialize/MemoryCacherReadBlocks.h"

#include <algorithm>
#include <cassert>
#include <cstring>

MemoryCacherReadBlocks::MemoryCacherReadBlocks(uint8_t* const* blocks, int32_t length, uint64_t blockSize)
    : m_Blocks(blocks), m_Length(length), m_BlockSize(blockSize)
{
    assert(blockSize > 0 && blockSize % 4 == 0);
}

void MemoryCacherReadBlocks::LockCacheBlock(int32_t block, uint8_t** start, uint8_t** end)
{
    const uint64_t length = GetFileLength();
    const uint64_t first = static_cast<uint64_t>(block) * m_BlockSize;
    if (block < 0 || first >= length)
    {
        // A cursor standing exactly at the end of a source whose length is a multiple of the
        // block size asks for the block after the last; it gets an empty range, not a table overrun.
        uint8_t* past = length == 0 ? nullptr : m_Blocks[(length - 1) / m_BlockSize] + ((length - 1) % m_BlockSize) + 1;
        *start = past;
        *end = past;
        return;
    }
    *start = m_Blocks[block];
    *end = *start + std::min(m_BlockSize, length - first);
}

void MemoryCacherReadBlocks::DirectRead(void* destination, uint64_t position, uint64_t size)
{
    if (size == 0)
        return;
    const uint64_t length = GetFileLength();
    uint8_t* out = static_cast<uint8_t*>(destination);
    // Bytes past the end of the source read as zeros.
    if (position >= length)
    {
        std::memset(out, 0, size);
        return;
    }
    const uint64_t readable = std::min(size, length - position);
    if (readable < size)
        std::memset(out + readable, 0, size - readable);
    const uint64_t lastByte = position + readable - 1;
    for (uint64_t block = position / m_BlockSize; block <= lastByte / m_BlockSize; ++block)
    {
        uint8_t* start = nullptr;
        uint8_t* end = nullptr;
        LockCacheBlock(static_cast<int32_t>(block), &start, &end);
        const uint64_t blockFirst = block * m_BlockSize;
        const uint64_t from = std::max(position, blockFirst);
        const uint64_t to = std::min(position + readable, blockFirst + static_cast<uint64_t>(end - start));
        if (to > from)
            std::memcpy(out + (from - position), start + (from - blockFirst), to - from);
        UnlockCacheBlock(static_cast<int32_t>(block));
    }
}
