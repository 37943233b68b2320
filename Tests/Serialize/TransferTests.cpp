#include "Tools/Fixtures/TransferSample.h"

#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/PersistentManagerHooks.h"
#include "Runtime/Serialize/CollectReferencedObjects.h"
#include "Runtime/Foundation/Math/Gradient.h"
#include "Runtime/Serialize/GenerateTypeTree.h"
#include "Runtime/Serialize/TypeTreeBuilder.h"
#include "Runtime/Serialize/MemoryCacherReadBlocks.h"
#include "Runtime/Serialize/ObjectTransfer.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Tests/Support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
TransferSample MakeFilledSample()
{
    TransferSample sample;
    sample.m_UInt8 = 200;
    sample.m_SInt8 = -5;
    sample.m_SInt16 = -1234;
    sample.m_UInt16 = 54321;
    sample.m_Int = -7;
    sample.m_UInt = 0xDEADBEEF;
    sample.m_SInt64 = -(int64_t(1) << 40);
    sample.m_UInt64 = uint64_t(1) << 63;
    sample.m_Float = 1.5f;
    sample.m_Double = -2.25;
    sample.m_Bool = true;
    sample.m_Color = ColorRGBAf(0.1f, 0.2f, 0.3f, 0.4f);
    sample.m_Color32 = ColorRGBA(1, 2, 3, 4);
    sample.m_Position = Vector3f{1.0f, 2.0f, 3.0f};
    sample.m_Rotation = Quaternionf{0.0f, 0.0f, 0.0f, 1.0f};
    sample.m_Reference = PPtr<Object>(-42);
    sample.m_Tagged.SetInstanceID(-44);
    sample.m_Name = "Sample name";
    sample.m_Bytes = {1, 2, 3};
    sample.m_Ints = {10, -20, 30};
    sample.m_Strings = {"a", "", "ccc"};
    for (float value : {0.5f, 1.5f, 2.5f, 3.5f})
        sample.m_Floats.push_back(value);
    TaggedPPtr<Object> child;
    child.SetInstanceID(-46);
    sample.m_Children.push_back(child);
    sample.m_Table = {{1, "one"}, {2, "two"}};
    sample.m_Pair = {9, 9.5f};
    sample.m_Blob = {7, 7, 7, 7, 7};
    return sample;
}

void ExpectSameSample(const TransferSample& a, const TransferSample& b)
{
    EXPECT_EQ(a.m_UInt8, b.m_UInt8);
    EXPECT_EQ(a.m_SInt8, b.m_SInt8);
    EXPECT_EQ(a.m_SInt16, b.m_SInt16);
    EXPECT_EQ(a.m_UInt16, b.m_UInt16);
    EXPECT_EQ(a.m_Int, b.m_Int);
    EXPECT_EQ(a.m_UInt, b.m_UInt);
    EXPECT_EQ(a.m_SInt64, b.m_SInt64);
    EXPECT_EQ(a.m_UInt64, b.m_UInt64);
    EXPECT_EQ(a.m_Float, b.m_Float);
    EXPECT_EQ(a.m_Double, b.m_Double);
    EXPECT_EQ(a.m_Bool, b.m_Bool);
    EXPECT_EQ(a.m_Color, b.m_Color);
    EXPECT_EQ(a.m_Color32, b.m_Color32);
    EXPECT_EQ(a.m_Position.z, b.m_Position.z);
    EXPECT_EQ(a.m_Rotation.w, b.m_Rotation.w);
    EXPECT_EQ(a.m_Reference, b.m_Reference);
    EXPECT_EQ(a.m_Tagged.GetInstanceID(), b.m_Tagged.GetInstanceID());
    EXPECT_EQ(a.m_Name, b.m_Name);
    EXPECT_EQ(a.m_Bytes, b.m_Bytes);
    EXPECT_EQ(a.m_Ints, b.m_Ints);
    EXPECT_EQ(a.m_Strings, b.m_Strings);
    ASSERT_EQ(a.m_Floats.size(), b.m_Floats.size());
    for (size_t i = 0; i < a.m_Floats.size(); ++i)
        EXPECT_EQ(a.m_Floats[i], b.m_Floats[i]);
    ASSERT_EQ(a.m_Children.size(), b.m_Children.size());
    for (size_t i = 0; i < a.m_Children.size(); ++i)
        EXPECT_EQ(a.m_Children[i].GetInstanceID(), b.m_Children[i].GetInstanceID());
    EXPECT_EQ(a.m_Table, b.m_Table);
    EXPECT_EQ(a.m_Pair, b.m_Pair);
    EXPECT_EQ(a.m_Blob, b.m_Blob);
}

