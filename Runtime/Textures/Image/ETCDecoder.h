#pragma once
// Software decoding of the ETC2 formats of OpenGL ES 3.0 (RGB, RGB with punch-through alpha,
// RGBA with an EAC alpha block) into RGBA32 pixels.

#include "Runtime/Foundation/Math/ColorRGBA.h"

#include <cstddef>
#include <cstdint>

// Decodes one 8-byte colour block, read as a big-endian word, into 16 pixels in row order
// (pixel x, y of the block at 4 × y + x). Every pixel gets alpha 255, except punch-through
// pixels of an RGBA1 block (punchThrough), which become (0, 0, 0, 0).
void DecodeETCBlock(uint64_t block, ColorRGBA (&colors)[16], bool punchThrough);

// Decodes one 8-byte EAC alpha block into the alpha of 16 pixels in row order.
void DecodeEACAlphaBlock(uint64_t block, ColorRGBA (&colors)[16]);

// Bytes of whole 4 × 4 blocks an image of width × height pixels is stored in; blockBytes is 8
// or 16. 0 for sizes below 1.
size_t GetETCImageBytes(int width, int height, size_t blockBytes);

// Each decodes ceil(width / 4) × ceil(height / 4) blocks in row order from source (which holds
// GetETCImageBytes of them) and writes the width × height pixels of the image into a
// destination whose rows are destinationWidth pixels long; the parts of the last block column
// and row outside the image are not written.
void DecompressETC2RGB(uint8_t* destination, const uint8_t* source, int width, int height, int destinationWidth,
                       int destinationHeight);
void DecompressETC2RGBA1(uint8_t* destination, const uint8_t* source, int width, int height, int destinationWidth,
                         int destinationHeight);
void DecompressETC2RGBA8(uint8_t* destination, const uint8_t* source, int width, int height, int destinationWidth,
                         int destinationHeight);
