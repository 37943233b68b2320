#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Serialize/ByteOrder.h"
#include "Tools/Fixtures/SerializedFileFixtures.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
const std::string kCorrupted = "Failed to read file 'none' because it is corrupted.";

bool OpenBytes(ObjectFile& file, const MemoryFileBlocks& blocks, uint32_t options = 0)
{
    return file.OpenFromMemory(blocks.Blocks(), blocks.Size(), 0, options);
}

SerializedFileLayout LayoutWithOneObject(int32_t version, std::vector<uint8_t> data = {1, 2, 3, 4})
{
    SerializedFileLayout layout;
    layout.version = version;
    SerializedFileLayout::Object object;
    object.pathID = 1;
    object.classID = SampleAsset::kClassID;
    object.typeID = SampleAsset::kClassID;
    object.data = std::move(data);
    layout.objects.push_back(object);
    return layout;
}

// Reads the object at the path ID into a new, unregistered sample.
SampleAsset* ReadSample(ObjectFile& file, int32_t pathID)
{
    Object* object = nullptr;
    bool layoutChanged = true;
    file.ReadObject(pathID, 0, ObjectCreationMode::Default, false, &layoutChanged, object);
    EXPECT_FALSE(layoutChanged);
    return static_cast<SampleAsset*>(object);
}
} // namespace

TEST(ObjectFile, ReadsTheObjectsTheWriterWrote)
{
    MemoryFileBlocks blocks(WriteSampleHierarchy());
    ObjectFile file;
    ASSERT_TRUE(OpenBytes(file, blocks));
    EXPECT_EQ(file.GetObjectTable().size(), 3u);
    EXPECT_EQ(file.GetHighestPathID(), 3);
    SampleAsset* root = ReadSample(file, 1);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->m_Name, "Root");
    EXPECT_EQ(root->m_LocalPosition.y, 2.0f);
    EXPECT_EQ(root->m_LocalRotation.w, 0.70710677f);
    EXPECT_EQ(root->m_Values, (std::vector<int32_t>{7, 11, 13}));
    EXPECT_EQ(root->m_Children.size(), 2u);
    DeleteObject(root);
}

TEST(ObjectFile, HeaderChecksFailSilently)
{
    const std::vector<uint8_t> valid = WriteSampleHierarchy();
    struct Case
    {
        const char* name;
        uint32_t metadataSize;
        uint32_t fileSize;
        int32_t version;
    };
    const uint32_t size = static_cast<uint32_t>(valid.size());
    const Case cases[] = {
        {"version 1", 0, size, 1},          {"version 10", 0, size, 10},   {"negative version", 0, size, -3},
        {"size past the source", 0, size + 1, 9}, {"metadata size -1", 0xFFFFFFFFu, size, 9},
    };
    for (const Case& c : cases)
    {
        std::vector<uint8_t> bytes = valid;
        if (c.metadataSize != 0)
            WriteBigEndian<uint32_t>(bytes.data(), c.metadataSize);
        WriteBigEndian<uint32_t>(bytes.data() + 4, c.fileSize);
        WriteBigEndian<int32_t>(bytes.data() + 8, c.version);
        MemoryFileBlocks blocks(bytes);
        ConsoleCapture console;
        ObjectFile file;
        EXPECT_FALSE(OpenBytes(file, blocks)) << c.name;
        EXPECT_TRUE(console.Prints().empty()) << c.name << ": " << console.Text();
    }

    // Exactly a header that claims more data.
    MemoryFileBlocks header(std::vector<uint8_t>(valid.begin(), valid.begin() + 20));
    ConsoleCapture console;
    ObjectFile file;
    EXPECT_FALSE(OpenBytes(file, header));
    EXPECT_TRUE(console.Prints().empty());
}