// The written bytes of one value, flat.
template <class T>
std::vector<uint8_t> WrittenBytes(T& value, uint32_t flags = 0)
{
    BlockMemoryCacheWriter memory(kMemTempAlloc);
    WriteToMemory(value, memory, flags);
    std::vector<uint8_t> bytes(memory.GetFileLength());
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = memory.GetBlocks()[i / BlockMemoryCacheWriter::kBlockSize][i % BlockMemoryCacheWriter::kBlockSize];
    return bytes;
}

// A flat byte buffer as a one-block source.
struct FlatSource
{
    explicit FlatSource(std::vector<uint8_t> data)
        : bytes(std::move(data)), block(bytes.data()),
          cacher(&block, static_cast<int32_t>(bytes.size()), (bytes.size() + 4) & ~size_t(3))
    {
    }
    std::vector<uint8_t> bytes;
    uint8_t* block;
    MemoryCacherReadBlocks cacher;
};

template <class T>
uint64_t ReadFlat(T& value, const std::vector<uint8_t>& bytes, uint32_t flags = 0,
                  const ResourceImageGroup& images = {})
{
    FlatSource source(bytes);
    return ReadFromSource(value, source.cacher, bytes.size(), flags, images);
}

void AppendWord(std::vector<uint8_t>& bytes, uint32_t word)
{
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<uint8_t>(word >> (8 * i)));
}
struct Typeless
{
    std::vector<uint8_t> bytes;
    static const char* GetTypeString() { return "Typeless"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        uint32_t length = static_cast<uint32_t>(bytes.size());
        transfer.TransferTypeless(&length, "m_Data", 0);
        if constexpr (TransferFunction::kIsReading)
            bytes.resize(length);
        transfer.TransferTypelessData(length, bytes.data());
    }
};

struct ImageArrays
{
    DynamicArray<float> floats;
    DynamicArray<TaggedPPtr<Object>> children;
    std::string text = "unchanged";
    static const char* GetTypeString() { return "ImageArrays"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetActiveResourceImage(ResourceImageKind::Resource);
        transfer.Transfer(floats, "floats");
        transfer.SetActiveResourceImage(ResourceImageKind::Resource);
        transfer.Transfer(children, "children");
        transfer.SetActiveResourceImage(ResourceImageKind::Resource);
        transfer.Transfer(text, "text");
        transfer.Transfer(floats2, "floats2");
    }
    std::vector<float> floats2;
};

struct OneArray
{
    DynamicArray<uint32_t> values;
    static const char* GetTypeString() { return "OneArray"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetActiveResourceImage(ResourceImageKind::Gpu);
        transfer.Transfer(values, "values");
    }
};

struct Inner
{
    PPtr<Object> target{-2};
    static const char* GetTypeString() { return "Inner"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(target, "target", 0x1);
    }
};

struct Outer
{
    Inner inner;
    PPtr<Object> after{-4};
    static const char* GetTypeString() { return "Outer"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(inner, "inner", 0x40);
        transfer.Transfer(after, "after");
    }
};
} // namespace

TEST(BinaryTransfer, EveryValueKindWritesAndReadsBack)
{
    TransferSample sample = MakeFilledSample();
    BlockMemoryCacheWriter memory(kMemTempAlloc);
    WriteToMemory(sample, memory);
    // Enough bytes to cross several 256-byte blocks of the reader as well.
    MemoryCacherReadBlocks cacher(memory.GetBlocks(), static_cast<int32_t>(memory.GetFileLength()),
                                  BlockMemoryCacheWriter::kBlockSize);
    TransferSample back;
    ConsoleCapture capture;
    EXPECT_EQ(ReadFromSource(back, cacher, memory.GetFileLength()), memory.GetFileLength());
    EXPECT_TRUE(capture.Prints().empty());
    ExpectSameSample(sample, back);
}

