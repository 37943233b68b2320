#pragma once
// Moves rectangles of pixels between memory surfaces of integer layouts: copies, converts,
// scales (nearest or bilinear, 16.16 fixed point), clears, mirrors rows and places one
// surface into another with clipping. It never allocates; blits on distinct surfaces may run
// on any threads at once.

#include "Runtime/Textures/Image/PixelFormat.h"

#include <cstdint>

enum BlitMode : int
{
    kBlitModeCopy = 0,     // copy or convert; sizes that differ copy the top-left overlap
    kBlitModeNearest = 1,  // scale with nearest sampling when the sizes differ
    kBlitModeBilinear = 2, // scale with bilinear sampling (nearest when the layouts also differ)
};

// Channel bits of ClearSurface.
enum ClearChannels : int
{
    kClearColour = 1,
    kClearAlpha = 2,
    kClearAll = 3,
};

void BlitSurface(const PixelSurface& destination, const PixelSurface& source, int mode);
// colour is 0xAARRGGBB.
void ClearSurface(const PixelSurface& surface, uint32_t colour, int channels);
void FlipSurfaceY(const PixelSurface& surface);
// Places the source's first pixel at (x, y) of the destination, clipped to the destination.
void BlitSurfaceAt(const PixelSurface& destination, int x, int y, const PixelSurface& source);
// True with the overlap in out when the rectangles share at least one pixel.
bool IntersectPixelRects(PixelRect& out, const PixelRect& a, const PixelRect& b);
