#include "Runtime/Player/UncompressedFileStreamDiskCache.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr char kNoRoom[] = "Not enough space in cache to write file.";
constexpr char kNoTempFolder[] = "Couldn't write to cache file!";
} // namespace

UncompressedFileStreamDiskCache::UncompressedFileStreamDiskCache(const std::string& cacheURL, int32_t version,
                                                                 uint64_t expectedSize)
    : UncompressedFileStream(expectedSize), m_Writer(cacheURL, version)
{
    // Without a folder of its own every file would land beside the program.
    if (m_Writer.GetTempFolder().empty())
        SetError(kNoTempFolder);
}

void UncompressedFileStreamDiskCache::AddFile(const std::string& name, uint32_t start, uint32_t end)
{
    m_Files.push_back(WebFileEntry{name, end, nullptr, start});
}

void UncompressedFileStreamDiskCache::Complete()
{
    if (HasError())
        return;
    const std::string error = m_Writer.Store(m_Files);
    if (!error.empty())
        SetError(error);
}

void UncompressedFileStreamDiskCache::Abort()
{
    const std::string error = m_Writer.RemoveStoredEntry();
    if (!error.empty())
        SetError(error);
}

void UncompressedFileStreamDiskCache::Feed(const uint8_t* data, size_t length)
{
    if (HasError())
        return;
    if (m_Staging == nullptr)
        m_Staging = std::make_unique<uint8_t[]>(kStagingSize);
    if (length == 0 || GetProcessedSize() > m_ExpectedSize)
        return;
    while (length > 0 && !HasError())
    {
        const size_t portion = std::min(length, kStagingSize);
        std::memcpy(m_Staging.get(), data, portion);
        WriteBlock(m_Staging.get(), portion);
        m_Received.fetch_add(portion, std::memory_order_acq_rel);
        data += portion;
        length -= portion;
    }
}

void UncompressedFileStreamDiskCache::WriteBlock(const uint8_t* data, size_t length)
{
    if (!m_DirectoryRead)
    {
        if (!ReadDirectory(data, length))
            return;
        if (!DiskCacheEntryWriter::MakeRoom(m_ExpectedSize))
        {
            SetError(kNoRoom);
            return;
        }
        m_DirectoryRead = true;
    }
    const std::string error = m_Writer.WritePiece(m_Files, GetProcessedSize(), data, length);
    if (!error.empty())
        SetError(error);
}
