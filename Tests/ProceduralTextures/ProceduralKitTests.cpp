#include "Kits/ProceduralTextures/KitImages.h"
#include "Kits/ProceduralTextures/KitPackage.h"
#include "Kits/ProceduralTextures/ProceduralKit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace procedural_kit_tests
{
using namespace proceduralkit;

PackageInput Input(uint32_t uid, int32_t type, const char* identifier, float x = 0, float y = 0)
{
    PackageInput input;
    input.uid = uid;
    input.type = type;
    input.identifier = identifier;
    input.defaultValue[0] = x;
    input.defaultValue[1] = y;
    return input;
}

PackageOutput Output(uint32_t uid, Generator generator, uint32_t cells = 1)
{
    PackageOutput output;
    output.uid = uid;
    output.generator = generator;
    const uint8_t a[4] = {200, 40, 10, 255};
    const uint8_t b[4] = {20, 90, 240, 128};
    std::memcpy(output.colorA, a, 4);
    std::memcpy(output.colorB, b, 4);
    output.cells = cells;
    return output;
}

// One prototype "stone": size 16 × 16 (log2 4), a seed, a time, and four generated outputs.
Package StonePackage()
{
    PackagePrototype stone;
    stone.name = "stone";
    stone.inputs = {Input(1, kInputInteger2, "$outputsize", 4, 4), Input(2, kInputInteger, "$randomseed", 7),
                    Input(3, kInputFloat, "$time", 0), Input(4, kInputImage, "photo")};
    stone.outputs = {Output(10, Generator::Constant), Output(11, Generator::Checker, 4), Output(12, Generator::Noise, 4),
                     Output(13, Generator::Gradient)};
    stone.outputs.push_back(Output(14, Generator::Image));
    stone.outputs.back().imageInput = 4;
    Package package;
    package.prototypes.push_back(stone);
    return package;
}

struct Allocations
{
    static inline std::map<void*, size_t> live;
    static void* Allocate(size_t size, size_t alignment)
    {
        void* block = std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
        live[block] = size;
        return block;
    }
    static void Free(void* block)
    {
        live.erase(block);
        std::free(block);
    }
};

struct Completed
{
    static inline std::vector<uint32_t> indices;
    static void OnOutput(Handle*, uint32_t index) { indices.push_back(index); }
};

// A linked handle over the given shuffled outputs of one package; each output routes one
// source's four channels straight through.
class KitFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetFailingCall(KitCall::None);
        ResetKitCounters();
        Completed::indices.clear();
        ASSERT_EQ(CreateContext(&m_Context, this, 0x10003, 0), kOK);
        RegisterCallback(m_Context, kCallbackMalloc, reinterpret_cast<void*>(&Allocations::Allocate));
        RegisterCallback(m_Context, kCallbackFree, reinterpret_cast<void*>(&Allocations::Free));
        RegisterCallback(m_Context, kCallbackOutputCompleted, reinterpret_cast<void*>(&Completed::OnOutput));
    }
    void TearDown() override
    {
        for (Handle* handle : m_Handles)
            ReleaseHandle(handle);
        ReleaseContext(m_Context);
        SetFailingCall(KitCall::None);
        EXPECT_TRUE(Allocations::live.empty());
    }

    struct Shuffle
    {
        uint32_t source;
        int32_t format;
        int32_t mips = 1;
    };

    // Links the shuffles into a binary; answers the shuffled UIDs in order.
    std::vector<uint8_t> LinkBinary(const std::vector<Shuffle>& shuffles, std::vector<uint32_t>& uids,
                                    const std::map<uint32_t, std::array<int32_t, 4>>& constants = {})
    {
        LinkerContext* context = nullptr;
        LinkerHandle* linker = nullptr;
        EXPECT_EQ(CreateLinkerContext(&context, 0x10001, 19), kOK);
        EXPECT_EQ(CreateLinkerHandle(&linker, context), kOK);
        const std::vector<uint8_t> package = WritePackage(StonePackage());
        EXPECT_EQ(PushAssemblyMemory(linker, package.data(), package.size()), kOK);
        uids.clear();
        for (const Shuffle& shuffle : shuffles)
        {
            ChannelRoute routes[4];
            for (uint32_t c = 0; c < 4; ++c)
                routes[c] = ChannelRoute{shuffle.source, c, 0.0f, 1.0f};
            uint32_t uid = 0;
            EXPECT_EQ(CreateShuffledOutput(linker, &uid, shuffle.format, shuffle.mips, 2, routes, 0), kOK);
            EXPECT_EQ(SelectOutputs(linker, kSelectOutput, shuffle.source), kOK);
            uids.push_back(uid);
        }
        for (const auto& [uid, values] : constants)
            EXPECT_EQ(SetConstantInput(linker, uid, values.data()), kOK);
        const void* binary = nullptr;
        size_t size = 0;
        EXPECT_EQ(Link(linker, &binary, &size), kOK);
        std::vector<uint8_t> copy(static_cast<const uint8_t*>(binary), static_cast<const uint8_t*>(binary) + size);
        ReleaseLinkerHandle(linker);
        ReleaseLinkerContext(context);
        return copy;
    }

    Handle* Open(const std::vector<uint8_t>& binary)
    {
        Handle* handle = nullptr;
        EXPECT_EQ(CreateHandle(&handle, m_Context, binary.data(), binary.size(), 0), kOK);
        if (handle != nullptr)
            m_Handles.push_back(handle);
        return handle;
    }

    // Computes every output of the handle and hands the images over.
    std::vector<OutputTexture> ComputeAll(Handle* handle)
    {
        std::vector<uint32_t> uids;
        for (uint32_t i = 0; i < GetOutputCount(handle); ++i)
        {
            OutputDescription description;
            EXPECT_EQ(GetOutputDescription(handle, i, &description), kOK);
            uids.push_back(description.uid);
        }
        EXPECT_EQ(PushOutputs(handle, kPushOutputsUIDs, uids.data(), static_cast<uint32_t>(uids.size())), kOK);
        EXPECT_EQ(StartComputation(handle, 0), kOK);
        std::vector<OutputTexture> images(uids.size());
        for (uint32_t i = 0; i < uids.size(); ++i)
            EXPECT_EQ(RetrieveOutput(handle, i, kRetrieveHandOver, 1, &images[i]), kOK);
        return images;
    }

    static std::vector<uint8_t> Bytes(const OutputTexture& image)
    {
        const auto* pixels = static_cast<const uint8_t*>(image.pixels);
        return std::vector<uint8_t>(pixels, pixels + image.byteSize);
    }
    static void Free(std::vector<OutputTexture>& images)
    {
        for (OutputTexture& image : images)
            Allocations::Free(image.pixels);
    }

    Context* m_Context = nullptr;
    std::vector<Handle*> m_Handles;
};

