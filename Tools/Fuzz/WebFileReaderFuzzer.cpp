// libFuzzer driver for the web-file reader: a container the header parse accepts (as a web
// request would hand it over) is pushed in pieces whose sizes come from the input, the worker
// unpacks it, and the frame's update takes its levels in. Whatever the bytes, the reader ends
// done or failed, and every file it lists lies within the bytes processed and reads back whole.

#include "Tools/Fuzz/FuzzEngineStart.h"
#include "Runtime/Player/WebFileReader.h"
#include "Runtime/Player/WebFileReaderRegistry.h"

#include <cstddef>
#include <cstdint>
#include <thread>
#include <vector>

namespace
{
// The readers' waits: a yield, so one input does not take a tenth of a second of polling.
void YieldInsteadOfSleeping(double) { std::this_thread::yield(); }
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartEngineForFuzzing();
    SetWebFileReaderSleepFunction(&YieldInsteadOfSleeping);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    WebFileHeader header;
    if (ParseWebFileHeader(header, data, data + size) != kWebFileHeaderComplete)
        return 0;
    // The last byte picks an expected CRC now and then, so the check runs on damaged data too.
    const uint32_t crc = size > 0 && data[size - 1] % 4 == 0 ? 0x414FA339u : 0;
    WebFileReader* reader = new WebFileReader(nullptr, 0, crc);
    reader->AddRef();
    uint32_t state = uint32_t(size) * 2654435761u;
    for (size_t at = 0; at < size;)
    {
        state = state * 1664525u + 1013904223u;
        const size_t piece = 1 + (state >> 8) % (state % 3 == 0 ? 200000 : 9000);
        const size_t count = piece < size - at ? piece : size - at;
        reader->FeedDownloadedData(data + at, count, at + count == size);
        at += count;
        if (state % 5 == 0)
            UpdateAllWebFileReaders();
    }
    reader->WaitForWorker();
    UpdateAllWebFileReaders();
    if (!reader->IsComplete() && !reader->IsFailed())
        __builtin_trap();
    if (FileStream* stream = reader->GetStream())
    {
        std::vector<uint8_t> bytes;
        for (const WebFileEntry& entry : stream->GetFiles())
        {
            if (entry.end > stream->GetProcessedSize() || entry.start > entry.end)
                __builtin_trap();
            if (stream->ReadFileBytes(entry, bytes) && bytes.size() != entry.end - entry.start)
                __builtin_trap();
        }
    }
    reader->Release();
    return 0;
}
