#include "Runtime/Serialize/BlockCacheReader.h"

#include "Runtime/Foundation/Log/FormatString.h"
#include "Runtime/Foundation/Log/LogSink.h"

#include <algorithm>
#include <cassert>
#include <limits>

void BlockCacheReader::LockBlock(int64_t block)
{
    m_Block = block;
    m_Cacher->LockCacheBlock(static_cast<int32_t>(block), &m_BlockStart, &m_BlockEnd);
    m_Cursor = m_BlockStart;
    // The inline paths test against the block's end only, so it stops at the window's end.
    const uint64_t blockFirst = static_cast<uint64_t>(block) * m_BlockSize;
    const uint64_t blockBytes = static_cast<uint64_t>(m_BlockEnd - m_BlockStart);
    if (m_MaximumPosition < blockFirst + blockBytes)
        m_BlockEnd = m_MaximumPosition > blockFirst ? m_BlockStart + (m_MaximumPosition - blockFirst) : m_BlockStart;
}

void BlockCacheReader::UnlockBlock()
{
    if (m_Block >= 0)
        m_Cacher->UnlockCacheBlock(static_cast<int32_t>(m_Block));
}

void BlockCacheReader::InitRead(CacheReaderBase& cacher, uint64_t position, uint64_t size)
{
    assert(m_Block == -1 && "End the previous read first");
    m_Cacher = &cacher;
    m_BlockSize = cacher.GetCacheSize();
    m_MinimumPosition = position;
    m_MaximumPosition = size > std::numeric_limits<uint64_t>::max() - position ? std::numeric_limits<uint64_t>::max()
                                                                               : position + size;
    m_OutOfBounds = false;
    m_ActiveImage = nullptr;
    const uint64_t block = position / m_BlockSize;
    // A block index the cacher cannot name belongs to no source; the range check below refuses it.
    LockBlock(block > static_cast<uint64_t>(std::numeric_limits<int32_t>::max()) ? 0 : static_cast<int64_t>(block));
    UpdateReadCache(position);
}

uint64_t BlockCacheReader::End()
{
    const uint64_t position = GetPosition();
    CheckRange(position, 0);
    UnlockBlock();
    m_Block = -1;
    return position;
}

void BlockCacheReader::ReportOutOfBounds(uint64_t end, const char* comparison, uint64_t limit)
{
    const std::string message = FormatString(
        "The file '%s' is corrupted! Remove it and launch kesto again!\n[Position out of bounds! %zu %s %zu]",
        m_Cacher->GetPathName().c_str(), static_cast<size_t>(end), comparison, static_cast<size_t>(limit));
    ReportLogMessage(message.c_str(), 0, "", __LINE__, kLogModeError, 0);
    m_OutOfBounds = true;
}

void BlockCacheReader::CheckRange(uint64_t position, uint64_t size)
{
    if (m_OutOfBounds)
        return;
    const uint64_t end = size > std::numeric_limits<uint64_t>::max() - position ? std::numeric_limits<uint64_t>::max()
                                                                               : position + size;
    // The first failed test reports; the reader is then out of bounds and checks nothing more,
    // so one damaged object gives one message.
    if (end > m_Cacher->GetFileLength())
        ReportOutOfBounds(end, ">", m_Cacher->GetFileLength());
    else if (end > m_MaximumPosition)
        ReportOutOfBounds(end, ">", m_MaximumPosition);
    else if (position < m_MinimumPosition)
        ReportOutOfBounds(end, "<", m_MinimumPosition);
}

void BlockCacheReader::UpdateReadCache(uint64_t position)
{
    CheckRange(position, 0);
    if (m_OutOfBounds)
        return;
    const int64_t block = static_cast<int64_t>(position / m_BlockSize);
    if (block == m_Block)
    {
        m_Cursor = m_BlockStart + position % m_BlockSize;
        return;
    }
    UnlockBlock();
    LockBlock(block);
    m_Cursor = m_BlockStart + (position - static_cast<uint64_t>(block) * m_BlockSize);
}

