#pragma once
// Software decoding of block-compressed images for devices and pixel access that cannot read
// the blocks themselves.

#include <cstdint>

// Decodes one image of width × height pixels into 32-bit RGBA pixels of a destination that
// holds destinationWidth × destinationHeight pixels (at least the image, at least one block).
// False, with nothing written, for formats without a software decoder.
bool DecompressTextureImage(int format, int width, int height, const uint8_t* source, int destinationWidth,
                            int destinationHeight, uint8_t* destination);
