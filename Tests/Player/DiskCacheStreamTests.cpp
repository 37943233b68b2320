// The disk-cache streams: a container downloaded for the cache is unpacked file by file into a
// temporary folder of the cache and moved into place as the entry of its URL and version; a
// directory that is hostile, out of order or overlapping ends in the stream's error, never
// outside the folder or in a stalled worker; and a reader whose cache has no room goes on in
// memory.
#include "Runtime/Foundation/Files/FileSystem.h"
#include "Runtime/Player/CacheEntryInfo.h"
#include "Runtime/Player/CompressedFileStreamDiskCache.h"
#include "Runtime/Player/UncompressedFileStreamDiskCache.h"
#include "Runtime/Player/WebFileReader.h"
#include "Runtime/Player/WebFileReaderRegistry.h"
#include "Tools/Fixtures/ListedDirectoryStream.h"
#include "Tests/Player/DownloadCacheFixture.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Tools/WebFile/WebFileWriter.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <regex>
#include <thread>

namespace DiskCacheStreamTests
{
namespace
{
constexpr char kURL[] = "http://127.0.0.1:8080/b/ui/atlas.bundle?x=1";

std::vector<uint8_t> Bytes(const std::string& text)
{
    return std::vector<uint8_t>(text.begin(), text.end());
}

std::vector<uint8_t> Numbered(size_t size, uint8_t seed)
{
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = uint8_t(seed + i * 31 + i / 251);
    return bytes;
}

std::vector<uint8_t> Slice(const std::vector<uint8_t>& data, size_t start, size_t size)
{
    return std::vector<uint8_t>(data.begin() + start, data.begin() + start + size);
}

std::vector<uint8_t> FileBytes(const std::string& path)
{
    const std::string text = DownloadCacheTest::ReadText(path);
    return std::vector<uint8_t>(text.begin(), text.end());
}

// Feeds the bytes in pieces of the sizes given (cycled).
void FeedPieces(FileStream& stream, const std::vector<uint8_t>& bytes, const std::vector<size_t>& pieces)
{
    size_t at = 0;
    for (size_t i = 0; at < bytes.size(); ++i)
    {
        const size_t count = std::min(pieces[i % pieces.size()], bytes.size() - at);
        stream.Feed(bytes.data() + at, count);
        at += count;
    }
}

// A disk-cache stream of either kind over a data stream; the compressed kind gets it coded.
std::unique_ptr<FileStream> MakeStream(bool compressed, const std::vector<uint8_t>& data, int32_t version = 0,
                                       const std::string& url = kURL)
{
    if (compressed)
        return std::make_unique<CompressedFileStreamDiskCache>(url, version);
    return std::make_unique<UncompressedFileStreamDiskCache>(url, version, data.size());
}

void FeedWhole(bool compressed, FileStream& stream, const std::vector<uint8_t>& data, const std::vector<size_t>& pieces)
{
    FeedPieces(stream, compressed ? LzmaCompress(data) : data, pieces);
}

const std::string& TempFolderOf(const FileStream& stream)
{
    if (const auto* compressed = dynamic_cast<const CompressedFileStreamDiskCache*>(&stream))
        return compressed->GetWriter().GetTempFolder();
    return static_cast<const UncompressedFileStreamDiskCache&>(stream).GetWriter().GetTempFolder();
}

const std::vector<WebFileInnerFile> kTwoFiles = {{"CAB-first", Bytes("The quick brown fox ")},
                                                 {"CAB-second", Numbered(300000, 5)}};

void YieldForReaders(double)
{
    std::this_thread::yield();
}
} // namespace

class DiskCacheStreamTest : public DownloadCacheTest
{
protected:
    void SetUp() override
    {
        DownloadCacheTest::SetUp();
        SetWebFileReaderSleepFunction(&YieldForReaders);
    }
    void TearDown() override
    {
        SetWebFileReaderSleepFunction(nullptr);
        DownloadCacheTest::TearDown();
    }
    std::string EntryPath(int32_t version = 0) const { return Shared() + "/" + GetCacheEntryName(kURL, version); }
};

TEST_F(DiskCacheStreamTest, StoringMovesTheTemporaryFolderIntoPlaceAsTheEntry)
{
    const std::vector<uint8_t> data = WriteWebFileData(kTwoFiles);
    for (const bool compressed : {false, true})
    {
        SCOPED_TRACE(compressed ? "compressed" : "raw");
        std::unique_ptr<FileStream> stream = MakeStream(compressed, data, 2);
        const std::string temp = TempFolderOf(*stream);
        EXPECT_TRUE(std::regex_match(temp, std::regex(Root() + "/Temp/[0-9a-f]{32}"))) << temp;
        EXPECT_EQ(Names(temp), std::set<std::string>{"__lock"});

        FeedWhole(compressed, *stream, data, {70000});
        ASSERT_EQ(stream->GetError(), "");
        EXPECT_EQ(Names(temp), (std::set<std::string>{"__lock", "CAB-first", "CAB-second"}));
        EXPECT_EQ(stream->GetKind(), compressed ? 1 : 3);
        EXPECT_EQ(stream->GetProcessedSize(), data.size());

        ConsoleCapture console;
        stream->Complete();
        ASSERT_EQ(stream->GetError(), "");
        const std::string entry = EntryPath(2);
        EXPECT_TRUE(console.Contains(std::string(kURL) + " cached to " + entry + "\n")) << console.Text();
        EXPECT_FALSE(Exists(temp));
        EXPECT_EQ(Names(entry), (std::set<std::string>{"CAB-first", "CAB-second", "__info"}));
        EXPECT_EQ(ReadText(entry + "/__info"), "-1\n" + std::to_string(g_CacheTestNow.load()) + "\n2\nCAB-first\nCAB-second\n");
        for (const WebFileInnerFile& file : kTwoFiles)
            EXPECT_TRUE(FileBytes(entry + "/" + file.name) == file.bytes) << file.name;
        const std::vector<CacheEntry> entries = GetDownloadCache().GetCurrentFolder()->GetEntries();
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0].path, entry);
        EXPECT_EQ(entries[0].size, 20 + 300000 + ReadText(entry + "/__info").size());
        stream.reset();
        EXPECT_TRUE(Exists(entry + "/CAB-first"));
        ASSERT_TRUE(DeleteCacheTree(entry));
    }
}

