#pragma once

#include "Runtime/Gfx/Metal/RenderSurfaceMetal.h"

#include <cstdint>

class MTLTexture;

// The engine's render-surface functions for the shell's Metal surfaces: records over the
// shell's textures that the device draws into like any surface, and the screenshot. The
// description's sample count is clamped to 1..4; the shell always sets its back-buffer flag.

// Fills (or makes, when surface is null) a colour record of the texture (retained; may be null
// while no drawable is held), resolving into resolveTexture when that is given. With a Metal
// device current, the record's texture ID names the single-sample texture, so that it can be
// bound like any texture.
RenderSurfaceMetal* KestoCreateColorSurfaceMTL(RenderSurfaceMetal* surface, MTLTexture* texture,
                                               MTLTexture* resolveTexture,
                                               const RenderSurfaceDescriptionMetal& description);
RenderSurfaceMetal* KestoCreateDepthSurfaceMTL(RenderSurfaceMetal* surface, MTLTexture* depthTexture,
                                               MTLTexture* stencilTexture,
                                               const RenderSurfaceDescriptionMetal& description);
// A storage-less record (no textures, flags 64).
RenderSurfaceMetal* KestoCreateSurfaceWithoutTextureMTL(RenderSurfaceMetal* surface, bool color,
                                                        const RenderSurfaceDescriptionMetal& description);
// Drops the record's texture ID from the device and frees the record with its textures.
void KestoDestroySurfaceMTL(RenderSurfaceMetal* surface);
// RGBA32 pixels of the back buffer's region (y from the bottom) after the GPU finished the work
// so far; false without a device or when the region cannot be read.
bool KestoReadBackFrameMTL(int x, int y, int width, int height, uint8_t* rgba32);
