// A 50 MB "KestoWeb" container through the web-file reader, pushed as a fast download would
// push it, against one LzmaDecode call over the same coded bytes in the same run. The reader
// benchmark reports its speed as a share of that call's ("of_one_decode_call", 1.0 = as fast;
// the best of three of each; the call decoding into warm memory, and into a buffer made for it)
// and the memory it holds besides the blocks: the most segments in flight and the bytes taken
// from the "File" label (segments, output buffer, dictionary).
#include "Runtime/Foundation/Memory/MemoryHub.h"
#include "Runtime/Player/SegmentPool.h"
#include "Runtime/Player/WebFileReader.h"
#include "Runtime/Player/WebFileStreams.h"
#include "Tools/WebFile/WebFileWriter.h"

#include <benchmark/benchmark.h>

#include <lzma/LzmaDec.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace
{
constexpr size_t kDataSize = 50u << 20;
constexpr size_t kDownloadPiece = 65536;

// Text-like data of a small vocabulary, about as compressible as a bundle's serialized files.
std::vector<WebFileInnerFile> MakeFiles()
{
    static const char* const kWords[] = {"m_GameObject", "m_Enabled", "m_Name", "Transform", "m_LocalPosition",
                                         "m_LocalRotation", "fileID", "pathID", "0.5", "1", "-3.25", "MonoBehaviour",
                                         "m_Script", "Material", "_MainTex", "m_Shader"};
    std::mt19937 random(50);
    std::vector<WebFileInnerFile> files;
    size_t total = 0;
    for (int i = 0; total < kDataSize; ++i)
    {
        WebFileInnerFile file{"CAB-" + std::to_string(i), {}};
        const size_t size = std::min<size_t>(4u << 20, kDataSize - total);
        file.bytes.reserve(size);
        while (file.bytes.size() < size)
        {
            const char* word = kWords[random() % 16];
            for (const char* c = word; *c != 0 && file.bytes.size() < size; ++c)
                file.bytes.push_back(uint8_t(*c));
            if (file.bytes.size() < size)
                file.bytes.push_back(random() % 7 == 0 ? '\n' : ' ');
        }
        total += size;
        files.push_back(std::move(file));
    }
    return files;
}

struct Fixture
{
    std::vector<uint8_t> container;
    size_t headerSize = 0;
    // The data stream: the directory and the files.
    size_t uncompressedSize = 0;
    // Best of three, into warm memory and into a buffer made for the call.
    double oneDecodeSeconds = 0.0;
    double oneDecodeFreshSeconds = 0.0;
};

void* DecodeAlloc(void*, size_t size) { return std::malloc(size); }
void DecodeFree(void*, void* address) { std::free(address); }
ISzAlloc g_DecodeAllocator = {&DecodeAlloc, &DecodeFree};

// One LzmaDecode call over the container's coded data into one buffer: the given one (warm
// memory), or one made for the call, as a one-shot decode of a download would need.
double DecodeOnce(const Fixture& fixture, uint8_t* warmOutput)
{
    const uint8_t* lzma = fixture.container.data() + fixture.headerSize;
    const size_t lzmaSize = fixture.container.size() - fixture.headerSize;
    const auto start = std::chrono::steady_clock::now();
    std::unique_ptr<uint8_t[]> fresh(warmOutput == nullptr ? new uint8_t[fixture.uncompressedSize] : nullptr);
    uint8_t* output = warmOutput != nullptr ? warmOutput : fresh.get();
    SizeT produced = fixture.uncompressedSize;
    SizeT consumed = lzmaSize - 13;
    ELzmaStatus status = LZMA_STATUS_NOT_SPECIFIED;
    const SRes result = LzmaDecode(output, &produced, lzma + 13, &consumed, lzma, LZMA_PROPS_SIZE, LZMA_FINISH_ANY,
                                   &status, &g_DecodeAllocator);
    benchmark::DoNotOptimize(output);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (result != SZ_OK || produced != fixture.uncompressedSize)
        std::abort();
    return seconds;
}

const Fixture& GetFixture()
{
    static Fixture* fixture = [] {
        auto* made = new Fixture();
        made->container = WriteWebFile(MakeFiles());
        WebFileHeader header;
        ParseWebFileHeader(header, made->container.data(), made->container.data() + made->container.size());
        made->headerSize = header.headerSize;
        for (int i = 0; i < 4; ++i)
            made->uncompressedSize |= size_t(made->container[made->headerSize + 5 + i]) << (8 * i);
        std::vector<uint8_t> warm(made->uncompressedSize);
        made->oneDecodeSeconds = made->oneDecodeFreshSeconds = 1e9;
        for (int i = 0; i < 3; ++i)
        {
            made->oneDecodeSeconds = std::min(made->oneDecodeSeconds, DecodeOnce(*made, warm.data()));
            made->oneDecodeFreshSeconds = std::min(made->oneDecodeFreshSeconds, DecodeOnce(*made, nullptr));
        }
        return made;
    }();
    return *fixture;
}

std::atomic<int64_t> s_FileLabelBytes{0};
void CountFileLabel(size_t size, MemoryLabel label)
{
    if (label == kMemFile)
        s_FileLabelBytes.fetch_add(int64_t(size), std::memory_order_relaxed);
}

void BM_LzmaDecodeOneCall(benchmark::State& state)
{
    const Fixture& fixture = GetFixture();
    std::vector<uint8_t> output(fixture.uncompressedSize);
    for (auto _ : state)
    {
        const double seconds = DecodeOnce(fixture, output.data());
        state.SetIterationTime(seconds);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(fixture.uncompressedSize));
}
BENCHMARK(BM_LzmaDecodeOneCall)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_WebFileReaderDownload(benchmark::State& state)
{
    const Fixture& fixture = GetFixture();
    int32_t mostInFlight = 0;
    double fastest = 1e9;
    for (auto _ : state)
    {
        s_FileLabelBytes.store(0);
        SetAllocationObserver(&CountFileLabel);
        const auto start = std::chrono::steady_clock::now();
        WebFileReader* reader = new WebFileReader(nullptr, 0, 0);
        reader->AddRef();
        for (size_t at = 0; at < fixture.container.size(); at += kDownloadPiece)
        {
            const size_t count = std::min(kDownloadPiece, fixture.container.size() - at);
            reader->FeedDownloadedData(fixture.container.data() + at, count, at + count == fixture.container.size());
            mostInFlight = std::max(mostInFlight, reader->GetSegmentsInFlight());
        }
        reader->WaitForWorker();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        SetAllocationObserver(nullptr);
        if (!reader->IsDone() || reader->IsFailed() || reader->GetStream()->GetProcessedSize() != fixture.uncompressedSize)
            state.SkipWithError(("the container did not unpack: " + reader->GetError()).c_str());
        state.SetIterationTime(seconds);
        fastest = std::min(fastest, seconds);
        reader->Release();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(fixture.uncompressedSize));
    state.counters["of_one_decode_call"] = fixture.oneDecodeSeconds / fastest;
    state.counters["of_one_decode_call_fresh_buffer"] = fixture.oneDecodeFreshSeconds / fastest;
    state.counters["most_segments_in_flight"] = mostInFlight;
    state.counters["file_label_MiB"] = double(s_FileLabelBytes.load()) / (1 << 20);
}
BENCHMARK(BM_WebFileReaderDownload)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
} // namespace

namespace
{
// The memory stream alone on the calling thread, fed whole segments: what the worker does
// without the queue.
void BM_CompressedStreamFeed(benchmark::State& state)
{
    const Fixture& fixture = GetFixture();
    for (auto _ : state)
    {
        std::string error;
        WebFileHeader header;
        ParseWebFileHeader(header, fixture.container.data(), fixture.container.data() + fixture.container.size());
        std::unique_ptr<FileStream> stream = CreateMemoryFileStream(header, 0, error);
        const auto start = std::chrono::steady_clock::now();
        for (size_t at = fixture.headerSize; at < fixture.container.size(); at += kWebFileSegmentSize)
            stream->Feed(fixture.container.data() + at, std::min(kWebFileSegmentSize, fixture.container.size() - at));
        stream->Complete();
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (stream->GetProcessedSize() != fixture.uncompressedSize)
            state.SkipWithError("the stream did not unpack");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(fixture.uncompressedSize));
}
BENCHMARK(BM_CompressedStreamFeed)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
} // namespace
