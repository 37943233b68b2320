#include "Runtime/Player/CompressedFileStreamMemory.h"
#include "Runtime/Player/Crc32.h"
#include "Runtime/Player/UncompressedFileStream.h"
#include "Runtime/Player/WebFileHeader.h"
#include "Runtime/Player/WebFileStreams.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Tools/WebFile/WebFileWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace
{
std::vector<uint8_t> Bytes(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }

void PutU32(std::vector<uint8_t>& out, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(uint8_t(value >> shift));
}

void PutString(std::vector<uint8_t>& out, const std::string& text)
{
    out.insert(out.end(), text.begin(), text.end());
    out.push_back(0);
}

// A header by hand, for the fields the writer never gets wrong.
struct HeaderFields
{
    std::string signature = "KestoRaw";
    uint32_t formatVersion = 2;
    uint32_t headerSize = 0; // 0: the bytes written
    uint32_t levelsRequired = 1;
    uint32_t levelCount = 1;
    uint32_t completeSize = 1000;
    uint32_t trailing = 0;
};

std::vector<uint8_t> WriteHeader(const HeaderFields& fields)
{
    std::vector<uint8_t> out;
    PutString(out, fields.signature);
    PutU32(out, fields.formatVersion);
    PutString(out, "first");
    PutString(out, "second");
    PutU32(out, 77);
    const size_t sizeAt = out.size();
    PutU32(out, fields.headerSize);
    PutU32(out, fields.levelsRequired);
    PutU32(out, fields.levelCount);
    for (uint32_t i = 0; i < fields.levelCount && i < 16; ++i)
    {
        PutU32(out, 10 * (i + 1));
        PutU32(out, 20 * (i + 1));
    }
    if (fields.formatVersion >= 2)
        PutU32(out, fields.completeSize);
    if (fields.formatVersion >= 3)
        PutU32(out, 0xDEADBEEF);
    out.insert(out.end(), fields.trailing, 0xAB);
    if (fields.headerSize == 0)
    {
        const uint32_t size = uint32_t(out.size());
        for (int i = 0; i < 4; ++i)
            out[sizeAt + i] = uint8_t(size >> (24 - 8 * i));
    }
    return out;
}

int Parse(const std::vector<uint8_t>& bytes, WebFileHeader& header)
{
    return ParseWebFileHeader(header, bytes.data(), bytes.data() + bytes.size());
}

const std::vector<WebFileInnerFile> kFox = {{"CAB-first", Bytes("The quick brown fox ")},
                                            {"CAB-second", Bytes("jumps over the lazy dog")}};

// Unpacks a whole container, feeding the data stream in the given piece sizes (cycled).
std::unique_ptr<FileStream> Unpack(const std::vector<uint8_t>& container, const std::vector<size_t>& pieces,
                                   uint32_t crc = 0)
{
    WebFileHeader header;
    EXPECT_EQ(Parse(container, header), kWebFileHeaderComplete);
    std::string error;
    std::unique_ptr<FileStream> stream = CreateMemoryFileStream(header, crc, error);
    EXPECT_TRUE(stream != nullptr) << error;
    if (stream == nullptr)
        return stream;
    size_t at = header.headerSize;
    for (size_t i = 0; at < container.size(); ++i)
    {
        // The LZMA prologue comes whole in the first piece, as the first download segment holds it.
        const size_t wanted = i == 0 && header.compressed ? std::max<size_t>(pieces[0], 13) : pieces[i % pieces.size()];
        const size_t count = std::min(wanted, container.size() - at);
        stream->Feed(container.data() + at, count);
        at += count;
        // Rereading as data comes lists only the inner files complete so far.
        stream->ReadDirectoryFromBlocks(true);
        for (const WebFileEntry& entry : stream->GetFiles())
            EXPECT_LE(entry.end, stream->GetProcessedSize());
    }
    stream->Complete();
    return stream;
}
} // namespace

TEST(WebFileHeader, ParseResultsFollowTheBytesGiven)
{
    struct Case
    {
        const char* name;
        std::vector<uint8_t> bytes;
        int result;
    };
    HeaderFields levels;
    levels.levelsRequired = 3;
    levels.levelCount = 2;
    HeaderFields declaresMore;
    declaresMore.headerSize = 4096;
    std::vector<uint8_t> declaredMore = WriteHeader(declaresMore);
    declaredMore.resize(200, 0);
    HeaderFields hugeTable;
    hugeTable.levelCount = 0x40000000;
    hugeTable.headerSize = 64;
    std::vector<uint8_t> hugeTableBytes = WriteHeader(hugeTable);
    hugeTableBytes.resize(64, 0);
    std::vector<uint8_t> cutSignature = Bytes("KestoRa");
    HeaderFields longer;
    longer.signature = "KestoWebs";
    HeaderFields other;
    other.signature = "KestoZip";
    const std::vector<uint8_t> complete = WriteHeader({});
    const Case cases[] = {
        {"signature cut before its zero byte", cutSignature, kWebFileHeaderNeedsMoreBytes},
        {"signature KestoZip", WriteHeader(other), kWebFileHeaderNotAContainer},
        {"signature running on past KestoWeb", WriteHeader(longer), kWebFileHeaderNotAContainer},
        {"levels required 3 of 2", WriteHeader(levels), kWebFileHeaderNotAContainer},
        {"4,096 header bytes declared, 200 given", declaredMore, kWebFileHeaderNeedsMoreBytes},
        {"a level table that cannot fit its header size", hugeTableBytes, kWebFileHeaderNotAContainer},
        {"complete header", complete, kWebFileHeaderComplete},
        {"complete header less its last byte",
         std::vector<uint8_t>(complete.begin(), complete.end() - 1), kWebFileHeaderNeedsMoreBytes},
    };
    for (const Case& row : cases)
    {
        WebFileHeader header;
        EXPECT_EQ(Parse(row.bytes, header), row.result) << row.name;
        EXPECT_EQ(header.valid, row.result == kWebFileHeaderComplete) << row.name;
    }
}

