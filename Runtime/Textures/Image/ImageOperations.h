#pragma once
// Image operations by texture format: blits between views, clears, flips, mip-map generation,
// edge padding and moves of whole blocks of block-compressed images.

#include "Runtime/Foundation/Math/ColorRGBA.h"
#include "Runtime/Textures/Image/ImageBlitter.h"
#include "Runtime/Textures/Image/ImageView.h"

#include <cstdint>

// The blitter's surface for a view (layout of its texture format).
PixelSurface GetPixelSurface(const ImageView& view);

// Copies, converts or scales (mode as BlitSurface) when both views have pixels.
void BlitImage(const ImageView& destination, const ImageView& source, int mode);
void FlipImageY(const ImageView& view);
void BlitImageAt(const ImageView& destination, int x, int y, const ImageView& source);
// channels: kClearColour, kClearAlpha or both.
void ClearImage(const ImageView& view, const ColorRGBA& colour, int channels);

// Fills the levels after the first in place: each level follows the previous one in the block,
// depth slices of height rows. Formats without pixels are left untouched.
void GenerateMipMaps(uint8_t* pixels, int width, int height, int depth, int format);

// Repeats the last used column to the right and the last used row below it.
void PadImageEdges(const ImageView& view, int usedWidth, int usedHeight);

// Copies the block rows of a source image into a wider and taller destination placed at the
// target block, zeroing the rest of each destination row and the rows below when asked.
void CopyCompressedBlocks(int format, const uint8_t* source, int sourceWidth, int sourceHeight, uint8_t* destination,
                          int destinationWidth, int destinationHeight, bool clearRest);

// Writes each 8-byte DXT1 block as a 16-byte DXT5 block with an opaque alpha block.
void ExpandDXT1BlocksToDXT5(const uint8_t* source, int sourceWidth, int sourceHeight, uint8_t* destination,
                            int destinationWidth);