TEST(BinaryTransfer, StreamSizesOfTheValueKinds)
{
    struct Case
    {
        const char* what;
        size_t size;
    };
    ColorRGBAf colorf(1, 2, 3, 4);
    ColorRGBA color32(1, 2, 3, 4);
    PPtr<Object> reference(-8);
    std::string text = "abcde";
    std::vector<int16_t> shorts = {1, 2, 3};
    std::pair<uint8_t, double> pair{1, 2.0};
    const Case cases[] = {
        {"float colour", WrittenBytes(colorf).size()}, {"32-bit colour", WrittenBytes(color32).size()},
        {"reference", WrittenBytes(reference).size()}, {"string", WrittenBytes(text).size()},
        {"vector", WrittenBytes(shorts).size()},       {"pair", WrittenBytes(pair).size()},
    };
    const size_t expected[] = {16, 4, 8, 4 + 5, 4 + 6, 1 + 8};
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(cases[i].size, expected[i]) << cases[i].what;
    const std::vector<uint8_t> packed = WrittenBytes(color32);
    EXPECT_EQ(packed, (std::vector<uint8_t>{1, 2, 3, 4}));
    // A string carries no terminator and no padding of its own.
    const std::vector<uint8_t> string = WrittenBytes(text);
    EXPECT_EQ(string[0], 5);
    EXPECT_EQ(string.back(), 'e');
}

TEST(BinaryTransfer, ReferencesWithoutFileFlagAreInstanceIDThenZero)
{
    PPtr<Object> reference(-1234);
    const std::vector<uint8_t> bytes = WrittenBytes(reference);
    int32_t words[2];
    std::memcpy(words, bytes.data(), 8);
    EXPECT_EQ(words[0], -1234);
    EXPECT_EQ(words[1], 0);

    std::vector<uint8_t> stream;
    AppendWord(stream, static_cast<uint32_t>(-56));
    AppendWord(stream, 99);
    PPtr<Object> back;
    ReadFlat(back, stream);
    EXPECT_EQ(back.GetInstanceID(), -56);
}

namespace
{
FileReference FakeToFileReference(int32_t instanceID)
{
    return FileReference{3, instanceID / 2};
}
int32_t FakeToInstanceID(FileReference reference)
{
    return reference.fileID * 1000 + reference.pathID * 2;
}

class FileReferenceHooks : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_PreviousHooks = GetPersistentManagerHooks();
        PersistentManagerHooks hooks{};
        hooks.instanceIDToFileReference = &FakeToFileReference;
        hooks.fileReferenceToInstanceID = &FakeToInstanceID;
        SetPersistentManagerHooks(&hooks);
    }
    void TearDown() override { SetPersistentManagerHooks(&m_PreviousHooks); }

private:
    PersistentManagerHooks m_PreviousHooks{};
};
} // namespace

TEST_F(FileReferenceHooks, ReferencesInFilesAreFileAndPathIDs)
{
    struct Case
    {
        int32_t instanceID;
        int32_t fileID;
        int32_t pathID;
    };
    for (const Case& c : {Case{0, 0, 0}, Case{20, 3, 10}})
    {
        PPtr<Object> reference(c.instanceID);
        const std::vector<uint8_t> bytes = WrittenBytes(reference, kTransferFileReferences);
        int32_t words[2];
        std::memcpy(words, bytes.data(), 8);
        EXPECT_EQ(words[0], c.fileID) << c.instanceID;
        EXPECT_EQ(words[1], c.pathID) << c.instanceID;
    }
    struct ReadCase
    {
        int32_t fileID;
        int32_t pathID;
        int32_t instanceID;
    };
    for (const ReadCase& c : {ReadCase{0, 0, 0}, ReadCase{3, 0, 0}, ReadCase{1, 5, 1010}})
    {
        std::vector<uint8_t> stream;
        AppendWord(stream, static_cast<uint32_t>(c.fileID));
        AppendWord(stream, static_cast<uint32_t>(c.pathID));
        TaggedPPtr<Object> tagged;
        ReadFlat(tagged, stream, kTransferFileReferences);
        EXPECT_EQ(tagged.GetInstanceID(), c.instanceID);
        EXPECT_FALSE(c.instanceID != 0 && tagged.IsResolved()) << "a read tagged reference stays unresolved";
    }
}

