#include "Runtime/Foundation/Jobs/JobScheduler.h"
#include "Runtime/Foundation/Memory/MemoryHub.h"
#include "Tools/Fixtures/RecordingGfxDevice.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{
class Batching : public testing::Test
{
protected:
    CurrentRecordingDevice current;
    RecordingGfxDevice& device = current.device;
    RecordingVBO vbo;
    ShaderChannelMap channels;
};

TEST_F(Batching, StaticTriangleStripsAreJoinedWithDegenerates)
{
    const uint16_t first[3] = {0, 1, 2};
    const uint16_t second[4] = {3, 4, 5, 6};
    device.BeginStaticBatching(channels, GfxPrimitiveType::TriangleStrip);
    EXPECT_TRUE(device.StaticBatchMesh(0, 3, first, 0, 3));
    EXPECT_TRUE(device.StaticBatchMesh(3, 4, second, 0, 4));
    Matrix4x4f world;
    world.SetTranslate(Vector3f(0, 1, 0));
    device.EndStaticBatching(vbo, world, 1, 0);

    const std::vector<uint16_t> expected = {0, 1, 2, 2, 2, 3, 3, 4, 5, 6};
    EXPECT_EQ(vbo.drawnIndices, expected);
    EXPECT_EQ(vbo.drawnTopology, GfxPrimitiveType::TriangleStrip);
    EXPECT_EQ(vbo.drawnFirstVertex, 0u);
    EXPECT_EQ(vbo.drawnVertexEnd, 7u);
    EXPECT_EQ(vbo.drawnVertexCount, 7u);
    EXPECT_FLOAT_EQ(device.world[13], 1.0f);
    EXPECT_EQ(device.scaleKind, 1);
    const GfxDeviceStats& stats = device.GetFrameStats();
    EXPECT_EQ(stats.batches, 1);
    EXPECT_EQ(stats.batchedDrawCalls, 2);
    EXPECT_EQ(stats.batchedTriangles, 8);
    EXPECT_EQ(stats.batchedVertices, 7);
}

TEST_F(Batching, StaticBatchReadsFromTheIndexByteOffsetAndReusesItsBuffer)
{
    const uint16_t indices[6] = {9, 9, 9, 4, 5, 6};
    device.BeginStaticBatching(channels, GfxPrimitiveType::Triangles);
    device.StaticBatchMesh(4, 3, indices, 6, 3);
    device.EndStaticBatching(vbo, Matrix4x4f(), 0, 0);
    const uint16_t* buffer = vbo.indexPointer;
    EXPECT_EQ(vbo.drawnIndices, (std::vector<uint16_t>{4, 5, 6}));
    EXPECT_EQ(vbo.drawnFirstVertex, 4u);

    device.BeginStaticBatching(channels, GfxPrimitiveType::Triangles);
    device.StaticBatchMesh(4, 3, indices, 6, 3);
    device.EndStaticBatching(vbo, Matrix4x4f(), 0, 0);
    EXPECT_EQ(vbo.indexPointer, buffer);
}

TEST_F(Batching, StaticBatchRefusesMeshesBeyondItsCapacity)
{
    const uint32_t capacity = GfxDevice::GetStaticBatchIndexCapacity();
    std::vector<uint16_t> big(capacity - 3, 1);
    const uint16_t triangle[6] = {0, 1, 2, 3, 4, 5};
    device.BeginStaticBatching(channels, GfxPrimitiveType::Triangles);
    EXPECT_TRUE(device.StaticBatchMesh(0, 2, big.data(), 0, static_cast<uint32_t>(big.size())));
    EXPECT_TRUE(device.StaticBatchMesh(0, 6, triangle, 0, 3));
    ConsoleCapture capture;
    EXPECT_FALSE(device.StaticBatchMesh(0, 6, triangle, 0, 6));
    EXPECT_TRUE(capture.Contains("Static batch index buffer is full"));
    device.EndStaticBatching(vbo, Matrix4x4f(), 0, 0);
    EXPECT_EQ(vbo.drawnIndices.size(), capacity);
    EXPECT_EQ(device.GetFrameStats().batchedDrawCalls, 2);
}

