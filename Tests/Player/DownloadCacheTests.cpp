// The download cache on disk: entry names, the info files read back as outside input, the
// folder's scan with its expiry, eviction by last-used time past folders in use, and the
// clean-up of temporary folders at start-up. The cache's clock is the test's.
#include "Runtime/Player/CacheEntryInfo.h"
#include "Runtime/Player/CacheFolder.h"
#include "Runtime/Player/UncompressedFileStreamDiskCache.h"
#include "Tests/Player/DownloadCacheFixture.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace DownloadCacheTests
{
namespace
{
// Holds an advisory lock through an open file description of its own, as another process would.
class HeldFileLock
{
public:
    explicit HeldFileLock(const std::string& path) : m_Descriptor(open(path.c_str(), O_RDONLY))
    {
        EXPECT_GE(m_Descriptor, 0) << path;
        EXPECT_EQ(flock(m_Descriptor, LOCK_EX | LOCK_NB), 0) << path;
    }
    ~HeldFileLock() { close(m_Descriptor); }

private:
    int m_Descriptor;
};

std::vector<std::string> EntryPaths(const CacheFolder& folder)
{
    std::vector<std::string> paths;
    for (const CacheEntry& entry : folder.GetEntries())
        paths.push_back(entry.path);
    return paths;
}
} // namespace

TEST(CacheEntryName, KeyIsTheLastPathComponentWithoutQueryAndWithTheVersion)
{
    struct Case
    {
        const char* url;
        int32_t version;
        const char* key;
    };
    const Case cases[] = {
        {"http://127.0.0.1:8080/b/ui/atlas.bundle?x=1", 2, "atlas.bundle@2"},
        {"http://127.0.0.1:8080/b/ui/atlas.bundle?x=1", 0, "atlas.bundle"},
        {"http://host/bundles/level.dat?v=3", 7, "level.dat@7"},
        {"http://host/bundles/level.dat?v=3", -1, "level.dat@-1"},
        {"http://host/get?path=a/b/c.bundle", 0, "c.bundle"},
        {"plain", 0, "plain"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetCacheEntryKey(c.url, c.version), c.key) << c.url << " " << c.version;
    EXPECT_EQ(GetCacheEntryName("http://127.0.0.1:8080/b/ui/atlas.bundle?x=1", 2), "3a31f4f8ab6fc33b17ccff593bf24340ab3660ae");
}

TEST_F(DownloadCacheTest, EntryInfoIsWrittenAndReadBackLineByLine)
{
    const std::string entry = Shared() + "/entry";
    MakeFolder(entry);
    const int32_t length = WriteCacheEntryInfo(entry, {"CAB-one", "CAB-two"}, 1234);
    EXPECT_EQ(ReadText(entry + "/__info"), "-1\n1234\n2\nCAB-one\nCAB-two\n");
    EXPECT_EQ(length, int32_t(ReadText(entry + "/__info").size()));
    EXPECT_EQ(WriteCacheEntryInfo(Shared() + "/missing", {}, 1), 0);

    struct Case
    {
        const char* text;
        bool withNames;
        bool result;
        int64_t time;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {"-1\n55\n2\na\nb\n", true, true, 55, {"a", "b"}},
        {"-7\n\n55\n\n1\nonly\n", true, true, 55, {"only"}},
        {"-1\n55\n3\na\nb\n", true, false, 55, {}},
        {"-1\n55\n2147483647\na\n", true, false, 55, {}},
        {"-1\n55\n0\n", true, true, 55, {}},
        {"-1\n55\n-4\n", true, true, 55, {}},
        {"-1\n55\n3\n", false, true, 55, {}},
        {"-1\n55\n", false, false, 55, {}},
        {"0\n55\n1\na\n", true, false, 0, {}},
        {"1\n55\n1\na\n", true, false, 0, {}},
        {"-1x\n55\n1\na\n", true, false, 0, {}},
        {"-1\n5.5\n1\na\n", true, false, 0, {}},
        {"-1\n99999999999\n1\na\n", true, false, 0, {}},
        {"", true, false, 0, {}},
    };
    for (const Case& c : cases)
    {
        WriteText(entry + "/__info", c.text);
        int64_t time = 0;
        std::vector<std::string> names = {"left over"};
        EXPECT_EQ(ReadCacheEntryInfo(entry, &time, c.withNames ? &names : nullptr), c.result) << c.text;
        EXPECT_EQ(time, c.time) << c.text;
        if (c.withNames)
        {
            EXPECT_EQ(names, c.names) << c.text;
        }
    }
}

TEST_F(DownloadCacheTest, FolderInfoIsWrittenInItsFormatAndRefusedWhenDamaged)
{
    MakeFolder(Shared());
    ASSERT_TRUE(WriteCacheFolderInfo(Shared(), 1712960000, 1690000000));
    EXPECT_EQ(ReadText(Shared() + "/__info"), "1712960000\n1\n1690000000\n");

    struct Case
    {
        const char* text;
        bool result;
        int64_t expiry;
        int64_t oldest;
    };
    const Case cases[] = {
        {"100\n1\n50\n", true, 100, 50},
        {"100\n", true, 100, -1},
        {"100\n0\n50\n", false, 100, -1},
        {"100\n1\n", false, 100, -1},
        {"100\n1\nold\n", false, 100, -1},
        {"soon\n1\n50\n", false, -1, -1},
        {"\n\n", false, -1, -1},
    };
    for (const Case& c : cases)
    {
        WriteText(Shared() + "/__info", c.text);
        int64_t expiry = -1;
        int64_t oldest = -1;
        EXPECT_EQ(ReadCacheFolderInfo(Shared(), &expiry, &oldest), c.result) << c.text;
        EXPECT_EQ(expiry, c.expiry) << c.text;
        EXPECT_EQ(oldest, c.oldest) << c.text;
    }
}

TEST_F(DownloadCacheTest, AMissingOrMalformedFolderInfoKeepsTheOpeningTimePlusTheDelay)
{
    MakeFolder(Root() + "/Other");
    const std::pair<const char*, int64_t> cases[] = {
        {nullptr, g_CacheTestNow + CacheFolder::kExpirationDelay},
        {"nonsense\n", g_CacheTestNow + CacheFolder::kExpirationDelay},
        {"1800000000\n1\n0\n", 1800000000},
    };
    for (const auto& [text, expiry] : cases)
    {
        unlink((Root() + "/Other/__info").c_str());
        if (text != nullptr)
            WriteText(Root() + "/Other/__info", text);
        CacheFolder folder;
        folder.Open("Other", false);
        EXPECT_EQ(folder.GetExpiryTime(), expiry) << (text != nullptr ? text : "missing");
    }
}

TEST_F(DownloadCacheTest, FolderSizeAddsUpEveryFileAtEveryDepth)
{
    MakeFolder(Shared() + "/sized/a/b");
    WriteText(Shared() + "/sized/one", std::string(10, 'x'));
    WriteText(Shared() + "/sized/a/two", std::string(200, 'x'));
    WriteText(Shared() + "/sized/a/b/.three", std::string(3000, 'x'));
    EXPECT_EQ(GetFolderSize(Shared() + "/sized"), 3210u);
    EXPECT_EQ(GetFolderSize(Shared() + "/sized/one"), 0u);
    EXPECT_EQ(GetFolderSize(Shared() + "/none"), 0u);
}

// The scan counts what it finds, deletes what has not been used for longer than the delay and
// writes the folder's info with the oldest time it kept.
TEST_F(DownloadCacheTest, TheScanCountsEntriesAndDeletesExpiredOnes)
{
    const int64_t now = g_CacheTestNow;
    const int64_t delay = CacheFolder::kExpirationDelay;
    struct Entry
    {
        const char* name;
        int64_t time;
        bool kept;
    };
    const Entry entries[] = {
        {"a-exactly-the-delay", now - delay, true},
        {"b-one-second-more", now - delay - 1, false},
        {"c-recent", now - 10, true},
        {"d-no-info", -1, true},
    };
    for (const Entry& entry : entries)
    {
        MakeFolder(Shared() + "/" + entry.name);
        WriteText(Shared() + "/" + entry.name + "/data", std::string(100, 'd'));
        if (entry.time >= 0)
        {
            ASSERT_GT(WriteCacheEntryInfo(Shared() + "/" + entry.name, {"data"}, entry.time), 0);
        }
    }
    CacheFolder folder;
    folder.SetMaximum(DownloadCache::kSharedMaximum);
    folder.Open("Shared", true);
    folder.WaitForScan();

    for (const Entry& entry : entries)
        EXPECT_EQ(Exists(Shared() + "/" + entry.name), entry.kept) << entry.name;
    EXPECT_EQ(EntryPaths(folder), (std::vector<std::string>{Shared() + "/d-no-info", Shared() + "/a-exactly-the-delay",
                                                            Shared() + "/c-recent"}));
    const std::string infoLength = std::to_string(ReadText(Shared() + "/c-recent/__info").size());
    EXPECT_EQ(folder.GetUsed(), 3 * 100 + 2 * std::stoull(infoLength));
    EXPECT_EQ(ReadText(Shared() + "/__info"), std::to_string(folder.GetExpiryTime()) + "\n1\n0\n");

    // Without the entry lacking an info, the oldest kept time is the one exactly the delay old.
    ASSERT_TRUE(DeleteCacheTree(Shared() + "/d-no-info"));
    CacheFolder again;
    again.Open("Shared", true);
    again.WaitForScan();
    EXPECT_EQ(ReadText(Shared() + "/__info"), std::to_string(again.GetExpiryTime()) + "\n1\n" + std::to_string(now - delay) + "\n");
}

TEST_F(DownloadCacheTest, EvictionTakesTheOldestFirstAndSkipsEntriesInUse)
{
    CacheFolder folder;
    folder.SetMaximum(1000);
    folder.Open("Shared", false);
    // Added in this order; "no-info" has time 0, the two of equal time keep their order.
    const int64_t now = g_CacheTestNow;
    const std::pair<const char*, int64_t> entries[] = {{"later", now - 100}, {"same-1", now - 500}, {"locked", now - 900},
                                                       {"same-2", now - 500}, {"no-info", -1}};
    for (const auto& [name, time] : entries)
    {
        const std::string path = Shared() + "/" + name;
        MakeFolder(path);
        WriteText(path + "/data", "x");
        if (time >= 0)
            WriteCacheEntryInfo(path, {"data"}, time);
        folder.AddEntry(path, 200);
    }
    EXPECT_EQ(EntryPaths(folder), (std::vector<std::string>{Shared() + "/no-info", Shared() + "/locked", Shared() + "/same-1",
                                                            Shared() + "/same-2", Shared() + "/later"}));
    EXPECT_EQ(folder.GetRoom(), 0u);

    HeldFileLock lock(Shared() + "/locked/data");
    // Room for 400 bytes: "no-info" and "same-1" go, "locked" is passed over.
    EXPECT_TRUE(folder.FreeSpace(400));
    EXPECT_FALSE(Exists(Shared() + "/no-info"));
    EXPECT_TRUE(Exists(Shared() + "/locked/data"));
    EXPECT_FALSE(Exists(Shared() + "/same-1"));
    EXPECT_TRUE(Exists(Shared() + "/same-2"));
    EXPECT_EQ(folder.GetUsed(), 600u);

    // More than can ever be freed: everything not in use goes, and the answer is no.
    EXPECT_FALSE(folder.FreeSpace(1000));
    EXPECT_EQ(EntryPaths(folder), std::vector<std::string>{Shared() + "/locked"});
    EXPECT_EQ(folder.GetUsed(), 200u);
}

TEST_F(DownloadCacheTest, TouchMovesAnEntryToItsNewTimeAndAddingReplacesTheSamePath)
{
    CacheFolder folder;
    folder.SetMaximum(DownloadCache::kSharedMaximum);
    folder.Open("Shared", false);
    for (const char* name : {"first", "second"})
    {
        MakeFolder(Shared() + "/" + name);
        WriteCacheEntryInfo(Shared() + "/" + name, {}, g_CacheTestNow - 5);
        folder.AddEntry(Shared() + "/" + name, 10);
    }
    folder.Touch(Shared() + "/first", g_CacheTestNow);
    folder.Touch(Shared() + "/unknown", 1);
    EXPECT_EQ(EntryPaths(folder), (std::vector<std::string>{Shared() + "/second", Shared() + "/first"}));
    folder.AddEntry(Shared() + "/second", 30);
    EXPECT_EQ(folder.GetEntries().size(), 2u);
    EXPECT_EQ(folder.GetUsed(), 40u);
}

TEST_F(DownloadCacheTest, StartUpCleansTemporaryFoldersNoStreamIsFilling)
{
    const std::string temp = Root() + "/Temp/";
    MakeFolder(temp + "without-lock");
    WriteText(temp + "without-lock/CAB-file", "x");
    MakeFolder(temp + "lock-not-held");
    WriteText(temp + "lock-not-held/__lock", "");
    MakeFolder(temp + "lock-held");
    WriteText(temp + "lock-held/__lock", "");
    WriteText(temp + "lock-held/CAB-file", "x");
    HeldFileLock lock(temp + "lock-held/CAB-file");

    DownloadCache cache;
    cache.Init();
    cache.GetCurrentFolder()->WaitForScan();
    EXPECT_EQ(Names(temp), std::set<std::string>{"lock-held"});
}

// Without a Library folder there is no cache: nothing is scanned, made, cleaned or deleted, and
// no room is ever found.
TEST_F(DownloadCacheTest, AnEmptyRootDisablesTheCache)
{
    MakeFolder(Root() + "/Temp/left");
    const char* variables[] = {"KESTO_DATA_HOME", "XDG_DATA_HOME", "HOME"};
    std::vector<std::pair<std::string, std::string>> saved;
    for (const char* name : variables)
        if (const char* value = std::getenv(name))
        {
            saved.emplace_back(name, value);
            unsetenv(name);
        }
    SetHostUserDataFolder("");

    EXPECT_EQ(GetCacheRoot(), "");
    EXPECT_EQ(GetCachePath("Shared", true), "");
    EXPECT_EQ(MakeCacheTempFolder(), "");
    EXPECT_FALSE(DeleteCacheTree("Shared"));
    EXPECT_FALSE(DeleteCacheTree("/"));
    DownloadCache cache;
    cache.Init();
    EXPECT_FALSE(cache.GetCurrentFolder()->FreeSpace(1));
    EXPECT_EQ(cache.GetCurrentFolder()->GetEntryPath("x", false), "");
    // A stream without a temporary folder fails before it writes anything anywhere.
    UncompressedFileStreamDiskCache stream("http://host/a.bundle", 0, 10);
    EXPECT_EQ(stream.GetError(), "Couldn't write to cache file!");
    EXPECT_EQ(stream.GetWriter().GetTempFolder(), "");

    for (const auto& [name, value] : saved)
        setenv(name.c_str(), value.c_str(), 1);
    SetHostUserDataFolder(m_Data.Path());
    EXPECT_TRUE(Exists(Root() + "/Temp/left"));
    // Below a real root, only paths strictly inside it are deleted.
    EXPECT_FALSE(DeleteCacheTree(Root()));
    EXPECT_FALSE(DeleteCacheTree(Root() + "/Temp/../../.."));
    EXPECT_TRUE(DeleteCacheTree(Root() + "/Temp/left"));
}
} // namespace DownloadCacheTests
