// The web-file reader as a download drives it: bytes pushed in pieces of any size, a worker of
// its own unpacking full segments, levels taken in by the main thread's update, at most nine
// segments in flight, and every failure ending in the reader, never in the process. The
// readers' waits go through a test sleep that never waits for real time.
#include "Runtime/Player/Crc32.h"
#include "Runtime/Player/LzmaDecoderAlloc.h"
#include "Runtime/Player/SegmentPool.h"
#include "Runtime/Player/UncompressedFileStream.h"
#include "Runtime/Player/WebFileReader.h"
#include "Runtime/Player/WebFileReaderRegistry.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Tools/WebFile/WebFileWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace
{
// The test sleep: a yield for everyone, except that a worker may be held until the producer
// (the test's thread) has to wait for a free segment.
struct SleepControl
{
    std::mutex lock;
    std::condition_variable changed;
    std::thread::id producer;
    bool holdWorker = false;
    int workerWaits = 0;
    int producerWaits = 0;
    int inFlightAtFirstProducerWait = -1;
    const WebFileReader* watched = nullptr;
};
SleepControl g_Sleep;

void TestSleep(double)
{
    {
        std::unique_lock<std::mutex> lock(g_Sleep.lock);
        if (std::this_thread::get_id() == g_Sleep.producer)
        {
            if (g_Sleep.producerWaits++ == 0 && g_Sleep.watched != nullptr)
                g_Sleep.inFlightAtFirstProducerWait = g_Sleep.watched->GetSegmentsInFlight();
            g_Sleep.holdWorker = false;
        }
        else
        {
            ++g_Sleep.workerWaits;
            g_Sleep.changed.notify_all();
            g_Sleep.changed.wait(lock, [] { return !g_Sleep.holdWorker; });
        }
        g_Sleep.changed.notify_all();
    }
    std::this_thread::yield();
}

class WebFileReaderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::lock_guard<std::mutex> lock(g_Sleep.lock);
        g_Sleep.producer = std::this_thread::get_id();
        g_Sleep.holdWorker = false;
        g_Sleep.workerWaits = g_Sleep.producerWaits = 0;
        g_Sleep.inFlightAtFirstProducerWait = -1;
        g_Sleep.watched = nullptr;
        SetWebFileReaderSleepFunction(&TestSleep);
    }
    void TearDown() override
    {
        {
            std::lock_guard<std::mutex> lock(g_Sleep.lock);
            g_Sleep.holdWorker = false;
            g_Sleep.changed.notify_all();
        }
        SetWebFileReaderSleepFunction(nullptr);
    }
};

// One reference, as the web request holds it.
class HeldReader
{
public:
    explicit HeldReader(uint32_t crc = 0, const char* cacheURL = nullptr) : m_Reader(new WebFileReader(cacheURL, 0, crc))
    {
        m_Reader->AddRef();
    }
    ~HeldReader() { m_Reader->Release(); }
    WebFileReader* operator->() const { return m_Reader; }
    WebFileReader* get() const { return m_Reader; }

private:
    WebFileReader* m_Reader;
};

std::vector<uint8_t> TextBytes(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }

std::vector<uint8_t> Pattern(size_t size, uint32_t seed)
{
    std::mt19937 random(seed);
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = uint8_t(i % 251 < 100 ? random() : i);
    return bytes;
}

// Pushes the bytes [from, to) in pieces of the given sizes (cycled).
void Feed(WebFileReader* reader, const std::vector<uint8_t>& container, const std::vector<size_t>& pieces, size_t from,
          size_t to, bool finished)
{
    size_t at = from;
    for (size_t i = 0; at < to; ++i)
    {
        const size_t count = std::min(pieces[i % pieces.size()], to - at);
        reader->FeedDownloadedData(container.data() + at, count, finished && at + count == to);
        at += count;
    }
    if (from == to && finished)
        reader->FeedDownloadedData(nullptr, 0, true);
}

// Waits for the worker thread without any clock; false when it never gets there.
bool Eventually(const std::function<bool()>& condition)
{
    for (long round = 0; round < 100000000 && !condition(); ++round)
        std::this_thread::yield();
    return condition();
}

