// The download cache: the first DownloadCache over a folder of 2,000 entries against an empty
// one (the scan runs on its own thread, so both return alike), and a 50 MB "KestoRaw" container
// unpacked through the disk-cache stream against StdioFile writing the same files from the same
// pieces in the same run ("of_stdio_file", 1.0 = as fast; the best of three of each).
#include "Kits/Host/HostFolders.h"
#include "Runtime/Foundation/Files/StdioFile.h"
#include "Runtime/Player/CacheEntryInfo.h"
#include "Runtime/Player/CachePaths.h"
#include "Runtime/Player/DownloadCache.h"
#include "Runtime/Player/UncompressedFileStreamDiskCache.h"
#include "Tools/WebFile/WebFileWriter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace
{
constexpr size_t kCacheDataSize = 50u << 20;
constexpr size_t kCachePiece = 131072;

std::string MakeScratchFolder()
{
    char pattern[] = "/tmp/kesto-bench-cache-XXXXXX";
    return mkdtemp(pattern) != nullptr ? std::string(pattern) : std::string();
}

// The folders made once per count; they go when the program ends.
struct EntryFolders
{
    std::map<int, std::string> byCount;
    ~EntryFolders()
    {
        std::error_code ignored;
        for (const auto& [count, folder] : byCount)
            std::filesystem::remove_all(folder, ignored);
    }
};

// A user data folder whose cache holds `count` entries, made once per count.
const std::string& DataFolderWithEntries(int count)
{
    static EntryFolders s_Folders;
    std::string& folder = s_Folders.byCount[count];
    if (!folder.empty())
        return folder;
    folder = MakeScratchFolder();
    const std::string shared = folder + "/Library/KestoCache/Shared/";
    std::filesystem::create_directories(shared);
    for (int i = 0; i < count; ++i)
    {
        const std::string entry = shared + GetCacheEntryName("http://bench/entry" + std::to_string(i), 0);
        std::filesystem::create_directory(entry);
        std::ofstream(entry + "/CAB-file") << "bytes of entry " << i;
        // Recent, so the scan keeps them all.
        WriteCacheEntryInfo(entry, {"CAB-file"}, GetCacheTime() - i);
    }
    return folder;
}

void BM_FirstDownloadCache(benchmark::State& state)
{
    SetHostUserDataFolder(DataFolderWithEntries(int(state.range(0))));
    for (auto _ : state)
    {
        auto cache = std::make_unique<DownloadCache>();
        cache->Init();
        benchmark::DoNotOptimize(cache.get());
        state.PauseTiming();
        cache->GetCurrentFolder()->WaitForScan();
        const bool allFound = cache->GetCurrentFolder()->GetEntries().size() == size_t(state.range(0));
        cache.reset();
        state.ResumeTiming();
        if (!allFound)
        {
            state.SkipWithError("the scan missed entries");
            break;
        }
    }
    SetHostUserDataFolder("");
}
BENCHMARK(BM_FirstDownloadCache)->Arg(0)->Arg(2000)->Unit(benchmark::kMicrosecond);

std::vector<WebFileInnerFile> MakeCacheFiles()
{
    std::mt19937 random(166);
    std::vector<WebFileInnerFile> files;
    for (size_t total = 0, i = 0; total < kCacheDataSize; ++i)
    {
        const size_t size = std::min<size_t>(4u << 20, kCacheDataSize - total);
        WebFileInnerFile file{"CAB-" + std::to_string(i), std::vector<uint8_t>(size)};
        for (size_t at = 0; at < size; at += 4096)
            file.bytes[at] = uint8_t(random());
        total += size;
        files.push_back(std::move(file));
    }
    return files;
}

double Seconds(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The inner files written with StdioFile from the same pieces the stream is fed.
double WriteWithStdioFile(const std::vector<WebFileInnerFile>& files, const std::string& folder)
{
    const auto start = std::chrono::steady_clock::now();
    for (const WebFileInnerFile& file : files)
    {
        StdioFile out;
        out.Open(folder + "/" + file.name, FileOpenMode::Write, kFileOpenNoFlags);
        for (size_t at = 0; at < file.bytes.size(); at += kCachePiece)
            out.Write(file.bytes.data() + at, int32_t(std::min(kCachePiece, file.bytes.size() - at)));
        out.Close();
    }
    return Seconds(start);
}

double WriteThroughDiskCacheStream(const std::vector<uint8_t>& data)
{
    const auto start = std::chrono::steady_clock::now();
    UncompressedFileStreamDiskCache stream("http://bench/big.bundle", 0, data.size());
    for (size_t at = 0; at < data.size(); at += kCachePiece)
        stream.Feed(data.data() + at, std::min(kCachePiece, data.size() - at));
    stream.Complete();
    const double seconds = Seconds(start);
    if (stream.HasError())
        return -1.0;
    return seconds;
}

void BM_DiskCacheStreamAgainstStdioFile(benchmark::State& state)
{
    const std::string folder = MakeScratchFolder();
    SetHostUserDataFolder(folder);
    GetDownloadCache().SetCurrentCache(DownloadCache::kSharedFolderName, DownloadCache::kSharedMaximum);
    const std::vector<WebFileInnerFile> files = MakeCacheFiles();
    const std::vector<uint8_t> data = WriteWebFileData(files);
    const std::string plain = folder + "/plain";
    std::filesystem::create_directory(plain);
    double bestStream = 1e9;
    double bestStdio = 1e9;
    for (auto _ : state)
    {
        const double stream = WriteThroughDiskCacheStream(data);
        if (stream < 0.0)
        {
            state.SkipWithError("the stream failed");
            break;
        }
        const double stdio = WriteWithStdioFile(files, plain);
        bestStream = std::min(bestStream, stream);
        bestStdio = std::min(bestStdio, stdio);
        state.SetIterationTime(stream);
    }
    state.counters["of_stdio_file"] = bestStream / bestStdio;
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(data.size()));
    GetDownloadCache().GetCurrentFolder()->WaitForScan();
    std::filesystem::remove_all(folder);
    SetHostUserDataFolder("");
}
BENCHMARK(BM_DiskCacheStreamAgainstStdioFile)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
} // namespace