TEST(ObjectFile, EveryKnownVersionOpensAndOnlyVersionedOnesPassTheVersionCheck)
{
    for (int32_t version : {0, 2, 3, 4, 5, 6, 7, 8, 9})
    {
        SerializedFileLayout layout = LayoutWithOneObject(version);
        ExternalReference external;
        external.path = "sharedassets0.assets";
        external.type = 3;
        layout.externals.push_back(external);

        // Files before version 7 carry no engine version, so only an empty table passes.
        SerializedFileLayout empty = layout;
        empty.objects.clear();
        MemoryFileBlocks emptyBlocks(BuildSerializedFile(empty));
        ObjectFile emptyFile;
        ASSERT_TRUE(OpenBytes(emptyFile, emptyBlocks)) << version;
        ASSERT_EQ(emptyFile.GetExternals().size(), 1u);
        EXPECT_EQ(emptyFile.GetExternals()[0].path, "sharedassets0.assets");
        EXPECT_EQ(emptyFile.GetExternals()[0].type, version >= 5 ? 3 : 0);

        MemoryFileBlocks blocks(BuildSerializedFile(layout));
        ConsoleCapture console;
        ObjectFile file;
        EXPECT_EQ(OpenBytes(file, blocks), version >= 7) << version;
        EXPECT_EQ(console.Contains("Invalid serialized file version."), version < 7) << version;
        EXPECT_EQ(console.Contains(kCorrupted), version < 7) << version;
    }
}

TEST(ObjectFile, EngineVersionAndBuildTargetChecks)
{
    struct Case
    {
        const char* engineVersion;
        int32_t typeTreeCount;
        uint32_t options;
        bool opens;
    };
    const Case cases[] = {
        {"4.6.3f1", 0, 0, true},     {"4.6.3f2", 0, 0, false},  {"anything\n1", 0, 0, true},
        {"anything\n12", 0, 0, false}, {"old", 1, 0, true},    {"old", 0, kSerializedFileBuiltinResources, true},
    };
    for (const Case& c : cases)
    {
        SerializedFileLayout layout = LayoutWithOneObject(9);
        layout.engineVersion = c.engineVersion;
        layout.typeTreeCount = c.typeTreeCount;
        MemoryFileBlocks blocks(BuildSerializedFile(layout));
        ConsoleCapture console;
        ObjectFile file;
        EXPECT_EQ(OpenBytes(file, blocks, c.options), c.opens) << c.engineVersion;
        if (!c.opens)
        {
            EXPECT_TRUE(console.Contains("Invalid serialized file version. File: \"none\". Expected version: 4.6.3f1. "
                                         "Actual version: " + std::string(c.engineVersion) + "."))
                << console.Text();
            EXPECT_TRUE(console.Contains(kCorrupted));
        }
        EXPECT_EQ(console.Contains("Serialized file contains typetrees but the target can't use them."),
                  c.typeTreeCount != 0);
    }

    SerializedFileLayout layout = LayoutWithOneObject(9);
    layout.buildTarget = 5;
    MemoryFileBlocks blocks(BuildSerializedFile(layout));
    ConsoleCapture console;
    ObjectFile file;
    EXPECT_FALSE(OpenBytes(file, blocks));
    EXPECT_TRUE(console.Contains("created for another build target that is not compatible with this platform.\n"
                                 "Please make sure to build asset bundles using the build target platform that it is "
                                 "used by.\nFile's Build target is: 5\n"));
    EXPECT_TRUE(console.Contains(kCorrupted));
}

TEST(ObjectFile, TableFieldsAreReadInEitherByteOrder)
{
    for (bool bigEndian : {false, true})
    {
        SerializedFileLayout layout = LayoutWithOneObject(9);
        layout.bigEndian = bigEndian;
        layout.longPathIDs = true;
        layout.objects[0].pathID = (int64_t(1) << 32) | 5;
        layout.objects[0].classID = 1012;
        layout.objects[0].typeID = 1012;
        SerializedFileLayout::Object destroyed = layout.objects[0];
        destroyed.pathID = 9;
        destroyed.destroyed = 1;
        layout.objects.push_back(destroyed);
        ExternalReference external;
        external.path = "level1";
        external.type = 2;
        external.guid[0] = 0xAB;
        layout.externals.push_back(external);

        MemoryFileBlocks blocks(BuildSerializedFile(layout));
        ObjectFile file;
        ASSERT_TRUE(OpenBytes(file, blocks)) << bigEndian;
        EXPECT_EQ(file.IsBigEndian(), bigEndian);
        ASSERT_TRUE(file.HasObject(5));
        EXPECT_EQ(file.GetClassID(5), 1011);
        EXPECT_EQ(file.FindEntry(5)->typeID, 1011);
        EXPECT_FALSE(file.HasObject(9));
        ASSERT_EQ(file.GetExternals().size(), 1u);
        EXPECT_EQ(file.GetExternals()[0].path, "level1");
        EXPECT_EQ(file.GetExternals()[0].type, 2);
        EXPECT_EQ(file.GetExternals()[0].guid[0], 0xAB);
    }
}