TEST(BinaryTransfer, TypelessDataIsLengthBytesAndPadding)
{
    Typeless value{{1, 2, 3, 4, 5}};
    std::vector<uint8_t> stream = WrittenBytes(value);
    ASSERT_EQ(stream.size(), 12u);
    EXPECT_EQ(stream[9] | stream[10] | stream[11], 0);
    Typeless back;
    EXPECT_EQ(ReadFlat(back, stream), 12u);
    EXPECT_EQ(back.bytes, value.bytes);

    // Skipped without a destination; an empty one reads nothing and does not align.
    FlatSource source(stream);
    BinaryReadTransfer reader(0);
    reader.GetCache().InitRead(source.cacher, 0, stream.size());
    uint32_t length = 0;
    reader.ReadTypelessLength(length);
    reader.ReadTypelessData(length, nullptr);
    EXPECT_EQ(reader.GetCache().End(), 12u);

    std::vector<uint8_t> empty = {0xAA, 0, 0, 0, 0};
    FlatSource unaligned(empty);
    reader.GetCache().InitRead(unaligned.cacher, 1, 4);
    reader.ReadTypelessLength(length);
    reader.ReadTypelessData(length, nullptr);
    EXPECT_EQ(reader.GetCache().End(), 5u);
}

TEST(BinaryTransfer, CountsBeyondTheWindowReadAsEmptyWithOneMessage)
{
    struct Case
    {
        const char* what;
        uint32_t count;
    };
    for (const Case& c : {Case{"just too many", 3}, Case{"huge", 0x7FFFFFFF}, Case{"negative", 0xFFFFFFFF}})
    {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> stream;
        AppendWord(stream, c.count);
        AppendWord(stream, 1);
        AppendWord(stream, 2);
        ConsoleCapture capture;
        std::vector<int32_t> ints = {5};
        ReadFlat(ints, stream);
        EXPECT_TRUE(ints.empty());
        std::string text = "kept?";
        ReadFlat(text, std::vector<uint8_t>(stream.begin(), stream.begin() + 4));
        EXPECT_TRUE(text.empty() || c.count == 3);
        DynamicArray<double> doubles;
        ReadFlat(doubles, stream);
        EXPECT_TRUE(doubles.empty());
        std::map<int32_t, std::string> table = {{1, "x"}};
        ReadFlat(table, stream);
        EXPECT_TRUE(table.empty());
        EXPECT_TRUE(capture.Contains("is corrupted! Remove it and launch kesto again!"));
    }
}

TEST(BinaryTransfer, BoolsReadAsZeroOrOne)
{
    bool value = false;
    ReadFlat(value, std::vector<uint8_t>{0x7F});
    uint8_t asByte;
    std::memcpy(&asByte, &value, 1);
    EXPECT_EQ(asByte, 1);
}

