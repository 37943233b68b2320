// Mesh buffers and the transient buffer of the Metal device: quads through the shared index
// ring and the quad index buffer, draws in parts, segments, replacement instead of rewinding,
// binding only what changed, and the statistics each draw adds.
#include "Kits/Metal/MetalBuffer.h"
#include "Tests/Gfx/Metal/MetalDrawFixture.h"
#include "Tests/Support/ConsoleCapture.h"

#include <functional>
#include <utility>

namespace MetalVertexBuffersTests
{
struct DrawCounts
{
    int drawCalls;
    int triangles;
    int vertices;
};

DrawCounts CountsOf(const GfxDeviceStats& stats)
{
    return {int(stats.drawCalls), int(stats.triangles), int(stats.vertexCount)};
}

std::vector<uint16_t> IndicesAt(const MTLCommandRecord& draw)
{
    const auto* buffer = static_cast<const MTLBuffer*>(draw.object);
    const auto* first = reinterpret_cast<const uint16_t*>(static_cast<const uint8_t*>(buffer->contents()) + draw.offset);
    return std::vector<uint16_t>(first, first + draw.count);
}

TEST_F(MetalDrawTest, FiftyQuadsDrawThreeHundredIndicesFromTheRingAndCountAHundredTriangles)
{
    const QuadMeshFixture mesh(50, true);
    MetalVBO& vbo = UploadMesh(mesh);
    BeginShellFrame();
    BindProgramPass();
    const DrawCounts before = CountsOf(Device().GetFrameStats());
    vbo.DrawIndexRange(PositionAndColorInputs(), 0, 200, GfxPrimitiveType::Quads, 0, 200);
    const std::vector<MTLCommandRecord> draws = Records(MTLCommandKind::DrawIndexedPrimitives);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].primitive, MTLPrimitiveType::Triangle);
    EXPECT_EQ(draws[0].count, 300u);
    EXPECT_EQ(draws[0].object, Device().GetQuadIndexRing().GetBuffer());
    EXPECT_EQ(static_cast<const MTLObject*>(draws[0].object)->label(), "QuadIndexRing");
    const std::vector<uint16_t> written = IndicesAt(draws[0]);
    EXPECT_EQ(std::vector<uint16_t>(written.begin(), written.begin() + 12),
              (std::vector<uint16_t>{0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7}));
    const DrawCounts after = CountsOf(Device().GetFrameStats());
    EXPECT_EQ(after.drawCalls - before.drawCalls, 1);
    EXPECT_EQ(after.triangles - before.triangles, 100);
    EXPECT_EQ(after.vertices - before.vertices, 200);
    // The next quad draw continues behind this one in the same ring buffer.
    vbo.DrawIndexRange(PositionAndColorInputs(), 8, 8, GfxPrimitiveType::Quads, 0, 8);
    const std::vector<MTLCommandRecord> again = Records(MTLCommandKind::DrawIndexedPrimitives);
    ASSERT_EQ(again.size(), 2u);
    EXPECT_EQ(again[1].offset, 600u);
    EXPECT_EQ(IndicesAt(again[1]), (std::vector<uint16_t>{4, 5, 6, 4, 6, 7, 8, 9, 10, 8, 10, 11}));
    EndShellFrame();
}

