#include "Classes/KestoMetalSurface.h"

#include "Classes/KestoDisplaySurfaceMTL.h"
#include "Classes/KestoEngineInterface.h"
#include "Classes/KestoEngineInterfaceMetal.h"
#include "Kits/Host/HostPNGWriter.h"
#include "Kits/Metal/MetalCommandBuffer.h"
#include "Kits/Metal/MetalCommandQueue.h"
#include "Kits/Metal/MetalDevice.h"
#include "Kits/Metal/MetalFrameworkBundle.h"
#include "Runtime/Foundation/Log/Console.h"
#include "Runtime/Foundation/Log/LogSink.h"

#include <atomic>
#include <string>
#include <vector>

namespace
{
struct ShellMetal
{
    MTLFrameworkBundle* framework = nullptr;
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

ShellMetal g_Metal;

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
    if (g_Metal.framework == nullptr)
        g_Metal.framework = MTLLoadFrameworkBundle(kMetalFrameworkPath);
    return g_Metal.framework != nullptr;
}

void KestoUnloadMetalFramework()
{
    MetalRelease(g_Metal.framework);
    g_Metal.framework = nullptr;
}

MTLFrameworkBundle* KestoMetalFrameworkBundle()
{
    return g_Metal.framework;
}

void KestoWaitForMetalGPU()
{
    MTLCommandQueue* queue = KestoMainCommandQueueMTL();
    if (queue == nullptr)
        return;
    // Buffers complete in commit order: an empty one completes after all of them.
    if (MTLCommandBuffer* marker = queue->commandBuffer())
    {
        marker->commit();
        marker->waitUntilCompleted();
        MetalRelease(marker);
    }
}

void KestoMetalFrameBegun()
{
    g_Metal.framesBegun.fetch_add(1);
}

void KestoMetalFrameCompleted(uint64_t frame)
{
    g_Metal.framesCompleted.store(frame);
}

void KestoCountCommittedMetalDraws(const MTLCommandBuffer& commandBuffer)
{
    g_Metal.drawsCommitted += CountDraws(commandBuffer);
}

uint64_t KestoMetalDrawsCommitted()
{
    return g_Metal.drawsCommitted;
}

uint64_t KestoMetalFramesBegun()
{
    return g_Metal.framesBegun.load();
}

uint64_t KestoMetalFramesCompleted()
{
    return g_Metal.framesCompleted.load();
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
    g_Metal.keepFrames = keep;
}

void KestoKeepPresentedMetalFrame(int width, int height)
{
    if (!g_Metal.keepFrames || width <= 0 || height <= 0)
        return;
    // The read-back waits for the frame's work and commits it; its draws are counted here.
    if (MTLCommandBuffer* drawn = KestoCurrentCommandBufferMTL())
        g_Metal.drawsCommitted += CountDraws(*drawn);
    std::vector<uint8_t> frame(size_t(width) * size_t(height) * 4);
    if (KestoReadBackFrameMTL(0, 0, width, height, frame.data()))
    {
        g_Metal.lastFrame = std::move(frame);
        g_Metal.lastFrameWidth = width;
        g_Metal.lastFrameHeight = height;
    }
}

bool KestoHasKeptMetalFrame()
{
    return !g_Metal.lastFrame.empty();
}

bool KestoSaveLastMetalFramePNG(const std::string& path, std::string& error)
{
    if (g_Metal.lastFrame.empty())
    {
        error = "no frame was presented";
        return false;
    }
    return HostWritePNG(path, g_Metal.lastFrameWidth, g_Metal.lastFrameHeight, g_Metal.lastFrame.data(), error);
}