TEST(ProceduralKitPackage, RoundTripsAndRefusesEveryDamagedForm)
{
    const std::vector<uint8_t> bytes = WritePackage(StonePackage());
    Package read;
    ASSERT_TRUE(ReadPackage(bytes.data(), bytes.size(), read));
    ASSERT_EQ(read.prototypes.size(), 1u);
    EXPECT_EQ(read.prototypes[0].name, "stone");
    EXPECT_EQ(read.prototypes[0].inputs[1].identifier, "$randomseed");
    EXPECT_EQ(read.prototypes[0].outputs[2].generator, Generator::Noise);
    EXPECT_EQ(WritePackage(read), bytes);

    // Every truncation and one byte too many.
    for (size_t length = 0; length < bytes.size(); ++length)
        EXPECT_FALSE(ReadPackage(bytes.data(), length, read)) << length;
    std::vector<uint8_t> longer = bytes;
    longer.push_back(0);
    EXPECT_FALSE(ReadPackage(longer.data(), longer.size(), read));

    struct Damage
    {
        const char* what;
        size_t offset;
        uint8_t value;
    };
    // Offsets: magic 0, prototype count 8, name length 12, first input type 16 + 5 + 4 + 4.
    const Damage damages[] = {{"magic", 0, 'X'}, {"version", 4, 9}, {"prototype count", 11, 0x7F},
                              {"name length", 15, 0x40}, {"input type", 29, 0x70}};
    for (const Damage& damage : damages)
    {
        std::vector<uint8_t> damaged = bytes;
        damaged[damage.offset] = damage.value;
        EXPECT_FALSE(ReadPackage(damaged.data(), damaged.size(), read)) << damage.what;
        EXPECT_TRUE(read.prototypes.empty());
    }
    EXPECT_FALSE(ReadPackage(nullptr, 16, read));
}