// Draws larger than the ring grants go in parts, every index drawn and counted once.
TEST_F(MetalDrawTest, DrawsLargerThanTheRingGoInPartsAndCountEveryPrimitive)
{
    const struct
    {
        const char* name;
        bool quadRange;
        GfxPrimitiveType topology;
        uint32_t indexCount;
        std::vector<uint64_t> partCounts;
        int triangles;
    } cases[] = {
        {"11,000 quads of the mesh", true, GfxPrimitiveType::Quads, 44000, {63996, 2004}, 22000},
        {"70,000 indices of the caller", false, GfxPrimitiveType::Triangles, 70000, {64000, 6000}, 23333},
        {"quads of the caller", false, GfxPrimitiveType::Quads, 8, {12}, 4},
    };
    const QuadMeshFixture mesh(11000, false);
    MetalVBO& vbo = UploadMesh(mesh);
    ShaderChannelMap channels;
    channels.Bind(0, 1);
    BeginShellFrame();
    BindProgramPass();
    for (const auto& row : cases)
    {
        const size_t drawsBefore = Records(MTLCommandKind::DrawIndexedPrimitives).size();
        const DrawCounts before = CountsOf(Device().GetFrameStats());
        if (row.quadRange)
            vbo.DrawIndexRange(channels, 0, row.indexCount, row.topology, 0, 44000);
        else
        {
            std::vector<uint16_t> indices(row.indexCount);
            for (uint32_t i = 0; i < row.indexCount; ++i)
                indices[i] = static_cast<uint16_t>(i % 60000);
            vbo.DrawWithIndices(channels, indices.data(), row.indexCount, row.topology, 0, 44000, 44000);
        }
        const std::vector<MTLCommandRecord> draws = Records(MTLCommandKind::DrawIndexedPrimitives);
        std::vector<uint64_t> counts;
        for (size_t i = drawsBefore; i < draws.size(); ++i)
        {
            counts.push_back(draws[i].count);
            EXPECT_EQ(draws[i].primitive, MTLPrimitiveType::Triangle) << row.name;
        }
        EXPECT_EQ(counts, row.partCounts) << row.name;
        const DrawCounts after = CountsOf(Device().GetFrameStats());
        EXPECT_EQ(after.drawCalls - before.drawCalls, int(row.partCounts.size())) << row.name;
        EXPECT_EQ(after.triangles - before.triangles, row.triangles) << row.name;
        EXPECT_EQ(after.vertices - before.vertices, 44000) << row.name;
    }
    const std::vector<MTLCommandRecord> draws = Records(MTLCommandKind::DrawIndexedPrimitives);
    EXPECT_EQ(IndicesAt(draws.back()), (std::vector<uint16_t>{0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7}));
    EndShellFrame();
}

TEST_F(MetalDrawTest, MissingBuffersArePrintedAndNothingIsDrawnOrMapped)
{
    QuadMeshFixture noVertices(1, false);
    noVertices.data.vertexCount = 0;
    MetalVBO& empty = UploadMesh(noVertices);
    BeginShellFrame();
    BindProgramPass();
    const ShaderChannelMap channels = PositionAndColorInputs();
    const struct
    {
        const char* name;
        std::function<void()> call;
        const char* message;
    } cases[] = {
        {"index range", [&] { empty.DrawIndexRange(channels, 0, 4, GfxPrimitiveType::Quads, 0, 4); },
         "metal: VB or IB is null\n"},
        {"caller's indices",
         [&] {
             const uint16_t indices[3] = {0, 1, 2};
             empty.DrawWithIndices(channels, indices, 3, GfxPrimitiveType::Triangles, 0, 3, 3);
         },
         "metal: VB is null\n"},
        {"map",
         [&] {
             VertexStreamData stream;
             EXPECT_FALSE(empty.MapStream(stream, 0));
             EXPECT_EQ(stream.buffer, nullptr);
         },
         "metal: attempt to map null vertex buffer\n"},
    };
    for (const auto& row : cases)
    {
        ConsoleCapture console;
        row.call();
        EXPECT_EQ(console.Text(), row.message) << row.name;
    }
    EXPECT_TRUE(Records(MTLCommandKind::DrawIndexedPrimitives).empty());
    EXPECT_EQ(Device().GetFrameStats().drawCalls, 0);
    EndShellFrame();
}