// Wherever the pieces end, each file gets its bytes; files that meet in one piece are written
// one after the other, and an empty file is made as soon as a piece reaches it.
TEST_F(DiskCacheStreamTest, PiecesEndingAnywhereGiveTheSameFiles)
{
    const std::vector<WebFileInnerFile> files = {
        {"CAB-a", Numbered(300, 1)}, {"CAB-empty", {}}, {"CAB-b", Numbered(5000, 2)}, {"CAB-c", Numbered(40, 3)}};
    const std::vector<uint8_t> data = WriteWebFileData(files);
    const std::vector<std::vector<size_t>> splits = {{data.size()}, {1}, {97}, {4000}, {data.size() - 1, 1}, {300, 1, 2}};
    for (const std::vector<size_t>& pieces : splits)
    {
        SCOPED_TRACE(pieces.front());
        UncompressedFileStreamDiskCache stream(kURL, 0, data.size());
        // The first piece must hold the directory.
        std::vector<size_t> withDirectory = pieces;
        withDirectory.insert(withDirectory.begin(), 80);
        FeedPieces(stream, data, withDirectory);
        ASSERT_EQ(stream.GetError(), "");
        stream.Complete();
        ASSERT_EQ(stream.GetError(), "");
        for (const WebFileInnerFile& file : files)
        {
            EXPECT_TRUE(Exists(EntryPath() + "/" + file.name)) << file.name;
            EXPECT_TRUE(FileBytes(EntryPath() + "/" + file.name) == file.bytes) << file.name;
        }
    }
}

TEST_F(DiskCacheStreamTest, AnEntryOfTheSameURLAndVersionIsReplacedAndAnotherVersionStays)
{
    auto store = [&](int32_t version, const std::string& text) {
        const std::vector<uint8_t> data = WriteWebFileData({{"CAB-text", Bytes(text)}});
        std::unique_ptr<FileStream> stream = MakeStream(version == 1, data, version);
        FeedWhole(version == 1, *stream, data, {data.size()});
        stream->Complete();
        EXPECT_EQ(stream->GetError(), "") << version;
    };
    store(1, "first");
    store(2, "other version");
    store(1, "second");
    EXPECT_EQ(ReadText(EntryPath(1) + "/CAB-text"), "second");
    EXPECT_EQ(ReadText(EntryPath(2) + "/CAB-text"), "other version");
    EXPECT_EQ(GetDownloadCache().GetCurrentFolder()->GetEntries().size(), 2u);

    // A stream that is given up removes the stored entry of its URL and version only.
    const std::vector<uint8_t> data = WriteWebFileData({{"CAB-text", Bytes("never stored")}});
    UncompressedFileStreamDiskCache aborted(kURL, 1, data.size());
    aborted.Feed(data.data(), 10);
    aborted.Abort();
    EXPECT_FALSE(Exists(EntryPath(1)));
    EXPECT_TRUE(Exists(EntryPath(2) + "/CAB-text"));
}