TEST(WebFileHeader, FormatVersionDecidesTheTrailingFields)
{
    struct Case
    {
        uint32_t formatVersion;
        uint32_t completeSize;
    };
    for (const Case row : {Case{1, 0}, Case{2, 1000}, Case{3, 1000}})
    {
        HeaderFields fields;
        fields.formatVersion = row.formatVersion;
        fields.levelCount = 2;
        const std::vector<uint8_t> bytes = WriteHeader(fields);
        WebFileHeader header;
        ASSERT_EQ(Parse(bytes, header), kWebFileHeaderComplete) << row.formatVersion;
        EXPECT_EQ(header.completeFileSize, row.completeSize);
        EXPECT_EQ(header.headerSize, bytes.size());
        EXPECT_EQ(header.firstText, "first");
        EXPECT_EQ(header.secondText, "second");
        EXPECT_EQ(header.uninterpretedValue, 77u);
        ASSERT_EQ(header.levelEnds.size(), 2u);
        EXPECT_EQ(header.GetUncompressedLevelEnd(1), 40u);
        EXPECT_EQ(uint32_t(header.levelEnds[1]), 20u);
        // Every field is needed: one byte short of the fields is never complete.
        std::vector<uint8_t> cut(bytes.begin(), bytes.end() - 1);
        WebFileHeader cutHeader;
        EXPECT_EQ(Parse(cut, cutHeader), kWebFileHeaderNeedsMoreBytes) << row.formatVersion;
    }
}

TEST(WebFileCrc, CoversTheInnerFilesOnly)
{
    const std::string text = "The quick brown fox jumps over the lazy dog";
    EXPECT_EQ(~Crc32Update(0xFFFFFFFFu, text.data(), text.size()), 0x414FA339u);

    for (const bool compressed : {true, false})
    {
        WebFileWriteOptions options;
        options.compressed = compressed;
        const std::vector<uint8_t> container = WriteWebFile(kFox, options);
        std::unique_ptr<FileStream> matching = Unpack(container, {7000}, 0x414FA339u);
        EXPECT_EQ(matching->GetError(), "") << compressed;
        EXPECT_EQ(matching->GetFiles().size(), 2u);

        std::unique_ptr<FileStream> other = Unpack(container, {7000}, 0x12345678u);
        EXPECT_EQ(other->GetError(), "CRC Mismatch. Provided 12345678, calculated 414fa339 from downloaded data. "
                                     "Will not load AssetBundle");
    }
    std::unique_ptr<FileStream> empty = Unpack(WriteWebFile({}), {7000}, 1);
    EXPECT_EQ(empty->GetError(), "CRC Mismatch. Provided 1, calculated 0 from downloaded data. Will not load AssetBundle");
}

TEST(WebFileStreams, PiecesOfAnySizeGiveTheSameInnerFiles)
{
    std::mt19937 random(118);
    std::vector<WebFileInnerFile> files = kFox;
    files.push_back({"", {}});
    WebFileInnerFile large{"CAB-large.resource", std::vector<uint8_t>(300000)};
    for (size_t i = 0; i < large.bytes.size(); ++i)
        large.bytes[i] = uint8_t(i % 251 < 100 ? random() : i);
    files.push_back(large);
    std::vector<size_t> randomSizes;
    for (int i = 0; i < 64; ++i)
        randomSizes.push_back(1 + random() % 20000);
    const std::vector<std::vector<size_t>> pieceSizes = {{1}, {7000}, {131072}, randomSizes};
    for (const bool compressed : {true, false})
    {
        WebFileWriteOptions options;
        options.compressed = compressed;
        const std::vector<uint8_t> container = WriteWebFile(files, options);
        for (const std::vector<size_t>& pieces : pieceSizes)
        {
            std::unique_ptr<FileStream> stream = Unpack(container, pieces);
            ASSERT_EQ(stream->GetError(), "") << compressed << " " << pieces[0];
            const std::vector<WebFileEntry> entries = stream->GetFiles();
            ASSERT_EQ(entries.size(), files.size());
            for (size_t i = 0; i < files.size(); ++i)
            {
                std::vector<uint8_t> bytes;
                EXPECT_TRUE(stream->ReadFileBytes(entries[i], bytes));
                EXPECT_EQ(entries[i].name, files[i].name);
                EXPECT_TRUE(bytes == files[i].bytes) << files[i].name << " compressed " << compressed;
            }
        }
    }
}