TEST_F(MetalDrawTest, MeshBuffersOfUnchangedSizeAreRewrittenInPlaceUnlessAFrameStillReadsThem)
{
    const QuadMeshFixture mesh(2, true);
    MetalVBO& vbo = UploadMesh(mesh);
    MTLBuffer* first = vbo.GetStreamBuffer(0);
    vbo.UploadVertices(mesh.data);
    EXPECT_EQ(vbo.GetStreamBuffer(0), first);
    EXPECT_EQ(vbo.GetPackedStrides(), 16u);
    VertexStreamData stream;
    ASSERT_TRUE(vbo.MapStream(stream, 0));
    EXPECT_EQ(stream.buffer, first->contents());
    EXPECT_EQ(stream.stride, 16u);
    EXPECT_EQ(stream.vertexCount, 8u);
    EXPECT_EQ(vbo.GetMemoryFootprint(), 16 + 8 * 16);

    // Drawn in a frame the GPU has not finished: the new data goes into a new buffer.
    BeginShellFrame();
    BindProgramPass();
    vbo.DrawIndexRange(PositionAndColorInputs(), 0, 8, GfxPrimitiveType::Quads, 0, 8);
    MTLCommandBuffer* inFlight = MetalTakeCommandBuffer();
    inFlight->commit();
    vbo.UploadVertices(mesh.data);
    EXPECT_NE(vbo.GetStreamBuffer(0), first);
    m_Queue->CompleteCommitted();
    MetalFrameCompleted(m_Frame);
    MetalRelease(inFlight);
    first = vbo.GetStreamBuffer(0);
    vbo.UploadVertices(mesh.data);
    EXPECT_EQ(vbo.GetStreamBuffer(0), first) << "the frame completed";
}

TEST_F(MetalDrawTest, TheSameBufferAndOffsetAreNotBoundTwice)
{
    const QuadMeshFixture mesh(2, true);
    MetalVBO& vbo = UploadMesh(mesh);
    BeginShellFrame();
    BindProgramPass();
    for (int i = 0; i < 3; ++i)
        vbo.DrawIndexRange(PositionAndColorInputs(), 0, 8, GfxPrimitiveType::Quads, 0, 8);
    const auto streamBindings = [&] {
        int count = 0;
        for (const MTLCommandRecord& record : Records(MTLCommandKind::SetVertexBuffer))
            count += record.index == 1 ? 1 : 0;
        return count;
    };
    EXPECT_EQ(streamBindings(), 1);
    EXPECT_EQ(Records(MTLCommandKind::SetRenderPipelineState).size(), 1u);
    // The transient buffer at another offset is another binding.
    Device().SetVertexBuffer(vbo.GetStreamBuffer(0), 64, 0);
    Device().SetVertexBuffer(vbo.GetStreamBuffer(0), 64, 0);
    EXPECT_EQ(streamBindings(), 2);
    EndShellFrame();
}

TEST_F(MetalDrawTest, QuadSegmentsDrawFromTheQuadIndexBuffer)
{
    BeginShellFrame();
    BindProgramPass();
    DynamicVBO& dynamic = Device().GetDynamicVBO();
    void* vertices = nullptr;
    void* indices = nullptr;
    ASSERT_TRUE(dynamic.AcquireBlock(5, 8, 0, 2, &vertices, &indices));
    dynamic.ReleaseBlock(8, 0);
    dynamic.DrawBlock(PositionAndColorInputs());
    const std::vector<MTLCommandRecord> draws = Records(MTLCommandKind::DrawIndexedPrimitives);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].count, 12u);
    EXPECT_EQ(static_cast<const MTLObject*>(draws[0].object)->label(), "QuadIndices");
    const auto* quadIndices = static_cast<const MTLBuffer*>(draws[0].object);
    EXPECT_EQ(quadIndices->length(), 196560u);
    EXPECT_EQ(IndicesAt(draws[0]), (std::vector<uint16_t>{1, 2, 0, 2, 3, 0, 5, 6, 4, 6, 7, 4}));
    EXPECT_EQ(Device().GetFrameStats().triangles, 4);
    EndShellFrame();
}

