#include "Runtime/Gfx/GfxDeviceStats.h"

#include "Runtime/Foundation/Utilities/PlatformServices.h"

#include <algorithm>
#include <chrono>

void GfxDeviceStats::SetScreenParams(int width, int height, int backBytesPerPixel, int frontBytesPerPixel,
                                     int depthBytesPerPixel, int samples)
{
    screenWidth = width;
    screenHeight = height;
    if (backBytesPerPixel >= 0)
        screenBackBPP = backBytesPerPixel;
    if (frontBytesPerPixel >= 0)
        screenFrontBPP = frontBytesPerPixel;
    if (depthBytesPerPixel >= 0)
        screenDepthBPP = depthBytesPerPixel;
    if (samples >= 0)
        screenAntiAliasing = samples;
    screenBytes = screenHeight * screenWidth *
                  (screenFrontBPP + std::max(screenAntiAliasing, 1) * (screenBackBPP + screenDepthBPP));
}

void GfxDeviceStats::ResetFrame()
{
    renderTargetChanges = 0;
    screenGrabs = 0;
    vertexBufferUploads = vertexBufferUploadBytes = 0;
    indexBufferUploads = indexBufferUploadBytes = 0;
    drawCalls = triangles = primitiveCount = vertexCount = 0;
    batches = batchedDrawCalls = batchedTriangles = batchedVertices = 0;
    drawTicks = batchTicks = shadowCasters = clearTicks = 0;
}

void GfxDeviceStats::CopyFrameFrom(const GfxDeviceStats& other)
{
    renderTargetChanges = other.renderTargetChanges;
    screenGrabs = other.screenGrabs;
    vertexBufferUploads = other.vertexBufferUploads;
    vertexBufferUploadBytes = other.vertexBufferUploadBytes;
    indexBufferUploads = other.indexBufferUploads;
    indexBufferUploadBytes = other.indexBufferUploadBytes;
    drawCalls = other.drawCalls;
    triangles = other.triangles;
    primitiveCount = other.primitiveCount;
    vertexCount = other.vertexCount;
    batches = other.batches;
    batchedDrawCalls = other.batchedDrawCalls;
    batchedTriangles = other.batchedTriangles;
    batchedVertices = other.batchedVertices;
    drawTicks = other.drawTicks;
    batchTicks = other.batchTicks;
    shadowCasters = other.shadowCasters;
    clearTicks = other.clearTicks;
    renderTime = other.renderTime;
    renderTimeSecondary = other.renderTimeSecondary;
}

void GfxDeviceStats::BeginFrameStats()
{
    timingInProgress = true;
    frameStartTime = static_cast<float>(GetElapsedRealtimeSeconds());
}

void GfxDeviceStats::EndFrameStats()
{
    timingInProgress = false;
    renderTime += static_cast<float>(GetElapsedRealtimeSeconds()) - frameStartTime;
}

uint64_t GetGfxTicks()
{
    return static_cast<uint64_t>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count());
}