TEST(BinaryTransfer, ArraysFromAResourceImageReferToItOrReadFromIt)
{
    TemporaryDirectory folder;
    std::string imageBytes(64, '\0');
    const float floats[3] = {1.0f, 2.0f, 3.0f};
    std::memcpy(&imageBytes[16], floats, sizeof(floats));
    const int32_t references[4] = {-10, 0, -12, 0};
    std::memcpy(&imageBytes[32], references, sizeof(references));
    folder.WriteFile("data.res", imageBytes);
    ResourceImage image(folder / "data.res", false);
    const ResourceImageGroup images = {nullptr, &image, nullptr};

    std::vector<uint8_t> stream;
    for (uint32_t word : {3u, 16u, 2u, 32u, 3u, 0u, 1u})
        AppendWord(stream, word);
    AppendWord(stream, 0x40000000); // 2.0f, read from the stream: the image is no longer active
    ImageArrays arrays;
    ConsoleCapture capture;
    EXPECT_EQ(ReadFlat(arrays, stream, 0, images), stream.size());
    EXPECT_TRUE(capture.Prints().empty());
    ASSERT_EQ(arrays.floats.size(), 3u);
    EXPECT_FALSE(arrays.floats.OwnsStorage());
    EXPECT_EQ(arrays.floats.data(), reinterpret_cast<float*>(image.GetData() + 16));
    ASSERT_EQ(arrays.children.size(), 2u);
    EXPECT_EQ(arrays.children[0].GetInstanceID(), -10);
    EXPECT_EQ(arrays.children[1].GetInstanceID(), -12);
    EXPECT_EQ(arrays.text, "unchanged");
    ASSERT_EQ(arrays.floats2.size(), 1u);
    EXPECT_EQ(arrays.floats2[0], 2.0f);
}

TEST(BinaryTransfer, ResourceImageRangesOutsideTheImageGiveEmptyArrays)
{
    TemporaryDirectory folder;
    folder.WriteFile("data.res", std::string(16, '\x01'));
    ResourceImage image(folder / "data.res", false);
    // A streamed image has no bytes here.
    ResourceImage streamed(folder / "data.res", true);
    struct Case
    {
        uint32_t count;
        uint32_t offset;
        bool loaded;
    };
    for (const Case& c : {Case{5, 0, true}, Case{1, 16, true}, Case{1, 0xFFFFFFFC, true}, Case{0x40000000, 4, true},
                          Case{1, 0, false}})
    {
        const ResourceImageGroup images = {c.loaded ? &image : &streamed, nullptr, nullptr};
        OneArray value;
        value.values.push_back(77);
        std::vector<uint8_t> stream;
        AppendWord(stream, c.count);
        AppendWord(stream, c.offset);
        ConsoleCapture capture;
        ReadFlat(value, stream, 0, images);
        EXPECT_TRUE(value.values.empty()) << c.count << " at " << c.offset;
        EXPECT_TRUE(capture.Contains("Resource image for 'none' couldn't be loaded!"));
    }
}

namespace
{
class RecordingFunctor : public GenerateIDFunctor
{
public:
    int32_t GenerateInstanceID(int32_t instanceID, uint32_t metaFlags) override
    {
        seen.push_back({instanceID, metaFlags});
        return instanceID - 1000;
    }
    std::vector<std::pair<int32_t, uint32_t>> seen;
};
} // namespace

TEST(PPtrRemapper, FunctorSeesEveryReferenceWithItsFlagsAndWriteBackStoresAnswers)
{
    for (bool writeBack : {false, true})
    {
        SCOPED_TRACE(writeBack);
        TransferSample sample = MakeFilledSample();
        RecordingFunctor functor;
        PPtrRemapper remapper(0, writeBack, functor);
        remapper.Transfer(sample, "Base");
        const std::vector<std::pair<int32_t, uint32_t>> expected = {
            {-42, kMetaFollowReferences}, {-44, 0x10001}, {-46, 0x10041}};
        EXPECT_EQ(functor.seen, expected);
        EXPECT_EQ(remapper.GetCurrentMetaFlags(), 0u);
        EXPECT_EQ(sample.m_Reference.GetInstanceID(), writeBack ? -1042 : -42);
        EXPECT_EQ(sample.m_Tagged.GetInstanceID(), writeBack ? -1044 : -44);
        EXPECT_EQ(sample.m_Children[0].GetInstanceID(), writeBack ? -1046 : -46);
    }
}

TEST(PPtrRemapper, NestedMetaFlagsAddUpAndPopBack)
{
    Outer value;
    RecordingFunctor functor;
    PPtrRemapper remapper(0, false, functor);
    remapper.Transfer(value, "Base");
    const std::vector<std::pair<int32_t, uint32_t>> expected = {{-2, 0x41}, {-4, 0}};
    EXPECT_EQ(functor.seen, expected);
}