// Each render mode's draw, with the primitives it counts (1, p, p and v per draw).
TEST_F(MetalDrawTest, SegmentsDrawByRenderModeAndCountTheirPrimitives)
{
    const struct
    {
        int mode;
        uint32_t vertices, indices;
        MTLCommandKind kind;
        MTLPrimitiveType primitive;
        int primitives;
    } cases[] = {
        {0, 6, 9, MTLCommandKind::DrawIndexedPrimitives, MTLPrimitiveType::Triangle, 3},
        {1, 6, 0, MTLCommandKind::DrawPrimitives, MTLPrimitiveType::TriangleStrip, 4},
        {3, 6, 8, MTLCommandKind::DrawIndexedPrimitives, MTLPrimitiveType::TriangleStrip, 6},
        {4, 6, 8, MTLCommandKind::DrawIndexedPrimitives, MTLPrimitiveType::Line, 4},
        {5, 6, 5, MTLCommandKind::DrawIndexedPrimitives, MTLPrimitiveType::Point, 5},
        {6, 6, 9, MTLCommandKind::DrawIndexedPrimitives, MTLPrimitiveType::Triangle, 3},
    };
    BeginShellFrame();
    BindProgramPass();
    DynamicVBO& dynamic = Device().GetDynamicVBO();
    for (const auto& row : cases)
    {
        void* vertices = nullptr;
        void* indices = nullptr;
        ASSERT_TRUE(dynamic.AcquireBlock(5, row.vertices, row.indices, row.mode, &vertices, &indices)) << row.mode;
        if (row.indices != 0)
            std::memset(indices, 0, row.indices * 2);
        dynamic.ReleaseBlock(row.vertices, row.indices);
        const size_t before = Records(row.kind).size();
        const DrawCounts counts = CountsOf(Device().GetFrameStats());
        dynamic.DrawBlock(PositionAndColorInputs());
        const std::vector<MTLCommandRecord> draws = Records(row.kind);
        ASSERT_EQ(draws.size(), before + 1) << row.mode;
        EXPECT_EQ(draws.back().primitive, row.primitive) << row.mode;
        const DrawCounts after = CountsOf(Device().GetFrameStats());
        EXPECT_EQ(after.drawCalls - counts.drawCalls, 1) << row.mode;
        EXPECT_EQ(after.triangles - counts.triangles, row.primitives) << row.mode;
        EXPECT_EQ(after.vertices - counts.vertices, int(row.vertices)) << row.mode;
    }
    // A segment ended without vertices, or without indices in an indexed mode, draws nothing.
    const size_t drawsBefore = CurrentRecords().size();
    for (const auto& ending : {std::pair<uint32_t, uint32_t>{0, 3}, {3, 0}})
    {
        void* vertices = nullptr;
        void* indices = nullptr;
        ASSERT_TRUE(dynamic.AcquireBlock(5, 4, 6, 0, &vertices, &indices));
        dynamic.ReleaseBlock(ending.first, ending.second);
        dynamic.DrawBlock(PositionAndColorInputs());
    }
    EXPECT_EQ(CurrentRecords().size(), drawsBefore);
    EndShellFrame();
}

// Segments start on 64-byte boundaries; a segment asking for no vertices still gets room for
// eight; a full buffer is replaced by a new one while earlier frames are still on the GPU, and
// nothing they read is written again (the layer would report it when they complete).
TEST_F(MetalDrawTest, TheTransientBufferIsAppendedToAndReplacedNeverRewound)
{
    DynamicMetalVBO dynamic(Device(), 1024, 256);
    const ShaderChannelMap channels = PositionAndColorInputs();
    std::vector<MTLCommandBuffer*> inFlight;
    std::vector<MTLBuffer*> buffers;
    for (int frame = 0; frame < 3; ++frame)
    {
        BeginShellFrame();
        BindProgramPass();
        for (int segment = 0; segment < 4; ++segment)
        {
            void* vertices = nullptr;
            void* indices = nullptr;
            ASSERT_TRUE(dynamic.AcquireBlock(5, 5, 0, 1, &vertices, &indices));
            EXPECT_EQ(dynamic.GetSegmentVertexOffset() % 64, 0u);
            std::memset(vertices, 0x40 + frame, 5 * 16);
            dynamic.ReleaseBlock(5, 0);
            dynamic.DrawBlock(channels);
            if (buffers.empty() || buffers.back() != dynamic.GetVertexBuffer())
            {
                buffers.push_back(dynamic.GetVertexBuffer());
                MetalRetain(buffers.back());
            }
        }
        // The frame goes to the GPU and stays there while the next one is written.
        MTLCommandBuffer* commandBuffer = MetalTakeCommandBuffer();
        commandBuffer->commit();
        inFlight.push_back(commandBuffer);
    }
    // Twelve segments of 80 bytes at 128-byte steps fill a 1,024-byte buffer every eight.
    EXPECT_EQ(buffers.size(), 2u);
    EXPECT_EQ(dynamic.GetVertexWriteOffset(), 3u * 128 + 80);
    m_Queue->CompleteCommitted();
    for (MTLCommandBuffer* commandBuffer : inFlight)
        MetalRelease(commandBuffer);
    for (MTLBuffer* buffer : buffers)
        MetalRelease(buffer);
    EXPECT_TRUE(MetalValidationErrors().empty()) << MetalValidationErrors().front();
}

