#pragma once

#include <cstdint>

// What the device did during one frame: draws, batches, target switches, uploads and the
// time spent drawing, batching and clearing; plus the screen figures that persist.
class GfxDeviceStats
{
public:
    GfxDeviceStats() { ResetFrame(); }
    virtual void SetScreenParams(int width, int height, int backBytesPerPixel, int frontBytesPerPixel,
                                 int depthBytesPerPixel, int samples);
    virtual ~GfxDeviceStats() = default;

    // Draws through a vertex buffer, the dynamic buffer or immediate mode.
    void AddDrawCall(uint32_t primitives, uint32_t vertices)
    {
        drawCalls += 1;
        triangles += primitives;
        primitiveCount += primitives;
        vertexCount += vertices;
    }
    void AddDrawCallTicks(uint32_t primitives, uint32_t vertices, uint64_t ticks)
    {
        AddDrawCall(primitives, vertices);
        drawTicks += ticks;
    }
    void AddBatch(int batchedTriangles, int batchedVertices, int meshes, uint64_t ticks)
    {
        batches += 1;
        batchedDrawCalls += meshes;
        this->batchedTriangles += batchedTriangles;
        this->batchedVertices += batchedVertices;
        batchTicks += ticks;
    }
    void AddRenderTargetChange() { renderTargetChanges += 1; }
    void AddScreenGrab() { screenGrabs += 1; }
    void AddUploadVB(uint32_t bytes) { vertexBufferUploads += 1; vertexBufferUploadBytes += bytes; }
    void AddUploadIB(uint32_t bytes) { indexBufferUploads += 1; indexBufferUploadBytes += bytes; }

    // Sets the per-frame counters to 0; screen figures and render time stay.
    void ResetFrame();
    // Copies the per-frame counters and both render-time accumulators.
    void CopyFrameFrom(const GfxDeviceStats& other);

    void BeginFrameStats();
    void EndFrameStats();

    // Per-frame counters.
    int32_t renderTargetChanges;
    int32_t screenGrabs;
    int32_t vertexBufferUploads, vertexBufferUploadBytes;
    int32_t indexBufferUploads, indexBufferUploadBytes;
    int32_t drawCalls, triangles, primitiveCount, vertexCount;
    int32_t batches, batchedDrawCalls, batchedTriangles, batchedVertices;
    uint64_t drawTicks;
    uint64_t batchTicks;
    uint64_t shadowCasters;
    uint64_t clearTicks;

    // Persistent figures.
    int32_t screenWidth = 64, screenHeight = 64;
    int32_t screenFrontBPP = 4, screenBackBPP = 4, screenDepthBPP = 4;
    int32_t screenAntiAliasing = 0;
    int32_t screenBytes = 49152;
    // Bytes of every render texture's surfaces, added and taken away as they are made and released.
    int64_t renderTextureBytes = 0;
    float frameStartTime = 0.0f;
    float renderTime = 0.0f;
    float renderTimeSecondary = 0.0f;
    bool timingInProgress = false;
};

// Monotonic clock ticks used by the draw and batching times (nanoseconds).
uint64_t GetGfxTicks();