TEST_F(Batching, DynamicQuadsReserveTriangleIndicesAndExpand)
{
    const uint32_t mask = 1u << 0;
    device.BeginDynamicBatching(channels, mask, 8, 8, GfxPrimitiveType::Quads);
    RecordingDynamicVBO& dynamic = device.Dynamic();
    EXPECT_EQ(dynamic.acquiredIndices, 12u);
    EXPECT_EQ(dynamic.acquiredBlockType, 6);

    const float positions[4][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    BatchVertexSource source;
    source.channels[0] = positions;
    source.strides[0] = 12;
    const uint16_t quad[4] = {0, 1, 2, 3};
    Matrix4x4f move;
    move.SetTranslate(Vector3f(10, 0, 0));
    EXPECT_TRUE(device.DynamicBatchMesh(move, source, 0, 4, quad, 0, 4));
    EXPECT_TRUE(device.DynamicBatchMesh(Matrix4x4f(), source, 0, 4, quad, 0, 4));
    ConsoleCapture capture;
    EXPECT_FALSE(device.DynamicBatchMesh(Matrix4x4f(), source, 0, 4, quad, 0, 4));
    EXPECT_TRUE(capture.Contains("Dynamic batch block is full"));
    device.EndDynamicBatching(2);

    EXPECT_EQ(dynamic.releasedVertices, 8u);
    EXPECT_EQ(dynamic.releasedIndices, 12u);
    const std::vector<uint16_t> expected = {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7};
    EXPECT_EQ(dynamic.indices, expected);
    float written[8][3];
    std::memcpy(written, dynamic.vertices.data(), sizeof(written));
    EXPECT_FLOAT_EQ(written[1][0], 11.0f);
    EXPECT_FLOAT_EQ(written[5][0], 1.0f);
    EXPECT_EQ(dynamic.draws, 1);
    EXPECT_TRUE(device.world.IsIdentity());
    EXPECT_EQ(device.scaleKind, 2);
    const GfxDeviceStats& stats = device.GetFrameStats();
    EXPECT_EQ(stats.batches, 1);
    EXPECT_EQ(stats.batchedDrawCalls, 2);
    EXPECT_EQ(stats.batchedTriangles, 4);
    EXPECT_EQ(stats.batchedVertices, 8);
}

// Longer index lists than the copy takes at once, with a tail, shifted both ways.
TEST_F(Batching, DynamicMeshesShiftEveryIndexOfLongIndexLists)
{
    constexpr uint32_t kFirst = 100, kCount = 19;
    std::vector<float> positions((kFirst + kCount) * 3, 0.0f);
    BatchVertexSource source;
    source.channels[0] = positions.data();
    source.strides[0] = 12;
    std::vector<uint16_t> indices(kCount);
    for (uint32_t i = 0; i < kCount; ++i)
        indices[i] = static_cast<uint16_t>(kFirst + (i * 7) % kCount);
    device.BeginDynamicBatching(channels, 1u, 2 * kCount, 2 * kCount, GfxPrimitiveType::Triangles);
    EXPECT_TRUE(device.DynamicBatchMesh(Matrix4x4f(), source, kFirst, kCount, indices.data(), 0, kCount));
    EXPECT_TRUE(device.DynamicBatchMesh(Matrix4x4f(), source, kFirst, kCount, indices.data(), 0, kCount));
    device.EndDynamicBatching(0);

    const std::vector<uint16_t>& written = device.Dynamic().indices;
    ASSERT_EQ(written.size(), 2 * kCount);
    for (uint32_t i = 0; i < kCount; ++i)
    {
        EXPECT_EQ(written[i], indices[i] - kFirst) << i;
        EXPECT_EQ(written[kCount + i], indices[i] - kFirst + kCount) << i;
    }
}

TEST_F(Batching, DynamicMeshShiftsIndicesAndWritesEveryChannel)
{
    const uint32_t mask = (1u << 0) | (1u << 1) | (1u << 2) | (1u << 3);
    device.BeginDynamicBatching(channels, mask, 8, 12, GfxPrimitiveType::Triangles);
    struct Vertex
    {
        float position[3];
        float normal[3];
        uint32_t color;
        float uv[2];
    };
    const Vertex vertices[5] = {{{9, 9, 9}, {0, 0, 1}, 0, {0, 0}},
                                {{0, 0, 0}, {0, 0, 1}, 0x11223344, {0.5f, 0.25f}},
                                {{1, 0, 0}, {0, 0, 1}, 0x11223344, {1, 0}},
                                {{0, 1, 0}, {0, 0, 1}, 0x11223344, {0, 1}},
                                {{9, 9, 9}, {0, 0, 1}, 0, {0, 0}}};
    BatchVertexSource source;
    source.channels[0] = vertices[0].position;
    source.channels[1] = vertices[0].normal;
    source.channels[2] = &vertices[0].color;
    source.channels[3] = vertices[0].uv;
    for (int c = 0; c < 4; ++c)
        source.strides[c] = sizeof(Vertex);
    const uint16_t indices[3] = {1, 2, 3};
    Matrix4x4f rotate;
    rotate.SetTRS(Vector3f(0, 0, 0), Quaternionf(0, 1, 0, 0), Vector3f(1, 1, 1)); // 180 degrees about y
    EXPECT_TRUE(device.DynamicBatchMesh(Matrix4x4f(), source, 1, 3, indices, 0, 3));
    EXPECT_TRUE(device.DynamicBatchMesh(rotate, source, 1, 3, indices, 0, 3));
    device.EndDynamicBatching(0);

    RecordingDynamicVBO& dynamic = device.Dynamic();
    EXPECT_EQ(std::vector<uint16_t>(dynamic.indices.begin(), dynamic.indices.begin() + 6),
              (std::vector<uint16_t>{0, 1, 2, 3, 4, 5}));
    ASSERT_EQ(GetDefaultVertexStride(mask), 36);
    const uint8_t* second = dynamic.vertices.data() + 36 * 4; // vertex (1, 0, 0) of the rotated mesh
    float position[3], normal[3], uv[2];
    uint32_t color;
    std::memcpy(position, second, 12);
    std::memcpy(normal, second + 12, 12);
    std::memcpy(&color, second + 24, 4);
    std::memcpy(uv, dynamic.vertices.data() + 36 + 28, 8);
    EXPECT_NEAR(position[0], -1.0f, 1e-5f);
    EXPECT_NEAR(normal[2], -1.0f, 1e-5f);
    EXPECT_EQ(color, 0x11223344u);
    EXPECT_FLOAT_EQ(uv[0], 1.0f);
}

TEST_F(Batching, SpritesAreTransformedWithTheirColour)
{
    const uint32_t mask = (1u << 0) | (1u << 2) | (1u << 3);
    device.BeginDynamicBatching(channels, mask, 4, 6, GfxPrimitiveType::Triangles);
    const float sprite[4][5] = {{0, 0, 0, 0, 0}, {1, 0, 0, 1, 0}, {1, 1, 0, 1, 1}, {0, 1, 0, 0, 1}};
    SpriteVertexSource data;
    data.vertices = sprite;
    const uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
    Matrix4x4f move;
    move.SetTranslate(Vector3f(0, 0, 5));
    EXPECT_TRUE(device.DynamicBatchSprite(&move, &data, 4, indices, 6, 0xFF00FF00u));
    device.EndDynamicBatching(0);
    RecordingDynamicVBO& dynamic = device.Dynamic();
    float position[3];
    uint32_t color;
    std::memcpy(position, dynamic.vertices.data() + 24 * 2, 12);
    std::memcpy(&color, dynamic.vertices.data() + 24 * 2 + 12, 4);
    EXPECT_FLOAT_EQ(position[2], 5.0f);
    EXPECT_FLOAT_EQ(position[1], 1.0f);
    EXPECT_EQ(color, 0xFF00FF00u);
    EXPECT_EQ(dynamic.releasedIndices, 6u);
}

// A source of one-bone skinned vertices whose bone moves them by (bone + 1) on x.
struct SkinFixture
{
    explicit SkinFixture(int vertexCount) : positions(vertexCount * 3, 0.0f), bones(vertexCount)
    {
        for (int v = 0; v < vertexCount; ++v)
        {
            positions[v * 3 + 1] = static_cast<float>(v);
            bones[v] = v % 2;
        }
        poses[0].SetTranslate(Vector3f(1, 0, 0));
        poses[1].SetTranslate(Vector3f(2, 0, 0));
    }
    SkinningRecord Info(void* output)
    {
        SkinningRecord info;
        info.sourceVertices = positions.data();
        info.destinationVertices = output;
        info.influences = bones.data();
        info.vertexCount = static_cast<int32_t>(bones.size());
        info.sourceStride = info.destinationStride = 12;
        info.bonesPerVertex = 1;
        info.boneCount = 2;
        EXPECT_TRUE(info.AllocateBuffer());
        info.boneMatrices[0] = poses[0];
        info.boneMatrices[1] = poses[1];
        return info;
    }
    std::vector<float> positions;
    std::vector<int32_t> bones;
    Matrix4x4f poses[2];
};

TEST(GfxSkinning, JobsSkinIntoMappedBuffersBetweenBeginAndEnd)
{
    const bool ownScheduler = GetJobScheduler() == nullptr;
    if (ownScheduler)
        CreateJobScheduler();
    {
        CurrentRecordingDevice current;
        RecordingGfxDevice& device = current.device;
        constexpr int kMeshes = 6;
        constexpr int kVertices = 50;
        SkinFixture fixture(kVertices);
        std::vector<RecordingVBO*> buffers;
        for (int m = 0; m < kMeshes; ++m)
        {
            RecordingVBO* vbo = static_cast<RecordingVBO*>(device.CreateVBO());
            vbo->SetStreamMode(0, VBOStreamMode::Dynamic);
            std::vector<float> zeros(kVertices * 3, 0.0f);
            VertexBufferData data;
            data.channels[0].dimension = 3;
            data.streams[0].channelMask = 1;
            data.streams[0].stride = 12;
            data.buffer = reinterpret_cast<const uint8_t*>(zeros.data());
            data.bufferSize = kVertices * 12;
            data.vertexCount = kVertices;
            vbo->UploadVertices(data);
            buffers.push_back(vbo);
        }
        device.BeginSkinning(kMeshes);
        for (RecordingVBO* vbo : buffers)
        {
            EXPECT_TRUE(device.SkinMesh(fixture.Info(nullptr), vbo));
            EXPECT_TRUE(vbo->IsStreamMapped(0));
        }
        device.EndSkinning();
        for (RecordingVBO* vbo : buffers)
        {
            EXPECT_FALSE(vbo->IsStreamMapped(0));
            VertexStreamData mapped;
            ASSERT_TRUE(vbo->MapStream(mapped, 0));
            const float* out = reinterpret_cast<const float*>(mapped.buffer);
            for (int v = 0; v < kVertices; ++v)
            {
                EXPECT_FLOAT_EQ(out[v * 3], static_cast<float>(v % 2 + 1));
                EXPECT_FLOAT_EQ(out[v * 3 + 1], static_cast<float>(v));
            }
            device.DeleteVBO(vbo);
        }
    }
    if (ownScheduler)
        DestroyJobScheduler();
}

TEST(GfxSkinning, UnmappableDestinationIsSkipped)
{
    CurrentRecordingDevice current;
    RecordingGfxDevice& device = current.device;
    SkinFixture fixture(4);
    RecordingVBO staticBuffer; // stream 0 is static: it cannot be mapped
    device.BeginSkinning(1);
    EXPECT_FALSE(device.SkinMesh(fixture.Info(nullptr), &staticBuffer));
    device.EndSkinning();

    // Without a destination the record's own output is written.
    std::vector<float> out(12, 0.0f);
    device.BeginSkinning(1);
    EXPECT_TRUE(device.SkinMesh(fixture.Info(out.data()), nullptr));
    device.EndSkinning();
    EXPECT_FLOAT_EQ(out[3], 2.0f);
}
} // namespace
