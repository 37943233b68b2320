#include "Runtime/Serialize/BlockCacheReader.h"
#include "Runtime/Serialize/BlockCacheWriter.h"
#include "Runtime/Serialize/BlockMemoryCacheWriter.h"
#include "Runtime/Serialize/FileCacherRead.h"
#include "Runtime/Serialize/MemoryCacherReadBlocks.h"
#include "Runtime/Serialize/ResourceImage.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Tests/Support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace
{
std::string PatternBytes(size_t size)
{
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>(i * 7 + 1);
    return bytes;
}

uint8_t PatternByte(size_t i)
{
    return static_cast<uint8_t>(i * 7 + 1);
}

int CountOf(const ConsoleCapture& capture, const std::string& text)
{
    int count = 0;
    for (const auto& print : capture.Prints())
        count += print.text.find(text) != std::string::npos ? 1 : 0;
    return count;
}

// A source of the pattern in memory blocks, counting the direct reads it serves.
struct PatternSource
{
    explicit PatternSource(size_t length, uint64_t blockSize) : bytes(PatternBytes(length))
    {
        for (size_t offset = 0; offset < length; offset += blockSize)
            blocks.push_back(reinterpret_cast<uint8_t*>(bytes.data()) + offset);
    }
    std::string bytes;
    std::vector<uint8_t*> blocks;
};

class CountingCacher : public MemoryCacherReadBlocks
{
public:
    using MemoryCacherReadBlocks::MemoryCacherReadBlocks;
    void DirectRead(void* destination, uint64_t position, uint64_t size) override
    {
        directBytes += size;
        MemoryCacherReadBlocks::DirectRead(destination, position, size);
    }
    uint64_t directBytes = 0;
};
} // namespace

TEST(FileCacherRead, BlocksHoldTheFileAndTheLastEndsAtItsLength)
{
    TemporaryDirectory folder;
    folder.WriteFile("data", PatternBytes(40));
    FileCacherRead cacher(folder / "data", 16, 2);
    EXPECT_EQ(cacher.GetFileLength(), 40u);
    EXPECT_EQ(cacher.GetPathName(), folder / "data");
    uint8_t* start = nullptr;
    uint8_t* end = nullptr;
    cacher.LockCacheBlock(2, &start, &end);
    ASSERT_EQ(end - start, 8);
    EXPECT_EQ(start[0], PatternByte(32));
    cacher.UnlockCacheBlock(2);

    std::vector<uint8_t> direct(10);
    cacher.DirectRead(direct.data(), 5, 10);
    EXPECT_EQ(direct[0], PatternByte(5));
    EXPECT_EQ(direct[9], PatternByte(14));
}

TEST(FileCacherRead, EvictsTheLeastRecentlyUsedUnlockedBlockOnlyWhenOverTheLimit)
{
    TemporaryDirectory folder;
    folder.WriteFile("data", PatternBytes(100));
    FileCacherRead cacher(folder / "data", 16, 2);
    uint8_t* start = nullptr;
    uint8_t* end = nullptr;
    for (int block : {0, 1, 2})
        cacher.LockCacheBlock(block, &start, &end);
    // Every block is locked: nothing can go, so the cache grows past its limit.
    cacher.LockCacheBlock(3, &start, &end);
    EXPECT_EQ(cacher.GetCachedBlockCount(), 4u);
    cacher.UnlockCacheBlock(1);
    EXPECT_FALSE(cacher.IsBlockCached(1));
    EXPECT_EQ(cacher.GetCachedBlockCount(), 3u);
    cacher.UnlockCacheBlock(0);
    EXPECT_FALSE(cacher.IsBlockCached(0));
    // At the limit an unlock keeps the block; the next new block then evicts the oldest.
    cacher.UnlockCacheBlock(3);
    cacher.UnlockCacheBlock(2);
    EXPECT_EQ(cacher.GetCachedBlockCount(), 2u);
    cacher.LockCacheBlock(5, &start, &end);
    EXPECT_FALSE(cacher.IsBlockCached(2));
    EXPECT_TRUE(cacher.IsBlockCached(3));
    cacher.UnlockCacheBlock(5);
}

