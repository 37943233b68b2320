#include "Classes/KestoMetalSurface.h"

#include "Classes/KestoEngineInterface.h"
#include "Kits/Metal/MetalCommandBuffer.h"
#include "Kits/Metal/MetalDevice.h"
#include "Kits/Metal/MetalFrameworkBundle.h"
#include "Kits/Metal/MetalLayer.h"
#include "Kits/Metal/MetalTexture.h"
#include "Runtime/Foundation/Log/Console.h"
#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Gfx/Metal/RenderSurfaceMetal.h"

#include <atomic>
#include <string>

namespace
{
struct ShellMetalSurface
{
    MTLFrameworkBundle* framework = nullptr;
    CAMetalLayer* layer = nullptr;
    MTLCommandQueue* queue = nullptr;
    MTLDrawable* drawable = nullptr;
    RenderSurfaceMetal color;
    RenderSurfaceMetal depth;
    std::atomic<uint64_t> framesBegun{0};
    std::atomic<uint64_t> framesCompleted{0};
    // Draw calls the committed frames encoded.
    uint64_t drawsCommitted = 0;
};

ShellMetalSurface g_MetalSurface;

void ReleaseSurfaceRecords()
{
    for (RenderSurfaceMetal* record : {&g_MetalSurface.color, &g_MetalSurface.depth})
    {
        MetalRelease(record->texture);
        MetalRelease(record->secondTexture);
        *record = RenderSurfaceMetal();
    }
}
} // namespace

bool KestoLoadMetalFramework()
{
    if (g_MetalSurface.framework == nullptr)
        g_MetalSurface.framework = MTLLoadFrameworkBundle(kMetalFrameworkPath);
    return g_MetalSurface.framework != nullptr;
}

void KestoUnloadMetalFramework()
{
    MetalRelease(g_MetalSurface.framework);
    g_MetalSurface.framework = nullptr;
}

MTLFrameworkBundle* KestoMetalFrameworkBundle()
{
    return g_MetalSurface.framework;
}

void KestoCreateMetalSurface(MTLDevice* device, int width, int height)
{
    if (device == nullptr)
        return;
    if (g_MetalSurface.layer == nullptr)
    {
        g_MetalSurface.layer = new CAMetalLayer(device);
        g_MetalSurface.layer->setPixelFormat(MTLPixelFormatBGRA8Unorm);
        g_MetalSurface.queue = device->newCommandQueue();
    }
    g_MetalSurface.layer->setDrawableSize(static_cast<uint32_t>(width), static_cast<uint32_t>(height));
    RenderSurfaceMetal& depth = g_MetalSurface.depth;
    if (depth.texture == nullptr || depth.width != width || depth.height != height)
    {
        MetalRelease(depth.texture);
        MTLTextureDescriptor* descriptor = MTLTextureDescriptor::texture2DDescriptorWithPixelFormat(
            MTLPixelFormatDepth32Float, g_MetalSurface.layer->drawableWidth(), g_MetalSurface.layer->drawableHeight(),
            false);
        depth.texture = device->newTextureWithDescriptor(descriptor);
        MetalRelease(descriptor);
    }
    depth.width = width;
    depth.height = height;
    depth.samples = 1;
    depth.colorSurface = false;
    depth.backBuffer = true;
    RenderSurfaceMetal& color = g_MetalSurface.color;
    color.width = width;
    color.height = height;
    color.samples = 1;
    color.colorSurface = true;
    color.backBuffer = true;
}

MTLCommandQueue* KestoMetalCommandQueue()
{
    return g_MetalSurface.queue;
}

void KestoWaitForMetalGPU()
{
    if (g_MetalSurface.queue == nullptr)
        return;
    // Buffers complete in commit order: an empty one completes after all of them.
    if (MTLCommandBuffer* marker = g_MetalSurface.queue->commandBuffer())
    {
        marker->commit();
        marker->waitUntilCompleted();
        MetalRelease(marker);
    }
}

void KestoDestroyMetalSurface()
{
    KestoWaitForMetalGPU();
    MetalRelease(g_MetalSurface.drawable);
    g_MetalSurface.drawable = nullptr;
    ReleaseSurfaceRecords();
    // The queue completes what is in flight before it goes.
    MetalRelease(g_MetalSurface.queue);
    g_MetalSurface.queue = nullptr;
    MetalRelease(g_MetalSurface.layer);
    g_MetalSurface.layer = nullptr;
}

bool KestoBeginMetalFrame()
{
    if (g_MetalSurface.layer == nullptr)
        return false;
    MetalRelease(g_MetalSurface.drawable);
    g_MetalSurface.drawable = g_MetalSurface.layer->nextDrawable();
    MetalAssign(g_MetalSurface.color.texture, g_MetalSurface.drawable != nullptr ? g_MetalSurface.drawable->texture() : nullptr);
    const uint64_t frame = g_MetalSurface.framesBegun.fetch_add(1, std::memory_order_acq_rel) + 1;
    KestoBeginFrameMTL(&g_MetalSurface.color, &g_MetalSurface.depth, frame);
    return g_MetalSurface.drawable != nullptr;
}

void KestoPresentMetalFrame()
{
    if (g_MetalSurface.drawable == nullptr)
        return;
    if (MTLCommandBuffer* commandBuffer = KestoCurrentCommandBufferMTL())
        commandBuffer->presentDrawable(g_MetalSurface.drawable);
}

void KestoEndMetalFrame()
{
    MTLCommandBuffer* commandBuffer = KestoTakeCommandBufferMTL();
    // The drawable's texture stays with the command buffer until the GPU is done with it.
    MetalAssign(g_MetalSurface.color.texture, static_cast<MTLTexture*>(nullptr));
    MetalRelease(g_MetalSurface.drawable);
    g_MetalSurface.drawable = nullptr;
    if (commandBuffer == nullptr)
        return;
    const uint64_t frame = g_MetalSurface.framesBegun.load(std::memory_order_acquire);
    commandBuffer->addCompletedHandler([frame](MTLCommandBuffer*) {
        g_MetalSurface.framesCompleted.store(frame, std::memory_order_release);
        KestoFrameCompletedMTL(frame);
    });
    for (const MTLCommandRecord& record : commandBuffer->records())
        if (record.kind == MTLCommandKind::DrawPrimitives || record.kind == MTLCommandKind::DrawIndexedPrimitives)
            ++g_MetalSurface.drawsCommitted;
    commandBuffer->commit();
    MetalRelease(commandBuffer);
}

uint64_t KestoMetalDrawsCommitted()
{
    return g_MetalSurface.drawsCommitted;
}

uint64_t KestoMetalFramesBegun()
{
    return g_MetalSurface.framesBegun.load();
}

uint64_t KestoMetalFramesCompleted()
{
    return g_MetalSurface.framesCompleted.load();
}

void* KestoCreateSystemMetalDevice()
{
    return MTLCreateSystemDefaultDevice();
}

size_t KestoReportMetalObjectsAtExit()
{
    const size_t alive = MetalLiveObjectCount();
    ConsolePrintf("Metal objects alive at exit: %zu\n", alive);
    if (alive > 0)
    {
        const std::string message = "Metal objects leaked:\n" + MetalDescribeLiveObjects();
        ReportLogMessage(message.c_str(), 0, "", 0, kLogModeError, 0);
    }
    return alive;
}
