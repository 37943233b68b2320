#pragma once

#include "Classes/KestoPlayerInterface.h"

#include <cstdint>

// The player's real interface for the shell's seam: the engine's C functions in the slots, and
// the engine's reach into the platform layer, the graphics device, the script runtime and the
// shell itself installed when the engine is entered.
KestoPlayerInterface MakeKestoEnginePlayerInterface();
// Fills the player's hooks from the platform layer, the device and the script runtime.
void InstallKestoEngineHooks();
// A screenshot request waits for the next presented frame; its capture reads the back buffer
// bound now (and, supersized, renders the frame again).
bool KestoIsScreenshotRequested();
void KestoCaptureScreenshot();
// The game view now measures width by height pixels: screen cameras size themselves by it.
void KestoReportViewSize(int width, int height);
// Draws the GL texture (textureWidth x textureHeight) over the current target of targetWidth x
// targetHeight through the screen manager's blit texture, with the camera window rectangle set
// to the target for the draw.
void KestoBlitToTargetGLES(uint32_t texture, int textureWidth, int textureHeight, int targetWidth, int targetHeight);

// Draws a native texture (a GL name, or a Metal texture's address) of width x height on a quad
// from (x0, y0) to (x1, y1) in clip space of the current target, through the display blit's
// texture and material; a flipped texture's rows run from the top.
void KestoDrawNativeTextureQuad(uintptr_t texture, int width, int height, const float corners[4], bool flipped);

// The engine's Metal functions the shell's frame calls (the device's entry points).
class MTLCommandBuffer;
class MTLTexture;
struct RenderSurfaceMetal;
// The Metal form of KestoBlitToTargetGLES (the texture's rows run from the top).
void KestoBlitToTargetMTL(MTLTexture* texture, int textureWidth, int textureHeight, int targetWidth, int targetHeight);
void KestoBeginFrameMTL(RenderSurfaceMetal* color, RenderSurfaceMetal* depth, uint64_t frameNumber);
// The frame's command buffer, which the shell then owns; the next frame makes a new one.
MTLCommandBuffer* KestoTakeCommandBufferMTL();
MTLCommandBuffer* KestoCurrentCommandBufferMTL();
// Runs where the command buffer's completion handlers run.
void KestoFrameCompletedMTL(uint64_t frameNumber);
void KestoSetBackBufferMTL(RenderSurfaceMetal* color, RenderSurfaceMetal* depth);
void KestoSetRenderTargetMTL(RenderSurfaceMetal* color, RenderSurfaceMetal* depth);
