#pragma once

#include "Classes/KestoDisplaySurface.h"

#include <cstdint>

class HostMetalLayer;
class MTLCommandQueue;
class MTLDevice;
class MTLDrawable;
class MTLTexture;

// The Metal surface over a view's Metal layer: a new drawable each frame, an optional offscreen
// target and multisample texture, and shared depth and stencil textures. The object fields hold
// references.
struct KestoDisplaySurfaceMTL : KestoDisplaySurfaceBase
{
    HostMetalLayer* layer = nullptr;
    MTLDevice* device = nullptr;
    MTLCommandQueue* commandQueue = nullptr;
    // Held only between the frame's start and end.
    MTLDrawable* drawable = nullptr;
    MTLTexture* systemColorTexture = nullptr;
    MTLTexture* targetColorRT = nullptr;
    MTLTexture* targetAAColorRT = nullptr;
    MTLTexture* depthTexture = nullptr;
    MTLTexture* stencilTexture = nullptr;
    // 80 (BGRA8Unorm) once the system surface is built.
    uint32_t colorFormat = 0;
    uint32_t depthFormat = 0;
};

// The shell's Metal rendering surfaces: building and releasing their textures, the frame around
// the player loop and the work at present time. Main thread only, but for the completion
// handler of the frame's command buffer.

// Once the graphics device exists: Metal always multisamples.
void SetUpRenderingMTL();

void BuildSystemSurfaceMTL(KestoDisplaySurfaceMTL& surface);
void ReleaseSystemSurfaceMTL(KestoDisplaySurfaceMTL& surface);
void BuildTargetSurfaceMTL(KestoDisplaySurfaceMTL& surface);
void ReleaseTargetSurfaceMTL(KestoDisplaySurfaceMTL& surface);
void BuildDepthBufferMTL(KestoDisplaySurfaceMTL& surface);
void ReleaseDepthBufferMTL(KestoDisplaySurfaceMTL& surface);
void BuildEngineBuffersMTL(KestoDisplaySurfaceMTL& surface);
void ReleaseEngineBuffersMTL(KestoDisplaySurfaceMTL& surface);

// Takes the layer's next drawable and points the engine's colour at it.
void StartSurfaceFrameMTL(KestoDisplaySurfaceMTL& surface);
// Lets the drawable go.
void EndSurfaceFrameMTL(KestoDisplaySurfaceMTL& surface);
// Begins the engine's frame on the main display's buffers with the next frame number.
void StartEngineFrameMTL();
// Commits the engine's command buffer with a handler that reports the frame when it completes.
void CommitFrameMTL();
// Screenshot, scaling blit of an offscreen target, and the render delegate's frame hook.
void PreparePresentMTL(KestoDisplaySurfaceMTL& surface);
// Schedules the drawable's presentation on the frame's command buffer.
void PresentMTL(KestoDisplaySurfaceMTL& surface);

// The main display's command queue, which the engine takes its command buffers from.
MTLCommandQueue* KestoMainCommandQueueMTL();
// The number of the frame last handed to the engine (0 before the first).
uint32_t KestoMetalFrameCounter();
