#pragma once
// Software decoding of DXT1, DXT3 and DXT5 blocks (through libsquish) for pixel access. Block
// rows hold (width + 3) / 4 blocks, as the size rules store them.

#include "Runtime/Foundation/Math/ColorRGBA.h"

#include <cstddef>
#include <cstdint>

size_t GetDXTBlockBytes(int format);
const uint8_t* GetDXTBlockAt(const uint8_t* pixels, int width, int format, int blockX, int blockY);
// Decodes one block into 16 colours, row by row.
void DecodeDXTBlock(int format, const uint8_t* block, ColorRGBA (&out)[16]);
// Compresses RGBA32 pixels (rows of width × 4 bytes) into DXT1, DXT3 or DXT5 blocks laid out as
// the size rules store them; a partial last block column or row is padded by the library.
void CompressDXTImage(int format, const uint8_t* rgba, int width, int height, uint8_t* blocks);
