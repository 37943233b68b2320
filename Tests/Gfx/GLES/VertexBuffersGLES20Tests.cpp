#include "Kits/Host/HostGLContext.h"
#include "Runtime/Foundation/Memory/MemoryHub.h"
#include "Runtime/Gfx/GLES/AppShellGLES.h"
#include "Runtime/Gfx/GLES/CountingGLESDispatch.h"
#include "Runtime/Gfx/GLES/DynamicVBOGLES20.h"
#include "Runtime/Gfx/GLES/GLESDispatch.h"
#include "Runtime/Gfx/GLES/GLESEntryPoints.h"
#include "Runtime/Gfx/GLES/GfxDeviceGLES20.h"
#include "Runtime/Gfx/GLES/VBOGLES20.h"
#include "Runtime/Gfx/GfxDeviceCreation.h"
#include "Runtime/Gfx/GraphicsCaps.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Tests/Support/HeadlessGLES.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace VertexBuffersTest
{
namespace
{
constexpr int kSurfaceWidth = 64;
constexpr int kSurfaceHeight = 32;

// The capability flags the buffers read, put back after each test.
struct SavedCaps
{
    GraphicsCaps::GLES gles = GetGraphicsCaps().gles;
    ~SavedCaps() { GetGraphicsCaps().gles = gles; }
};

class GLES20VertexBuffersTest : public testing::Test
{
protected:
    void SetUp() override
    {
        if (!OpenHeadlessGLDisplay(kSurfaceWidth, kSurfaceHeight))
            GTEST_SKIP() << "No EGL display can be had: " << HostGLLastError();
        ConsoleCapture quiet;
        device = CreatePlainDeviceGLES20();
        ASSERT_NE(device, nullptr);
        saved = std::make_unique<SavedCaps>();
        // Client arrays preferred and caller indices drawn from client memory.
        GetGraphicsCaps().gles.preferClientArrays = true;
        GetGraphicsCaps().gles.bufferUpdateQuirk = true;
        device->SetFFLighting(false, false, 0);
        device->GetFrameStats().ResetFrame();
    }

    void TearDown() override
    {
        if (device == nullptr)
            return;
        for (VBO* vbo : made)
            device->DeleteVBO(vbo);
        SetGLESDispatch(nullptr);
        DestroyPlainDeviceGLES20(device);
        saved.reset();
    }

    GLES2VBO& NewVBO()
    {
        VBO* vbo = device->CreateVBO();
        made.push_back(vbo);
        return static_cast<GLES2VBO&>(*vbo);
    }

    // One stream of positions (stride 12) or of 4-byte values, of the given byte size.
    static VertexBufferData SingleStream(std::vector<uint8_t>& bytes, uint32_t stride, uint32_t vertexCount)
    {
        bytes.assign(static_cast<size_t>(stride) * vertexCount, 7);
        VertexBufferData data;
        data.channels[0] = ChannelInfo{0, 0, 0, static_cast<uint8_t>(stride / 4)};
        data.streams[0].channelMask = 1;
        data.streams[0].stride = static_cast<uint8_t>(stride);
        data.buffer = bytes.data();
        data.bufferSize = static_cast<uint32_t>(bytes.size());
        data.vertexCount = vertexCount;
        return data;
    }

    static ShaderChannelMap PositionAndColorMap()
    {
        ShaderChannelMap map;
        map.Bind(0, 1);
        map.Bind(2, 2);
        return map;
    }

    GfxDeviceGLES20* device = nullptr;
    std::unique_ptr<SavedCaps> saved;
    std::vector<VBO*> made;
};
} // namespace

TEST_F(GLES20VertexBuffersTest, SmallDynamicDataStaysInClientMemoryAndLargerGoesIntoGLBuffers)
{
    CountingGLESDispatch counter(&GetRealGLESDispatch());
    std::vector<uint8_t> bytes;
    struct Case
    {
        uint32_t vertices; // of 4 bytes each
        bool inGL;
        int uploads;
    };
    for (const Case& c : {Case{256, false, 0}, Case{259, true, 3}})
    {
        GLES2VBO& vbo = NewVBO();
        vbo.SetStreamMode(0, VBOStreamMode::Dynamic);
        device->GetFrameStats().ResetFrame();
        const uint64_t recordedBefore = GetRegisteredExternalBytes();
        vbo.UploadVertices(SingleStream(bytes, 4, c.vertices));
        EXPECT_EQ(vbo.AreVerticesInGL(), c.inGL) << c.vertices * 4 << " bytes";
        EXPECT_EQ(device->GetFrameStats().vertexBufferUploads, c.uploads);
        EXPECT_EQ(device->GetFrameStats().vertexBufferUploadBytes, c.inGL ? 3 * 1040 : 0);
        EXPECT_EQ(GetRegisteredExternalBytes() - recordedBefore, c.inGL ? 3u * 1040u : 0u);
        if (c.inGL)
        {
            EXPECT_EQ(vbo.GetVertexUsage(), static_cast<GLenum>(GL_STREAM_DRAW));
            for (int i = 0; i < 3; ++i)
                EXPECT_NE(vbo.GetVertexBufferName(i), 0u);
            EXPECT_EQ(counter.CountOf("glBufferData(34962, 1040, ptr, 35040)"), 3);

            // Static again: the second and third buffers go, the first stays.
            const GLuint first = vbo.GetVertexBufferName(0);
            counter.Reset();
            vbo.SetStreamMode(0, VBOStreamMode::Static);
            vbo.UploadVertices(SingleStream(bytes, 4, c.vertices));
            EXPECT_EQ(vbo.GetVertexBufferName(0), first);
            EXPECT_EQ(vbo.GetVertexBufferName(1), 0u);
            EXPECT_EQ(vbo.GetVertexBufferName(2), 0u);
            EXPECT_EQ(counter.CountOf("glDeleteBuffers("), 2);
            EXPECT_EQ(vbo.GetVertexUsage(), static_cast<GLenum>(GL_STATIC_DRAW));
            EXPECT_FALSE(vbo.HasCpuVertexCopy()) << "a static stream keeps no copy";
        }
    }

    std::vector<uint16_t> indices(513, 0);
    for (int count : {512, 513})
    {
        GLES2VBO& vbo = NewVBO();
        vbo.SetIndicesDynamic(true);
        device->GetFrameStats().ResetFrame();
        vbo.UploadIndices(indices.data(), count);
        EXPECT_EQ(vbo.AreIndicesInGL(), count > 512) << count << " indices";
        EXPECT_EQ(vbo.GetIndexBufferName() != 0, count > 512);
        EXPECT_EQ(device->GetFrameStats().indexBufferUploadBytes, count > 512 ? 2 * count : 0);
    }
}

namespace
{
struct MapRecorder
{
    static inline void* (*real)(GLenum, GLintptr, GLsizeiptr, GLbitfield) = nullptr;
    static inline std::vector<std::array<long, 3>> calls;
    static inline bool fail = false;
    static void* Map(GLenum target, GLintptr offset, GLsizeiptr length, GLbitfield access)
    {
        calls.push_back({static_cast<long>(offset), static_cast<long>(length), static_cast<long>(access)});
        return fail ? nullptr : real(target, offset, length, access);
    }
};
} // namespace

TEST_F(GLES20VertexBuffersTest, RangeMappingMapsOnlyTheStreamAndDynamicStreamsRotate)
{
    GLESEntryPoints& entries = GetGLESEntryPoints();
    if (!GetGraphicsCaps().gles.hasMapBufferRange)
        GTEST_SKIP() << "the driver has no range mapping";
    const GLESEntryPoints savedEntries = entries;
    MapRecorder::real = entries.MapBufferRange;
    MapRecorder::calls.clear();
    entries.MapBufferRange = &MapRecorder::Map;

    // Two streams: 10 positions (120 bytes, padded to 128) then 10 colours.
    std::vector<uint8_t> bytes(120 + 40, 1);
    VertexBufferData data;
    data.channels[0] = ChannelInfo{0, 0, 0, 3};
    data.channels[2] = ChannelInfo{1, 0, 2, 4};
    data.streams[0] = StreamInfo{1, 0, 12};
    data.streams[1] = StreamInfo{4, 120, 4};
    data.buffer = bytes.data();
    data.bufferSize = static_cast<uint32_t>(bytes.size());
    data.vertexCount = 10;
    GLES2VBO& vbo = NewVBO();
    vbo.SetStreamMode(1, VBOStreamMode::Writable);
    vbo.UploadVertices(data);
    ASSERT_TRUE(vbo.AreVerticesInGL());
    EXPECT_TRUE(vbo.HasCpuVertexCopy());

    VertexStreamData mapped;
    ASSERT_TRUE(vbo.MapStream(mapped, 1));
    ASSERT_EQ(MapRecorder::calls.size(), 1u);
    EXPECT_EQ(MapRecorder::calls[0], (std::array<long, 3>{128, 40, 0x06}));
    EXPECT_EQ(mapped.stride, 4u);
    EXPECT_EQ(mapped.vertexCount, 10u);
    EXPECT_TRUE(vbo.IsStreamMapped(1));
    EXPECT_FALSE(vbo.HasCpuVertexCopy()) << "the copy no longer matches the GPU data";
    vbo.UnmapStream(1);
    EXPECT_FALSE(vbo.IsStreamMapped(1));

    // A failing mapping answers false and marks nothing.
    MapRecorder::fail = true;
    EXPECT_FALSE(vbo.MapStream(mapped, 1));
    EXPECT_FALSE(vbo.IsStreamMapped(1));
    MapRecorder::fail = false;

    // A dynamic buffer (above the client-memory limit) moves to its next buffer on each map.
    std::vector<uint8_t> large;
    GLES2VBO& dynamic = NewVBO();
    dynamic.SetStreamMode(0, VBOStreamMode::Dynamic);
    dynamic.UploadVertices(SingleStream(large, 12, 100));
    ASSERT_TRUE(dynamic.AreVerticesInGL());
    for (int expected : {1, 2, 0, 1})
    {
        ASSERT_TRUE(dynamic.MapStream(mapped, 0));
        EXPECT_EQ(dynamic.GetCurrentVertexBuffer(), expected);
        EXPECT_EQ(MapRecorder::calls.back()[2], 0x0A) << "a whole-buffer stream invalidates the buffer";
        dynamic.UnmapStream(0);
    }
    entries = savedEntries;
}

TEST_F(GLES20VertexBuffersTest, MeshDrawsAreCountedAndQuadsAreExpanded)
{
    std::vector<uint8_t> bytes;
    GLES2VBO& vbo = NewVBO();
    vbo.UploadVertices(SingleStream(bytes, 12, 16));
    std::vector<uint16_t> indices(16);
    for (size_t i = 0; i < indices.size(); ++i)
        indices[i] = static_cast<uint16_t>(i);
    vbo.UploadIndices(indices.data(), 16);
    ShaderChannelMap map;
    map.Bind(0, 1);

    CountingGLESDispatch counter(&GetRealGLESDispatch());
    device->GetFrameStats().ResetFrame();
    vbo.DrawIndexRange(map, 0, 14, GfxPrimitiveType::Quads, 0, 12);
    EXPECT_EQ(counter.CountOf("glDrawElements(4, 18, 5123"), 1) << "three quads, the last two indices ignored";
    vbo.DrawIndexRange(map, 0, 12, GfxPrimitiveType::Triangles, 0, 12);
    EXPECT_EQ(counter.CountOf("glDrawElements(4, 12, 5123"), 1);
    const GfxDeviceStats& stats = device->GetFrameStats();
    EXPECT_EQ(stats.drawCalls, 2);
    EXPECT_EQ(stats.triangles, 6 + 4);
    EXPECT_EQ(stats.vertexCount, 24);
    EXPECT_EQ(counter.CountOf("glEnableVertexAttribArray("), 1) << "the second draw enables nothing again";

    // A channel of unknown format is reported and drawn with type 0.
    VertexBufferData odd = SingleStream(bytes, 12, 16);
    odd.channels[0].format = 9;
    vbo.UploadVertices(odd);
    ConsoleCapture capture;
    counter.Reset();
    vbo.DrawIndexRange(map, 0, 12, GfxPrimitiveType::Triangles, 0, 12);
    EXPECT_TRUE(capture.Contains("Vertex channel has invalid type for GLES"));
    EXPECT_EQ(counter.CountOf("glVertexAttribPointer(0, 3, 0,"), 1);
    EXPECT_EQ(counter.CountOf("glDrawElements("), 1);
}

TEST_F(GLES20VertexBuffersTest, DynamicBlocksReserveInSteps1024AndQuadsUseTheSharedIndexBuffer)
{
    auto& dynamic = static_cast<DynamicGLES2VBO&>(device->GetDynamicVBO());
    const ShaderChannelMap map = PositionAndColorMap();
    CountingGLESDispatch counter(&GetRealGLESDispatch());
    void* vertices = nullptr;
    void* indices = nullptr;

    ASSERT_TRUE(dynamic.AcquireBlock(0b101, 70, 0, 2, &vertices, &indices));
    EXPECT_EQ(dynamic.GetReservedVertexBytes(), 2048u) << "70 x 16 bytes rounded up";
    ASSERT_TRUE(dynamic.AcquireBlock(0b101, 12, 0, 2, &vertices, &indices));
    std::memset(vertices, 0, 12 * 16);
    dynamic.ReleaseBlock(12, 0);
    dynamic.DrawBlock(map);
    EXPECT_EQ(counter.CountOf("glDrawElements(4, 18, 5123, null)"), 1);
    EXPECT_EQ(counter.CountOf("glBufferData(34963, 196560,"), 1);
    EXPECT_NE(dynamic.GetQuadIndexBuffer(), 0u);

    // Blocks with nothing to draw are not drawn.
    struct Case
    {
        int type;
        uint32_t vertices, indices;
    };
    for (const Case& c : {Case{2, 0, 0}, Case{0, 6, 0}, Case{4, 6, 0}})
    {
        counter.Reset();
        ASSERT_TRUE(dynamic.AcquireBlock(0b1, 6, 6, c.type, &vertices, &indices));
        dynamic.ReleaseBlock(c.vertices, c.indices);
        dynamic.DrawBlock(map);
        EXPECT_EQ(counter.CountOf("glDraw"), 0) << "type " << c.type;
    }

    // Indexed triangles from client memory.
    counter.Reset();
    device->GetFrameStats().ResetFrame();
    ASSERT_TRUE(dynamic.AcquireBlock(0b1, 3, 3, 0, &vertices, &indices));
    const uint16_t triangle[3] = {0, 1, 2};
    std::memcpy(indices, triangle, sizeof(triangle));
    dynamic.ReleaseBlock(3, 3);
    dynamic.DrawBlock(map);
    EXPECT_EQ(counter.CountOf("glDrawElements(4, 3, 5123, ptr)"), 1);
    EXPECT_EQ(device->GetFrameStats().triangles, 1);
}

TEST_F(GLES20VertexBuffersTest, QuadBlocksLargerThanTheSharedIndexBufferAreDrawnInParts)
{
    auto& dynamic = static_cast<DynamicGLES2VBO&>(device->GetDynamicVBO());
    ShaderChannelMap map;
    map.Bind(0, 1);
    constexpr uint32_t kQuads = DynamicGLES2VBO::kQuadIndexBufferQuads + 2;
    void* vertices = nullptr;
    void* indices = nullptr;
    ASSERT_TRUE(dynamic.AcquireBlock(0b1, kQuads * 4, 0, 2, &vertices, &indices));
    std::memset(vertices, 0, kQuads * 4 * 12);
    dynamic.ReleaseBlock(kQuads * 4, 0);
    CountingGLESDispatch counter(&GetRealGLESDispatch());
    device->GetFrameStats().ResetFrame();
    dynamic.DrawBlock(map);
    EXPECT_EQ(counter.CountOf("glDrawElements(4, 98280, 5123, null)"), 1);
    EXPECT_EQ(counter.CountOf("glDrawElements(4, 12, 5123, null)"), 1);
    EXPECT_EQ(counter.CountOf("glDrawElements("), 2);
    EXPECT_EQ(device->GetFrameStats().triangles, static_cast<int>(kQuads * 2));
    EXPECT_EQ(device->GetFrameStats().vertexCount, static_cast<int>(kQuads * 4));
}

namespace
{
void* FailingMapBuffer(GLenum, GLenum)
{
    return nullptr;
}
} // namespace

TEST_F(GLES20VertexBuffersTest, ABlockWithoutMemoryIsRefused)
{
    // Mapped rings whose mapping gives nothing.
    GraphicsCaps::GLES& gles = GetGraphicsCaps().gles;
    gles.preferClientArrays = false;
    gles.useMapBufferRingDynamic = true;
    gles.hasMapBuffer = true;
    GLESEntryPoints& entries = GetGLESEntryPoints();
    const GLESEntryPoints savedEntries = entries;
    entries.MapBuffer = &FailingMapBuffer;
    if (entries.UnmapBuffer == nullptr)
        entries.UnmapBuffer = savedEntries.UnmapBuffer ? savedEntries.UnmapBuffer : [](GLenum) -> GLboolean { return GL_TRUE; };
    {
        DynamicGLES2VBO dynamic;
        void* vertices = reinterpret_cast<void*>(1);
        void* indices = nullptr;
        EXPECT_FALSE(dynamic.AcquireBlock(0b1, 4, 6, 0, &vertices, &indices));
        EXPECT_EQ(vertices, nullptr);
    }
    entries = savedEntries;
}

TEST_F(GLES20VertexBuffersTest, ImmediateModeDrawsEachTypeWithItsPrimitiveCount)
{
    struct Case
    {
        GfxPrimitiveType type;
        int vertices;
        const char* call;
        std::vector<int> drawnVertices;
        int primitives;
    };
    const Case cases[] = {
        {GfxPrimitiveType::Triangles, 6, "glDrawArrays(4, 0, 6)", {6}, 2},
        {GfxPrimitiveType::TriangleStrip, 5, "glDrawArrays(5, 0, 5)", {5}, 3},
        {GfxPrimitiveType::Quads, 6, "glDrawElements(4, 6, 5123, null)", {6}, 3},
        {GfxPrimitiveType::Lines, 2100, "glDrawArrays(1, 0, 2044)", {2044, 56}, 1050},
        {GfxPrimitiveType::Triangles, 2050, "glDrawArrays(4, 0, 2046)", {2046, 4}, 682 + 1},
    };
    for (const Case& c : cases)
    {
        CountingGLESDispatch counter(&GetRealGLESDispatch());
        device->GetFrameStats().ResetFrame();
        device->ImmediateBegin(c.type);
        for (int v = 0; v < c.vertices; ++v)
            device->ImmediateVertex(static_cast<float>(v % 3), static_cast<float>(v % 2), 0);
        device->ImmediateEnd();
        EXPECT_EQ(counter.CountOf(c.call), 1) << c.call;
        const GfxDeviceStats& stats = device->GetFrameStats();
        EXPECT_EQ(stats.drawCalls, static_cast<int>(c.drawnVertices.size())) << c.call;
        EXPECT_EQ(stats.triangles, c.primitives) << c.call;
        EXPECT_EQ(stats.vertexCount, c.vertices) << c.call;
    }

    // Nothing collected: no GL call at all.
    CountingGLESDispatch counter(&GetRealGLESDispatch());
    device->ImmediateBegin(GfxPrimitiveType::Triangles);
    device->ImmediateEnd();
    EXPECT_EQ(counter.CallCount(), 0);

    // The quad index buffer is made once, and again after the state is invalidated.
    device->InvalidateState();
    for (int round = 0; round < 2; ++round)
    {
        counter.Reset();
        for (int batch = 0; batch < 2; ++batch)
        {
            device->ImmediateBegin(GfxPrimitiveType::Quads);
            for (int v = 0; v < 4; ++v)
                device->ImmediateVertex(0, 0, 0);
            device->ImmediateEnd();
        }
        EXPECT_EQ(counter.CountOf("glBufferData(34963, 12288,"), 1) << "round " << round;
        device->InvalidateState();
    }
}

TEST_F(GLES20VertexBuffersTest, ImmediateColorsBecomeBytesAndBadUnitsChangeNothing)
{
    // The collected vertex is read back through the client memory it is streamed from.
    struct Case
    {
        float component;
        uint8_t expected;
    };
    for (const Case& c : {Case{0.25f, 63}, Case{2.0f, 255}, Case{0.5f, 127}, Case{-0.1f, 0}})
    {
        device->ImmediateBegin(GfxPrimitiveType::Triangles);
        device->ImmediateColor(c.component, 0, 0, 1);
        device->ImmediateTexCoordAll(1, 2, 3);
        ConsoleCapture capture;
        device->ImmediateTexCoord(9, 7, 7, 7);
        EXPECT_TRUE(capture.Contains("Invalid unit for texcoord"));
        for (int v = 0; v < 3; ++v)
            device->ImmediateVertex(0, 0, 0);
        device->ImmediateEnd();
        auto& dynamic = static_cast<DynamicGLES2VBO&>(device->GetDynamicVBO());
        ImmediateVertexGLES vertex;
        std::memcpy(&vertex, dynamic.GetScratchVertices(), sizeof(vertex));
        EXPECT_EQ(vertex.color & 0xFF, c.expected) << c.component;
        EXPECT_EQ(vertex.color >> 24, 255u);
        for (const auto& coordinate : vertex.texCoords)
            EXPECT_EQ(coordinate[0], 1.0f) << "unit 9 changed nothing";
    }
}

TEST_F(GLES20VertexBuffersTest, AfterAContextLossBuffersForgetTheirNamesAndUploadAgain)
{
    std::vector<uint8_t> bytes;
    GLES2VBO& mesh = NewVBO();
    mesh.UploadVertices(SingleStream(bytes, 12, 8));
    std::vector<uint16_t> indices = {0, 1, 2, 0, 2, 3};
    mesh.UploadIndices(indices.data(), 6);
    GetGraphicsCaps().gles.preferClientArrays = false;
    GetGraphicsCaps().gles.bufferUpdateQuirk = false;
    auto& dynamic = static_cast<DynamicGLES2VBO&>(device->GetDynamicVBO());
    ASSERT_NE(dynamic.GetVertexRing(false), nullptr);
    const GLuint ringName = dynamic.GetVertexRing(false)->Name(0);
    void* vertices = nullptr;
    void* none = nullptr;
    ShaderChannelMap map;
    map.Bind(0, 1);
    ASSERT_TRUE(dynamic.AcquireBlock(0b1, 4, 0, 2, &vertices, &none));
    dynamic.ReleaseBlock(4, 0);
    dynamic.DrawBlock(map);
    ASSERT_NE(dynamic.GetQuadIndexBuffer(), 0u);

    CountingGLESDispatch counter(&GetRealGLESDispatch());
    mesh.ForgetBuffers();
    EXPECT_EQ(counter.CallCount(), 0) << "forgetting makes no GL call";
    EXPECT_EQ(mesh.GetVertexBufferName(0), 0u);
    EXPECT_TRUE(mesh.IsVertexStorageLost());
    EXPECT_TRUE(mesh.IsIndexStorageLost());
    device->GetFrameStats().ResetFrame();
    mesh.UploadVertices(SingleStream(bytes, 12, 8));
    mesh.UploadIndices(indices.data(), 6);
    EXPECT_FALSE(mesh.IsVertexStorageLost());
    EXPECT_FALSE(mesh.IsIndexStorageLost());
    EXPECT_EQ(device->GetFrameStats().vertexBufferUploads, 1);
    EXPECT_EQ(device->GetFrameStats().indexBufferUploads, 1);

    dynamic.RestoreBuffers();
    EXPECT_EQ(dynamic.GetQuadIndexBuffer(), 0u);
    EXPECT_NE(dynamic.GetVertexRing(false)->Name(0), 0u);
    counter.Reset();
    ASSERT_TRUE(dynamic.AcquireBlock(0b1, 4, 0, 2, &vertices, &none));
    dynamic.ReleaseBlock(4, 0);
    dynamic.DrawBlock(map);
    EXPECT_EQ(counter.CountOf("glBufferData(34963, 196560,"), 1) << "the quad index buffer is made again";
    (void)ringName;
}
} // namespace VertexBuffersTest