namespace
{
class LinkedSample : public Object
{
public:
    static constexpr const char* kClassName = "LinkedSample";
    LinkedSample(MemoryLabel label, ObjectCreationMode mode) : Object(label, mode) {}

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Next, "m_Next", kMetaFollowReferences);
        transfer.Transfer(m_NotFollowed, "m_NotFollowed");
    }
    KESTO_DECLARE_OBJECT_TRANSFERS

    PPtr<Object> m_Next;
    PPtr<Object> m_NotFollowed;
};
KESTO_IMPLEMENT_OBJECT_TRANSFERS(LinkedSample)

LinkedSample* NewLinkedSample()
{
    LinkedSample* object = ConstructEngineObject<LinkedSample>(kMemBaseObject, ObjectCreationMode::Default);
    AssignNewInstanceID(object);
    return object;
}
} // namespace

TEST(CollectReferencedObjects, FollowsFlaggedReferencesAndEndsOnCycles)
{
    LinkedSample* a = NewLinkedSample();
    LinkedSample* b = NewLinkedSample();
    LinkedSample* c = NewLinkedSample();
    a->m_Next = PPtr<Object>(b);
    b->m_Next = PPtr<Object>(a);
    a->m_NotFollowed = PPtr<Object>(c);
    std::set<int32_t> collected;
    CollectReferencedObjects(*a, collected);
    EXPECT_EQ(collected, (std::set<int32_t>{a->GetInstanceID(), b->GetInstanceID()}));
    for (LinkedSample* object : {a, b, c})
        DeleteObject(object);
}

TEST(GenerateTypeTree, RootIsBaseOfTheClassName)
{
    LinkedSample* object = NewLinkedSample();
    TypeTree tree;
    tree.m_Children.emplace_back();
    GenerateTypeTree(*object, tree, 0);
    EXPECT_EQ(tree.m_Name, "Base");
    EXPECT_EQ(tree.m_Type, "LinkedSample");
    EXPECT_EQ(tree.m_ByteSize, 16);
    ASSERT_EQ(tree.m_Children.size(), 2u);
    EXPECT_EQ(tree.m_Children.front().m_Type, "PPtr<Object>");
    EXPECT_EQ(tree.m_Children.front().m_MetaFlags, uint32_t(kMetaFollowReferences));
    DeleteObject(object);
}

namespace
{
Gradient MakeThreeKeyGradient()
{
    Gradient gradient;
    gradient.m_Keys[0] = ColorRGBA(255, 0, 0, 255);
    gradient.m_Keys[1] = ColorRGBA(0, 255, 0, 128);
    gradient.m_Keys[2] = ColorRGBA(0, 0, 255, 0);
    gradient.m_ColorTimes[1] = 30000;
    gradient.m_ColorTimes[2] = 65535;
    gradient.m_AlphaTimes[1] = 65535;
    gradient.m_NumColorKeys = 3;
    gradient.m_NumAlphaKeys = 2;
    return gradient;
}

// Byte offset of the two counts in the 68-byte stream.
constexpr size_t kGradientCountsOffset = 8 * 4 + 8 * 2 + 8 * 2;
} // namespace

TEST(GradientTransfer, WritesSixtyEightBytesAndReadsThemBack)
{
    Gradient written = MakeThreeKeyGradient();
    const std::vector<uint8_t> bytes = WrittenBytes(written);
    ASSERT_EQ(bytes.size(), 68u);
    EXPECT_EQ(bytes[kGradientCountsOffset], 3);
    EXPECT_EQ(bytes[kGradientCountsOffset + 1], 2);

    Gradient read;
    EXPECT_EQ(ReadFlat(read, bytes), 68u);
    EXPECT_EQ(read.m_NumColorKeys, 3);
    EXPECT_EQ(read.m_NumAlphaKeys, 2);
    EXPECT_EQ(read.m_ColorTimes[1], 30000);
    EXPECT_EQ(read.m_Keys[1].g, 255);
    EXPECT_EQ(read.m_Keys[1].a, 128);
    EXPECT_EQ(WrittenBytes(read), bytes);
}