TEST_F(KitFixture, OutputsAreByteIdenticalFromRunToRunAndFollowTheirInputs)
{
    std::vector<uint32_t> uids;
    const std::vector<uint8_t> binary = LinkBinary(
        {{10, kOutputRGBA8}, {11, kOutputRGBA8}, {12, kOutputRGBA8, 0}, {13, kOutputRGBA8}, {12, kOutputDXT5}}, uids);
    // Two links of the same request give the same binary; two handles the same images.
    std::vector<uint32_t> again;
    EXPECT_EQ(LinkBinary({{10, kOutputRGBA8}, {11, kOutputRGBA8}, {12, kOutputRGBA8, 0}, {13, kOutputRGBA8},
                          {12, kOutputDXT5}},
                         again),
              binary);
    std::vector<OutputTexture> first = ComputeAll(Open(binary));
    std::vector<OutputTexture> second = ComputeAll(Open(binary));
    ASSERT_EQ(first.size(), 5u);
    EXPECT_EQ(Completed::indices, (std::vector<uint32_t>{0, 1, 2, 3, 4, 0, 1, 2, 3, 4}));
    for (size_t i = 0; i < first.size(); ++i)
        EXPECT_EQ(Bytes(first[i]), Bytes(second[i])) << i;

    const std::vector<uint8_t> constant = Bytes(first[0]);
    EXPECT_EQ(first[0].width, 16);
    EXPECT_EQ(constant.size(), 16u * 16u * 4u);
    EXPECT_EQ(std::vector<uint8_t>(constant.begin(), constant.begin() + 4), (std::vector<uint8_t>{200, 40, 10, 255}));
    // The checker of 4 cells changes colour every 4 pixels.
    const std::vector<uint8_t> checker = Bytes(first[1]);
    EXPECT_EQ(checker[0], 200);
    EXPECT_EQ(checker[4 * 4], 20);
    // Mip count 0: the whole chain (16, 8, 4, 2, 1), reported as 0.
    EXPECT_EQ(first[2].mipCount, 0);
    EXPECT_EQ(first[2].byteSize, (256u + 64u + 16u + 4u + 1u) * 4u);
    EXPECT_EQ(first[4].byteSize, 16u * 16u);

    // Another seed gives other noise, another time another gradient; the same ones the same.
    Handle* seeded = Open(binary);
    const int32_t seed[4] = {8, 0, 0, 0};
    const float time[4] = {0.25f, 0, 0, 0};
    ASSERT_EQ(SetInput(seeded, 0, 1, kInputInteger, seed), kOK);
    ASSERT_EQ(SetInput(seeded, 0, 2, kInputFloat, time), kOK);
    std::vector<OutputTexture> moved = ComputeAll(seeded);
    EXPECT_EQ(Bytes(moved[0]), Bytes(first[0]));
    EXPECT_NE(Bytes(moved[2]), Bytes(first[2]));
    EXPECT_NE(Bytes(moved[3]), Bytes(first[3]));
    Free(first);
    Free(second);
    Free(moved);
}

TEST_F(KitFixture, PVRTCBlocksHoldTheAverageOfTheirPixelsAsBothColours)
{
    std::vector<uint32_t> uids;
    const std::vector<uint8_t> binary = LinkBinary({{12, kOutputRGBA8}, {12, kOutputPVRTC4}, {11, kOutputPVRTC4}}, uids);
    std::vector<OutputTexture> images = ComputeAll(Open(binary));
    ASSERT_EQ(images[1].byteSize, 16u * 16u / 2u);
    const std::vector<uint8_t> rgba = Bytes(images[0]);
    const std::vector<uint8_t> pvrtc = Bytes(images[1]);
    std::vector<uint8_t> encoded(pvrtc.size());
    EncodePVRTC4Level(rgba.data(), 16, 16, encoded.data());
    EXPECT_EQ(encoded, pvrtc);
    // Block (1, 0) of a 4 × 4 grid sits at Z-order index 1; its colour word holds the average.
    uint32_t sum[4] = {};
    for (int y = 0; y < 4; ++y)
        for (int x = 4; x < 8; ++x)
            for (int c = 0; c < 4; ++c)
                sum[c] += rgba[(y * 16 + x) * 4 + c];
    uint32_t word;
    std::memcpy(&word, pvrtc.data() + 1 * 8 + 4, 4);
    uint32_t modulation;
    std::memcpy(&modulation, pvrtc.data() + 1 * 8, 4);
    EXPECT_EQ(modulation, 0u);
    // Noise of colours A (alpha 255) and B (alpha 128) averages below opaque: the translucent form.
    const uint32_t average[4] = {(sum[0] + 8) / 16, (sum[1] + 8) / 16, (sum[2] + 8) / 16, (sum[3] + 8) / 16};
    ASSERT_LT(average[3], 248u);
    const auto nearest = [](uint32_t value, uint32_t top) { return (value * top + 127) / 255; };
    EXPECT_EQ((word >> 12) & 7u, nearest(average[3], 7));
    EXPECT_EQ((word >> 8) & 15u, nearest(average[0], 15));
    EXPECT_EQ((word >> 28) & 7u, nearest(average[3], 7));
    EXPECT_EQ((word >> 24) & 15u, nearest(average[0], 15));
    EXPECT_EQ((word >> 16) & 15u, nearest(average[2], 15));
    Free(images);
}

