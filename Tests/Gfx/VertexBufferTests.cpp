#include "Tools/Fixtures/RecordingGfxDevice.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace
{
VertexBufferData TwoStreams(const std::vector<uint8_t>& bytes)
{
    VertexBufferData data;
    data.channels[0] = {0, 0, 0, 3};
    data.channels[3] = {1, 12, 0, 2};
    data.streams[0].channelMask = 1;
    data.streams[0].stride = 12;
    data.streams[0].offset = 0;
    data.streams[1].channelMask = 1u << 3;
    data.streams[1].stride = 20;
    data.streams[1].offset = 120;
    data.buffer = bytes.data();
    data.bufferSize = static_cast<uint32_t>(bytes.size());
    data.vertexCount = 10;
    return data;
}

TEST(BufferedVBO, StreamsStartOnSixteenByteBoundaries)
{
    std::vector<uint8_t> bytes(320);
    std::iota(bytes.begin(), bytes.end(), 0);
    RecordingVBO vbo;
    vbo.UploadVertices(TwoStreams(bytes));
    EXPECT_EQ(vbo.GetCopyStream(0).offset, 0u);
    EXPECT_EQ(vbo.GetCopyStream(1).offset, 128u);
    EXPECT_EQ(vbo.GetCopyUsedSize(), 336u);
    EXPECT_EQ(vbo.GetCopyAllocatedSize(), 352u);
    EXPECT_EQ(vbo.GetMemoryFootprint(), 352);
    EXPECT_EQ(vbo.GetStreamData(1)[0], 120);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(vbo.GetStreamData(0)) % 32, 0u);

    const void* pointers[kShaderChannelCount];
    int strides[kShaderChannelCount];
    vbo.GetChannelPointers(pointers, strides);
    EXPECT_EQ(pointers[0], vbo.GetStreamData(0));
    EXPECT_EQ(pointers[3], vbo.GetStreamData(1) + 12);
    EXPECT_EQ(strides[3], 20);
    EXPECT_EQ(pointers[1], nullptr);
    EXPECT_EQ(strides[1], 0);
    uint32_t offsets[kShaderChannelCount];
    vbo.GetChannelOffsets(offsets, strides);
    EXPECT_EQ(offsets[3], 140u);

    vbo.DropCpuVertexCopy();
    EXPECT_EQ(vbo.GetMemoryFootprint(), 0);
}

TEST(BufferedVBO, OnlyNonStaticStreamsMapAndCopy)
{
    std::vector<uint8_t> bytes(320, 7);
    RecordingVBO vbo;
    VertexStreamData mapped;
    EXPECT_FALSE(vbo.MapStream(mapped, 0)); // no copy yet
    vbo.UploadVertices(TwoStreams(bytes));
    EXPECT_FALSE(vbo.MapStream(mapped, 0)); // static stream
    vbo.SetStreamMode(1, VBOStreamMode::Writable);
    EXPECT_TRUE(vbo.HasStreamWithMode(VBOStreamMode::Writable));
    vbo.CopyNonStaticStreams(TwoStreams(bytes));
    EXPECT_EQ(vbo.GetCopyStream(0).channelMask, 0u);
    EXPECT_EQ(vbo.GetCopyStream(1).offset, 0u);
    ASSERT_TRUE(vbo.MapStream(mapped, 1));
    EXPECT_EQ(mapped.stride, 20u);
    EXPECT_EQ(mapped.vertexCount, 10u);
    EXPECT_TRUE(vbo.IsStreamMapped(1));
    vbo.UnmapStream(1);
    EXPECT_FALSE(vbo.IsStreamMapped(1));
}

TEST(BufferedVBO, StreamTablePastTheDataIsNotRead)
{
    std::vector<uint8_t> bytes(100, 1);
    RecordingVBO vbo;
    vbo.UploadVertices(TwoStreams(bytes)); // claims 320 bytes
    EXPECT_EQ(vbo.GetCopyUsedSize(), 336u);
}

TEST(VertexChannels, DefaultsAndQuadExpansion)
{
    int total = 0;
    for (int c = 0; c < kShaderChannelCount; ++c)
        total += GetDefaultChannelByteSize(c);
    EXPECT_EQ(total, 60);
    EXPECT_EQ(GetDefaultVertexStride(0x3F), 60);
    EXPECT_EQ(GetDefaultChannelFormat(2), 2);
    EXPECT_EQ(GetDefaultChannelDimension(5), 4);
    EXPECT_EQ(GetDefaultChannelByteSize(6), 0);

    const uint16_t quads[12] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    uint16_t out[18] = {};
    uint16_t* end = ExpandQuadsToTriangles(out, 24, quads, 3);
    EXPECT_EQ(end - out, 12);
    const uint16_t expected[12] = {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7};
    EXPECT_TRUE(std::equal(out, out + 12, expected));
    EXPECT_EQ(out[12], 0);
}
} // namespace
