// The constant-buffer ring: block layout, moves across the buffer end, and buffers the GPU may
// still read replaced instead of rewritten, on the layer's own timeline.
#include "Kits/Metal/MetalBuffer.h"
#include "Kits/Metal/MetalCommandQueue.h"
#include "Runtime/Gfx/Metal/ConstantBufferMetal.h"
#include "Tests/Gfx/Metal/MetalDeviceFixture.h"
#include "Tests/Support/ConsoleCapture.h"

#include <cstring>

namespace ConstantBufferMetalTests
{
class ConstantRingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        MetalSetPrintValidationErrors(false);
        m_LiveBefore = MetalLiveObjectCount();
        m_Device = new MTLDevice("Ring GPU", MTLTimelineMode::Manual);
    }
    void TearDown() override
    {
        m_Ring.reset();
        MetalRelease(m_Device);
        EXPECT_EQ(MetalLiveObjectCount(), m_LiveBefore) << MetalDescribeLiveObjects();
        EXPECT_TRUE(MetalValidationErrors().empty());
        MetalClearValidationErrors();
        MetalSetPrintValidationErrors(true);
    }
    ConstantBufferMetal& Ring()
    {
        if (!m_Ring)
            m_Ring = std::make_unique<ConstantBufferMetal>(m_Device);
        return *m_Ring;
    }

    MTLDevice* m_Device = nullptr;
    std::unique_ptr<ConstantBufferMetal> m_Ring;
    size_t m_LiveBefore = 0;
};

TEST_F(ConstantRingTest, StagesGetConsecutiveSlicesOfABlockAlignedTo64Bytes)
{
    const struct
    {
        int32_t vertexBytes, fragmentBytes;
        int32_t fragmentOffset, blockLength;
    } rows[] = {{100, 200, 100, 320}, {1424, 80, 1424, 1536}, {64, 0, 64, 64}, {0, 16, 0, 64}};
    Ring().Init(1);
    int32_t expectedStart = 0;
    for (const auto& row : rows)
    {
        Ring().BeginBlock();
        EXPECT_EQ(Ring().GetBlockStart(), expectedStart);
        Ring().ReserveStage(1, row.vertexBytes);
        Ring().ReserveStage(2, row.fragmentBytes);
        ASSERT_TRUE(Ring().EndBlock());
        EXPECT_EQ(Ring().GetStageOffset(1), 0);
        EXPECT_EQ(Ring().GetStageOffset(2), row.fragmentOffset);
        EXPECT_EQ(Ring().GetBlockLength(), row.blockLength);
        EXPECT_EQ(Ring().StageData(2), Ring().StageData(1) + row.fragmentOffset);
        expectedStart += row.blockLength;
    }
}

TEST_F(ConstantRingTest, ABlockCrossingTheBufferEndMovesWithItsContentsToTheNextBuffer)
{
    Ring().Init(1);
    Ring().BeginBlock();
    Ring().ReserveStage(1, 300000);
    ASSERT_TRUE(Ring().EndBlock());
    EXPECT_EQ(Ring().GetBlockLength(), 300032);
    const int firstIndex = Ring().GetCurrentIndex();
    for (int i = 0; i < 300032; ++i)
        Ring().StageData(1)[i] = static_cast<uint8_t>(i * 7);

    Ring().DuplicateBlock();
    EXPECT_NE(Ring().GetCurrentIndex(), firstIndex);
    EXPECT_EQ(Ring().GetBlockStart(), 0);
    EXPECT_EQ(Ring().GetBlockLength(), 300032);
    const uint8_t* copy = Ring().StageData(1);
    const uint8_t* original = static_cast<const uint8_t*>(Ring().GetBuffer(firstIndex)->contents());
    EXPECT_EQ(std::memcmp(copy, original, 300032), 0);

    // A new block that would cross the end starts the next buffer too.
    Ring().BeginBlock();
    Ring().ReserveStage(1, 300000);
    const int beforeIndex = Ring().GetCurrentIndex();
    ASSERT_TRUE(Ring().EndBlock());
    EXPECT_NE(Ring().GetCurrentIndex(), beforeIndex);
    EXPECT_EQ(Ring().GetBlockStart(), 0);
}

TEST_F(ConstantRingTest, AnEmptyBlockIsNotDuplicatedAndANextBlockFollowsTheCopy)
{
    Ring().Init(1);
    Ring().BeginBlock();
    ASSERT_TRUE(Ring().EndBlock());
    Ring().DuplicateBlock();
    EXPECT_EQ(Ring().GetBlockStart(), 0);
    EXPECT_EQ(Ring().GetBlockLength(), 0);

    Ring().BeginBlock();
    Ring().ReserveStage(2, 32);
    ASSERT_TRUE(Ring().EndBlock());
    std::memset(Ring().StageData(2), 0xAB, 32);
    Ring().DuplicateBlock();
    EXPECT_EQ(Ring().GetBlockStart(), 64);
    EXPECT_EQ(Ring().StageData(2)[31], 0xAB);
    Ring().BeginBlock();
    EXPECT_EQ(Ring().GetBlockStart(), 128);
}