TEST(ObjectFile, BigEndianObjectsKeepTheirConstructedStateWithOneErrorPerFile)
{
    MemoryFileBlocks blocks(WriteSampleHierarchy(9, true));
    ObjectFile file;
    ASSERT_TRUE(OpenBytes(file, blocks));
    ConsoleCapture console;
    SampleAsset* root = ReadSample(file, 1);
    SampleAsset* left = ReadSample(file, 2);
    ASSERT_NE(root, nullptr);
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(root->m_Name, "");
    EXPECT_EQ(root->m_LocalScale.x, 1.0f);
    ASSERT_EQ(console.Prints().size(), 1u);
    EXPECT_TRUE(console.Contains("big-endian"));
    DeleteObject(root);
    DeleteObject(left);
}

TEST(ObjectFile, MismatchedByteCountIsReportedAndTheObjectKept)
{
    std::vector<uint8_t> data;
    {
        // A sample's own bytes followed by four it does not read.
        SerializedFileWriter writer;
        SampleAsset sample(kMemBaseObject, ObjectCreationMode::Default);
        sample.m_Name = "Padded";
        writer.AddObject(1, sample);
        MemoryFileBlocks plain(writer.Write());
        ObjectFile file;
        ASSERT_TRUE(OpenBytes(file, plain));
        const ObjectTableEntry& entry = file.GetObjectTable()[0];
        data.assign(plain.Blocks()[0] + entry.byteStart, plain.Blocks()[0] + entry.byteStart + entry.byteSize);
    }
    const size_t readSize = data.size();
    data.insert(data.end(), 4, 0xEE);
    MemoryFileBlocks blocks(BuildSerializedFile(LayoutWithOneObject(9, data)));
    ObjectFile file;
    ASSERT_TRUE(OpenBytes(file, blocks));
    ConsoleCapture console;
    SampleAsset* sample = ReadSample(file, 1);
    ASSERT_NE(sample, nullptr);
    EXPECT_EQ(sample->m_Name, "Padded");
    EXPECT_TRUE(console.Contains("Mismatched serialization in the builtin class 'SampleAsset'. (Read " +
                                 std::to_string(readSize) + " bytes but expected " + std::to_string(readSize + 4) +
                                 " bytes)"))
        << console.Text();
    DeleteObject(sample);
}

TEST(ObjectFile, UncreatableClassIsReported)
{
    SerializedFileLayout layout = LayoutWithOneObject(9);
    layout.objects[0].classID = 2000;
    MemoryFileBlocks blocks(BuildSerializedFile(layout));
    ObjectFile file;
    ASSERT_TRUE(OpenBytes(file, blocks));
    ConsoleCapture console;
    EXPECT_EQ(ReadSample(file, 1), nullptr);
    EXPECT_TRUE(console.Contains("Could not produce class with ID 2000"));
    EXPECT_EQ(ReadSample(file, 4), nullptr);
}

TEST(ObjectFile, MarkObjectDestroyedInsertsAbsentPathIDsInOrder)
{
    SerializedFileLayout layout = LayoutWithOneObject(9);
    layout.objects[0].pathID = 10;
    MemoryFileBlocks blocks(BuildSerializedFile(layout));
    ObjectFile file;
    ASSERT_TRUE(OpenBytes(file, blocks));
    EXPECT_FALSE(file.MarkObjectDestroyed(4));
    EXPECT_TRUE(file.IsModified());
    EXPECT_FALSE(file.HasObject(4));
    EXPECT_EQ(file.GetObjectTable()[0].pathID, 4);
    EXPECT_TRUE(file.MarkObjectDestroyed(10));
    EXPECT_FALSE(file.HasObject(10));
    std::vector<int32_t> live;
    file.CollectObjectIDs(live);
    EXPECT_TRUE(live.empty());
}

