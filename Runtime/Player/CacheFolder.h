#pragma once

#include "Runtime/Foundation/Threads/EngineThread.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

// One unpacked container in the cache: its folder, its bytes and when it was last used.
struct CacheEntry
{
    std::string path;
    uint64_t size = 0;
    int64_t time = 0;
};

// A folder of the download cache (root/name): the entries it holds ordered by last-used time,
// the bytes they take against a budget, expiry of entries unused for 150 days and eviction of
// the least recently used ones. Opening starts a thread that scans the folder, so the caller
// never walks the entries itself.
class CacheFolder
{
public:
    static constexpr int64_t kUnsetExpiryTime = 2147483647;
    static constexpr int32_t kExpirationDelay = 12960000;
    static constexpr int32_t kInfoFormat = 1;

    CacheFolder();
    // Stops the scan and waits for its thread.
    ~CacheFolder();
    CacheFolder(const CacheFolder&) = delete;
    CacheFolder& operator=(const CacheFolder&) = delete;

    void Open(const std::string& name, bool scan);
    // root/name/entry through GetCachePath.
    std::string GetEntryPath(const std::string& entry, bool create) const;

    // Whether bytes fit in the budget, after evicting the oldest entries not in use as needed.
    bool FreeSpace(uint64_t bytes);
    // Records an entry folder (one already there under the same path is replaced) unless it has
    // expired, in which case it is deleted.
    void AddEntry(const std::string& path, uint64_t bytes);
    void Touch(const std::string& path, int64_t time);
    // Writes root/name/"__info" when the folder exists; refresh moves the expiry time to now
    // plus the delay first.
    void WriteInfo(bool refresh);

    const std::string& GetName() const { return m_Name; }
    int64_t GetExpiryTime() const;
    // Read without the lock for a quick room test; FreeSpace tests again under it.
    uint64_t GetUsed() const { return m_Used.load(std::memory_order_acquire); }
    uint64_t GetMaximum() const { return m_Maximum.load(std::memory_order_acquire); }
    void SetMaximum(uint64_t maximum) { m_Maximum.store(maximum, std::memory_order_release); }
    // Budget left; 0 once used reaches the maximum.
    uint64_t GetRoom() const;

    // Blocks until the scan thread has ended (at once when there is none).
    void WaitForScan();
    // The entries, oldest first.
    std::vector<CacheEntry> GetEntries() const;

private:
    static void* ScanThreadEntry(void* folder);
    void ScanThread();
    std::string GetFolderPath() const;

    std::string m_Name;
    int64_t m_ExpiryTime = kUnsetExpiryTime;
    std::atomic<uint64_t> m_Used{0};
    std::atomic<uint64_t> m_Maximum{0};
    int32_t m_ExpirationDelay = kExpirationDelay;
    EngineThread m_ScanThread;
    std::mutex m_ScanJoinLock;
    mutable std::recursive_mutex m_Lock;
    std::atomic<bool> m_ScanFlag{false};
    // By last-used time; an entry inserted with a time equal to others goes after them.
    std::multimap<int64_t, CacheEntry> m_Entries;
};
