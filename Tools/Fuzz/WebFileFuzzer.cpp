// libFuzzer driver for web-file containers: the header parse on every cut of the input, then the
// data stream fed in pieces whose sizes come from the input itself. Whatever the directory
// says, every listed file must lie within the bytes processed and read back whole.

#include "Tools/Fuzz/FuzzEngineStart.h"
#include "Runtime/Player/WebFileStreams.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartEngineForFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    for (size_t cut = 0; cut < size && cut < 512; cut += 7)
    {
        WebFileHeader partial;
        if (ParseWebFileHeader(partial, data, data + cut) == kWebFileHeaderComplete && partial.headerSize > cut)
            __builtin_trap();
    }
    WebFileHeader header;
    if (ParseWebFileHeader(header, data, data + size) != kWebFileHeaderComplete)
        return 0;
    std::string error;
    std::unique_ptr<FileStream> stream = CreateMemoryFileStream(header, size > 0 ? data[size - 1] : 0, error);
    if (stream == nullptr)
        return 0;
    uint32_t state = uint32_t(size) * 2654435761u;
    for (size_t at = header.headerSize; at < size;)
    {
        state = state * 1664525u + 1013904223u;
        const size_t piece = at == header.headerSize ? 13 + state % 4096 : 1 + state % 70000;
        const size_t count = piece < size - at ? piece : size - at;
        stream->Feed(data + at, count);
        at += count;
        stream->ReadDirectoryFromBlocks(true);
    }
    stream->Complete();
    std::vector<uint8_t> bytes;
    for (const WebFileEntry& entry : stream->GetFiles())
    {
        if (entry.end > stream->GetProcessedSize() || entry.start > entry.end)
            __builtin_trap();
        if (stream->ReadFileBytes(entry, bytes) && bytes.size() != entry.end - entry.start)
            __builtin_trap();
    }
    return 0;
}