TEST(GradientTransfer, KeyCountsFromAFileAreBroughtIntoRange)
{
    struct Case
    {
        uint8_t colorKeys;
        uint8_t alphaKeys;
        uint8_t expectedColorKeys;
        uint8_t expectedAlphaKeys;
    };
    const Case cases[] = {{1, 1, 2, 2}, {0, 5, 2, 5}, {200, 9, 8, 8}, {8, 255, 8, 8}};
    for (const Case& c : cases)
    {
        Gradient source = MakeThreeKeyGradient();
        std::vector<uint8_t> bytes = WrittenBytes(source);
        bytes[kGradientCountsOffset] = c.colorKeys;
        bytes[kGradientCountsOffset + 1] = c.alphaKeys;
        Gradient read;
        ReadFlat(read, bytes);
        EXPECT_EQ(read.m_NumColorKeys, c.expectedColorKeys) << int(c.colorKeys);
        EXPECT_EQ(read.m_NumAlphaKeys, c.expectedAlphaKeys) << int(c.alphaKeys);
        if (c.colorKeys < 2)
        {
            // One colour key becomes two keys of that colour at times 0 and 1.
            EXPECT_EQ(read.m_Keys[1].r, read.m_Keys[0].r);
            EXPECT_EQ(read.m_ColorTimes[0], 0);
            EXPECT_EQ(read.m_ColorTimes[1], 65535);
        }
        PackedGradient packed;
        read.BuildPackedTable(packed);
        EXPECT_LE(packed.count, 16);
    }
}

TEST(GradientTransfer, TypeTreeNamesEveryKeyTimeAndCount)
{
    Gradient gradient;
    TypeTree tree;
    TypeTreeBuilder builder(tree, 0, &gradient, static_cast<int32_t>(sizeof(gradient)));
    builder.Transfer(gradient, "Base");
    EXPECT_EQ(std::string(tree.m_Type.c_str()), "GradientNEW");
    ASSERT_EQ(tree.m_Children.size(), 26u);
    size_t index = 0;
    for (const TypeTree& child : tree.m_Children)
    {
        const std::string name = child.m_Name.c_str();
        const std::string type = child.m_Type.c_str();
        EXPECT_EQ(child.m_MetaFlags & 0x1u, 0x1u) << name;
        if (index < 8)
        {
            EXPECT_EQ(name, "key" + std::to_string(index));
            EXPECT_EQ(type, "ColorRGBA");
            EXPECT_EQ(child.m_Version, 2);
            ASSERT_EQ(child.m_Children.size(), 1u);
            EXPECT_EQ(std::string(child.m_Children.front().m_Name.c_str()), "rgba");
            EXPECT_EQ(std::string(child.m_Children.front().m_Type.c_str()), "unsigned int");
        }
        else if (index < 24)
        {
            EXPECT_EQ(name, (index < 16 ? "ctime" : "atime") + std::to_string(index % 8));
            EXPECT_EQ(type, "UInt16");
            EXPECT_EQ(child.m_ByteSize, 2);
        }
        else
        {
            EXPECT_EQ(name, index == 24 ? "m_NumColorKeys" : "m_NumAlphaKeys");
            EXPECT_EQ(type, "UInt8");
            EXPECT_EQ(child.m_ByteSize, 1);
        }
        ++index;
    }
    // The stream is aligned after the counts.
    EXPECT_NE(tree.m_Children.back().m_MetaFlags & 0x4000u, 0u);
}

namespace
{
// A plain struct that declares its bytes as its stream and counts how often its routine runs,
// which shows whether an array of it was copied whole or read element by element.
struct CountedBulkRecord
{
    Vector3f position;
    int32_t id = 0;
    float size = 0.0f;
    static inline int s_Transfers = 0;

