// The recording layer: reference counts, the debug layer's checks, what the CPU carries out
// (clears, resolves, mips) and the GPU timeline.
#include "Kits/Metal/MetalBuffer.h"
#include "Kits/Metal/MetalCommandBuffer.h"
#include "Kits/Metal/MetalCommandEncoders.h"
#include "Kits/Metal/MetalDebugLayer.h"
#include "Kits/Metal/MetalDevice.h"
#include "Kits/Metal/MetalFrameworkBundle.h"
#include "Kits/Metal/MetalLayer.h"
#include "Kits/Metal/MetalPipeline.h"
#include "Kits/Metal/MetalSampler.h"
#include "Kits/Metal/MetalTexture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <initializer_list>
#include <thread>

namespace
{
// A device, queue and command buffer of one timeline mode; at the end every object made
// through them is gone and no unexpected validation error was reported.
class MetalKitTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        MetalSetPrintValidationErrors(false);
        MetalClearValidationErrors();
        m_LiveBefore = MetalLiveObjectCount();
    }

    void TearDown() override
    {
        MetalRelease(m_CommandBuffer);
        MetalRelease(m_Queue);
        MetalRelease(m_Device);
        MetalClearInjectedFailures();
        EXPECT_EQ(MetalLiveObjectCount(), m_LiveBefore) << MetalDescribeLiveObjects();
        if (!m_ExpectErrors)
        {
            EXPECT_TRUE(MetalValidationErrors().empty()) << MetalValidationErrors().front();
        }
        MetalClearValidationErrors();
        MetalSetPrintValidationErrors(true);
    }

    void Start(MTLTimelineMode mode)
    {
        m_Device = new MTLDevice("Test GPU", mode);
        m_Queue = m_Device->newCommandQueue();
        m_CommandBuffer = m_Queue->commandBuffer();
    }

    MTLTexture* MakeTexture(MTLPixelFormat format, uint32_t width, uint32_t height, bool mipmapped = false,
                            uint32_t samples = 1)
    {
        MTLTextureDescriptor* descriptor =
            MTLTextureDescriptor::texture2DDescriptorWithPixelFormat(format, width, height, mipmapped);
        if (samples > 1)
        {
            descriptor->setSampleCount(samples);
            descriptor->setTextureType(MTLTextureType::Type2DMultisample);
        }
        MTLTexture* texture = m_Device->newTextureWithDescriptor(descriptor);
        MetalRelease(descriptor);
        return texture;
    }

    MTLRenderPipelineState* MakePipeline(MTLPixelFormat color, bool blending = false)
    {
        MTLRenderPipelineDescriptor* descriptor = new MTLRenderPipelineDescriptor();
        descriptor->settings.vertexFunction = "vs";
        descriptor->settings.colorAttachments[0].pixelFormat = color;
        descriptor->settings.colorAttachments[0].blendingEnabled = blending;
        MTLRenderPipelineState* state = m_Device->newRenderPipelineStateWithDescriptor(descriptor);
        MetalRelease(descriptor);
        return state;
    }

    MTLRenderCommandEncoder* OpenPass(MTLTexture* color, MTLLoadAction load = MTLLoadAction::Load,
                                      MTLClearColor clear = {})
    {
        MTLRenderPassDescriptor* descriptor = new MTLRenderPassDescriptor();
        descriptor->settings.colorAttachments[0].texture = color;
        descriptor->settings.colorAttachments[0].loadAction = load;
        descriptor->settings.colorAttachments[0].storeAction = MTLStoreAction::Store;
        descriptor->settings.colorAttachments[0].clearColor = clear;
        MTLRenderCommandEncoder* encoder = m_CommandBuffer->renderCommandEncoderWithDescriptor(descriptor);
        MetalRelease(descriptor);
        return encoder;
    }

    MTLDevice* m_Device = nullptr;
    MTLCommandQueue* m_Queue = nullptr;
    MTLCommandBuffer* m_CommandBuffer = nullptr;
    size_t m_LiveBefore = 0;
    bool m_ExpectErrors = false;
};

