#include "Runtime/Player/CachePaths.h"

#include "Kits/Host/HostSha1.h"
#include "Runtime/Foundation/Files/FileSystem.h"
#include "Runtime/Foundation/Utilities/DataFolders.h"
#include "Runtime/Foundation/Log/FormatString.h"
#include "Runtime/Foundation/Utilities/GUID.h"
#include "Runtime/Foundation/Utilities/PathUtility.h"
#include "Runtime/Foundation/Utilities/PlatformServices.h"

#include <dirent.h>
#include <sys/stat.h>

#include <atomic>
#include <cstring>
#include <ctime>

namespace
{
std::atomic<CacheClockFunction> s_CacheClock{nullptr};

uint64_t SizeBelow(const std::string& path)
{
    struct stat status{};
    if (lstat(path.c_str(), &status) != 0)
        return 0;
    if (S_ISREG(status.st_mode))
        return uint64_t(status.st_size);
    if (!S_ISDIR(status.st_mode))
        return 0;
    DIR* directory = opendir(path.c_str());
    if (directory == nullptr)
        return 0;
    uint64_t total = 0;
    while (const dirent* entry = readdir(directory))
    {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
            continue;
        total += SizeBelow(path + "/" + entry->d_name);
    }
    closedir(directory);
    return total;
}

bool HasParentStep(const std::string& relative)
{
    size_t start = 0;
    while (start <= relative.size())
    {
        const size_t slash = relative.find('/', start);
        const size_t end = slash == std::string::npos ? relative.size() : slash;
        const std::string component = relative.substr(start, end - start);
        if (component == "..")
            return true;
        start = end + 1;
    }
    return false;
}
} // namespace

std::string GetCacheRoot()
{
    const std::string library = GetLibraryFolder();
    return library.empty() ? std::string() : JoinPath(library, kCacheRootName);
}

std::string GetCachePath(const std::string& name, bool create)
{
    const std::string root = GetCacheRoot();
    if (root.empty())
        return root;
    const std::string path = name.empty() ? root : JoinPath(root, name);
    if (create && !CreateDirectoryRecursive(path))
        return std::string();
    return path;
}

std::string GetCacheEntryKey(const std::string& url, int32_t version)
{
    const size_t slash = url.rfind('/');
    std::string key = slash == std::string::npos ? url : url.substr(slash + 1);
    const size_t query = key.find('?');
    if (query != std::string::npos)
        key.resize(query);
    if (version != 0)
        key += FormatString("@%d", version);
    return key;
}

std::string GetCacheEntryName(const std::string& url, int32_t version)
{
    const std::string key = GetCacheEntryKey(url, version);
    return Sha1Hex(key.data(), key.size());
}

std::string MakeCacheTempFolder()
{
    if (GetCacheRoot().empty())
        return std::string();
    GUID guid;
    NewGUID(guid);
    return GetCachePath(JoinPath(kCacheTempFolderName, GUIDToString(guid)), true);
}

uint32_t GetFolderSize(const std::string& path)
{
    if (path.empty() || !IsDirectory(path))
        return 0;
    return uint32_t(SizeBelow(path));
}

bool IsCacheFolderInUse(const std::string& path)
{
    return IsFileOrDirectoryLocked(path);
}

bool DeleteCacheTree(const std::string& path)
{
    const std::string root = GetCacheRoot();
    // A path built on an empty root would name the base directory or the file system's root.
    if (root.empty() || root[0] != '/' || path.size() <= root.size() + 1 || path.compare(0, root.size(), root) != 0 ||
        path[root.size()] != '/')
        return false;
    if (HasParentStep(path.substr(root.size() + 1)))
        return false;
    return DeleteRecursively(path);
}

void SetCacheClockFunction(CacheClockFunction clock)
{
    s_CacheClock.store(clock, std::memory_order_release);
}

bool IsCacheClockFunctionInstalled()
{
    return s_CacheClock.load(std::memory_order_acquire) != nullptr;
}

int64_t GetCacheTime()
{
    if (const CacheClockFunction clock = s_CacheClock.load(std::memory_order_acquire))
        return clock();
    return int64_t(std::time(nullptr));
}