    static constexpr bool kIsBulkData = true;
    static const char* GetTypeString() { return "CountedBulkRecord"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        ++s_Transfers;
        transfer.Transfer(position, "position");
        transfer.Transfer(id, "id");
        transfer.Transfer(size, "size");
    }
};

// Every byte different, so that a member written out of place shows.
template <class T>
T DistinctValue()
{
    static_assert(sizeof(T) % 4 == 0);
    T value{};
    for (size_t i = 0; i < sizeof(T) / 4; ++i)
    {
        const float word = 1.0f + static_cast<float>(i) * 0.125f;
        std::memcpy(reinterpret_cast<uint8_t*>(&value) + 4 * i, &word, 4);
    }
    return value;
}

// The bytes one value's routine writes, member by member, are its memory bytes: the promise
// that lets an array of it be copied whole.
template <class T>
void ExpectStreamIsMemory(const char* name)
{
    static_assert(SerializeTraits<T>::kIsBulkData);
    T value = DistinctValue<T>();
    const std::vector<uint8_t> written = WrittenBytes(value);
    std::vector<uint8_t> memory(sizeof(T));
    std::memcpy(memory.data(), &value, sizeof(T));
    EXPECT_EQ(written, memory) << name;
    EXPECT_EQ(SerializeTraits<T>::kMinimumStreamSize, sizeof(T)) << name;
}
} // namespace

TEST(BinaryTransfer, BulkValuesStreamTheirMemoryBytes)
{
    ExpectStreamIsMemory<ColorRGBAf>("ColorRGBAf");
    ExpectStreamIsMemory<Vector2f>("Vector2f");
    ExpectStreamIsMemory<Vector3f>("Vector3f");
    ExpectStreamIsMemory<Quaternionf>("Quaternionf");
    ExpectStreamIsMemory<ColorRGBA>("ColorRGBA");
    ExpectStreamIsMemory<AABB>("AABB");
    ExpectStreamIsMemory<KeyframeTpl<float>>("Keyframe");
    ExpectStreamIsMemory<KeyframeTpl<Vector3f>>("Keyframe of Vector3f");
    ExpectStreamIsMemory<KeyframeTpl<Quaternionf>>("Keyframe of Quaternionf");
    ExpectStreamIsMemory<CountedBulkRecord>("declared by the struct");
    static_assert(!SerializeTraits<bool>::kIsBulkData && !SerializeTraits<Inner>::kIsBulkData &&
                  !SerializeTraits<std::pair<int32_t, float>>::kIsBulkData);
}

TEST(BinaryTransfer, ArraysOfBulkStructsAreOneCopyExceptInTheOtherByteOrder)
{
    std::vector<CountedBulkRecord> records(1000);
    for (size_t i = 0; i < records.size(); ++i)
        records[i] = CountedBulkRecord{Vector3f{float(i), -1.0f, 0.5f}, static_cast<int32_t>(i), 2.0f};

    struct Case
    {
        uint32_t flags;
        int routinesRun;
    };
    for (const Case& row : {Case{0, 0}, Case{kTransferSwapEndian, 2 * 1000}})
    {
        CountedBulkRecord::s_Transfers = 0;
        const std::vector<uint8_t> bytes = WrittenBytes(records, row.flags);
        std::vector<CountedBulkRecord> back;
        EXPECT_EQ(ReadFlat(back, bytes, row.flags), bytes.size());
        EXPECT_EQ(CountedBulkRecord::s_Transfers, row.routinesRun) << "flags " << row.flags;
        ASSERT_EQ(bytes.size(), 4 + records.size() * sizeof(CountedBulkRecord));
        ASSERT_EQ(back.size(), records.size());
        for (size_t i = 0; i < records.size(); i += 111)
        {
            EXPECT_EQ(back[i].position.x, records[i].position.x);
            EXPECT_EQ(back[i].id, records[i].id);
            EXPECT_EQ(back[i].size, records[i].size);
        }
    }
}

TEST(BinaryTransfer, BulkArrayCountBeyondTheWindowReadsEmpty)
{
    std::vector<AABB> boxes(4, AABB{Vector3f{1.0f, 2.0f, 3.0f}, Vector3f{4.0f, 5.0f, 6.0f}});
    std::vector<uint8_t> bytes = WrittenBytes(boxes);
    bytes.resize(bytes.size() - 1);
    std::vector<AABB> back(2);
    ConsoleCapture console;
    ReadFlat(back, bytes);
    EXPECT_TRUE(back.empty());
}
