#include "Runtime/Player/WebFileStreams.h"

#include "Runtime/Player/CompressedFileStreamMemory.h"
#include "Runtime/Player/UncompressedFileStream.h"

std::unique_ptr<FileStream> CreateMemoryFileStream(const WebFileHeader& header, uint32_t expectedCrc, std::string& error)
{
    std::unique_ptr<FileStream> stream;
    if (!header.valid)
    {
        error = "Invalid Kesto Web File (Can't parse header).";
        return stream;
    }
    if (header.compressed)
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
        stream = std::make_unique<UncompressedFileStream>(length);
    }
    stream->SetExpectedCrc(expectedCrc);
    return stream;
}