TEST(FileCacherRead, MissingFileLogsAndReadsAsEmpty)
{
    TemporaryDirectory folder;
    ConsoleCapture capture;
    FileCacherRead cacher(folder / "absent", 16, 2);
    EXPECT_TRUE(capture.Contains("Could not open file " + (folder / "absent") + " for read"));
    EXPECT_EQ(cacher.GetFileLength(), 0u);
    EXPECT_EQ(cacher.GetAddressOfMemory(), nullptr);
    EXPECT_TRUE(capture.Contains("GetAddressOfMemory called on CacheReaderBase which does not support it"));

    BlockCacheReader reader;
    reader.InitRead(cacher, 0, 4);
    uint32_t value = 7;
    reader.ReadValue(value);
    EXPECT_EQ(value, 0u);
    EXPECT_TRUE(reader.IsOutOfBounds());
    reader.End();
}

TEST(FileCacherRead, DirectReadPastTheEndLogsAndZeroFills)
{
    TemporaryDirectory folder;
    folder.WriteFile("data", PatternBytes(20));
    FileCacherRead cacher(folder / "data", 16, 2);
    ConsoleCapture capture;
    std::vector<uint8_t> bytes(8, 0xEE);
    cacher.DirectRead(bytes.data(), 16, 8);
    EXPECT_TRUE(capture.Contains("m_FileSize - position < size"));
    EXPECT_EQ(bytes[3], PatternByte(19));
    EXPECT_EQ(bytes[4], 0);
}

