// libFuzzer driver for the disk-cache streams: the input's first byte chooses the stream kind
// and whether it completes or is given up, the rest is an uncompressed data stream (a directory
// of inner files, then their bytes) fed in pieces whose sizes come from the input. Directories
// out of order, overlapping or with hostile names must end in the stream's error, never in a
// stalled worker, and nothing may be written outside the cache's own folders: afterwards the
// cache root holds only "Shared" (entries named by SHA-1 and the folder info) and an empty
// "Temp".

#include "Tools/Fuzz/FuzzEngineStart.h"
#include "Kits/Host/HostFolders.h"
#include "Runtime/Player/CachePaths.h"
#include "Runtime/Player/CompressedFileStreamDiskCache.h"
#include "Runtime/Player/DownloadCache.h"
#include "Runtime/Player/UncompressedFileStreamDiskCache.h"
#include "Tools/WebFile/WebFileWriter.h"

#include <dirent.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace
{
std::string g_DataFolder;

std::set<std::string> NamesIn(const std::string& folder)
{
    std::set<std::string> names;
    if (DIR* directory = opendir(folder.c_str()))
    {
        while (const dirent* entry = readdir(directory))
        {
            const std::string name = entry->d_name;
            if (name != "." && name != "..")
                names.insert(name);
        }
        closedir(directory);
    }
    return names;
}

bool IsEntryName(const std::string& name)
{
    if (name.size() != 40)
        return false;
    for (const char c : name)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    return true;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartEngineForFuzzing();
    char pattern[] = "/tmp/kesto-fuzz-disk-cache-XXXXXX";
    if (mkdtemp(pattern) == nullptr)
        std::abort();
    g_DataFolder = pattern;
    // The replay runs in CI: the scratch folder goes with the process.
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(g_DataFolder, ignored);
    });
    SetHostUserDataFolder(g_DataFolder);
    GetDownloadCache().GetCurrentFolder()->WaitForScan();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const uint8_t flags = data[0];
    const std::vector<uint8_t> stream(data + 1, data + size);
    // Coding is slow; large inputs only go through the raw kind.
    const bool compressed = (flags & 1) != 0 && stream.size() <= 65536;
    const bool complete = (flags & 2) == 0;
    {
        std::unique_ptr<FileStream> disk;
        std::vector<uint8_t> fed;
        if (compressed)
        {
            disk = std::make_unique<CompressedFileStreamDiskCache>("http://fuzz/entry.bundle", flags >> 2);
            fed = LzmaCompress(stream);
        }
        else
        {
            disk = std::make_unique<UncompressedFileStreamDiskCache>("http://fuzz/entry.bundle", flags >> 2, stream.size());
            fed = stream;
        }
        uint32_t state = uint32_t(size) * 2654435761u + flags;
        for (size_t at = 0; at < fed.size();)
        {
            state = state * 1664525u + 1013904223u;
            const size_t piece = 1 + (state >> 8) % 70000;
            const size_t count = piece < fed.size() - at ? piece : fed.size() - at;
            disk->Feed(fed.data() + at, count);
            at += count;
        }
        if (complete)
            disk->Complete();
        else
            disk->Abort();
    }
    const std::string root = GetCacheRoot();
    if (NamesIn(g_DataFolder) != std::set<std::string>{"Library"} ||
        NamesIn(g_DataFolder + "/Library") != std::set<std::string>{"KestoCache"} || !NamesIn(root + "/Temp").empty())
        __builtin_trap();
    for (const std::string& name : NamesIn(root))
        if (name != "Temp" && name != "Shared")
            __builtin_trap();
    for (const std::string& name : NamesIn(root + "/Shared"))
    {
        if (name == "__info")
            continue;
        if (!IsEntryName(name))
            __builtin_trap();
        // Each input starts from an empty folder.
        DeleteCacheTree(root + "/Shared/" + name);
    }
    return 0;
}
