#pragma once

#include "Runtime/Player/DiskCacheEntryWriter.h"
#include "Runtime/Player/UncompressedFileStream.h"

#include <memory>

// A stored ("KestoRaw") container downloaded for the cache: its inner files are written into a
// temporary folder of the cache as the data arrives, through one staging buffer, and the folder
// becomes the cache entry when all data is in. Nothing is held in memory blocks.
class UncompressedFileStreamDiskCache : public UncompressedFileStream
{
public:
    static constexpr int kKind = 3;
    static constexpr size_t kStagingSize = 262144;

    UncompressedFileStreamDiskCache(const std::string& cacheURL, int32_t version, uint64_t expectedSize);

    void AddFile(const std::string& name, uint32_t start, uint32_t end) override;
    // Stores the entry.
    void Complete() override;
    // Removes the stored entry of the URL and version.
    void Abort() override;
    void Feed(const uint8_t* data, size_t length) override;
    int GetKind() const override { return kKind; }

    const DiskCacheEntryWriter& GetWriter() const { return m_Writer; }

private:
    // Room and directory on the first data, then the files the portion meets.
    void WriteBlock(const uint8_t* data, size_t length);

    DiskCacheEntryWriter m_Writer;
    bool m_DirectoryRead = false;
    std::unique_ptr<uint8_t[]> m_Staging;
};