TEST_F(DiskCacheStreamTest, HostileNamesAreRefusedAndNothingIsWrittenOutsideTheTemporaryFolder)
{
    const char* names[] = {"", ".", "..", "../escape", "a/b", "/abs", "a\\b", "__info", "__lock", "two\nlines"};
    for (const char* name : names)
    {
        SCOPED_TRACE(name);
        const std::vector<uint8_t> data =
            DirectoryStream({{"CAB-before", 100, 10}, {name, 110, 20}, {"CAB-after", 130, 5}}, 135);
        UncompressedFileStreamDiskCache stream(kURL, 0, data.size());
        const std::string temp = TempFolderOf(stream);
        stream.Feed(data.data(), data.size());
        EXPECT_EQ(stream.GetError(), "Couldn't write to cache file!");
        // The files around the refused one are still written.
        EXPECT_EQ(Names(temp), (std::set<std::string>{"__lock", "CAB-before", "CAB-after"}));
        EXPECT_EQ(Names(m_Data.Path()), std::set<std::string>{"Library"});
        EXPECT_EQ(Names(Root()), std::set<std::string>{"Temp"});
        EXPECT_EQ(Names(Root() + "/Temp").size(), 1u);
    }
    EXPECT_TRUE(Names(Root() + "/Temp").empty());
}

