#include "Runtime/Player/WebFileStreams.h"

#include "Runtime/Player/CompressedFileStreamDiskCache.h"
#include "Runtime/Player/CompressedFileStreamMemory.h"
#include "Runtime/Player/UncompressedFileStream.h"
#include "Runtime/Player/UncompressedFileStreamDiskCache.h"

namespace
{
std::unique_ptr<FileStream> CreateFileStreamFor(const WebFileHeader& header, const std::string* cacheURL, int32_t version,
                                                uint32_t expectedCrc, std::string& error)
{
    std::unique_ptr<FileStream> stream;
    if (!header.valid)
    {
        error = "Invalid Kesto Web File (Can't parse header).";
        return stream;
    }
    if (header.compressed && cacheURL != nullptr)
        stream = std::make_unique<CompressedFileStreamDiskCache>(*cacheURL, version);
    else if (header.compressed)
        stream = std::make_unique<CompressedFileStreamMemory>();
    else
    {
        // A stored container must say how long its data is.
        uint32_t length = 0;
        if (!GetRawDataLength(header, length))
        {
            error = "Invalid Kesto Web File (Can't parse header).";
            return stream;
        }
        if (cacheURL != nullptr)
            stream = std::make_unique<UncompressedFileStreamDiskCache>(*cacheURL, version, length);
        else
            stream = std::make_unique<UncompressedFileStream>(length);
    }
    stream->SetExpectedCrc(expectedCrc);
    return stream;
}
} // namespace

std::unique_ptr<FileStream> CreateMemoryFileStream(const WebFileHeader& header, uint32_t expectedCrc, std::string& error)
{
    return CreateFileStreamFor(header, nullptr, 0, expectedCrc, error);
}

std::unique_ptr<FileStream> CreateDiskCacheFileStream(const WebFileHeader& header, const std::string& cacheURL,
                                                      int32_t version, uint32_t expectedCrc, std::string& error)
{
    return CreateFileStreamFor(header, &cacheURL, version, expectedCrc, error);
}