TEST_F(ConstantRingTest, ABlockLargerThanABufferIsRefusedWithAnError)
{
    Ring().Init(1);
    ConsoleCapture console;
    Ring().BeginBlock();
    Ring().ReserveStage(1, 400000);
    Ring().ReserveStage(2, 200000);
    EXPECT_FALSE(Ring().EndBlock());
    EXPECT_TRUE(console.Contains("Metal constant block of 600000 bytes does not fit into a 524288-byte constant "
                                 "buffer; the draw is skipped"))
        << console.Text();
    EXPECT_TRUE(Ring().IsBlockRefused());
    EXPECT_EQ(Ring().StageData(1), nullptr);
    EXPECT_EQ(Ring().StageData(2), nullptr);
    Ring().DuplicateBlock();
    EXPECT_EQ(Ring().GetBlockStart(), 0);

    // The next block is usable again.
    Ring().BeginBlock();
    Ring().ReserveStage(1, 64);
    EXPECT_TRUE(Ring().EndBlock());
    EXPECT_NE(Ring().StageData(1), nullptr);
}

TEST_F(ConstantRingTest, BuffersUsedInTheCurrentFrameAreReplacedOnEveryWrap)
{
    Ring().Init(5);
    MTLBuffer* held[ConstantBufferMetal::kBufferCount] = {};
    for (int i = 0; i < ConstantBufferMetal::kBufferCount; ++i)
    {
        if (i > 0)
            Ring().NextBuffer();
        held[Ring().GetCurrentIndex()] = Ring().GetCurrentBuffer();
        MetalRetain(Ring().GetCurrentBuffer());
    }
    Ring().NextBuffer();
    EXPECT_NE(Ring().GetCurrentBuffer(), held[Ring().GetCurrentIndex()]);
    EXPECT_EQ(Ring().GetCurrentBuffer()->label(), "ConstBuffer_5");
    EXPECT_EQ(Ring().GetCurrentBuffer()->length(), 524288u);

    // Once the GPU finished the frame, the ring uses the same buffers again.
    Ring().SetCompletedFrame(5);
    Ring().Init(6);
    EXPECT_EQ(Ring().GetCurrentBuffer(), held[Ring().GetCurrentIndex()]);
    for (MTLBuffer* buffer : held)
        MetalRelease(buffer);
}

// The shell's frames on a GPU that completes nothing until the end: every frame binds and
// rewrites ring memory, and no buffer the GPU still holds is ever written.
TEST_F(MetalDeviceTest, UnderALateTimelineBuffersInUseAreReplacedAndNothingInFlightIsRewritten)
{
    constexpr int kFrames = 7;
    std::vector<MTLCommandBuffer*> committed;
    std::vector<MTLBuffer*> firstFrameBuffer;
    const float black[4] = {0, 0, 0, 1};
    for (int frame = 1; frame <= kFrames; ++frame)
    {
        BeginShellFrame();
        Device().Clear(kGfxClearColor, black, 1.0f, 0);
        MetalEnsureRenderPass();
        MTLRenderCommandEncoder* encoder = MetalCurrentRenderEncoder();
        ASSERT_NE(encoder, nullptr);
        ConstantBufferMetal& ring = Device().GetConstantBuffer();
        EXPECT_EQ(ring.GetCurrentFrame(), static_cast<uint32_t>(m_Frame));
        for (int draw = 0; draw < 3; ++draw)
        {
            ring.BeginBlock();
            ring.ReserveStage(1, 96);
            ring.ReserveStage(2, 48);
            ASSERT_TRUE(ring.EndBlock());
            std::memset(ring.StageData(1), frame * 16 + draw, 96 + 48);
            ring.Bind(1, *encoder);
            ring.Bind(2, *encoder);
            ring.DuplicateBlock();
            std::memset(ring.StageData(1), 0xEE, 96 + 48);
        }
        if (frame == 1)
        {
            firstFrameBuffer.push_back(ring.GetCurrentBuffer());
            MetalRetain(ring.GetCurrentBuffer());
        }
        Device().EndFrame();
        Device().PresentFrame();
        MTLCommandBuffer* buffer = MetalTakeCommandBuffer();
        ASSERT_NE(buffer, nullptr);
        const uint64_t number = m_Frame;
        buffer->addCompletedHandler([number](MTLCommandBuffer*) { MetalFrameCompleted(number); });
        buffer->commit();
        committed.push_back(buffer);
    }
    // Frame 1 took buffer slot 2 (the device's own start took slot 1); frame 5 came back to it
    // while frame 1 was still on the GPU.
    const ConstantBufferMetal& ring = Device().GetConstantBuffer();
    const int frame1Slot = 2;
    EXPECT_NE(ring.GetBuffer(frame1Slot), firstFrameBuffer[0]);
    EXPECT_EQ(ring.GetBuffer(frame1Slot)->label(), "ConstBuffer_5");
    EXPECT_EQ(ring.GetBuffer(3)->label(), "ConstBuffer_6");
    EXPECT_EQ(firstFrameBuffer[0]->label(), "ConstBuffer_1");

    EXPECT_EQ(m_Queue->CompleteCommitted(), kFrames);
    EXPECT_TRUE(MetalValidationErrors().empty()) << MetalValidationErrors().front();
    EXPECT_EQ(Device().GetCompletedFrame(), static_cast<uint64_t>(kFrames));
    for (MTLCommandBuffer* buffer : committed)
    {
        EXPECT_EQ(OfKind(buffer->records(), MTLCommandKind::SetVertexBuffer).size(), 3u);
        EXPECT_EQ(OfKind(buffer->records(), MTLCommandKind::SetFragmentBuffer).size(), 3u);
        MetalRelease(buffer);
    }
    MetalRelease(firstFrameBuffer[0]);
}
} // namespace ConstantBufferMetalTests