// The writer takes files by where they start, so a directory out of order is written whole;
// files that overlap across a piece cannot both be written and fail the stream at once.
TEST_F(DiskCacheStreamTest, OutOfOrderDirectoriesAreWrittenAndOverlappingOnesFail)
{
    struct Case
    {
        const char* what;
        std::vector<ListedFile> files;
        size_t total;
        size_t piece;
        const char* error;
    };
    const Case cases[] = {
        {"out of order", {{"CAB-late", 1000, 3000}, {"CAB-early", 200, 800}, {"CAB-empty", 4000, 0}}, 4000, 500, ""},
        {"overlap within one piece", {{"CAB-a", 200, 100}, {"CAB-b", 250, 100}}, 400, 400, ""},
        {"overlap across pieces", {{"CAB-a", 200, 1000}, {"CAB-b", 300, 50}}, 1200, 400, "Couldn't write to cache file!"},
        {"same start", {{"CAB-a", 200, 700}, {"CAB-b", 200, 700}}, 900, 300, "Couldn't write to cache file!"},
        {"past the end", {{"CAB-a", 200, 100}, {"CAB-b", 300, 5000}}, 400, 400, "Couldn't write to cache file!"},
        {"end past 32 bits", {{"CAB-a", 200, 100}, {"CAB-b", 300, 0xFFFFFF00u}}, 400, 400,
         "Invalid Kesto Web File (Can't read Directory)."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::vector<uint8_t> data = DirectoryStream(c.files, c.total);
        UncompressedFileStreamDiskCache stream(kURL, 0, data.size());
        FeedPieces(stream, data, {c.piece});
        stream.Complete();
        EXPECT_EQ(stream.GetError(), c.error);
        if (*c.error != '\0')
        {
            EXPECT_FALSE(Exists(EntryPath()));
            continue;
        }
        for (const ListedFile& file : c.files)
            EXPECT_TRUE(FileBytes(EntryPath() + "/" + file.name) == Slice(data, file.start, file.size)) << file.name;
        ASSERT_TRUE(DeleteCacheTree(EntryPath()));
    }
}

// A store that cannot finish leaves no entry, names the reason, and the temporary folder goes
// with the stream.
TEST_F(DiskCacheStreamTest, AStoreThatCannotFinishLeavesNoEntry)
{
    const std::vector<uint8_t> data = WriteWebFileData(kTwoFiles);
    struct Case
    {
        const char* error;
        std::function<void(const std::string& temp, const std::string& entry)> spoil;
    };
    const Case cases[] = {
        {"Couldn't write cache header file.", [](const std::string& temp, const std::string&) { MakeFolder(temp + "/__info"); }},
        {"Couldn't move cache data into place.",
         [this](const std::string&, const std::string& entry) {
             MakeFolder(Shared());
             WriteText(entry, "a file where the entry goes");
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.error);
        auto stream = std::make_unique<UncompressedFileStreamDiskCache>(kURL, 0, data.size());
        const std::string temp = TempFolderOf(*stream);
        stream->Feed(data.data(), data.size());
        c.spoil(temp, EntryPath());
        stream->Complete();
        EXPECT_EQ(stream->GetError(), c.error);
        EXPECT_FALSE(IsDirectory(EntryPath()));
        EXPECT_TRUE(GetDownloadCache().GetCurrentFolder()->GetEntries().empty());
        stream.reset();
        EXPECT_FALSE(Exists(temp));
        unlink(EntryPath().c_str());
    }
}

namespace
{
struct ReaderRun
{
    bool failed;
    bool complete;
    std::string cacheURL;
    int kind;
    std::vector<WebFileEntry> files;
};

// A reader made for the cache, fed the whole container in download-sized pieces.
ReaderRun RunCachedReader(const std::vector<uint8_t>& container, std::vector<std::vector<uint8_t>>* memoryBytes = nullptr)
{
    WebFileReader* reader = new WebFileReader(kURL, 3, 0);
    reader->AddRef();
    for (size_t at = 0; at < container.size(); at += 50000)
    {
        const size_t count = std::min<size_t>(50000, container.size() - at);
        reader->FeedDownloadedData(container.data() + at, count, at + count == container.size());
    }
    reader->WaitForWorker();
    ReaderRun run{reader->IsFailed(), reader->IsComplete(), reader->GetCacheURL(), -1, {}};
    if (FileStream* stream = reader->GetStream())
    {
        run.kind = stream->GetKind();
        run.files = stream->GetFiles();
        if (memoryBytes != nullptr)
            for (const WebFileEntry& entry : run.files)
            {
                memoryBytes->emplace_back();
                stream->ReadFileBytes(entry, memoryBytes->back());
            }
    }
    EXPECT_TRUE(reader->IsLoadable());
    reader->Release();
    return run;
}
} // namespace

TEST_F(DiskCacheStreamTest, AReaderMadeForTheCacheStoresItsEntryOrGoesOnInMemoryWithoutRoom)
{
    for (const bool compressed : {false, true})
    {
        SCOPED_TRACE(compressed ? "compressed" : "raw");
        WebFileWriteOptions options;
        options.compressed = compressed;
        const std::vector<uint8_t> container = WriteWebFile(kTwoFiles, options);

        const ReaderRun cached = RunCachedReader(container);
        EXPECT_FALSE(cached.failed);
        EXPECT_TRUE(cached.complete);
        EXPECT_EQ(cached.cacheURL, kURL);
        EXPECT_EQ(cached.kind, compressed ? 1 : 3);
        EXPECT_EQ(Names(EntryPath(3)), (std::set<std::string>{"CAB-first", "CAB-second", "__info"}));
        ASSERT_TRUE(DeleteCacheTree(EntryPath(3)));

        // No room: the first data fails the disk-cache stream and a memory stream takes over.
        GetDownloadCache().SetCurrentCache(DownloadCache::kSharedFolderName, 1000);
        std::vector<std::vector<uint8_t>> bytes;
        const ReaderRun inMemory = RunCachedReader(container, &bytes);
        EXPECT_FALSE(inMemory.failed);
        EXPECT_EQ(inMemory.cacheURL, "");
        EXPECT_EQ(inMemory.kind, compressed ? 0 : 2);
        ASSERT_EQ(bytes.size(), 2u);
        EXPECT_TRUE(bytes[0] == kTwoFiles[0].bytes && bytes[1] == kTwoFiles[1].bytes);
        EXPECT_FALSE(Exists(EntryPath(3)));
        EXPECT_TRUE(Names(Root() + "/Temp").empty());
        GetDownloadCache().SetCurrentCache(DownloadCache::kSharedFolderName, DownloadCache::kSharedMaximum);
    }
}
// A store that fails once all data is in is the reader's failure, with the store's reason.
TEST_F(DiskCacheStreamTest, AStoreThatFailsFailsTheReader)
{
    MakeFolder(Shared());
    WriteText(EntryPath(3), "a file where the entry goes");
    WebFileReader* reader = new WebFileReader(kURL, 3, 0);
    reader->AddRef();
    const std::vector<uint8_t> container = WriteWebFile(kTwoFiles);
    reader->FeedDownloadedData(container.data(), container.size(), true);
    reader->WaitForWorker();
    EXPECT_TRUE(reader->IsFailed());
    EXPECT_TRUE(reader->IsDone());
    EXPECT_EQ(reader->GetError(), "Couldn't move cache data into place.");
    reader->Release();
    EXPECT_FALSE(IsDirectory(EntryPath(3)));
    EXPECT_TRUE(Names(Root() + "/Temp").empty());
}
} // namespace DiskCacheStreamTests
