#pragma once

#include "Runtime/Player/CompressedFileStream.h"
#include "Runtime/Player/DiskCacheEntryWriter.h"

// A compressed ("KestoWeb") container downloaded for the cache: the decoder's output is written
// straight from its buffer into the inner files of a temporary folder of the cache, which
// becomes the cache entry when all data is in. Nothing is held in memory blocks.
class CompressedFileStreamDiskCache : public CompressedFileStream
{
public:
    static constexpr int kKind = 1;

    CompressedFileStreamDiskCache(const std::string& cacheURL, int32_t version);

    void AddFile(const std::string& name, uint32_t start, uint32_t end) override;
    // Stores the entry, then releases the decoder.
    void Complete() override;
    // Removes the stored entry of the URL and version, then releases the decoder.
    void Abort() override;
    int GetKind() const override { return kKind; }

    const DiskCacheEntryWriter& GetWriter() const { return m_Writer; }

protected:
    // Room and directory on the first output (the directory must lie within it), then the
    // files the output meets.
    void WriteDecompressed(size_t count) override;

private:
    DiskCacheEntryWriter m_Writer;
};