TEST_F(KitFixture, CollidingPushesGetNewUIDsAndTheCallbackNamesEach)
{
    static std::vector<std::array<uint32_t, 3>> collisions;
    collisions.clear();
    LinkerContext* context = nullptr;
    LinkerHandle* linker = nullptr;
    ASSERT_EQ(CreateLinkerContext(&context, 0x10001, 19), kOK);
    auto record = +[](uint32_t kind, uint32_t previous, uint32_t fresh) { collisions.push_back({kind, previous, fresh}); };
    ASSERT_EQ(SetLinkerCallback(context, kLinkerCallbackUIDCollision, reinterpret_cast<void*>(record)), kOK);
    EXPECT_EQ(SetLinkerCallback(context, 3, reinterpret_cast<void*>(record)), kErrorInvalidArgument);
    ASSERT_EQ(CreateLinkerHandle(&linker, context), kOK);
    const std::vector<uint8_t> package = WritePackage(StonePackage());
    ASSERT_EQ(PushAssemblyMemory(linker, package.data(), package.size()), kOK);
    EXPECT_TRUE(collisions.empty());
    ASSERT_EQ(PushAssemblyMemory(linker, package.data(), package.size()), kOK);
    ASSERT_EQ(collisions.size(), 9u);
    EXPECT_EQ(collisions[0][0], 1u); // inputs first
    EXPECT_EQ(collisions[0][1], 1u);
    EXPECT_EQ(collisions[4][0], 0u);
    EXPECT_EQ(collisions[4][1], 10u);
    EXPECT_NE(collisions[4][2], 10u);
    EXPECT_EQ(GetKitCounters().pushes, 2);

    // The second copy's output links under its new UID with its own (remapped) inputs.
    ChannelRoute routes[4];
    for (uint32_t c = 0; c < 4; ++c)
        routes[c] = ChannelRoute{collisions[6][2], c, 0.0f, 1.0f};
    uint32_t uid = 0;
    ASSERT_EQ(CreateShuffledOutput(linker, &uid, kOutputRGBA8, 1, 2, routes, 0), kOK);
    ASSERT_EQ(SelectOutputs(linker, kSelectOutput, collisions[6][2]), kOK);
    const int32_t constantSeed[4] = {3, 0, 0, 0};
    ASSERT_EQ(SetConstantInput(linker, collisions[1][2], constantSeed), kOK);
    EXPECT_EQ(SetConstantInput(linker, 999, constantSeed), kErrorInvalidArgument);
    const void* binary = nullptr;
    size_t size = 0;
    ASSERT_EQ(Link(linker, &binary, &size), kOK);
    Handle* handle = nullptr;
    ASSERT_EQ(CreateHandle(&handle, m_Context, binary, size, 0), kOK);
    m_Handles.push_back(handle);
    // The constant seed is no input any more: size, time and the image remain.
    InputDescription description;
    std::vector<uint32_t> inputs;
    for (uint32_t i = 0; GetInputDescription(handle, i, &description) == kOK; ++i)
        inputs.push_back(description.uid);
    EXPECT_EQ(inputs, (std::vector<uint32_t>{collisions[0][2], collisions[2][2], collisions[3][2]}));
    EXPECT_EQ(GetInputDescription(handle, 3, &description), kErrorOutOfRange);
    OutputDescription output;
    ASSERT_EQ(GetOutputDescription(handle, 0, &output), kOK);
    EXPECT_EQ(output.uid, uid);
    EXPECT_EQ(GetKitCounters().links, 1);
    ReleaseLinkerHandle(linker);
    ReleaseLinkerContext(context);
}

