#include "Runtime/Serialize/FileCacherRead.h"

#include "Runtime/Foundation/Files/BaseDirectory.h"
#include "Runtime/Foundation/Files/FileUtilities.h"
#include "Runtime/Foundation/Log/FormatString.h"
#include "Runtime/Foundation/Log/LogSink.h"

#include <algorithm>
#include <cassert>
#include <cstring>

FileCacherRead::FileCacherRead(const std::string& path, uint64_t blockSize, uint64_t maxCachedBlocks)
    : m_BlockSize(blockSize), m_MaxCachedBlocks(maxCachedBlocks), m_Path(MakeAbsolutePath(path))
{
    assert(blockSize > 0 && blockSize % 4 == 0);
    // The length is kept as the file layer's 32-bit positions see it.
    m_FileSize = static_cast<int32_t>(FileLength(m_Path));
    if (!m_File.Open(m_Path, FileOpenMode::Read, kFileOpenSilent))
    {
        const std::string message = FormatString("Could not open file %s for read", m_Path.c_str());
        ReportLogMessage(message.c_str(), 0, "", __LINE__, kLogModeError, 0);
        m_FileSize = 0;
    }
}

FileCacherRead::~FileCacherRead()
{
    for (auto& entry : m_CachedBlocks)
        MemoryFree(entry.second.data, kMemFile);
    m_CachedBlocks.clear();
    if (m_File.IsOpen())
        m_File.Close();
}

uint64_t FileCacherRead::ValidBytesInBlock(int32_t block) const
{
    const int64_t left = m_FileSize - static_cast<int64_t>(block) * static_cast<int64_t>(m_BlockSize);
    if (left < 1)
        return 0;
    return std::min<uint64_t>(static_cast<uint64_t>(left), m_BlockSize);
}

void FileCacherRead::LockCacheBlock(int32_t block, uint8_t** start, uint8_t** end)
{
    auto found = m_CachedBlocks.find(block);
    if (found == m_CachedBlocks.end())
    {
        if (m_CachedBlocks.size() >= m_MaxCachedBlocks)
            EvictOneBlock();
        CacheBlock entry;
        entry.block = block;
        entry.data = static_cast<uint8_t*>(MemoryAllocate(m_BlockSize, 16, kMemFile, kAllocateOptionNone, "", __LINE__));
        const uint64_t valid = ValidBytesInBlock(block);
        uint64_t filled = 0;
        if (valid >= 1 && m_File.IsOpen())
        {
            const int64_t got = m_File.Read(static_cast<int32_t>(block * static_cast<int64_t>(m_BlockSize)), entry.data,
                                            static_cast<int32_t>(valid));
            filled = got > 0 ? static_cast<uint64_t>(got) : 0;
        }
        // A file that shrank since its length was taken must not hand out stale heap bytes.
        if (filled < valid)
            std::memset(entry.data + filled, 0, valid - filled);
        found = m_CachedBlocks.emplace(block, entry).first;
    }
    CacheBlock& entry = found->second;
    entry.lastUse = ++m_UseCounter;
    ++entry.lockCount;
    *start = entry.data;
    *end = entry.data + ValidBytesInBlock(block);
}

void FileCacherRead::UnlockCacheBlock(int32_t block)
{
    auto found = m_CachedBlocks.find(block);
    assert(found != m_CachedBlocks.end() && found->second.lockCount > 0);
    if (found == m_CachedBlocks.end() || found->second.lockCount <= 0)
        return;
    if (--found->second.lockCount == 0 && m_CachedBlocks.size() > m_MaxCachedBlocks)
        EvictOneBlock();
}

void FileCacherRead::EvictOneBlock()
{
    // The map is ordered by block index, so on equal stamps the lowest index is found first.
    auto victim = m_CachedBlocks.end();
    for (auto it = m_CachedBlocks.begin(); it != m_CachedBlocks.end(); ++it)
    {
        if (it->second.lockCount != 0)
            continue;
        if (victim == m_CachedBlocks.end() || it->second.lastUse < victim->second.lastUse)
            victim = it;
    }
    if (victim == m_CachedBlocks.end())
        return;
    MemoryFree(victim->second.data, kMemFile);
    m_CachedBlocks.erase(victim);
}

void FileCacherRead::DirectRead(void* destination, uint64_t position, uint64_t size)
{
    const uint64_t available =
        static_cast<uint64_t>(m_FileSize) > position ? static_cast<uint64_t>(m_FileSize) - position : 0;
    if (size > available)
        ReportLogMessage("m_FileSize - position < size", 0, "", __LINE__, kLogModeError, 0);
    uint64_t got = 0;
    if (available > 0 && m_File.IsOpen())
    {
        const int64_t result = m_File.Read(static_cast<int32_t>(position), destination,
                                           static_cast<int32_t>(std::min(size, available)));
        got = result > 0 ? static_cast<uint64_t>(result) : 0;
    }
    if (got < size)
        std::memset(static_cast<uint8_t*>(destination) + got, 0, size - got);
}

void* FileCacherRead::GetAddressOfMemory()
{
    ReportLogMessage("GetAddressOfMemory called on CacheReaderBase which does not support it", 0, "", __LINE__,
                     kLogModeError, 0);
    return nullptr;
}