TEST(WebFileStreams, DirectoryFaultsFailTheDirectory)
{
    struct Case
    {
        const char* name;
        std::vector<uint8_t> directory;
        bool read;
        size_t files;
    };
    std::vector<uint8_t> empty;
    PutU32(empty, 0);
    std::vector<uint8_t> noZero;
    PutU32(noZero, 1);
    noZero.push_back('a');
    std::vector<uint8_t> past32Bits;
    PutU32(past32Bits, 1);
    PutString(past32Bits, "a");
    PutU32(past32Bits, 0xFFFFFFF0u);
    PutU32(past32Bits, 0x20);
    std::vector<uint8_t> missingSize;
    PutU32(missingSize, 1);
    PutString(missingSize, "a");
    PutU32(missingSize, 8);
    const Case cases[] = {
        {"count 0", empty, true, 0},
        {"count cut", std::vector<uint8_t>(empty.begin(), empty.end() - 1), false, 0},
        {"name without zero byte", noZero, false, 0},
        {"entry ending past 32 bits", past32Bits, false, 0},
        {"size missing", missingSize, false, 0},
    };
    for (const Case& row : cases)
    {
        UncompressedFileStream stream(0);
        EXPECT_EQ(stream.ReadDirectory(row.directory.data(), row.directory.size()), row.read) << row.name;
        EXPECT_EQ(stream.GetFiles().size(), row.files) << row.name;
        EXPECT_EQ(stream.GetError(), row.read ? "" : "Invalid Kesto Web File (Can't read Directory).") << row.name;
    }
}

TEST(WebFileStreams, DamagedDataFailsWithItsReason)
{
    const std::vector<uint8_t> data = WriteWebFileData(kFox);
    const std::vector<uint8_t> lzma = LzmaCompress(data);
    struct Case
    {
        const char* name;
        std::vector<uint8_t> stream;
        std::string error;
    };
    std::vector<uint8_t> badProperties = lzma;
    badProperties[0] = 0xFF;
    std::vector<uint8_t> badCode = lzma;
    badCode[13] = 0xFF;
    const Case cases[] = {
        {"5-byte stream", std::vector<uint8_t>(lzma.begin(), lzma.begin() + 5),
         "Invalid Kesto Web File (LZMA header to short, got 5, needed 13)."},
        {"properties out of range", badProperties,
         "Invalid Kesto Web File (Couldn't Decode LZMA Header, Error 4, props: ff" +
             [&] {
                 char text[16];
                 std::snprintf(text, sizeof(text), "%02x%02x%02x%02x", lzma[1], lzma[2], lzma[3], lzma[4]);
                 return std::string(text);
             }() + ")"},
        {"coded bytes damaged", badCode, "Invalid Kesto Web File (Decompression Failure)."},
    };
    for (const Case& row : cases)
    {
        CompressedFileStreamMemory stream;
        stream.Feed(row.stream.data(), row.stream.size());
        EXPECT_EQ(stream.GetError(), row.error) << row.name;
        // A failed stream takes nothing more.
        stream.Feed(lzma.data(), lzma.size());
        EXPECT_EQ(stream.GetProcessedSize(), 0u) << row.name;
    }

    // Only the low 32 bits of the size field count.
    std::vector<uint8_t> highBytes = lzma;
    highBytes[12] = 0x7F;
    CompressedFileStreamMemory stream;
    stream.Feed(highBytes.data(), highBytes.size());
    EXPECT_EQ(stream.GetTotalSize(), data.size());
    EXPECT_EQ(stream.GetProcessedSize(), data.size());
}

TEST(WebFileStreams, StoredContainersMustSayHowLongTheirDataIs)
{
    for (const uint32_t formatVersion : {0u, 1u, 2u})
    {
        HeaderFields fields;
        fields.formatVersion = formatVersion;
        fields.completeSize = 10; // below the header size
        WebFileHeader header;
        ASSERT_EQ(Parse(WriteHeader(fields), header), kWebFileHeaderComplete);
        std::string error;
        EXPECT_EQ(CreateMemoryFileStream(header, 0, error), nullptr) << formatVersion;
        EXPECT_EQ(error, "Invalid Kesto Web File (Can't parse header).");
    }
}

TEST(WebFileStreams, StoredBytesBeyondTheExpectedSizeAreDropped)
{
    const std::vector<uint8_t> data = WriteWebFileData(kFox);
    ConsoleCapture console;
    UncompressedFileStream stream(data.size() - 1);
    stream.Feed(data.data(), data.size() - 1);
    stream.Feed(data.data() + data.size() - 1, 1);
    EXPECT_TRUE(console.Contains("Processing more than expected, " + std::to_string(data.size()) + " < " +
                                 std::to_string(data.size() - 1)));
    EXPECT_EQ(stream.GetError(), "");
    stream.Complete();
    // The last file ends past the bytes kept, so only the first is listed.
    EXPECT_EQ(stream.GetFiles().size(), 1u);
}
