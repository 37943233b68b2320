#include "Classes/KestoMetalSurface.h"
#include "Classes/DisplayManager.h"
#include "Classes/KestoAppController.h"
#include "Classes/RenderPluginDelegate.h"

#include "Classes/KestoEngineInterface.h"
#include "Classes/KestoEngineInterfaceMetal.h"
#include "Kits/Host/HostPNGWriter.h"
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
#include <vector>

namespace
{
struct ShellMetalSurface
{
    MTLFrameworkBundle* framework = nullptr;
    CAMetalLayer* layer = nullptr;
    MTLCommandQueue* queue = nullptr;
    MTLDrawable* drawable = nullptr;
    // The engine's records of the drawable and the depth buffer.
    RenderSurfaceMetal* color = nullptr;
    RenderSurfaceMetal* depth = nullptr;
    int width = 0;
    int height = 0;
    // With -png: each presented frame read back (RGBA8, rows from the top).
    bool keepFrames = false;
    std::vector<uint8_t> lastFrame;
    int lastFrameWidth = 0;
    int lastFrameHeight = 0;
    std::atomic<uint64_t> framesBegun{0};
    std::atomic<uint64_t> framesCompleted{0};
    // Draw calls the committed frames encoded.
    uint64_t drawsCommitted = 0;
};

ShellMetalSurface g_MetalSurface;

void ReleaseSurfaceRecords()
{
    KestoDestroySurfaceMTL(g_MetalSurface.color);
    KestoDestroySurfaceMTL(g_MetalSurface.depth);
    g_MetalSurface.color = nullptr;
    g_MetalSurface.depth = nullptr;
}
uint64_t CountDraws(const MTLCommandBuffer& commandBuffer)
{
    uint64_t draws = 0;
    for (const MTLCommandRecord& record : commandBuffer.records())
        if (record.kind == MTLCommandKind::DrawPrimitives || record.kind == MTLCommandKind::DrawIndexedPrimitives)
            ++draws;
    return draws;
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
    RenderSurfaceMetal* depth = g_MetalSurface.depth;
    MTLTexture* depthTexture = depth != nullptr ? depth->texture : nullptr;
    MetalRetain(depthTexture);
    if (depthTexture == nullptr || depth->width != width || depth->height != height)
    {
        MetalRelease(depthTexture);
        MTLTextureDescriptor* descriptor = MTLTextureDescriptor::texture2DDescriptorWithPixelFormat(
            MTLPixelFormatDepth32Float, g_MetalSurface.layer->drawableWidth(), g_MetalSurface.layer->drawableHeight(),
            false);
        depthTexture = device->newTextureWithDescriptor(descriptor);
        MetalRelease(descriptor);
    }
    g_MetalSurface.depth = KestoCreateDepthSurfaceMTL(depth, depthTexture, width, height, 1);
    MetalRelease(depthTexture);
    g_MetalSurface.color = KestoCreateColorSurfaceMTL(g_MetalSurface.color, nullptr, width, height, 1);
    g_MetalSurface.width = width;
    g_MetalSurface.height = height;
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
    // The record's texture ID follows the drawable, so the frame can be bound like any texture.
    g_MetalSurface.color = KestoCreateColorSurfaceMTL(
        g_MetalSurface.color, g_MetalSurface.drawable != nullptr ? g_MetalSurface.drawable->texture() : nullptr,
        g_MetalSurface.width, g_MetalSurface.height, 1);
    const uint64_t frame = g_MetalSurface.framesBegun.fetch_add(1, std::memory_order_acq_rel) + 1;
    KestoBeginFrameMTL(g_MetalSurface.color, g_MetalSurface.depth, frame);
    return g_MetalSurface.drawable != nullptr;
}

void KestoPresentMetalFrame()
{
    if (g_MetalSurface.drawable == nullptr)
        return;
    DisplayManager* displays = DisplayManager::InstanceIfExists();
    const KestoDisplaySurfaceBase* main =
        displays != nullptr && displays->MainDisplay() != nullptr ? displays->MainDisplay()->GetSurface() : nullptr;
    if (main != nullptr && main->screenshotAllowed != 0 && KestoIsScreenshotRequested())
        KestoCaptureScreenshot();
    KestoRenderDelegatePerform(KestoSelector::OnFrameResolved);
    if (g_MetalSurface.keepFrames && g_MetalSurface.width > 0 && g_MetalSurface.height > 0)
    {
        // The read-back waits for the frame's work; what is presented then goes into a new
        // command buffer.
        // Its draws are committed with the read-back, so they are counted here.
        if (MTLCommandBuffer* drawn = KestoCurrentCommandBufferMTL())
            g_MetalSurface.drawsCommitted += CountDraws(*drawn);
        std::vector<uint8_t> frame(size_t(g_MetalSurface.width) * size_t(g_MetalSurface.height) * 4);
        if (KestoReadBackFrameMTL(0, 0, g_MetalSurface.width, g_MetalSurface.height, frame.data()))
        {
            g_MetalSurface.lastFrame = std::move(frame);
            g_MetalSurface.lastFrameWidth = g_MetalSurface.width;
            g_MetalSurface.lastFrameHeight = g_MetalSurface.height;
        }
    }
    if (MTLCommandBuffer* commandBuffer = KestoCurrentCommandBufferMTL())
        commandBuffer->presentDrawable(g_MetalSurface.drawable);
}

void KestoEndMetalFrame()
{
    MTLCommandBuffer* commandBuffer = KestoTakeCommandBufferMTL();
    // The drawable's texture stays with the command buffer until the GPU is done with it.
    if (g_MetalSurface.color != nullptr)
        MetalAssign(g_MetalSurface.color->texture, static_cast<MTLTexture*>(nullptr));
    MetalRelease(g_MetalSurface.drawable);
    g_MetalSurface.drawable = nullptr;
    if (commandBuffer == nullptr)
        return;
    const uint64_t frame = g_MetalSurface.framesBegun.load(std::memory_order_acquire);
    commandBuffer->addCompletedHandler([frame](MTLCommandBuffer*) {
        g_MetalSurface.framesCompleted.store(frame, std::memory_order_release);
        KestoFrameCompletedMTL(frame);
    });
    g_MetalSurface.drawsCommitted += CountDraws(*commandBuffer);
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

void KestoKeepMetalFrames(bool keep)
{
    g_MetalSurface.keepFrames = keep;
}

bool KestoHasKeptMetalFrame()
{
    return !g_MetalSurface.lastFrame.empty();
}

bool KestoSaveLastMetalFramePNG(const std::string& path, std::string& error)
{
    if (g_MetalSurface.lastFrame.empty())
    {
        error = "no frame was presented";
        return false;
    }
    return HostWritePNG(path, g_MetalSurface.lastFrameWidth, g_MetalSurface.lastFrameHeight,
                        g_MetalSurface.lastFrame.data(), error);
}
