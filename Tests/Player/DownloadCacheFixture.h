#pragma once

#include "Kits/Host/HostFolders.h"
#include "Runtime/Player/CachePaths.h"
#include "Runtime/Player/DownloadCache.h"
#include "Tests/Support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>

#include <atomic>
#include <cstdint>
#include <fstream>
#include <set>
#include <string>
#include <vector>

// A download cache of its own for each test: the user data folder is a fresh temporary folder
// (so the cache root is <it>/Library/KestoCache), the cache's clock is the test's, and the
// process's cache starts with an empty "Shared" folder.
inline std::atomic<int64_t> g_CacheTestNow{1700000000};

inline int64_t CacheTestClock()
{
    return g_CacheTestNow.load();
}

class DownloadCacheTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_CacheTestNow = 1700000000;
        SetCacheClockFunction(&CacheTestClock);
        SetHostUserDataFolder(m_Data.Path());
        GetDownloadCache().SetCurrentCache(DownloadCache::kSharedFolderName, DownloadCache::kSharedMaximum);
        GetDownloadCache().GetCurrentFolder()->WaitForScan();
    }
    void TearDown() override
    {
        // The folder's scan must not outlive the test's temporary folder.
        GetDownloadCache().GetCurrentFolder()->WaitForScan();
        SetHostUserDataFolder("");
        SetCacheClockFunction(nullptr);
    }

public:
    std::string Root() const { return m_Data.Path() + "/Library/KestoCache"; }
    std::string Shared() const { return Root() + "/Shared"; }

    static void MakeFolder(const std::string& path) { ASSERT_TRUE(CreateDirectoryRecursiveForTest(path)) << path; }
    static bool CreateDirectoryRecursiveForTest(const std::string& path)
    {
        for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1))
        {
            const std::string part = slash == std::string::npos ? path : path.substr(0, slash);
            mkdir(part.c_str(), 0755);
            if (slash == std::string::npos)
                break;
        }
        struct stat status{};
        return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
    }
    static void WriteText(const std::string& path, const std::string& text)
    {
        std::ofstream out(path, std::ios::binary);
        out << text;
    }
    static std::string ReadText(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    static bool Exists(const std::string& path)
    {
        struct stat status{};
        return lstat(path.c_str(), &status) == 0;
    }
    // The names in a folder, "." and ".." left out.
    static std::set<std::string> Names(const std::string& folder);

protected:
    TemporaryDirectory m_Data;
};

inline std::set<std::string> DownloadCacheTest::Names(const std::string& folder)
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