TEST(ObjectFile, ObjectsMustEndBeforeTheMetadataOfOlderVersions)
{
    const std::vector<uint8_t> valid = BuildSerializedFile(LayoutWithOneObject(8));
    MemoryFileBlocks exact(valid);
    ObjectFile file;
    ASSERT_TRUE(OpenBytes(file, exact));
    const ObjectTableEntry entry = file.GetObjectTable()[0];
    const uint32_t metadataSize = ReadBigEndian<uint32_t>(valid.data());
    const size_t dataEnd = valid.size() - metadataSize;

    // Grow the object to end exactly at the metadata, then one byte further.
    for (uint32_t extra : {0u, 1u})
    {
        std::vector<uint8_t> bytes = valid;
        // Version string, build target, type-tree count, long-ID flag, count, path ID, start.
        const size_t sizeField = dataEnd + 1 + 8 + 4 + 4 + 4 + 4 + 4 + 4;
        const int32_t size = static_cast<int32_t>(dataEnd - entry.byteStart + extra);
        std::memcpy(bytes.data() + sizeField, &size, 4);
        MemoryFileBlocks blocks(bytes);
        ConsoleCapture console;
        ObjectFile grown;
        EXPECT_EQ(OpenBytes(grown, blocks), extra == 0);
        EXPECT_EQ(console.Contains(kCorrupted), extra != 0);
    }
}

TEST(ObjectFile, DamagedSizesAndCountsAreRefusedBeforeAllocating)
{
    const std::vector<uint8_t> valid = WriteSampleHierarchy();
    // Offsets inside the current layout's metadata: version string (8), build target, type
    // trees, long-ID flag, then the object count.
    constexpr size_t kObjectCount = 20 + 8 + 4 + 4 + 4;
    constexpr size_t kFirstByteSize = kObjectCount + 4 + 4 + 4;
    struct Case
    {
        const char* name;
        size_t offset;
        int32_t value;
        bool bigEndianField;
    };
    const Case cases[] = {
        {"metadata size past the file", 0, 0x7FFFFFF0, true},
        {"huge object count", kObjectCount, 0x10000000, false},
        {"negative object count", kObjectCount, -1, false},
        {"negative byte size", kFirstByteSize, -8, false},
        {"byte size past the data", kFirstByteSize, 0x7FFFFFF0, false},
    };
    for (const Case& c : cases)
    {
        std::vector<uint8_t> bytes = valid;
        if (c.bigEndianField)
            WriteBigEndian<int32_t>(bytes.data() + c.offset, c.value);
        else
            std::memcpy(bytes.data() + c.offset, &c.value, 4);
        MemoryFileBlocks blocks(bytes);
        ConsoleCapture console;
        ObjectFile file;
        EXPECT_FALSE(OpenBytes(file, blocks)) << c.name;
        EXPECT_TRUE(console.Contains(kCorrupted)) << c.name;
    }

    // Every truncation of a valid file is refused or read without faults.
    for (size_t length = 0; length < valid.size(); ++length)
    {
        MemoryFileBlocks blocks(std::vector<uint8_t>(valid.begin(), valid.begin() + length));
        ConsoleCapture console;
        ObjectFile file;
        EXPECT_FALSE(OpenBytes(file, blocks)) << length;
    }
}

TEST(ObjectFile, ATableOutOfOrderIsFoundAndDuplicatePathIDsAreRefusedNamingTheFile)
{
    SerializedFileLayout layout = LayoutWithOneObject(9);
    layout.objects.push_back(layout.objects[0]);
    layout.objects[0].pathID = 7;
    layout.objects[1].pathID = 3;
    MemoryFileBlocks outOfOrder(BuildSerializedFile(layout));
    ObjectFile file;
    ASSERT_TRUE(OpenBytes(file, outOfOrder));
    EXPECT_TRUE(file.HasObject(3));
    EXPECT_TRUE(file.HasObject(7));

    layout.objects[1].pathID = 7;
    MemoryFileBlocks duplicate(BuildSerializedFile(layout));
    ConsoleCapture console;
    ObjectFile refused;
    EXPECT_FALSE(OpenBytes(refused, duplicate));
    EXPECT_TRUE(console.Contains("The file 'none' lists path ID 7 more than once in its object table."))
        << console.Text();
    EXPECT_FALSE(refused.HasObject(7));
}