TEST_F(MetalKitTest, ReleasingAFreedObjectIsReportedNotFreedTwice)
{
    m_ExpectErrors = true;
    Start(MTLTimelineMode::CompleteAtCommit);
    MTLBuffer* buffer = m_Device->newBufferWithLength(16);
    MetalRetain(buffer);
    EXPECT_EQ(buffer->retainCount(), 2);
    MetalRelease(buffer);
    MetalRelease(buffer);
    EXPECT_TRUE(MetalValidationErrors().empty());
    MetalRelease(buffer);
    ASSERT_EQ(MetalValidationErrors().size(), 1u);
    EXPECT_NE(MetalValidationErrors()[0].find("double release"), std::string::npos);
}

// Each misuse a debug layer catches, and the message that names it.
TEST_F(MetalKitTest, DebugLayerReportsMisuse)
{
    m_ExpectErrors = true;
    Start(MTLTimelineMode::Manual);
    MTLTexture* target = MakeTexture(MTLPixelFormatBGRA8Unorm, 8, 8);
    MTLBuffer* buffer = m_Device->newBufferWithLength(64);
    MTLRenderPipelineState* pipeline = MakePipeline(MTLPixelFormatBGRA8Unorm);
    const struct
    {
        const char* name;
        std::function<void(MTLRenderCommandEncoder&)> misuse;
        const char* message;
    } cases[] = {
        {"draw without pipeline", [](MTLRenderCommandEncoder& e) { e.drawPrimitives(MTLPrimitiveType::Triangle, 0, 3); },
         "without a render pipeline state"},
        {"buffer index 31", [&](MTLRenderCommandEncoder& e) { e.setVertexBuffer(buffer, 0, 31); }, "above 30"},
        {"texture index 31", [&](MTLRenderCommandEncoder& e) { e.setFragmentTexture(target, 31); }, "above 30"},
        {"offset past the buffer", [&](MTLRenderCommandEncoder& e) { e.setFragmentBuffer(buffer, 64, 0); },
         "past a buffer of 64 bytes"},
        {"after endEncoding",
         [&](MTLRenderCommandEncoder& e) {
             e.endEncoding();
             e.setRenderPipelineState(pipeline);
         },
         "after endEncoding"},
        {"indices past the index buffer",
         [&](MTLRenderCommandEncoder& e) {
             e.setRenderPipelineState(pipeline);
             e.drawIndexedPrimitives(MTLPrimitiveType::Triangle, 33, MTLIndexType::UInt16, buffer, 0);
         },
         "past the index buffer"},
    };
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.name);
        MetalClearValidationErrors();
        MTLRenderCommandEncoder* encoder = OpenPass(target);
        ASSERT_NE(encoder, nullptr);
        row.misuse(*encoder);
        const std::vector<std::string> errors = MetalValidationErrors();
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(row.message), std::string::npos) << errors[0];
        if (!encoder->ended())
            encoder->endEncoding();
        MetalRelease(encoder);
    }

    MetalClearValidationErrors();
    MTLRenderPipelineState* blendingOnNothing = MakePipeline(MTLPixelFormatInvalid, true);
    EXPECT_EQ(blendingOnNothing, nullptr);
    ASSERT_EQ(MetalValidationErrors().size(), 1u);
    EXPECT_NE(MetalValidationErrors()[0].find("blending on colour attachment 0 of pixel format 0"), std::string::npos);

    MetalClearValidationErrors();
    m_CommandBuffer->commit();
    MTLRenderCommandEncoder* late = OpenPass(target);
    EXPECT_EQ(late, nullptr);
    m_CommandBuffer->commit();
    EXPECT_EQ(MetalValidationErrors().size(), 2u);
    m_Queue->CompleteCommitted();
    MetalRelease(pipeline);
    MetalRelease(buffer);
    MetalRelease(target);
}

TEST_F(MetalKitTest, TextureWritesStayInsideTheLevel)
{
    m_ExpectErrors = true;
    Start(MTLTimelineMode::CompleteAtCommit);
    MTLTexture* texture = MakeTexture(MTLPixelFormatRGBA8Unorm, 8, 4, true);
    ASSERT_EQ(texture->mipmapLevelCount(), 4u);
    std::vector<uint8_t> pixels(8 * 4 * 4, 7);
    texture->replaceRegion(MTLRegionMake2D(0, 0, 4, 2), 1, pixels.data(), 16);
    EXPECT_TRUE(MetalValidationErrors().empty());
    const struct
    {
        MTLRegion region;
        uint32_t level;
        uint32_t bytesPerRow;
    } wrong[] = {
        {MTLRegionMake2D(0, 0, 8, 4), 1, 32},  // larger than level 1
        {MTLRegionMake2D(1, 0, 8, 4), 0, 32},  // runs past the right edge
        {MTLRegionMake2D(0, 0, 1, 1), 4, 4},   // no level 4
        {MTLRegionMake2D(0, 0, 8, 4), 0, 16},  // rows shorter than the region's
    };
    for (const auto& row : wrong)
        texture->replaceRegion(row.region, row.level, pixels.data(), row.bytesPerRow);
    EXPECT_EQ(MetalValidationErrors().size(), std::size(wrong));
    EXPECT_EQ(texture->writeCount(), 1);
    MetalRelease(texture);
}