void BlockCacheReader::Read(void* destination, uint64_t size)
{
    uint8_t* out = static_cast<uint8_t*>(destination);
    const uint64_t position = GetPosition();
    CheckRange(position, size);
    if (m_OutOfBounds)
    {
        std::memset(out, 0, size);
        return;
    }
    UpdateReadCache(position);
    // Normally one or two pieces (a value crossing one block end); the loop also serves longer reads.
    uint64_t done = 0;
    while (true)
    {
        const uint64_t inBlock = m_BlockEnd > m_Cursor ? static_cast<uint64_t>(m_BlockEnd - m_Cursor) : 0;
        const uint64_t piece = std::min(size - done, inBlock);
        if (piece > 0)
            std::memcpy(out + done, m_Cursor, piece);
        done += piece;
        if (done == size)
        {
            m_Cursor += piece;
            return;
        }
        UpdateReadCache(position + done);
        if (m_OutOfBounds || m_BlockEnd <= m_Cursor)
        {
            // The range check passed, so only a cacher giving fewer bytes than its length claims gets here.
            std::memset(out + done, 0, size - done);
            return;
        }
    }
}

void BlockCacheReader::ReadDirectAcrossBlocks(void* destination, uint64_t size)
{
    uint8_t* out = static_cast<uint8_t*>(destination);
    uint64_t position = GetPosition();
    CheckRange(position, size);
    if (m_OutOfBounds)
    {
        std::memset(out, 0, size);
        return;
    }
    uint64_t done = 0;
    if (position % m_BlockSize != 0)
    {
        const uint64_t head = std::min(size, m_BlockSize - position % m_BlockSize);
        Read(out, head);
        done = head;
        position += head;
    }
    const uint64_t end = std::min(m_Cacher->GetFileLength(), position + (size - done));
    const uint64_t whole = end > position ? (end - position) / m_BlockSize : 0;
    if (whole >= 1)
    {
        m_Cacher->DirectRead(out + done, position, whole * m_BlockSize);
        done += whole * m_BlockSize;
        position += whole * m_BlockSize;
        UpdateReadCache(position);
    }
    while (done < size && !m_OutOfBounds)
    {
        const uint64_t piece = std::min(size - done, m_BlockSize);
        Read(out + done, piece);
        done += piece;
    }
    if (done < size)
        std::memset(out + done, 0, size - done);
}

void BlockCacheReader::SkipAcrossBlocks(uint64_t size)
{
    const uint64_t position = GetPosition();
    UpdateReadCache(size > std::numeric_limits<uint64_t>::max() - position ? std::numeric_limits<uint64_t>::max()
                                                                          : position + size);
}

uint64_t BlockCacheReader::GetBytesLeft() const
{
    const uint64_t position = GetPosition();
    const uint64_t limit = std::min(m_MaximumPosition, m_Cacher->GetFileLength());
    return limit > position ? limit - position : 0;
}

bool BlockCacheReader::CanReadElementsAcrossBlocks(uint64_t count, uint64_t elementSize)
{
    if (m_OutOfBounds)
        return false;
    const uint64_t position = GetPosition();
    const uint64_t bytes = elementSize != 0 && count > std::numeric_limits<uint64_t>::max() / elementSize
                               ? std::numeric_limits<uint64_t>::max()
                               : count * elementSize;
    CheckRange(position, bytes);
    return !m_OutOfBounds;
}

uint8_t* BlockCacheReader::GetResourceImageData(uint64_t offset, uint64_t size)
{
    ResourceImage* image = m_ActiveImage;
    if (image != nullptr && image->GetData() != nullptr && offset <= image->GetSize() &&
        size <= image->GetSize() - offset)
        return image->GetData() + offset;
    const std::string path = m_Cacher != nullptr ? m_Cacher->GetPathName() : std::string();
    const std::string message = "Resource image for '" + path + "' couldn't be loaded!";
    ReportLogMessage(message.c_str(), 0, "", __LINE__, kLogModeError, 0);
    return nullptr;
}

void BlockCacheReader::GetStreamedResourceInfo(uint64_t offset, uint64_t size, StreamedResource& record) const
{
    record.offset = offset;
    record.size = size;
    record.path = m_ActiveImage != nullptr ? m_ActiveImage->GetPath() : std::string();
}
