#pragma once
// Software decoding of block-compressed images for devices and pixel access that cannot read
// the blocks themselves: PVRTC (formats 30 to 33) and ETC2 (45 to 47).

#include "Runtime/Textures/Image/TextureFormat.h"

#include <cstddef>
#include <cstdint>

// Decodes one image of width × height pixels from the sourceBytes bytes at source into RGBA32
// pixels of a destination that holds destinationWidth × destinationHeight pixels, keeping the
// stored row order; only the image's own pixels are written. False, with nothing written, for
// formats without a software decoder, sizes below 1, a destination smaller than the image, a
// source shorter than the whole blocks the image is decoded from, and PVRTC images whose block
// counts are not powers of two.
bool DecompressTextureImage(int format, int width, int height, const uint8_t* source, size_t sourceBytes,
                            int destinationWidth, int destinationHeight, uint8_t* destination);

// The same for one level of a mip chain; every level decodes alike, so the level is not used.
inline bool DecompressTextureImage(int format, int width, int height, const uint8_t* source, size_t sourceBytes,
                                   int destinationWidth, int destinationHeight, uint8_t* destination, int /*mipLevel*/)
{
    return DecompressTextureImage(format, width, height, source, sourceBytes, destinationWidth, destinationHeight,
                                  destination);
}

// Whether DecompressTextureImage decodes the format.
constexpr bool HasSoftwareDecoder(int format)
{
    return (format >= kTexFormatPVRTC_RGB2 && format <= kTexFormatPVRTC_RGBA4) ||
           (format >= kTexFormatETC2_RGB && format <= kTexFormatETC2_RGBA8);
}