TEST_F(MetalKitTest, ClearLoadFillsTheAttachmentAndResolveCopiesSampleZero)
{
    Start(MTLTimelineMode::CompleteAtCommit);
    MTLTexture* multisampled = MakeTexture(MTLPixelFormatRGBA8Unorm, 4, 4, false, 4);
    MTLTexture* resolved = MakeTexture(MTLPixelFormatRGBA8Unorm, 4, 4);
    MTLRenderPassDescriptor* descriptor = new MTLRenderPassDescriptor();
    MTLRenderPassColorAttachment& color = descriptor->settings.colorAttachments[0];
    color.texture = multisampled;
    color.resolveTexture = resolved;
    color.loadAction = MTLLoadAction::Clear;
    color.storeAction = MTLStoreAction::MultisampleResolve;
    color.clearColor = {1.0, 0.5, 0.0, 1.0};
    MTLRenderCommandEncoder* encoder = m_CommandBuffer->renderCommandEncoderWithDescriptor(descriptor);
    MetalRelease(descriptor);
    encoder->endEncoding();
    MetalRelease(encoder);
    uint8_t pixel[4] = {};
    resolved->getBytes(pixel, 4, MTLRegionMake2D(3, 3, 1, 1), 0);
    EXPECT_EQ(pixel[0], 255);
    EXPECT_EQ(pixel[1], 128);
    EXPECT_EQ(pixel[2], 0);
    EXPECT_EQ(pixel[3], 255);
    m_CommandBuffer->commit();
    MetalRelease(multisampled);
    MetalRelease(resolved);
}

TEST_F(MetalKitTest, MipGenerationAveragesEachLevelFromTheOneAbove)
{
    Start(MTLTimelineMode::CompleteAtCommit);
    MTLTexture* texture = MakeTexture(MTLPixelFormatRGBA8Unorm, 2, 2, true);
    const uint8_t top[16] = {0, 0, 0, 0, 100, 100, 100, 100, 200, 200, 200, 200, 100, 100, 100, 100};
    texture->replaceRegion(MTLRegionMake2D(0, 0, 2, 2), 0, top, 8);
    MTLBlitCommandEncoder* blit = m_CommandBuffer->blitCommandEncoder();
    blit->generateMipmapsForTexture(texture);
    blit->endEncoding();
    MetalRelease(blit);
    uint8_t level1[4] = {};
    texture->getBytes(level1, 4, MTLRegionMake2D(0, 0, 1, 1), 1);
    EXPECT_EQ(level1[0], 100);
    ASSERT_EQ(m_CommandBuffer->records().size(), 3u);
    EXPECT_EQ(m_CommandBuffer->records()[1].kind, MTLCommandKind::GenerateMipmaps);
    m_CommandBuffer->commit();
    MetalRelease(texture);
}

