#include "Runtime/Player/CacheFolder.h"

#include "Runtime/Foundation/Files/FileSystem.h"
#include "Runtime/Player/CacheEntryInfo.h"
#include "Runtime/Player/CachePaths.h"

#include <set>

CacheFolder::CacheFolder()
{
    m_ScanThread.SetName("KestoCacheScan");
}

CacheFolder::~CacheFolder()
{
    m_ScanFlag.store(true, std::memory_order_release);
    WaitForScan();
}

std::string CacheFolder::GetFolderPath() const
{
    return m_Name.empty() ? std::string() : GetCachePath(m_Name, false);
}

std::string CacheFolder::GetEntryPath(const std::string& entry, bool create) const
{
    if (m_Name.empty())
        return std::string();
    return GetCachePath(entry.empty() ? m_Name : m_Name + "/" + entry, create);
}

int64_t CacheFolder::GetExpiryTime() const
{
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    return m_ExpiryTime;
}

uint64_t CacheFolder::GetRoom() const
{
    const uint64_t used = GetUsed();
    const uint64_t maximum = GetMaximum();
    return used >= maximum ? 0 : maximum - used;
}

void CacheFolder::Open(const std::string& name, bool scan)
{
    {
        std::lock_guard<std::recursive_mutex> lock(m_Lock);
        m_Name = name;
        m_ExpiryTime = GetCacheTime() + m_ExpirationDelay;
        int64_t expiry = 0;
        if (ReadCacheFolderInfo(GetFolderPath(), &expiry, nullptr))
            m_ExpiryTime = expiry;
    }
    // Without a root there is nothing to scan.
    if (!scan || GetCacheRoot().empty())
    {
        m_ScanFlag.store(true, std::memory_order_release);
        return;
    }
    m_ScanFlag.store(false, std::memory_order_release);
    {
        std::lock_guard<std::recursive_mutex> lock(m_Lock);
        m_Used.store(0, std::memory_order_release);
        m_Entries.clear();
    }
    m_ScanThread.Run(&ScanThreadEntry, this);
}

void* CacheFolder::ScanThreadEntry(void* folder)
{
    static_cast<CacheFolder*>(folder)->ScanThread();
    return nullptr;
}

void CacheFolder::ScanThread()
{
    std::set<std::string> listed;
    const std::string folder = GetFolderPath();
    if (!folder.empty())
        ListDirectory(folder, listed);
    for (const std::string& path : listed)
    {
        if (m_ScanFlag.load(std::memory_order_acquire) || m_ScanThread.IsQuitSignaled())
            break;
        // Plain files (the folder's own info) are no entries.
        if (IsDirectory(path))
            AddEntry(path, GetFolderSize(path));
    }
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    WriteInfo(false);
    m_ScanFlag.store(true, std::memory_order_release);
}

void CacheFolder::WaitForScan()
{
    std::lock_guard<std::mutex> lock(m_ScanJoinLock);
    if (m_ScanThread.HasThread())
        m_ScanThread.WaitForExit(false);
}

void CacheFolder::AddEntry(const std::string& path, uint64_t bytes)
{
    int64_t time = 0;
    ReadCacheEntryInfo(path, &time, nullptr);
    if (time >= 1 && time < GetCacheTime() - m_ExpirationDelay)
    {
        DeleteCacheTree(path);
        return;
    }
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    // A stream that replaced an entry adds it again; counting both would spend the budget twice.
    for (auto it = m_Entries.begin(); it != m_Entries.end(); ++it)
        if (it->second.path == path)
        {
            m_Used.fetch_sub(it->second.size, std::memory_order_acq_rel);
            m_Entries.erase(it);
            break;
        }
    m_Used.fetch_add(bytes, std::memory_order_acq_rel);
    m_Entries.emplace(time, CacheEntry{path, bytes, time});
}

void CacheFolder::Touch(const std::string& path, int64_t time)
{
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    for (auto it = m_Entries.begin(); it != m_Entries.end(); ++it)
        if (it->second.path == path)
        {
            CacheEntry entry = std::move(it->second);
            m_Entries.erase(it);
            entry.time = time;
            m_Entries.emplace(time, std::move(entry));
            return;
        }
}

bool CacheFolder::FreeSpace(uint64_t bytes)
{
    if (GetCacheRoot().empty())
        return false;
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    for (auto it = m_Entries.begin(); GetRoom() < bytes && it != m_Entries.end();)
    {
        const std::string& path = it->second.path;
        if (!IsDirectory(path) || (!IsCacheFolderInUse(path) && DeleteCacheTree(path)))
        {
            m_Used.fetch_sub(it->second.size, std::memory_order_acq_rel);
            it = m_Entries.erase(it);
        }
        else
            ++it;
    }
    return GetRoom() >= bytes;
}

void CacheFolder::WriteInfo(bool refresh)
{
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    const std::string folder = GetFolderPath();
    if (folder.empty() || !IsDirectory(folder))
        return;
    if (refresh)
        m_ExpiryTime = GetCacheTime() + m_ExpirationDelay;
    const int64_t oldest = m_Entries.empty() ? 0 : m_Entries.begin()->first;
    WriteCacheFolderInfo(folder, m_ExpiryTime, oldest);
}

std::vector<CacheEntry> CacheFolder::GetEntries() const
{
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    std::vector<CacheEntry> entries;
    for (const auto& [time, entry] : m_Entries)
        entries.push_back(entry);
    return entries;
}