void ExpectFiles(const FileStream& stream, const std::vector<WebFileInnerFile>& files, const std::string& what)
{
    const std::vector<WebFileEntry> entries = stream.GetFiles();
    ASSERT_EQ(entries.size(), files.size()) << what;
    for (size_t i = 0; i < files.size(); ++i)
    {
        std::vector<uint8_t> bytes;
        EXPECT_TRUE(stream.ReadFileBytes(entries[i], bytes)) << what;
        EXPECT_EQ(entries[i].name, files[i].name) << what;
        EXPECT_TRUE(bytes == files[i].bytes) << files[i].name << " " << what;
    }
}

WebFileWriteOptions Options(bool compressed, uint32_t levelsRequired = 1)
{
    WebFileWriteOptions options;
    options.compressed = compressed;
    options.levelsRequired = levelsRequired;
    return options;
}

const std::vector<WebFileInnerFile> kFoxFiles = {{"CAB-first", TextBytes("The quick brown fox ")},
                                            {"CAB-second", TextBytes("jumps over the lazy dog")}};
constexpr uint32_t kFoxFilesCrc = 0x414FA339u;
} // namespace

TEST_F(WebFileReaderTest, PiecesOfAnySizeGiveTheSameInnerFiles)
{
    std::vector<WebFileInnerFile> files = kFoxFiles;
    files.push_back({"CAB-large.resource", Pattern(300000, 119)});
    std::mt19937 random(119);
    std::vector<size_t> randomSizes;
    for (int i = 0; i < 64; ++i)
        randomSizes.push_back(1 + random() % 40000);
    const std::vector<std::vector<size_t>> pieceSizes = {{1}, {7000}, {131072}, randomSizes};
    for (const bool compressed : {true, false})
    {
        const std::vector<uint8_t> container = WriteWebFile(files, Options(compressed));
        for (const std::vector<size_t>& pieces : pieceSizes)
        {
            const std::string what = std::string(compressed ? "KestoWeb" : "KestoRaw") + " in pieces of " +
                                     std::to_string(pieces[0]);
            HeldReader reader;
            EXPECT_TRUE(reader->IsRegistered());
            Feed(reader.get(), container, pieces, 0, container.size(), true);
            reader->WaitForWorker();
            ASSERT_EQ(reader->GetError(), "") << what;
            ASSERT_NE(reader->GetStream(), nullptr) << what;
            EXPECT_TRUE(reader->IsComplete()) << what;
            EXPECT_TRUE(reader->IsDone()) << what;
            EXPECT_EQ(reader->GetCompleteFileSize(), container.size()) << what;
            EXPECT_EQ(reader->GetLevelsAvailable(), files.size()) << what;
            EXPECT_EQ(reader->GetStream()->GetKind(), compressed ? 0 : 2) << what;
            ExpectFiles(*reader->GetStream(), files, what);
            // Every level is in: the frame's update has nothing more to do for it.
            EXPECT_FALSE(reader->IsRegistered()) << what;
            EXPECT_EQ(reader->GetSegmentsInFlight(), 0) << what;
            EXPECT_LE(GetPooledSegmentCount(), kSegmentPoolKeepCount);
        }
    }
}

