#pragma once

#include "Runtime/Player/CacheFolder.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

// The process's asset-bundle download cache: unpacked web-file containers kept on disk under
// the cache root, in the current cache folder ("Shared"). Disk-cache streams write their entries
// into it; nothing loads a stored container back.
class DownloadCache
{
public:
    static constexpr const char* kSharedFolderName = "Shared";
    static constexpr uint64_t kSharedMaximum = 9223372036854775807ull;

    // The shared folder, then the clean-up of temporary folders left by ended processes.
    void Init();
    // Replaces the current folder by root/name with the byte budget and starts its scan.
    void SetCurrentCache(const std::string& name, uint64_t maximum);
    // Deletes the temporary folders under root/"Temp" that no stream is filling: those without
    // a "__lock" file and those that nothing holds locked.
    void CleanTempFolders();
    // Shared, so a folder replaced meanwhile lives on while a stream still uses it.
    std::shared_ptr<CacheFolder> GetCurrentFolder() const;

private:
    mutable std::mutex m_Lock;
    std::shared_ptr<CacheFolder> m_Current;
};

// Created by its first caller (Init runs then, on that thread); lives until the process ends.
DownloadCache& GetDownloadCache();
