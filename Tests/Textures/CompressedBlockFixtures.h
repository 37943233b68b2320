#pragma once
// Compressed blocks built bit by bit for the decoder tests and the seeds of their fuzz driver:
// ETC2 blocks of each mode, and PVRTC images set block by block.

#include "Runtime/Textures/Image/PVRTCDecoder.h"
#include "Runtime/Textures/Image/TextureDecompression.h"
#include "Runtime/Textures/Image/TextureFormat.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace CompressedBlockFixtures
{
// What destinations hold before a decode, to see which bytes it wrote.
constexpr uint8_t kUntouched = 0xCD;

// A block as the big-endian 64-bit word the standard numbers its bits in.
struct BlockBits
{
    uint64_t word = 0;

    BlockBits& Set(int lowBit, int count, uint64_t value)
    {
        const uint64_t mask = ((uint64_t(1) << count) - 1) << lowBit;
        word = (word & ~mask) | ((value << lowBit) & mask);
        return *this;
    }
    // Index value 0..3 of block pixel (x, y): high bit at 16 + 4x + y, low bit at 4x + y.
    BlockBits& Index(int x, int y, uint32_t value)
    {
        return Set(16 + x * 4 + y, 1, value >> 1).Set(x * 4 + y, 1, value & 1u);
    }
    BlockBits& Indices(std::initializer_list<std::array<int, 3>> pixels)
    {
        for (const auto& p : pixels)
            Index(p[0], p[1], static_cast<uint32_t>(p[2]));
        return *this;
    }
};

inline void AppendBigEndian(std::vector<uint8_t>& bytes, uint64_t word)
{
    for (int byte = 7; byte >= 0; --byte)
        bytes.push_back(static_cast<uint8_t>(word >> (8 * byte)));
}

// Individual: 4-bit bases (A, 5, 0) and (3, C, F), tables 0 and 7, sub-blocks side by side.
inline BlockBits IndividualBlock()
{
    return BlockBits{}
        .Set(60, 4, 0xA).Set(56, 4, 0x3).Set(52, 4, 0x5).Set(48, 4, 0xC).Set(44, 4, 0x0).Set(40, 4, 0xF)
        .Set(37, 3, 0).Set(34, 3, 7).Set(33, 1, 0).Set(32, 1, 0)
        .Indices({{1, 2, 3}, {2, 1, 1}, {3, 3, 2}});
}

// Differential: base (20, 10, 0) with deltas (-3, +3, 0), tables 2 and 5, sub-blocks one above
// the other. Bit 33 is the differential bit, and in punch-through blocks the opaque bit.
inline BlockBits DifferentialBlock(bool bit33)
{
    return BlockBits{}
        .Set(59, 5, 20).Set(56, 3, 0b101).Set(51, 5, 10).Set(48, 3, 0b011).Set(43, 5, 0).Set(40, 3, 0)
        .Set(37, 3, 2).Set(34, 3, 5).Set(33, 1, bit33 ? 1 : 0).Set(32, 1, 1)
        .Indices({{1, 0, 2}, {3, 1, 1}, {0, 3, 1}, {2, 2, 3}});
}

// T: red 2 with delta -3 overflows. Colours (9, 4, F) and (8, 8, 8), distance index 3 (16);
// pixel indices pick the paint colours directly.
inline BlockBits TBlock(bool bit33)
{
    return BlockBits{}
        .Set(61, 3, 0).Set(59, 2, 0b10).Set(58, 1, 1).Set(56, 2, 0b01).Set(52, 4, 0x4).Set(48, 4, 0xF)
        .Set(44, 4, 0x8).Set(40, 4, 0x8).Set(36, 4, 0x8).Set(34, 2, 0b01).Set(33, 1, bit33 ? 1 : 0).Set(32, 1, 1)
        .Indices({{1, 0, 1}, {2, 0, 2}, {3, 0, 3}});
}

// H: red 5 + 3 fits, green 29 + 3 overflows. Colours (5, 6, E) and (2, 3, 4); distance index
// (1, 0) and 1 as the first colour is the larger: 5 (32).
inline BlockBits HBlock(bool bit33)
{
    return BlockBits{}
        .Set(63, 1, 0).Set(59, 4, 0x5).Set(56, 3, 0b011).Set(53, 3, 0b111).Set(52, 1, 0).Set(51, 1, 1)
        .Set(50, 1, 0).Set(47, 3, 0b110).Set(43, 4, 0x2).Set(39, 4, 0x3).Set(35, 4, 0x4).Set(34, 1, 1)
        .Set(33, 1, bit33 ? 1 : 0).Set(32, 1, 0)
        .Indices({{1, 0, 1}, {2, 0, 2}, {3, 0, 3}});
}

// Planar: red and green fit, blue 31 + 3 overflows. Origin (32, 16, 31), horizontal (63, 0, 32),
// vertical (0, 127, 32) in 6/7/6 bits.
inline BlockBits PlanarBlock(bool bit33)
{
    return BlockBits{}
        .Set(63, 1, 0).Set(57, 6, 0b100000).Set(56, 1, 0).Set(55, 1, 0).Set(49, 6, 0b010000).Set(48, 1, 0)
        .Set(45, 3, 0b111).Set(43, 2, 0b11).Set(42, 1, 0).Set(39, 3, 0b111).Set(34, 5, 0b11111).Set(33, 1, bit33 ? 1 : 0)
        .Set(32, 1, 1).Set(25, 7, 0).Set(19, 6, 32).Set(13, 6, 0).Set(6, 7, 127).Set(0, 6, 32);
}

// Colour A: opaque red, green (5 bits) and blue (4 bits) at bits 1-15.
constexpr uint32_t OpaqueColorA(uint32_t r, uint32_t g, uint32_t b4)
{
    return 0x8000u | r << 10 | g << 5 | b4 << 1;
}

// Colour B: opaque red, green and blue of 5 bits at bits 16-31.
constexpr uint32_t OpaqueColorB(uint32_t r, uint32_t g, uint32_t b)
{
    return (0x8000u | r << 10 | g << 5 | b) << 16;
}

// An image of blocks set one by one (all zero at first), stored in the decoder's block order.
struct PVRTCImage
{
    int width, height;
    bool twoBitsPerPixel;
    int countX, countY;
    std::vector<uint8_t> bytes;

    PVRTCImage(int w, int h, bool twoBpp)
        : width(w), height(h), twoBitsPerPixel(twoBpp), countX(GetPVRTCImageShape(w, h, twoBpp).blockCountX),
          countY(GetPVRTCImageShape(w, h, twoBpp).blockCountY), bytes(static_cast<size_t>(countX) * countY * 8)
    {
    }

    void SetBlock(int column, int row, uint32_t modulation, uint32_t color)
    {
        uint8_t* at = bytes.data() + GetPVRTCBlockIndex(column, row, countX, countY) * 8;
        for (int byte = 0; byte < 4; ++byte)
        {
            at[byte] = static_cast<uint8_t>(modulation >> (8 * byte));
            at[4 + byte] = static_cast<uint8_t>(color >> (8 * byte));
        }
    }

    void SetAll(uint32_t modulation, uint32_t color)
    {
        for (int row = 0; row < countY; ++row)
            for (int column = 0; column < countX; ++column)
                SetBlock(column, row, modulation, color);
    }

    int Format() const { return twoBitsPerPixel ? kTexFormatPVRTC_RGBA2 : kTexFormatPVRTC_RGBA4; }

    // Decodes into a destination of exactly the image's size.
    std::vector<uint8_t> Decode() const
    {
        std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4, kUntouched);
        EXPECT_TRUE(DecompressTextureImage(Format(), width, height, bytes.data(), bytes.size(), width, height,
                                           pixels.data()));
        return pixels;
    }
};

} // namespace CompressedBlockFixtures
