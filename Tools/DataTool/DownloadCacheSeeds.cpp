#include "Tools/DataTool/DownloadCacheSeeds.h"

#include "Runtime/Player/CacheEntryInfo.h"
#include "Tools/Fixtures/ListedDirectoryStream.h"
#include "Tools/WebFile/WebFileWriter.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace
{
bool WriteCacheSeed(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream output(path, std::ios::binary);
    output.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return bool(output);
}

std::vector<uint8_t> TextSeed(const std::string& text)
{
    return std::vector<uint8_t>(text.begin(), text.end());
}

// The info file as the cache writes it into a scratch folder.
std::vector<uint8_t> WrittenInfo(const std::string& scratch, bool entry)
{
    if (entry)
        WriteCacheEntryInfo(scratch, {"CAB-crate", "CAB-crate.resource", "notes"}, 1700000000);
    else
        WriteCacheFolderInfo(scratch, 1712960000, 1690000000);
    std::ifstream input(scratch + "/__info", std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(input)), std::istreambuf_iterator<char>());
}

// The driver's input: a flags byte (bit 0 compressed, bit 1 given up, the rest the version),
// then the data stream.
std::vector<uint8_t> WithFlags(uint8_t flags, const std::vector<uint8_t>& stream)
{
    std::vector<uint8_t> input = {flags};
    input.insert(input.end(), stream.begin(), stream.end());
    return input;
}
} // namespace

bool WriteDownloadCacheSeeds(const std::string& folder)
{
    std::error_code error;
    const std::string info = folder + "/cache_info/";
    const std::string streams = folder + "/disk_cache_stream/";
    std::filesystem::create_directories(info, error);
    std::filesystem::create_directories(streams, error);
    char pattern[] = "/tmp/kesto-cache-seeds-XXXXXX";
    if (mkdtemp(pattern) == nullptr)
        return false;
    const std::string scratch = pattern;
    const std::vector<uint8_t> entryInfo = WrittenInfo(scratch, true);
    const std::vector<uint8_t> folderInfo = WrittenInfo(scratch, false);
    std::filesystem::remove_all(scratch, error);
    std::vector<uint8_t> cutNames = entryInfo;
    cutNames.resize(cutNames.size() - 6);

    auto bytes = [](const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); };
    const std::vector<WebFileInnerFile> files = {
        {"CAB-first", bytes("The quick brown fox ")}, {"CAB-empty", {}}, {"CAB-second", bytes("jumps over the lazy dog")}};
    return WriteCacheSeed(info + "entry", entryInfo) && WriteCacheSeed(info + "folder", folderInfo) &&
           WriteCacheSeed(info + "entry_names_cut", cutNames) && WriteCacheSeed(info + "entry_marker_zero", TextSeed("0\n1700000000\n0\n")) &&
           WriteCacheSeed(info + "entry_count_huge", TextSeed("-1\n1700000000\n2147483647\nCAB-one\n")) &&
           WriteCacheSeed(info + "folder_format_zero", TextSeed("1712960000\n0\n1690000000\n")) &&
           WriteCacheSeed(info + "blank_lines", TextSeed("\n\n-1\n\n12\n\n1\n\nname\n")) &&
           WriteCacheSeed(streams + "ours_raw", WithFlags(0, WriteWebFileData(files))) &&
           WriteCacheSeed(streams + "ours_compressed", WithFlags(1, WriteWebFileData(files))) &&
           WriteCacheSeed(streams + "ours_given_up", WithFlags(2 | 4, WriteWebFileData(files))) &&
           WriteCacheSeed(streams + "out_of_order",
                     WithFlags(0, DirectoryStream({{"CAB-late", 1000, 3000}, {"CAB-early", 200, 800}}, 4000))) &&
           WriteCacheSeed(streams + "overlapping",
                     WithFlags(0, DirectoryStream({{"CAB-a", 200, 3000}, {"CAB-b", 300, 50}}, 3200))) &&
           WriteCacheSeed(streams + "hostile_names",
                     WithFlags(1, DirectoryStream({{"../escape", 100, 10}, {"__info", 110, 5}, {"a/b", 115, 5}, {"..", 120, 1}}, 121))) &&
           WriteCacheSeed(streams + "past_the_end", WithFlags(0, DirectoryStream({{"CAB-a", 100, 10}, {"CAB-b", 110, 9000}}, 200)));
}
