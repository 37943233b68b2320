#pragma once

#include "Runtime/Gfx/Metal/RenderSurfaceMetal.h"

#include <cstdint>

class MTLCommandBuffer;
class MTLCommandQueue;
class MTLDevice;
class MTLRenderCommandEncoder;
struct MTLClass;

// The render-pass module of the Metal device: the active render targets, the frame's command
// buffer and the open render encoder. Passes open lazily at the first clear or draw after the
// targets were set; a clear before that becomes the pass's load action. One per process.

constexpr int kMetalMaxColorTargets = 4;

// Compared bytewise, so every instance is zeroed before it is filled.
struct MetalTargetSet
{
    RenderSurfaceMetal* colors[kMetalMaxColorTargets];
    RenderSurfaceMetal* depth;
    int32_t colorCount;
    int32_t mipLevel;
    int32_t face;
};
// A zeroed set of the given targets (face clamped to 0..5).
MetalTargetSet MakeMetalTargetSet(int colorCount, RenderSurfaceMetal* const* colors, RenderSurfaceMetal* depth,
                                  int mipLevel, int face);

enum class MetalEncoderState : int32_t
{
    TargetsSet = 0,
    PassOpen = 1,
    PassEnded = 2,
};

// Starts the module on the device (retained) with the render-pass descriptor class, and
// empties it again (ending nothing: the caller ends the pass first).
void MetalRenderPassStart(MTLDevice* device, const MTLClass* renderPassDescriptorClass);
void MetalRenderPassShutdown();

void MetalEnsureCommandBuffer();
MTLCommandBuffer* MetalCurrentCommandBuffer();
// The open render encoder; null when no pass is open.
MTLRenderCommandEncoder* MetalCurrentRenderEncoder();
// Hands the frame's command buffer to the caller, who owns the reference; the next frame makes
// a new one. An open pass is ended first.
MTLCommandBuffer* MetalTakeCommandBuffer();

void MetalSetRenderTargetsDirect(const MetalTargetSet& set);
const MetalTargetSet& MetalActiveTargetSet();
MetalEncoderState MetalGetEncoderState();
void MetalEnsureRenderPass();
// flags: bit 0 colour, bit 1 depth, bit 2 stencil.
void MetalBeginRenderPass(uint32_t clearFlags, const float clearColor[4], int clearStencil, float clearDepth);
void MetalEndRenderPass();
// Before the CPU reads or copies what was drawn: the active surfaces keep their contents for
// the next pass (load and store bytes 0), the open encoder ends, and the targets stay set with
// no pass open, so the next draw opens a new pass on them.
void MetalEndPassKeepingTargets();
// Commits the pending command buffer and waits until the GPU finished it; the next work goes
// into a new command buffer from the shell's queue.
void MetalCommitAndWait();
// Rectangles: x, y, width, height.
void MetalSetViewport(const int rect[4]);
void MetalSetScissorRect(const int rect[4]);
void MetalDisableScissor();
void MetalGetViewport(int outRect[4]);
void MetalGetScissorRect(int outRect[4]);
// Width and height of mip level 0 of active colour surface 0; 0 when none is current.
int MetalCurrentTargetWidth();
int MetalCurrentTargetHeight();

// Copies the plain fields of both records into the module's back-buffer records and retains
// their textures (replacing the previous ones).
void MetalSetBackBufferSurfaces(const RenderSurfaceMetal* color, const RenderSurfaceMetal* depth);
RenderSurfaceMetal* MetalBackBufferColor();
RenderSurfaceMetal* MetalBackBufferDepth();
