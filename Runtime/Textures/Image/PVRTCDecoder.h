#pragma once
// Software decoding of PVRTC (version 1, 2 and 4 bits per pixel) images into RGBA32 pixels, for
// devices that cannot sample the format and for reading compressed levels.

#include <cstddef>
#include <cstdint>

// The bits of a block column spread to the even bit positions of a twiddled index.
constexpr uint32_t PVRTCTwiddleX(uint32_t column)
{
    uint32_t spread = 0;
    for (int bit = 0; bit < 16; ++bit)
        spread |= ((column >> bit) & 1u) << (2 * bit);
    return spread;
}

// The bits of a block row spread to the odd bit positions of a twiddled index.
constexpr uint32_t PVRTCTwiddleY(uint32_t row)
{
    return PVRTCTwiddleX(row) << 1;
}

// Index of block (column, row) in the Z-order the blocks are stored in: column and row bits
// interleave over the smaller block count, the larger coordinate's remaining bits follow.
// Both counts are powers of two.
uint32_t GetPVRTCBlockIndex(uint32_t column, uint32_t row, uint32_t blockCountX, uint32_t blockCountY);

// One block colour widened to red, green and blue of 5 bits and alpha of 4 bits.
struct PVRTCColor
{
    int r = 0;
    int g = 0;
    int b = 0;
    int a = 0;
};

// Colours A (bits 1-15) and B (bits 16-31) of a block's colour word.
void PVRTCUnpackColors(uint32_t colorWord, PVRTCColor& colorA, PVRTCColor& colorB);

struct PVRTCImageShape
{
    int blockWidth = 4;  // 8 for 2 bpp
    int blockCountX = 0; // max(2, width / block width)
    int blockCountY = 0; // max(2, height / 4)
};

PVRTCImageShape GetPVRTCImageShape(int width, int height, bool twoBitsPerPixel);

// Bytes of the blocks an image of this size is decoded from; 0 when its block counts are not
// powers of two or the image does not fit its blocks (such an image cannot be decoded).
size_t GetPVRTCDecodedBytes(int width, int height, bool twoBitsPerPixel);

// Decodes width × height pixels (the image wraps at the edges of its blocks) into a destination
// whose rows are destinationWidth pixels long. The caller has checked GetPVRTCDecodedBytes
// against the source's size.
void DecompressPVRTC(const uint8_t* source, int width, int height, bool twoBitsPerPixel, uint8_t* destination,
                     int destinationWidth);