// Levels arrive in table order as the worker processes full segments; the reader is loadable at
// its levels required and leaves the registry with the last level. With an expected CRC it is
// done only once complete.
TEST_F(WebFileReaderTest, LevelsArriveInOrderAndTheReaderIsDoneWhenItMayBe)
{
    const std::vector<WebFileInnerFile> files = {
        {"CAB-level0", Pattern(1000, 1)}, {"CAB-level1", Pattern(150000, 2)}, {"CAB-level2", Pattern(800000, 3)}};
    const std::vector<uint8_t> data = WriteWebFileData(files);
    uint32_t crc = 0xFFFFFFFFu;
    for (const WebFileInnerFile& file : files)
        crc = Crc32Update(crc, file.bytes.data(), file.bytes.size());
    crc = ~crc;
    struct Case
    {
        uint32_t crc;
        bool doneWhenLoadable;
    };
    for (const Case row : {Case{0, true}, Case{crc, false}})
    {
        const std::vector<uint8_t> container = WriteWebFile(files, Options(false, 2));
        HeldReader reader(row.crc);
        reader->Update();
        EXPECT_EQ(reader->GetLevelsAvailable(), 0u);
        EXPECT_FALSE(reader->IsDone());

        // One full segment and a part of the next, which waits: only the first level ends
        // within the full one.
        Feed(reader.get(), container, {5000}, 0, kWebFileSegmentSize + 100, false);
        ASSERT_TRUE(Eventually([&] {
            return reader->GetStream() != nullptr &&
                   reader->GetStream()->GetProcessedSize() == kWebFileSegmentSize - reader->GetHeader().headerSize;
        }));
        reader->Update();
        EXPECT_EQ(reader->GetLevelsAvailable(), 1u);
        EXPECT_FALSE(reader->IsLoadable());
        EXPECT_FALSE(reader->IsDone());

        Feed(reader.get(), container, {5000}, kWebFileSegmentSize + 100, 5 * kWebFileSegmentSize, false);
        ASSERT_TRUE(Eventually([&] {
            return reader->GetStream()->GetProcessedSize() == 5 * kWebFileSegmentSize - reader->GetHeader().headerSize;
        }));
        reader->Update();
        EXPECT_EQ(reader->GetLevelsAvailable(), 2u);
        EXPECT_TRUE(reader->IsLoadable());
        EXPECT_EQ(reader->IsDone(), row.doneWhenLoadable) << row.crc;
        EXPECT_TRUE(reader->IsRegistered());
        EXPECT_FALSE(reader->IsComplete());
        // The files listed are exactly those complete so far.
        EXPECT_EQ(reader->GetStream()->GetFiles().size(), 2u);

        Feed(reader.get(), container, {5000}, 5 * kWebFileSegmentSize, container.size(), true);
        reader->WaitForWorker();
        EXPECT_EQ(reader->GetLevelsAvailable(), 3u);
        EXPECT_TRUE(reader->IsDone());
        EXPECT_EQ(reader->GetError(), "");
        EXPECT_FALSE(reader->IsRegistered());
        ExpectFiles(*reader->GetStream(), files, "crc " + std::to_string(row.crc));
    }
}

TEST_F(WebFileReaderTest, TheEndOfDataDecidesTheOutcome)
{
    struct Case
    {
        const char* name;
        bool compressed;
        long lengthChange;
        uint32_t crc;
        std::string error;
    };
    const Case cases[] = {
        {"whole, CRC matching", true, 0, kFoxFilesCrc, ""},
        {"whole, CRC matching, stored", false, 0, kFoxFilesCrc, ""},
        {"whole, another CRC", true, 0, 0x12345678u,
         "CRC Mismatch. Provided 12345678, calculated 414fa339 from downloaded data. Will not load AssetBundle"},
        {"one byte short", true, -1, 0, "Bad file length."},
        {"one byte short, stored", false, -1, 0, "Bad file length."},
        {"one byte too many, stored", false, 1, 0, "Bad file length."},
    };
    for (const Case& row : cases)
    {
        std::vector<uint8_t> container = WriteWebFile(kFoxFiles, Options(row.compressed));
        container.resize(container.size() + row.lengthChange, 0);
        ConsoleCapture console;
        HeldReader reader(row.crc);
        Feed(reader.get(), container, {7}, 0, container.size(), true);
        reader->WaitForWorker();
        EXPECT_EQ(reader->GetError(), row.error) << row.name;
        EXPECT_EQ(reader->IsFailed(), !row.error.empty()) << row.name;
        EXPECT_TRUE(reader->IsComplete()) << row.name;
        EXPECT_TRUE(reader->IsDone()) << row.name;
        if (row.lengthChange > 0)
        {
            EXPECT_TRUE(console.Contains("Processing more than expected")) << row.name;
        }
    }
}

TEST_F(WebFileReaderTest, HeaderFailuresFailTheReaderOnly)
{
    struct Case
    {
        const char* name;
        bool compressed;
        uint32_t padding;
        std::string error;
    };
    std::vector<WebFileInnerFile> files = kFoxFiles;
    files.push_back({"CAB-large", Pattern(200000, 5)});
    // The writer's header for these files without padding.
    const uint32_t headerSize = [&files] {
        WebFileHeader header;
        const std::vector<uint8_t> plain = WriteWebFile(files, Options(true));
        ParseWebFileHeader(header, plain.data(), plain.data() + plain.size());
        return header.headerSize;
    }();
    const Case cases[] = {
        {"header larger than a segment", false, 140000, "Invalid Kesto Web File (Can't parse header)."},
        {"LZMA prologue cut by the segment's end", true, uint32_t(kWebFileSegmentSize - 5 - headerSize),
         "Invalid Kesto Web File (LZMA header to short, got 5, needed 13)."},
    };
    for (const Case& row : cases)
    {
        WebFileWriteOptions options = Options(row.compressed);
        options.headerPadding = row.padding;
        const std::vector<uint8_t> container = WriteWebFile(files, options);
        HeldReader reader;
        Feed(reader.get(), container, {65536}, 0, container.size(), true);
        reader->WaitForWorker();
        EXPECT_EQ(reader->GetError(), row.error) << row.name;
        EXPECT_TRUE(reader->IsFailed()) << row.name;
        EXPECT_TRUE(reader->IsDone()) << row.name;
        // A failed reader stays registered and is skipped.
        EXPECT_TRUE(reader->IsRegistered()) << row.name;
        UpdateAllWebFileReaders();
        EXPECT_EQ(reader->GetLevelsAvailable(), 0u) << row.name;
    }
}

