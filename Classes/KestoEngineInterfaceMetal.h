#pragma once

#include <cstdint>

class MTLTexture;
struct RenderSurfaceMetal;

// The engine's render-surface functions for the shell's Metal side: records of the drawable and
// the depth buffer that the device draws into like any surface, and the screenshot.

// Fills (or makes, when surface is null) a colour record of the texture (retained; may be null
// while no drawable is held). With a Metal device current, the record's texture ID names the
// texture, so that it can be bound like any texture.
RenderSurfaceMetal* KestoCreateColorSurfaceMTL(RenderSurfaceMetal* surface, MTLTexture* texture, int width,
                                               int height, int samples);
RenderSurfaceMetal* KestoCreateDepthSurfaceMTL(RenderSurfaceMetal* surface, MTLTexture* texture, int width,
                                               int height, int samples);
// A storage-less record (no textures, flags 64).
RenderSurfaceMetal* KestoCreateSurfaceWithoutTextureMTL(RenderSurfaceMetal* surface, bool color, int width,
                                                        int height);
// Drops the record's texture ID from the device and frees the record with its textures.
void KestoDestroySurfaceMTL(RenderSurfaceMetal* surface);
// RGBA32 pixels of the back buffer's region (y from the bottom) after the GPU finished the work
// so far; false without a device or when the region cannot be read.
bool KestoReadBackFrameMTL(int x, int y, int width, int height, uint8_t* rgba32);
