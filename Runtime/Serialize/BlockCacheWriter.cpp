#include "Runtime/Serialize/BlockCacheWriter.h"

#include <algorithm>
#include <cassert>

void BlockCacheWriter::InitWrite(CacheWriterBase& cacher)
{
    assert(cacher.GetCacheSize() % 4 == 0);
    m_Cacher = &cacher;
    m_Block = 0;
    m_Cacher->LockCacheBlock(0, &m_BlockStart, &m_BlockEnd);
    m_Cursor = m_BlockStart;
}

bool BlockCacheWriter::CompleteWriting()
{
    const uint64_t position = GetPosition();
    m_Cacher->UnlockCacheBlock(m_Block);
    m_Block = -1;
    return m_Cacher->CompleteWriting(position);
}

void BlockCacheWriter::UpdateWriteCache(uint64_t position)
{
    const uint64_t blockSize = m_Cacher->GetCacheSize();
    const int32_t block = static_cast<int32_t>(position / blockSize);
    if (block != m_Block)
    {
        m_Cacher->UnlockCacheBlock(m_Block);
        m_Block = block;
        m_Cacher->LockCacheBlock(block, &m_BlockStart, &m_BlockEnd);
    }
    m_Cursor = m_BlockStart + (position - static_cast<uint64_t>(m_Block) * blockSize);
}

void BlockCacheWriter::Write(const void* source, uint64_t size)
{
    assert(size <= m_Cacher->GetCacheSize());
    const uint8_t* in = static_cast<const uint8_t*>(source);
    const uint64_t position = GetPosition();
    const uint64_t first = std::min(size, static_cast<uint64_t>(m_BlockEnd - m_Cursor));
    std::memcpy(m_Cursor, in, first);
    UpdateWriteCache(position + size);
    if (first < size)
        std::memcpy(m_BlockStart, in + first, size - first);
}

void BlockCacheWriter::WriteBytes(const void* source, uint64_t size)
{
    // Empty containers hand over no storage at all.
    if (size == 0)
        return;
    if (static_cast<uint64_t>(m_BlockEnd - m_Cursor) > size)
    {
        std::memcpy(m_Cursor, source, size);
        m_Cursor += size;
        return;
    }
    const uint8_t* in = static_cast<const uint8_t*>(source);
    const uint64_t piece = m_Cacher->GetCacheSize();
    for (uint64_t done = 0; done < size; done += piece)
        Write(in + done, std::min(piece, size - done));
}

void BlockCacheWriter::Align()
{
    while ((m_Cursor - m_BlockStart) % 4 != 0)
        WriteUInt8(0);
}