// A stream bound by an earlier draw and not laid out by the next is unbound: a bound buffer counts
// as read from its offset to its end, and the next frame writes the transient buffer further
// along while this one is still on the GPU.
TEST_F(MetalDrawTest, AStreamTheDrawDoesNotLayOutIsUnboundSoLaterFramesMayWriteBehindIt)
{
    DynamicMetalVBO dynamic(Device(), 4096, 256);
    const ShaderChannelMap channels = PositionAndColorInputs();
    std::vector<MTLCommandBuffer*> inFlight;
    for (int frame = 0; frame < 2; ++frame)
    {
        BeginShellFrame();
        BindProgramPass();
        // Position and colour; then normals only, so both inputs come from the default attribute
        // and the draw's descriptor lays out no stream.
        for (uint32_t channelMask : {5u, 2u})
        {
            void* vertices = nullptr;
            void* indices = nullptr;
            ASSERT_TRUE(dynamic.AcquireBlock(channelMask, 4, 0, 1, &vertices, &indices));
            std::memset(vertices, 0x40 + frame, 4 * GetDefaultVertexStride(channelMask));
            dynamic.ReleaseBlock(4, 0);
            dynamic.DrawBlock(channels);
        }
        bool unbound = false;
        for (const MTLCommandRecord& record : Records(MTLCommandKind::SetVertexBuffer))
            unbound = unbound || (record.index == 1 && record.object == nullptr);
        EXPECT_TRUE(unbound);
        MTLCommandBuffer* commandBuffer = MetalTakeCommandBuffer();
        commandBuffer->commit();
        inFlight.push_back(commandBuffer);
    }
    m_Queue->CompleteCommitted();
    for (MTLCommandBuffer* commandBuffer : inFlight)
        MetalRelease(commandBuffer);
    EXPECT_TRUE(MetalValidationErrors().empty()) << MetalValidationErrors().front();
}

TEST_F(MetalDrawTest, ASegmentOfNoVerticesReservesRoomForEight)
{
    DynamicMetalVBO dynamic(Device(), 256, 64);
    void* vertices = nullptr;
    void* indices = nullptr;
    // Position and colour: 16 bytes a vertex; 144 bytes used, so the next segment starts at 192.
    ASSERT_TRUE(dynamic.AcquireBlock(5, 9, 0, 1, &vertices, &indices));
    dynamic.ReleaseBlock(9, 0);
    // Held, so that its replacement cannot be made at its address.
    MTLBuffer* first = dynamic.GetVertexBuffer();
    MetalRetain(first);
    ASSERT_TRUE(dynamic.AcquireBlock(5, 4, 0, 1, &vertices, &indices));
    EXPECT_EQ(dynamic.GetSegmentVertexOffset(), 192u) << "64 bytes fit behind 192";
    EXPECT_EQ(dynamic.GetVertexBuffer(), first);
    dynamic.ReleaseBlock(0, 0);
    ASSERT_TRUE(dynamic.AcquireBlock(5, 0, 0, 1, &vertices, &indices));
    EXPECT_NE(dynamic.GetVertexBuffer(), first) << "eight vertices (128 bytes) do not fit behind 192";
    EXPECT_EQ(dynamic.GetSegmentVertexOffset(), 0u);
    dynamic.ReleaseBlock(0, 0);
    EXPECT_EQ(dynamic.GetVertexCapacity(), 256u);
    // A segment larger than the whole buffer gets a buffer twice its size.
    ASSERT_TRUE(dynamic.AcquireBlock(5, 32, 0, 1, &vertices, &indices));
    EXPECT_EQ(dynamic.GetVertexCapacity(), 1024u);
    dynamic.ReleaseBlock(32, 0);
    MetalRelease(first);
}
} // namespace MetalVertexBuffersTests
