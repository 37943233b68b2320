// libFuzzer driver for the download cache's "__info" files: the input is written as the info
// file of a folder and read back as an entry's info (with and without its names) and as a cache
// folder's info. Whatever the bytes, the readers answer without crashing, and the names handed
// out are never more than the lines the file holds.

#include "Tools/Fuzz/FuzzEngineStart.h"
#include "Runtime/Player/CacheEntryInfo.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
std::string g_Folder;
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartEngineForFuzzing();
    char pattern[] = "/tmp/kesto-fuzz-cache-info-XXXXXX";
    if (mkdtemp(pattern) == nullptr)
        std::abort();
    g_Folder = pattern;
    // The replay runs in CI: the scratch folder goes with the process.
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(g_Folder, ignored);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = g_Folder + "/__info";
    if (std::FILE* file = std::fopen(path.c_str(), "wb"))
    {
        if (size > 0)
            std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
    const size_t lines = size_t(std::count(data, data + size, uint8_t('\n'))) + 1;
    int64_t time = 0;
    std::vector<std::string> names;
    const bool read = ReadCacheEntryInfo(g_Folder, &time, &names);
    if (names.size() > lines || (!read && !names.empty()))
        __builtin_trap();
    ReadCacheEntryInfo(g_Folder, &time, nullptr);
    int64_t expiry = 0;
    int64_t oldest = 0;
    ReadCacheFolderInfo(g_Folder, &expiry, &oldest);
    ReadCacheFolderInfo(g_Folder, nullptr, nullptr);
    return 0;
}
