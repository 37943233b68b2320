#include "Runtime/Player/CacheEntryInfo.h"

#include "Runtime/Foundation/Files/FileUtilities.h"
#include "Runtime/Foundation/Files/StdioFile.h"
#include "Runtime/Foundation/Log/FormatString.h"
#include "Runtime/Foundation/Utilities/PathUtility.h"
#include "Runtime/Foundation/Utilities/PlatformServices.h"
#include "Runtime/Player/CachePaths.h"

#include <charconv>

namespace
{
// Non-empty lines of folder/"__info"; none when it cannot be read.
std::vector<std::string> ReadInfoLines(const std::string& folder)
{
    std::vector<std::string> lines;
    if (folder.empty())
        return lines;
    std::string text;
    if (!ReadFileToString(text, JoinPath(folder, kCacheInfoFileName)))
        return lines;
    size_t start = 0;
    while (start < text.size())
    {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        if (end > start)
            lines.emplace_back(text, start, end - start);
        start = end + 1;
    }
    return lines;
}

// A whole line holding one decimal integer in the signed 32-bit range.
bool ParseInt32(const std::string& line, int64_t& value)
{
    int32_t parsed = 0;
    const char* begin = line.data();
    const char* end = begin + line.size();
    const auto [stop, error] = std::from_chars(begin, end, parsed);
    if (error != std::errc() || stop != end)
        return false;
    value = parsed;
    return true;
}

bool WriteInfoText(const std::string& folder, const std::string& text)
{
    if (folder.empty())
        return false;
    const std::string path = JoinPath(folder, kCacheInfoFileName);
    StdioFile file;
    if (!file.Open(path, FileOpenMode::Write, kFileOpenSilent | kFileOpenRetry))
        return false;
    // A file system without user attributes keeps the cache working; only backups see the file.
    ExcludeFileFromBackup(path);
    const bool written = file.Write(text.data(), int32_t(text.size()));
    file.Close();
    return written;
}
} // namespace

bool ReadCacheFolderInfo(const std::string& folder, int64_t* expiryTime, int64_t* oldestTime)
{
    const std::vector<std::string> lines = ReadInfoLines(folder);
    int64_t expiry = 0;
    if (lines.empty() || !ParseInt32(lines[0], expiry))
        return false;
    if (expiryTime != nullptr)
        *expiryTime = expiry;
    if (lines.size() < 2)
        return true;
    int64_t format = 0;
    int64_t oldest = 0;
    if (!ParseInt32(lines[1], format) || format < 1 || lines.size() < 3 || !ParseInt32(lines[2], oldest))
        return false;
    if (oldestTime != nullptr)
        *oldestTime = oldest;
    return true;
}

bool ReadCacheEntryInfo(const std::string& folder, int64_t* time, std::vector<std::string>* names)
{
    if (names != nullptr)
        names->clear();
    const std::vector<std::string> lines = ReadInfoLines(folder);
    int64_t marker = 0;
    if (lines.empty() || !ParseInt32(lines[0], marker) || marker >= 0)
        return false;
    int64_t lastUsed = 0;
    if (lines.size() < 2 || !ParseInt32(lines[1], lastUsed))
        return false;
    if (time != nullptr)
        *time = lastUsed;
    int64_t count = 0;
    if (lines.size() < 3 || !ParseInt32(lines[2], count))
        return false;
    if (names == nullptr || count <= 0)
        return true;
    // The count is outside input: the list only ever holds lines that are there.
    if (uint64_t(count) > lines.size() - 3)
        return false;
    names->assign(lines.begin() + 3, lines.begin() + 3 + count);
    return true;
}

int32_t WriteCacheEntryInfo(const std::string& folder, const std::vector<std::string>& names, int64_t time)
{
    std::string text = FormatString("%i\n%i\n%i\n", -1, int32_t(time), int32_t(names.size()));
    for (const std::string& name : names)
        text += name + "\n";
    return WriteInfoText(folder, text) ? int32_t(text.size()) : 0;
}

bool WriteCacheFolderInfo(const std::string& folder, int64_t expiryTime, int64_t oldestTime)
{
    return WriteInfoText(folder, FormatString("%llu\n%d\n%llu\n", static_cast<unsigned long long>(expiryTime), 1,
                                              static_cast<unsigned long long>(oldestTime)));
}