TEST_F(KitFixture, RefusedCallsAnswerFailureCodes)
{
    std::vector<uint32_t> uids;
    const std::vector<uint8_t> binary = LinkBinary({{10, kOutputRGBA8}}, uids);
    Handle* handle = Open(binary);
    const float value[4] = {};
    const uint32_t unknown = 12345;
    OutputTexture texture;

    LinkerContext* context = nullptr;
    LinkerHandle* linker = nullptr;
    ASSERT_EQ(CreateLinkerContext(&context, 0x10001, 19), kOK);
    ASSERT_EQ(CreateLinkerHandle(&linker, context), kOK);
    const std::vector<uint8_t> package = WritePackage(StonePackage());
    ASSERT_EQ(PushAssemblyMemory(linker, package.data(), package.size()), kOK);
    ChannelRoute routes[4] = {{10, 0}, {10, 1}, {10, 2}, {10, 3}};
    ChannelRoute missing[4] = {{10, 0}, {10, 1}, {99, 2}, {10, 3}};
    uint32_t uid = 0;
    Handle* none = nullptr;

    struct Case
    {
        const char* what;
        int32_t result;
        int32_t expected;
    };
    const Case cases[] = {
        {"ETC output code", CreateShuffledOutput(linker, &uid, 11, 1, 2, routes, 0), kErrorUnsupported},
        {"route from no output", CreateShuffledOutput(linker, &uid, 0, 1, 2, missing, 0), kErrorInvalidArgument},
        {"select unknown", SelectOutputs(linker, kSelectOutput, unknown), kErrorInvalidArgument},
        {"damaged package", PushAssemblyMemory(linker, package.data(), package.size() - 1), kErrorBadData},
        {"handle of size 0", CreateHandle(&none, m_Context, binary.data(), 0, 0), kErrorBadData},
        {"handle of a package", CreateHandle(&none, m_Context, package.data(), package.size(), 0), kErrorBadData},
        {"input past the last", SetInput(handle, 0, 9, kInputFloat, value), kErrorInvalidArgument},
        {"input of another type", SetInput(handle, 0, 0, kInputFloat, value), kErrorInvalidArgument},
        {"push unknown output", PushOutputs(handle, kPushOutputsUIDs, &unknown, 1), kErrorInvalidArgument},
        {"retrieve before computing", RetrieveOutput(handle, 0, kRetrieveHandOver, 1, &texture), kErrorState},
        {"unknown callback type", RegisterCallback(m_Context, 4, nullptr), kErrorInvalidArgument},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.result, c.expected) << c.what;
    EXPECT_EQ(none, nullptr);

    uint8_t record[kResourceRecordSize] = {};
    EXPECT_EQ(SetResources(handle, record), kErrorInvalidArgument);
    std::memset(record + 4, 9, 32);
    EXPECT_EQ(SetResources(handle, record), kOK);

    // The hook fails the call it names, after the calls it lets through.
    SetFailingCall(KitCall::PushAssemblyMemory, 1);
    EXPECT_EQ(PushAssemblyMemory(linker, package.data(), package.size()), kOK);
    EXPECT_EQ(PushAssemblyMemory(linker, package.data(), package.size()), kErrorInjected);
    SetFailingCall(KitCall::StartComputation);
    EXPECT_EQ(StartComputation(handle, 0), kErrorInjected);
    SetFailingCall(KitCall::None);
    EXPECT_EQ(StartComputation(handle, 0), kOK);

    // Every truncation of a linked binary is refused.
    LinkedBinary read;
    ASSERT_TRUE(ReadLinkedBinary(binary.data(), binary.size(), read));
    for (size_t length = 0; length < binary.size(); ++length)
        EXPECT_FALSE(ReadLinkedBinary(binary.data(), length, read)) << length;
    ReleaseLinkerHandle(linker);
    ReleaseLinkerContext(context);
}

TEST_F(KitFixture, ImageInputsAreAskedForThroughTheCallback)
{
    static const uint8_t photo[2 * 2 * 4] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    static int asked = 0;
    asked = 0;
    auto answer = +[](Handle*, uint32_t index, InputImageDescription* description) {
        ++asked;
        EXPECT_EQ(index, 3u);
        EXPECT_EQ(description->requestedWidth, 16);
        description->buffer = photo;
        description->width = 2;
        description->height = 2;
    };
    RegisterCallback(m_Context, kCallbackInputImage, reinterpret_cast<void*>(answer));
    std::vector<uint32_t> uids;
    std::vector<OutputTexture> images = ComputeAll(Open(LinkBinary({{14, kOutputRGBA8}}, uids)));
    EXPECT_EQ(asked, 1);
    const std::vector<uint8_t> pixels = Bytes(images[0]);
    EXPECT_EQ(std::vector<uint8_t>(pixels.begin(), pixels.begin() + 4), (std::vector<uint8_t>{1, 2, 3, 4}));
    EXPECT_EQ(std::vector<uint8_t>(pixels.end() - 4, pixels.end()), (std::vector<uint8_t>{13, 14, 15, 16}));
    Free(images);
}
} // namespace procedural_kit_tests