TEST_F(MetalKitTest, CompletionWaitsForTheTimelineAndFindsBuffersRewrittenInFlight)
{
    m_ExpectErrors = true;
    Start(MTLTimelineMode::Manual);
    MTLTexture* target = MakeTexture(MTLPixelFormatBGRA8Unorm, 4, 4);
    MTLRenderPipelineState* pipeline = MakePipeline(MTLPixelFormatBGRA8Unorm);
    MTLBuffer* vertices = m_Device->newBufferWithLength(64);
    vertices->setLabel("Vertices");
    MTLRenderCommandEncoder* encoder = OpenPass(target);
    encoder->setRenderPipelineState(pipeline);
    encoder->setVertexBuffer(vertices, 16, 0);
    encoder->drawPrimitives(MTLPrimitiveType::Triangle, 0, 3);
    encoder->endEncoding();
    MetalRelease(encoder);
    int completions = 0;
    m_CommandBuffer->addCompletedHandler([&](MTLCommandBuffer*) { ++completions; });
    m_CommandBuffer->commit();
    // The buffer belongs to the GPU until completion: bytes before the bound range may change,
    // bytes inside it may not.
    static_cast<uint8_t*>(vertices->contents())[0] = 1;
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(m_CommandBuffer->status(), MTLCommandBufferStatus::Committed);
    EXPECT_EQ(m_Queue->CompleteCommitted(), 1);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(MetalValidationErrors().empty());

    MTLCommandBuffer* second = m_Queue->commandBuffer();
    encoder = second->renderCommandEncoderWithDescriptor(nullptr);
    EXPECT_EQ(encoder, nullptr);
    MTLRenderPassDescriptor* descriptor = new MTLRenderPassDescriptor();
    descriptor->settings.colorAttachments[0].texture = target;
    encoder = second->renderCommandEncoderWithDescriptor(descriptor);
    MetalRelease(descriptor);
    encoder->setRenderPipelineState(pipeline);
    encoder->setVertexBuffer(vertices, 16, 0);
    encoder->drawPrimitives(MTLPrimitiveType::Triangle, 0, 3);
    encoder->endEncoding();
    MetalRelease(encoder);
    second->commit();
    static_cast<uint8_t*>(vertices->contents())[20] = 9;
    second->waitUntilCompleted();
    ASSERT_EQ(MetalValidationErrors().size(), 1u);
    EXPECT_NE(MetalValidationErrors()[0].find("buffer rewritten while in flight ('Vertices' from offset 16, "),
              std::string::npos);
    MetalRelease(second);
    MetalRelease(vertices);
    MetalRelease(pipeline);
    MetalRelease(target);
}

// A pipeline's vertex descriptor says what its draws read of a vertex buffer: the vertices up
// to the highest one drawn of a per-vertex layout, one element of a constant layout. Bytes past
// them may be written while the GPU works, which is how transient geometry is appended.
TEST_F(MetalKitTest, DrawsReadOnlyTheVerticesTheirVertexDescriptorCovers)
{
    m_ExpectErrors = true;
    Start(MTLTimelineMode::Manual);
    MTLTexture* target = MakeTexture(MTLPixelFormatBGRA8Unorm, 4, 4);
    MTLRenderPipelineDescriptor* descriptor = new MTLRenderPipelineDescriptor();
    descriptor->settings.vertexFunction = "vs";
    descriptor->settings.colorAttachments[0].pixelFormat = MTLPixelFormatBGRA8Unorm;
    MTLVertexDescriptor* vertex = new MTLVertexDescriptor();
    MTLVertexBufferLayoutDescriptor* perVertex = new MTLVertexBufferLayoutDescriptor();
    perVertex->setStride(16);
    vertex->setLayoutAtIndexedSubscript(perVertex, 1);
    MTLVertexBufferLayoutDescriptor* constant = new MTLVertexBufferLayoutDescriptor();
    constant->setStride(16);
    constant->setStepFunction(MTLVertexStepFunction::Constant);
    vertex->setLayoutAtIndexedSubscript(constant, 5);
    descriptor->setVertexDescriptor(vertex);
    MTLRenderPipelineState* pipeline = m_Device->newRenderPipelineStateWithDescriptor(descriptor);
    for (MTLObject* object : std::initializer_list<MTLObject*>{descriptor, vertex, perVertex, constant})
        MetalRelease(object);
    MTLBuffer* vertices = m_Device->newBufferWithLength(256);
    vertices->setLabel("Appended");
    MTLBuffer* indices = m_Device->newBufferWithLength(64);
    const uint16_t drawn[3] = {0, 4, 2};
    std::memcpy(indices->contents(), drawn, sizeof(drawn));
    MTLRenderCommandEncoder* encoder = OpenPass(target);
    encoder->setRenderPipelineState(pipeline);
    encoder->setVertexBuffer(vertices, 0, 1);
    encoder->setVertexBuffer(vertices, 128, 5);
    encoder->drawIndexedPrimitives(MTLPrimitiveType::Triangle, 3, MTLIndexType::UInt16, indices, 0);
    encoder->endEncoding();
    MetalRelease(encoder);
    m_CommandBuffer->commit();
    // Vertex 4 ends at byte 80; the constant element at 128 ends at 144; the indices at byte 6.
    auto* bytes = static_cast<uint8_t*>(vertices->contents());
    bytes[80] = bytes[100] = bytes[144] = 7;
    static_cast<uint8_t*>(indices->contents())[6] = 7;
    m_Queue->CompleteCommitted();
    EXPECT_TRUE(MetalValidationErrors().empty()) << MetalValidationErrors().front();

    MTLCommandBuffer* second = m_Queue->commandBuffer();
    MTLRenderPassDescriptor* pass = new MTLRenderPassDescriptor();
    pass->settings.colorAttachments[0].texture = target;
    encoder = second->renderCommandEncoderWithDescriptor(pass);
    MetalRelease(pass);
    encoder->setRenderPipelineState(pipeline);
    encoder->setVertexBuffer(vertices, 0, 1);
    encoder->setVertexBuffer(vertices, 128, 5);
    encoder->drawIndexedPrimitives(MTLPrimitiveType::Triangle, 3, MTLIndexType::UInt16, indices, 0);
    encoder->endEncoding();
    MetalRelease(encoder);
    second->commit();
    bytes[79] = 1;
    bytes[143] = 1;
    second->waitUntilCompleted();
    ASSERT_EQ(MetalValidationErrors().size(), 2u);
    EXPECT_NE(MetalValidationErrors()[0].find("('Appended' from offset 0, "), std::string::npos);
    EXPECT_NE(MetalValidationErrors()[1].find("('Appended' from offset 128, "), std::string::npos);
    MetalRelease(second);
    MetalRelease(indices);
    MetalRelease(vertices);
    MetalRelease(pipeline);
    MetalRelease(target);
}

