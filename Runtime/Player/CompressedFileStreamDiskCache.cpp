#include "Runtime/Player/CompressedFileStreamDiskCache.h"

#include <algorithm>

namespace
{
constexpr char kNoRoomInCache[] = "Not enough space in cache to write file.";
constexpr char kNoTempFolderForCache[] = "Couldn't write to cache file!";
} // namespace

CompressedFileStreamDiskCache::CompressedFileStreamDiskCache(const std::string& cacheURL, int32_t version)
    : m_Writer(cacheURL, version)
{
    // Without a folder of its own every file would land beside the program.
    if (m_Writer.GetTempFolder().empty())
        SetError(kNoTempFolderForCache);
}

void CompressedFileStreamDiskCache::AddFile(const std::string& name, uint32_t start, uint32_t end)
{
    m_Files.push_back(WebFileEntry{name, end, nullptr, start});
}

void CompressedFileStreamDiskCache::Complete()
{
    if (!HasError())
    {
        const std::string error = m_Writer.Store(m_Files);
        if (!error.empty())
            SetError(error);
    }
    CompressedFileStream::Complete();
}

void CompressedFileStreamDiskCache::Abort()
{
    const std::string error = m_Writer.RemoveStoredEntry();
    if (!error.empty())
        SetError(error);
    CompressedFileStream::Abort();
}

void CompressedFileStreamDiskCache::WriteDecompressed(size_t count)
{
    const uint64_t position = GetProcessedSize();
    if (position == 0)
    {
        if (!DiskCacheEntryWriter::MakeRoom(GetTotalSize()))
        {
            SetError(kNoRoomInCache);
            return;
        }
        if (!ReadDirectory(GetOutputBuffer(), count))
            return;
    }
    const size_t length = size_t(std::min<uint64_t>(count, GetTotalSize() - position));
    const std::string error = m_Writer.WritePiece(m_Files, position, GetOutputBuffer(), length);
    if (!error.empty())
        SetError(error);
}
