#include "Runtime/Foundation/Math/FloatToHalf.h"
#include "Runtime/Foundation/Math/HalfToFloat.h"
#include "Runtime/Foundation/Math/Matrix4x4.h"
#include "Runtime/Foundation/Math/Vector2.h"
#include "Runtime/Foundation/Math/Vector3.h"
#include "Runtime/Foundation/Math/Vector4.h"
#include "Runtime/Gfx/VertexData.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace
{
constexpr uint32_t Bit(ShaderChannel channel)
{
    return 1u << static_cast<int>(channel);
}

constexpr VertexStreamLayout kPositionOnly = {{1, 0, 0, 0}};

struct LayoutCase
{
    const char* name;
    uint32_t mask;
    uint32_t vertexCount;
    const VertexStreamLayout* layout;
    const ChannelFormatSet* formats;
    uint32_t channelMask;
    std::vector<uint8_t> offsets; // of the present channels, in channel order
    uint8_t strides[2];
    uint32_t stream1Offset;
    uint32_t dataSize;
};

TEST(VertexDataLayout, IsAPureFunctionOfItsInputs)
{
    const LayoutCase cases[] = {
        {"half precision, mask 11", 11, 10, &SingleStreamLayout, &HalfPrecisionFormats, 11, {0, 12, 20}, {24, 0}, 0, 240},
        {"split skin, full, mask 11, 7 vertices", 11, 7, &SplitSkinStreamLayout, &FullPrecisionFormats, 11,
         {0, 12, 0}, {24, 8}, 176, 232},
        {"split skin, full, 100 vertices", 63, 100, &SplitSkinStreamLayout, &FullPrecisionFormats, 63,
         {0, 12, 0, 4, 12, 24}, {40, 20}, 4000, 6000},
        {"single, full, all channels", 63, 1, &SingleStreamLayout, &FullPrecisionFormats, 63,
         {0, 12, 24, 28, 36, 44}, {60, 0}, 0, 60},
        {"3 vertices of 40 bytes", 35 | 8, 3, &SplitSkinStreamLayout, &FullPrecisionFormats, 43,
         {0, 12, 0, 24}, {40, 8}, 128, 152},
        {"low precision", 63, 2, &SingleStreamLayout, &LowPrecisionFormats, 63, {0, 12, 16, 20, 24, 28}, {32, 0}, 0, 64},
        {"empty mask", 0, 50, &SingleStreamLayout, &FullPrecisionFormats, 0, {}, {0, 0}, 0, 0},
        {"a bit no stream holds is dropped", 1 | 2, 4, &kPositionOnly, &FullPrecisionFormats, 1, {0}, {12, 0}, 0, 48},
    };
    for (const LayoutCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        VertexData data;
        data.ComputeLayout(c.mask, c.vertexCount, *c.layout, *c.formats);
        EXPECT_EQ(data.GetChannelMask(), c.channelMask);
        EXPECT_EQ(data.GetStream(0).stride, c.strides[0]);
        EXPECT_EQ(data.GetStream(1).stride, c.strides[1]);
        EXPECT_EQ(data.GetStream(1).offset, c.stream1Offset);
        EXPECT_EQ(data.GetDataSize(), c.dataSize);
        EXPECT_EQ(data.GetVertexSize(), uint64_t(c.strides[0]) + c.strides[1]);
        std::vector<uint8_t> offsets;
        for (int channel = 0; channel < kShaderChannelCount; ++channel)
        {
            const ChannelInfo& info = data.GetChannel(channel);
            EXPECT_EQ(info.dimension != 0, data.HasChannel(channel));
            if (info.dimension != 0)
                offsets.push_back(info.offset);
            else
                EXPECT_EQ(std::bit_cast<uint32_t>(info), 0u);
        }
        EXPECT_EQ(offsets, c.offsets);
        // Equal inputs, identical records.
        VertexData again;
        again.ComputeLayout(c.mask, c.vertexCount, *c.layout, *c.formats);
        EXPECT_EQ(std::memcmp(again.GetChannels(), data.GetChannels(), sizeof(ChannelInfo) * kShaderChannelCount), 0);
        EXPECT_EQ(std::memcmp(again.GetStreams(), data.GetStreams(), sizeof(StreamInfo) * kMaxVertexStreams), 0);
    }
}

TEST(VertexDataLayout, FitsAndFormatQueriesLookOnlyAtPresentChannels)
{
    VertexData data;
    data.ComputeLayout(Bit(ShaderChannel::Vertex) | Bit(ShaderChannel::TexCoord0), 4, SingleStreamLayout,
                       HalfPrecisionFormats);
    EXPECT_TRUE(data.FitsStreamLayout(SingleStreamLayout));
    EXPECT_FALSE(data.FitsStreamLayout(SplitSkinStreamLayout));
    EXPECT_TRUE(data.HasChannelFormats(HalfPrecisionFormats));
    EXPECT_TRUE(data.HasChannelFormats(LowPrecisionFormats)); // position and UVs agree
    EXPECT_FALSE(data.HasChannelFormats(FullPrecisionFormats));
    const ChannelFormatSet formats = data.GetChannelFormats();
    EXPECT_EQ(formats.channels[3].format, 1);
    EXPECT_EQ(formats.channels[3].dimension, 2);
    EXPECT_EQ(formats.channels[1].dimension, 0);
}

// Writes a recognisable value into every present channel of every vertex, as floats.
void FillFloats(VertexData& data)
{
    for (int c = 0; c < kShaderChannelCount; ++c)
    {
        if (!data.HasChannel(c) || c == static_cast<int>(ShaderChannel::Color))
            continue;
        const StridedChannel<float> channel = data.ChannelBegin<float>(c);
        for (uint32_t v = 0; v < data.GetVertexCount(); ++v)
            for (int k = 0; k < data.GetChannel(c).dimension; ++k)
                (&channel[v])[k] = static_cast<float>(c * 1000 + v * 10 + k);
    }
    if (data.HasChannel(2))
    {
        const StridedChannel<uint32_t> colors = data.ChannelBegin<uint32_t>(2);
        for (uint32_t v = 0; v < data.GetVertexCount(); ++v)
            colors[v] = 0xFF000000u + v;
    }
}

void ExpectFloats(const VertexData& data, uint32_t channelMask, uint32_t vertexCount)
{
    for (int c = 0; c < kShaderChannelCount; ++c)
    {
        if ((channelMask & (1u << c)) == 0)
            continue;
        if (c == 2)
        {
            const StridedChannel<uint32_t> colors = data.ChannelBegin<uint32_t>(2);
            for (uint32_t v = 0; v < vertexCount; ++v)
                EXPECT_EQ(colors[v], 0xFF000000u + v);
            continue;
        }
        const StridedChannel<float> channel = data.ChannelBegin<float>(c);
        for (uint32_t v = 0; v < vertexCount; ++v)
            for (int k = 0; k < data.GetChannel(c).dimension; ++k)
                EXPECT_EQ((&channel[v])[k], static_cast<float>(c * 1000 + v * 10 + k)) << "channel " << c << " vertex " << v;
    }
}

TEST(VertexDataChangeLayout, KeepsTheValuesBothLayoutsShare)
{
    struct Case
    {
        const char* name;
        uint32_t fromMask, fromCount;
        const VertexStreamLayout* fromLayout;
        uint32_t toMask, toCount;
        const VertexStreamLayout* toLayout;
    };
    const Case cases[] = {
        {"single stream grows", 63, 5, &SingleStreamLayout, 63, 9, &SingleStreamLayout},
        {"single stream shrinks", 63, 9, &SingleStreamLayout, 63, 3, &SingleStreamLayout},
        {"split stream moves stream 1", 63, 5, &SplitSkinStreamLayout, 63, 8, &SplitSkinStreamLayout},
        {"single to split", 63, 6, &SingleStreamLayout, 63, 6, &SplitSkinStreamLayout},
        {"channels added and dropped", 1 | 8 | 32, 4, &SingleStreamLayout, 1 | 2 | 4 | 8, 4, &SingleStreamLayout},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        VertexData data;
        data.ChangeLayout(c.fromCount, c.fromMask, *c.fromLayout, FullPrecisionFormats);
        FillFloats(data);
        data.ChangeLayout(c.toCount, c.toMask, *c.toLayout, FullPrecisionFormats);
        EXPECT_EQ(data.GetVertexCount(), c.toCount);
        EXPECT_EQ(data.GetChannelMask(), c.toMask);
        ASSERT_NE(data.GetDataPtr(), nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(data.GetDataPtr()) % 32, 0u);
        ExpectFloats(data, c.fromMask & c.toMask, std::min(c.fromCount, c.toCount));
        EXPECT_EQ(data.ChannelEnd<float>(0), reinterpret_cast<float*>(data.GetDataPtr() + data.GetStream(0).offset +
                                                                      size_t(c.toCount) * data.GetStream(0).stride));
    }
}

TEST(VertexDataConversion, HalfToFloatIsExactForEveryHalf)
{
    // Every finite half converts back to the same half; the specials keep their class and sign.
    for (uint32_t h = 0; h < 0x10000; ++h)
    {
        const float value = HalfToFloat(static_cast<uint16_t>(h));
        const uint32_t exponent = (h >> 10) & 0x1F;
        if (exponent == 0x1F && (h & 0x3FF) != 0)
        {
            EXPECT_TRUE(std::isnan(value));
            continue;
        }
        EXPECT_EQ(FloatToHalf(value), h) << std::hex << h;
    }
    EXPECT_EQ(std::bit_cast<uint32_t>(HalfToFloat(0x8000)), 0x80000000u);
    EXPECT_EQ(HalfToFloat(0x0001), std::ldexp(1.0f, -24));
    EXPECT_EQ(HalfToFloat(0x03FF), std::ldexp(1023.0f, -24));
    EXPECT_EQ(HalfToFloat(0x7C00), std::numeric_limits<float>::infinity());
    EXPECT_EQ(HalfToFloat(0xFC00), -std::numeric_limits<float>::infinity());
    EXPECT_EQ(HalfToFloat(0x3C00), 1.0f);
    EXPECT_EQ(HalfToFloat(0xC000), -2.0f);
}

TEST(VertexDataConversion, HalfAndByteChannelsBecomeFloats)
{
    VertexData data;
    const uint32_t mask = Bit(ShaderChannel::Vertex) | Bit(ShaderChannel::Normal) | Bit(ShaderChannel::TexCoord0) |
                          Bit(ShaderChannel::Tangent);
    data.ChangeLayout(2, mask, SingleStreamLayout, LowPrecisionFormats);
    const uint8_t normalBytes[2][4] = {{0x7F, 0x81, 0x80, 0x00}, {0x40, 0x00, 0xC0, 0x7F}};
    const uint16_t uvs[2][2] = {{0x8000, 0x0001}, {0x7C00, 0x3C00}};
    for (uint32_t v = 0; v < 2; ++v)
    {
        std::memcpy(&data.ChannelBegin<uint8_t>(1)[v], normalBytes[v], 4);
        std::memcpy(&data.ChannelBegin<uint8_t>(3)[v], uvs[v], 4);
        std::memcpy(&data.ChannelBegin<uint8_t>(5)[v], normalBytes[1 - v], 4);
    }
    // Tangents as Float x2 take the first two components; UVs as Float x4 get zeros after theirs.
    ChannelFormatSet wide = FullPrecisionFormats;
    wide.channels[3] = {0, 4};
    wide.channels[5] = {0, 2};
    data.ChangeLayout(2, mask, SingleStreamLayout, wide);

    const StridedChannel<Vector3f> normals = data.ChannelBegin<Vector3f>(1);
    EXPECT_EQ(normals[0].x, 1.0f);
    EXPECT_EQ(normals[0].y, -1.0f);
    EXPECT_EQ(normals[0].z, -1.0f); // -128 clamps to -1 as the device reads it
    EXPECT_FLOAT_EQ(normals[1].x, 64.0f / 127.0f);
    EXPECT_FLOAT_EQ(normals[1].z, -64.0f / 127.0f);
    const StridedChannel<Vector4f> uv = data.ChannelBegin<Vector4f>(3);
    EXPECT_EQ(std::bit_cast<uint32_t>(uv[0].x), 0x80000000u);
    EXPECT_EQ(uv[0].y, std::ldexp(1.0f, -24));
    EXPECT_EQ(uv[0].z, 0.0f);
    EXPECT_EQ(uv[0].w, 0.0f);
    EXPECT_TRUE(std::isinf(uv[1].x));
    const StridedChannel<Vector2f> tangents = data.ChannelBegin<Vector2f>(5);
    EXPECT_FLOAT_EQ(tangents[0].x, 64.0f / 127.0f);
    EXPECT_EQ(tangents[1].y, -1.0f);
}

TEST(VertexDataConversion, AnUnsupportedPairLeavesThatChannelAndCopiesTheOthers)
{
    VertexData data;
    const uint32_t mask = Bit(ShaderChannel::Vertex) | Bit(ShaderChannel::Normal);
    data.ChangeLayout(3, mask, SingleStreamLayout, FullPrecisionFormats);
    FillFloats(data);
    VertexData target;
    ChannelFormatSet halfNormals = FullPrecisionFormats;
    halfNormals.channels[1] = {1, 4};
    target.ComputeLayout(mask, 3, SingleStreamLayout, halfNormals);
    std::vector<uint8_t> block(target.GetDataSize(), 0xAB);
    ConsoleCapture console;
    CopyVertexChannels(3, mask, data.GetStreams(), data.GetChannels(), data.GetDataPtr(), target.GetStreams(),
                       target.GetChannels(), block.data());
    EXPECT_TRUE(console.Contains("Unsupported conversion of vertex formats"));
    float position[3];
    std::memcpy(position, block.data() + 2 * target.GetStream(0).stride, sizeof(position));
    EXPECT_EQ(position[0], 20.0f);
    EXPECT_EQ(position[2], 22.0f);
    EXPECT_EQ(block[12], 0xAB);
}

TEST(VertexDataStorage, SwapAndDeallocate)
{
    VertexData a;
    VertexData b;
    a.ChangeLayout(4, 1, SingleStreamLayout, FullPrecisionFormats);
    uint8_t* block = a.GetDataPtr();
    a.Swap(b);
    EXPECT_EQ(a.GetDataPtr(), nullptr);
    EXPECT_EQ(a.GetVertexCount(), 0u);
    EXPECT_EQ(b.GetDataPtr(), block);
    EXPECT_EQ(b.GetVertexCount(), 4u);
    b.Deallocate();
    EXPECT_EQ(b.GetDataPtr(), nullptr);
    EXPECT_EQ(b.GetVertexCount(), 4u);
    EXPECT_EQ(b.GetChannelMask(), 1u);
    EXPECT_FALSE(b.ChannelBegin<Vector3f>(0));
    EXPECT_EQ(b.ChannelEnd<Vector3f>(0), nullptr);
}

// Sources of a single-stream full-precision vertex data.
BatchVertexSource SourcesOf(const VertexData& data)
{
    BatchVertexSource sources;
    for (int c = 0; c < kShaderChannelCount; ++c)
    {
        const StridedChannel<uint8_t> channel = data.ChannelBegin<uint8_t>(c);
        sources.channels[c] = channel.pointer;
        sources.strides[c] = static_cast<int>(channel.stride);
    }
    return sources;
}

Matrix4x4f RotateAndMove()
{
    Matrix4x4f m;
    // A rotation of 90 degrees about z with a translation; unit scale, so both paths agree.
    m[0] = 0; m[1] = 1; m[4] = -1; m[5] = 0;
    m[12] = 3; m[13] = -2; m[14] = 5;
    return m;
}

TEST(TransformVertices, KernelAndGeneralLoopAgreeForEveryChannelSet)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<float> values(-4.0f, 4.0f);
    const uint32_t masks[] = {1, 1 | 2, 1 | 2 | 32, 1 | 4, 1 | 8, 1 | 16, 1 | 2 | 4 | 8, 1 | 2 | 4 | 8 | 16 | 32, 1 | 8 | 16 | 32};
    for (uint32_t mask : masks)
    {
        SCOPED_TRACE(mask);
        VertexData data;
        data.ChangeLayout(5, mask, SingleStreamLayout, FullPrecisionFormats);
        for (uint32_t i = 0; i < data.GetDataSize() / 4; ++i)
        {
            const float value = values(random);
            std::memcpy(data.GetDataPtr() + 4 * i, &value, 4);
        }
        const BatchVertexSource sources = SourcesOf(data);
        const size_t bytes = size_t(GetDefaultVertexStride(mask)) * 5;
        std::vector<uint8_t> fast(bytes + 8, 0xEE), general(bytes + 8, 0xEE);
        EXPECT_EQ(TransformVertices(sources, fast.data(), RotateAndMove(), 5, false), fast.data() + bytes);
        EXPECT_EQ(TransformVerticesGeneral(sources, general.data(), RotateAndMove(), 5), general.data() + bytes);
        EXPECT_EQ(fast[bytes], 0xEE);
        for (size_t i = 0; i < bytes; i += 4)
        {
            float a, b;
            std::memcpy(&a, &fast[i], 4);
            std::memcpy(&b, &general[i], 4);
            EXPECT_NEAR(a, b, 1e-5f) << "byte " << i;
        }
    }
}

TEST(TransformVertices, GeneralLoopDividesDirectionsByTheXAxisLength)
{
    VertexData data;
    data.ChangeLayout(1, 1 | 2 | 32, SplitSkinStreamLayout, FullPrecisionFormats);
    data.ChannelBegin<Vector3f>(0)[0] = Vector3f(1, 1, 1);
    data.ChannelBegin<Vector3f>(1)[0] = Vector3f(0, 1, 0);
    data.ChannelBegin<Vector4f>(5)[0] = Vector4f(1, 0, 0, -1);
    Matrix4x4f scale;
    scale[0] = 2; scale[5] = 2; scale[10] = 2;
    float out[10];
    EXPECT_EQ(TransformVertices(SourcesOf(data), reinterpret_cast<uint8_t*>(out), scale, 1, true),
              reinterpret_cast<uint8_t*>(out + 10));
    const float expected[10] = {2, 2, 2, 0, 1, 0, 1, 0, 0, -1};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(out[i], expected[i]) << i;
    uint8_t untouched = 0x5A;
    EXPECT_EQ(TransformVertices(SourcesOf(data), &untouched, scale, 0, true), &untouched);
    EXPECT_EQ(untouched, 0x5A);
}
} // namespace