// The producer holds at most nine segments; the tenth waits until the worker recycles one.
TEST_F(WebFileReaderTest, ATenthSegmentWaitsForTheWorker)
{
    const std::vector<WebFileInnerFile> files = {{"CAB-big", Pattern(12 * kWebFileSegmentSize, 7)}};
    const std::vector<uint8_t> container = WriteWebFile(files, Options(false));
    {
        std::lock_guard<std::mutex> lock(g_Sleep.lock);
        g_Sleep.holdWorker = true;
    }
    HeldReader reader;
    {
        std::unique_lock<std::mutex> lock(g_Sleep.lock);
        g_Sleep.watched = reader.get();
        g_Sleep.changed.wait(lock, [] { return g_Sleep.workerWaits > 0; });
    }
    Feed(reader.get(), container, {7000}, 0, container.size(), true);
    reader->WaitForWorker();
    {
        std::lock_guard<std::mutex> lock(g_Sleep.lock);
        EXPECT_GE(g_Sleep.producerWaits, 1);
        EXPECT_EQ(g_Sleep.inFlightAtFirstProducerWait, kMaxSegmentsInFlight);
    }
    EXPECT_EQ(reader->GetError(), "");
    ExpectFiles(*reader->GetStream(), files, "after waiting");
    EXPECT_EQ(reader->GetSegmentsInFlight(), 0);
}

// A reader that fails while the producer waits for a segment drops the rest of the download.
TEST_F(WebFileReaderTest, AFailedReaderDropsTheRestOfTheDownload)
{
    WebFileWriteOptions options = Options(false);
    options.headerPadding = 140000;
    const std::vector<WebFileInnerFile> files = {{"CAB-big", Pattern(12 * kWebFileSegmentSize, 8)}};
    const std::vector<uint8_t> container = WriteWebFile(files, options);
    {
        std::lock_guard<std::mutex> lock(g_Sleep.lock);
        g_Sleep.holdWorker = true;
    }
    HeldReader reader;
    {
        std::unique_lock<std::mutex> lock(g_Sleep.lock);
        g_Sleep.changed.wait(lock, [] { return g_Sleep.workerWaits > 0; });
    }
    Feed(reader.get(), container, {kWebFileSegmentSize}, 0, container.size(), false);
    reader->WaitForWorker();
    EXPECT_EQ(reader->GetError(), "Invalid Kesto Web File (Can't parse header).");
    EXPECT_LE(reader->GetSegmentsInFlight(), kMaxSegmentsInFlight);
    // Later bytes find no more room than the limit leaves, and nothing takes them any more.
    Feed(reader.get(), container, {kWebFileSegmentSize}, 0, container.size(), true);
    EXPECT_LE(reader->GetSegmentsInFlight(), kMaxSegmentsInFlight);
    EXPECT_GE(reader->GetSegmentsInFlight(), kMaxSegmentsInFlight - 1);
    EXPECT_EQ(reader->GetStream(), nullptr);
}

TEST(WebFileBlocks, OneBlockPer102400BytesPlusOne)
{
    struct Case
    {
        uint64_t size;
        size_t blocks;
    };
    for (const Case row : {Case{1, 1}, Case{102400, 2}, Case{204800, 3}, Case{250000, 3}})
    {
        const std::vector<uint8_t> data = Pattern(size_t(row.size), 9);
        UncompressedFileStream stream(row.size);
        stream.Feed(data.data(), data.size());
        EXPECT_EQ(stream.GetBlockCount(), row.blocks) << row.size;
        EXPECT_EQ(stream.GetProcessedSize(), row.size);
    }
}