TEST(BlockCacheReader, ValueCrossingABlockEndComesFromBothBlocks)
{
    PatternSource source(64, 16);
    MemoryCacherReadBlocks cacher(source.blocks.data(), 64, 16);
    BlockCacheReader reader;
    reader.InitRead(cacher, 0, 64);
    reader.Skip(14);
    uint8_t bytes[4];
    reader.Read(bytes, 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(bytes[i], PatternByte(14 + i));
    EXPECT_EQ(reader.GetPosition(), 18u);
    uint32_t next = 0;
    reader.ReadValue(next);
    EXPECT_EQ(next & 0xFF, PatternByte(18));
    EXPECT_EQ(reader.End(), 22u);
}

TEST(BlockCacheReader, WindowEndingInsideTheFirstBlockRefusesTheNextByte)
{
    PatternSource source(64, 16);
    MemoryCacherReadBlocks cacher(source.blocks.data(), 64, 16);
    ConsoleCapture capture;
    BlockCacheReader reader;
    reader.InitRead(cacher, 4, 6);
    uint32_t value = 0;
    reader.ReadValue(value);
    uint32_t past = 0xFFFFFFFF;
    reader.ReadValue(past);
    EXPECT_EQ(past, 0u);
    EXPECT_TRUE(capture.Contains(
        "The file 'none' is corrupted! Remove it and launch kesto again!\n[Position out of bounds! 12 > 10]"));
    reader.End();
}

TEST(BlockCacheReader, WindowEndingInsideALaterBlockStopsEveryReadThere)
{
    // The window [4, 40) ends inside the third block: each kind of read standing 4 bytes before
    // its end may take those 4 bytes and no more, however far the block goes on.
    PatternSource source(64, 16);
    MemoryCacherReadBlocks cacher(source.blocks.data(), 64, 16);
    struct Case
    {
        const char* name;
        bool (*readEight)(BlockCacheReader&);
        bool (*readFour)(BlockCacheReader&);
    };
    const Case cases[] = {
        {"ReadValue",
         [](BlockCacheReader& r) { uint64_t v = ~uint64_t(0); r.ReadValue(v); return v != 0; },
         [](BlockCacheReader& r) { uint32_t v = 0; r.ReadValue(v); return (v & 0xFF) == PatternByte(36); }},
        {"ReadDirect",
         [](BlockCacheReader& r) { uint8_t v[8] = {1, 1, 1, 1, 1, 1, 1, 1}; r.ReadDirect(v, 8); return v[0] != 0 || v[7] != 0; },
         [](BlockCacheReader& r) { uint8_t v[4] = {}; r.ReadDirect(v, 4); return v[3] == PatternByte(39); }},
        {"CanReadElements",
         [](BlockCacheReader& r) { return r.CanReadElements(2, 4); },
         [](BlockCacheReader& r) { return r.CanReadElements(1, 4); }},
    };
    for (const Case& test : cases)
    {
        ConsoleCapture capture;
        BlockCacheReader reader;
        reader.InitRead(cacher, 4, 36);
        reader.Skip(32);
        EXPECT_TRUE(test.readFour(reader)) << test.name;
        EXPECT_FALSE(reader.IsOutOfBounds()) << test.name;
        reader.End();

        reader.InitRead(cacher, 4, 36);
        reader.Skip(32);
        EXPECT_FALSE(test.readEight(reader)) << test.name << ": nothing from past the window";
        EXPECT_TRUE(reader.IsOutOfBounds()) << test.name;
        EXPECT_TRUE(capture.Contains("[Position out of bounds! 44 > 40]")) << test.name;
        reader.End();
    }
}

TEST(BlockCacheReader, ReadEndingAtTheFileLengthSucceedsOneMoreFailsOnce)
{
    PatternSource source(40, 16);
    MemoryCacherReadBlocks cacher(source.blocks.data(), 40, 16);
    ConsoleCapture capture;
    BlockCacheReader reader;
    reader.InitRead(cacher, 0, 1000);
    reader.Skip(36);
    uint32_t last = 0;
    reader.ReadValue(last);
    EXPECT_EQ(last >> 24, PatternByte(39));
    EXPECT_FALSE(reader.IsOutOfBounds());
    uint8_t more = 9;
    reader.ReadUInt8(more);
    EXPECT_EQ(more, 0);
    EXPECT_TRUE(capture.Contains("[Position out of bounds! 41 > 40]"));
    uint64_t again = 9;
    reader.ReadValue(again);
    EXPECT_EQ(again, 0u);
    reader.End();
    EXPECT_EQ(CountOf(capture, "is corrupted!"), 1);
}

TEST(BlockCacheReader, ReadBeforeTheWindowReportsTheMinimum)
{
    PatternSource source(64, 16);
    MemoryCacherReadBlocks cacher(source.blocks.data(), 64, 16);
    ConsoleCapture capture;
    BlockCacheReader reader;
    reader.InitRead(cacher, 80, 4);
    EXPECT_TRUE(reader.IsOutOfBounds());
    EXPECT_TRUE(capture.Contains("[Position out of bounds! 80 > 64]"));
    reader.End();
}

TEST(BlockCacheReader, ReadDirectTakesWholeBlocksStraightFromTheSource)
{
    PatternSource source(160, 16);
    CountingCacher cacher(source.blocks.data(), 160, 16);
    BlockCacheReader reader;
    reader.InitRead(cacher, 0, 160);
    reader.Skip(6);
    // 10 bytes to the block end, three whole blocks, 10 bytes more.
    std::vector<uint8_t> bytes(10 + 48 + 10);
    reader.ReadDirect(bytes.data(), bytes.size());
    EXPECT_EQ(cacher.directBytes, 48u);
    for (size_t i = 0; i < bytes.size(); ++i)
        ASSERT_EQ(bytes[i], PatternByte(6 + i)) << i;
    EXPECT_EQ(reader.End(), 6 + bytes.size());
}

TEST(BlockCacheReader, HugeCountsAreRefusedBeforeAnyAllocation)
{
    PatternSource source(64, 16);
    MemoryCacherReadBlocks cacher(source.blocks.data(), 64, 16);
    ConsoleCapture capture;
    BlockCacheReader reader;
    reader.InitRead(cacher, 0, 32);
    EXPECT_TRUE(reader.CanReadElements(8, 4));
    EXPECT_FALSE(reader.CanReadElements(9, 4));
    EXPECT_TRUE(reader.IsOutOfBounds());
    EXPECT_FALSE(reader.CanReadElements(1, 1));
    EXPECT_EQ(CountOf(capture, "is corrupted!"), 1);
    reader.End();

    reader.InitRead(cacher, 0, 32);
    EXPECT_FALSE(reader.CanReadElements(uint64_t(1) << 62, 8));
    reader.End();
}

TEST(BlockCacheReader, ResourceImageDataIsCheckedAgainstTheImage)
{
    TemporaryDirectory folder;
    folder.WriteFile("data.resS", PatternBytes(10));
    folder.WriteFile("data.res", PatternBytes(32));
    ResourceImage streamed(folder / "data.resS", true);
    ResourceImage image(folder / "data.res", false);
    EXPECT_EQ(streamed.GetData(), nullptr);
    EXPECT_EQ(streamed.GetSize(), 0u);
    ASSERT_EQ(image.GetSize(), 32u);
    EXPECT_EQ(image.GetData()[31], PatternByte(31));

    PatternSource source(16, 16);
    MemoryCacherReadBlocks cacher(source.blocks.data(), 16, 16);
    BlockCacheReader reader;
    reader.SetResourceImages({nullptr, &image, &streamed});
    reader.InitRead(cacher, 0, 16);
    ConsoleCapture capture;
    EXPECT_EQ(reader.GetResourceImageData(0, 4), nullptr);
    EXPECT_TRUE(capture.Contains("Resource image for 'none' couldn't be loaded!"));

    reader.SetActiveResourceImage(ResourceImageKind::Resource);
    EXPECT_EQ(reader.GetResourceImageData(8, 24), image.GetData() + 8);
    EXPECT_EQ(reader.GetResourceImageData(8, 25), nullptr);
    EXPECT_EQ(reader.GetResourceImageData(uint64_t(1) << 40, 0), nullptr);

    reader.SetActiveResourceImage(ResourceImageKind::Streamed);
    StreamedResource record;
    reader.GetStreamedResourceInfo(100, 50, record);
    EXPECT_EQ(record.offset, 100u);
    EXPECT_EQ(record.size, 50u);
    EXPECT_EQ(record.path, folder / "data.resS");
    reader.End();
}

TEST(BlockCacheWriter, WritesAcrossBlocksAndReadsBack)
{
    BlockMemoryCacheWriter memory(kMemTempAlloc);
    BlockCacheWriter writer;
    writer.InitWrite(memory);
    std::vector<uint8_t> bulk(600);
    std::iota(bulk.begin(), bulk.end(), uint8_t(0));
    writer.WriteUInt8(0xAB);
    writer.Align();
    EXPECT_EQ(writer.GetPosition(), 4u);
    writer.WriteBytes(bulk.data(), bulk.size());
    for (uint32_t i = 0; i < 100; ++i)
        writer.WriteValue(i);
    EXPECT_TRUE(writer.CompleteWriting());
    ASSERT_EQ(memory.GetFileLength(), 4u + 600 + 400);

    MemoryCacherReadBlocks cacher(memory.GetBlocks(), static_cast<int32_t>(memory.GetFileLength()),
                                  BlockMemoryCacheWriter::kBlockSize);
    BlockCacheReader reader;
    reader.InitRead(cacher, 0, memory.GetFileLength());
    uint32_t head = 0;
    reader.ReadValue(head);
    EXPECT_EQ(head, 0xABu);
    std::vector<uint8_t> back(600);
    reader.ReadDirect(back.data(), back.size());
    EXPECT_EQ(back, bulk);
    for (uint32_t i = 0; i < 100; ++i)
    {
        uint32_t value = 0;
        reader.ReadValue(value);
        ASSERT_EQ(value, i);
    }
    EXPECT_FALSE(reader.IsOutOfBounds());
    EXPECT_EQ(reader.End(), memory.GetFileLength());
}
