#include "Runtime/Player/DownloadCache.h"

#include "Runtime/Foundation/Files/FileSystem.h"
#include "Runtime/Foundation/Utilities/PathUtility.h"
#include "Runtime/Player/CachePaths.h"

#include <set>

void DownloadCache::Init()
{
    SetCurrentCache(kSharedFolderName, kSharedMaximum);
    CleanTempFolders();
}

void DownloadCache::SetCurrentCache(const std::string& name, uint64_t maximum)
{
    std::shared_ptr<CacheFolder> previous;
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        previous.swap(m_Current);
    }
    // Its scan stops here, unless a stream still holds it.
    previous.reset();
    auto folder = std::make_shared<CacheFolder>();
    const std::string path = GetCachePath(name, false);
    if (!GetCacheRoot().empty() && IsDirectory(path))
    {
        folder->Open(name, false);
        folder->WriteInfo(true);
    }
    folder->SetMaximum(maximum);
    folder->Open(name, true);
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Current = std::move(folder);
}

void DownloadCache::CleanTempFolders()
{
    const std::string temp = GetCachePath(kCacheTempFolderName, false);
    if (temp.empty() || !IsDirectory(temp))
        return;
    std::set<std::string> listed;
    ListDirectory(temp, listed);
    for (const std::string& path : listed)
        if (!IsRegularFile(JoinPath(path, kCacheLockFileName)) || !IsCacheFolderInUse(path))
            DeleteCacheTree(path);
}

std::shared_ptr<CacheFolder> DownloadCache::GetCurrentFolder() const
{
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_Current;
}

DownloadCache& GetDownloadCache()
{
    // Never destroyed: streams on worker threads may still ask for it while the process ends.
    static DownloadCache* s_Cache = [] {
        auto* cache = new DownloadCache();
        cache->Init();
        return cache;
    }();
    return *s_Cache;
}