TEST_F(MetalKitTest, ThreadTimelineRunsCompletionHandlersOnItsOwnThread)
{
    Start(MTLTimelineMode::Thread);
    CAMetalLayer* layer = new CAMetalLayer(m_Device);
    layer->setDrawableSize(16, 8);
    MTLDrawable* drawable = layer->nextDrawable();
    ASSERT_NE(drawable, nullptr);
    EXPECT_EQ(drawable->texture()->width(), 16u);
    std::thread::id handlerThread;
    m_CommandBuffer->presentDrawable(drawable);
    m_CommandBuffer->addCompletedHandler([&](MTLCommandBuffer*) { handlerThread = std::this_thread::get_id(); });
    m_CommandBuffer->commit();
    m_CommandBuffer->waitUntilCompleted();
    EXPECT_NE(handlerThread, std::thread::id());
    EXPECT_NE(handlerThread, std::this_thread::get_id());
    EXPECT_TRUE(drawable->presented());
    EXPECT_EQ(layer->presentedCount(), 1u);
    MetalRelease(drawable);
    MetalRelease(layer);
}

TEST_F(MetalKitTest, InjectedFailuresAndUnknownClassesGiveNothing)
{
    Start(MTLTimelineMode::CompleteAtCommit);
    MTLFrameworkBundle* bundle = MTLLoadFrameworkBundle(kMetalFrameworkPath);
    ASSERT_NE(bundle, nullptr);
    EXPECT_EQ(MTLLoadFrameworkBundle("/elsewhere"), nullptr);
    EXPECT_EQ(bundle->classNamed("MTLNoSuchDescriptor"), nullptr);
    const MTLClass* textureClass = bundle->classNamed("MTLTextureDescriptor");
    ASSERT_NE(textureClass, nullptr);
    MetalInjectFailure("classNamed:");
    EXPECT_EQ(bundle->classNamed("MTLTextureDescriptor"), nullptr);
    EXPECT_NE(bundle->classNamed("MTLTextureDescriptor"), nullptr);

    MTLTextureDescriptor* descriptor = MTLFrameworkBundle::Alloc<MTLTextureDescriptor>(textureClass);
    descriptor->setPixelFormat(MTLPixelFormatRGBA8Unorm);
    MetalInjectFailure("newTextureWithDescriptor:", 1);
    MTLTexture* first = m_Device->newTextureWithDescriptor(descriptor);
    EXPECT_NE(first, nullptr);
    EXPECT_EQ(m_Device->newTextureWithDescriptor(descriptor), nullptr);
    MetalInjectFailure("commandBuffer");
    EXPECT_EQ(m_Queue->commandBuffer(), nullptr);
    MetalRelease(first);
    MetalRelease(descriptor);
    MetalRelease(bundle);
}
} // namespace