TEST(LzmaDecoderAlloc, OneEightMiBBlockIsKeptForReuse)
{
    void* first = LzmaDecoderAlloc(nullptr, kRetainedLzmaBlockSize);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(IsRetainedLzmaBlockInUse());
    // While it is in use another request gets a block of its own.
    void* second = LzmaDecoderAlloc(nullptr, kRetainedLzmaBlockSize);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    LzmaDecoderFree(nullptr, second);
    void* other = LzmaDecoderAlloc(nullptr, 4096);
    ASSERT_NE(other, nullptr);
    LzmaDecoderFree(nullptr, other);

    LzmaDecoderFree(nullptr, first);
    EXPECT_FALSE(IsRetainedLzmaBlockInUse());
    EXPECT_TRUE(IsRetainedLzmaBlockAllocated());
    EXPECT_EQ(LzmaDecoderAlloc(nullptr, kRetainedLzmaBlockSize), first);
    LzmaDecoderFree(nullptr, first);
    ReleaseRetainedLzmaBlock();
    EXPECT_FALSE(IsRetainedLzmaBlockAllocated());
}

// Shutdown stops every reader mid-download and empties the registry; a reader still held is
// destroyed by its last release afterwards.
TEST_F(WebFileReaderTest, ShutdownStopsReadersStillDownloading)
{
    const std::vector<uint8_t> container =
        WriteWebFile({{"CAB-big", Pattern(3 * kWebFileSegmentSize, 10)}}, Options(true));
    {
        HeldReader reader;
        Feed(reader.get(), container, {kWebFileSegmentSize}, 0, kWebFileSegmentSize, false);
        ASSERT_TRUE(Eventually([&] { return reader->GetStream() != nullptr; }));
        EXPECT_EQ(WebFileReaderRegistry::GetCount(), 1);
        ShutdownWebFileReaders();
        EXPECT_EQ(WebFileReaderRegistry::GetCount(), 0);
        EXPECT_FALSE(reader->IsRegistered());
        EXPECT_FALSE(reader->IsComplete());
        EXPECT_FALSE(IsRetainedLzmaBlockAllocated());
        // The worker has ended: waiting returns at once.
        reader->WaitForWorker();
    }
    StartWebFileReaders();
}

// A header may declare no levels at all (the writer never does): once the data is complete the
// reader is loadable and done rather than waiting for a level that cannot come.
TEST_F(WebFileReaderTest, AContainerWithoutLevelsIsDoneWhenComplete)
{
    const std::vector<uint8_t> written = WriteWebFile(kFoxFiles, Options(false));
    WebFileHeader header;
    ASSERT_EQ(ParseWebFileHeader(header, written.data(), written.data() + written.size()), kWebFileHeaderComplete);
    // The same container with levels required 0, level count 0 and no level table.
    const size_t levelsAt = header.headerSize - 4 * 2 - 8 * header.levelEnds.size() - 8;
    std::vector<uint8_t> container(written.begin(), written.begin() + levelsAt);
    container.insert(container.end(), 8, 0);
    container.insert(container.end(), written.begin() + header.headerSize - 8, written.end());
    const uint32_t headerSize = header.headerSize - 8 * uint32_t(header.levelEnds.size());
    const uint32_t completeSize = uint32_t(container.size());
    for (int i = 0; i < 4; ++i)
    {
        container[levelsAt - 4 + i] = uint8_t(headerSize >> (24 - 8 * i));
        container[headerSize - 8 + i] = uint8_t(completeSize >> (24 - 8 * i));
    }
    WebFileHeader levelless;
    ASSERT_EQ(ParseWebFileHeader(levelless, container.data(), container.data() + container.size()),
              kWebFileHeaderComplete);
    ASSERT_TRUE(levelless.levelEnds.empty());

    HeldReader reader;
    Feed(reader.get(), container, {7000}, 0, container.size(), true);
    reader->WaitForWorker();
    EXPECT_EQ(reader->GetError(), "");
    EXPECT_TRUE(reader->IsLoadable());
    EXPECT_TRUE(reader->IsDone());
    EXPECT_FALSE(reader->IsRegistered());
    ExpectFiles(*reader->GetStream(), kFoxFiles, "without levels");
}
