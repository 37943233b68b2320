#include "Kits/ProceduralTextures/KitImages.h"
#include "Kits/ProceduralTextures/ProceduralKit.h"

#include <squish.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace proceduralkit
{
namespace
{
// The smallest PVRTC 4 bpp image is two blocks each way.
constexpr int kPVRTCMinimumSide = 8;

uint8_t Mix(uint8_t a, uint8_t b, uint32_t weight255)
{
    return static_cast<uint8_t>((a * (255u - weight255) + b * weight255 + 127u) / 255u);
}

void MixColor(const uint8_t* a, const uint8_t* b, uint32_t weight255, uint8_t* pixel)
{
    for (int c = 0; c < 4; ++c)
        pixel[c] = Mix(a[c], b[c], weight255);
}

// An integer hash of a lattice point and the seed; the same on every machine.
uint32_t LatticeHash(uint32_t x, uint32_t y, uint32_t seed)
{
    uint32_t h = x * 0x8DA6B343u ^ y * 0xD8163841u ^ seed * 0xCB1AB31Fu;
    h ^= h >> 13;
    h *= 0x5BD1E995u;
    h ^= h >> 15;
    return h & 0xFFu;
}

// Value noise: lattice values blended with an integer smoothstep, in 1/256 steps.
uint32_t NoiseAt(int x, int y, int width, int height, uint32_t cells, uint32_t seed)
{
    const uint32_t fx = static_cast<uint32_t>(x) * cells * 256u / static_cast<uint32_t>(width);
    const uint32_t fy = static_cast<uint32_t>(y) * cells * 256u / static_cast<uint32_t>(height);
    const uint32_t cx = fx >> 8, cy = fy >> 8;
    const auto smooth = [](uint32_t t) { return (t * t * (768u - 2u * t)) >> 16; };
    const uint32_t tx = smooth(fx & 255u), ty = smooth(fy & 255u);
    const uint32_t x1 = (cx + 1) % cells, y1 = (cy + 1) % cells;
    const uint32_t v00 = LatticeHash(cx, cy, seed), v10 = LatticeHash(x1, cy, seed);
    const uint32_t v01 = LatticeHash(cx, y1, seed), v11 = LatticeHash(x1, y1, seed);
    const uint32_t top = v00 * (256u - tx) + v10 * tx;
    const uint32_t bottom = v01 * (256u - tx) + v11 * tx;
    return (top * (256u - ty) + bottom * ty) >> 16;
}

void BoxFilterLevel(const uint8_t* source, int width, int height, uint8_t* destination)
{
    const int w = std::max(1, width / 2), h = std::max(1, height / 2);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 4; ++c)
            {
                const int x0 = std::min(2 * x, width - 1), x1 = std::min(2 * x + 1, width - 1);
                const int y0 = std::min(2 * y, height - 1), y1 = std::min(2 * y + 1, height - 1);
                const uint32_t sum = source[(y0 * width + x0) * 4 + c] + source[(y0 * width + x1) * 4 + c] +
                                     source[(y1 * width + x0) * 4 + c] + source[(y1 * width + x1) * 4 + c];
                destination[(y * w + x) * 4 + c] = static_cast<uint8_t>((sum + 2) / 4);
            }
}

uint32_t Spread(uint32_t value)
{
    uint32_t spread = 0;
    for (int bit = 0; bit < 16; ++bit)
        spread |= ((value >> bit) & 1u) << (2 * bit);
    return spread;
}

// Z-order of the blocks: column and row bits interleave over the smaller count, the larger
// coordinate's remaining bits follow.
uint32_t PVRTCBlockIndex(uint32_t column, uint32_t row, uint32_t countX, uint32_t countY)
{
    const uint32_t smaller = std::min(countX, countY);
    const int interleaved = std::countr_zero(smaller);
    const uint32_t mask = smaller - 1;
    const uint32_t rest = countX > countY ? column : row;
    return Spread(column & mask) | Spread(row & mask) << 1 | (rest >> interleaved) << (2 * interleaved);
}

// An 8-bit value rounded to the nearest of `bits` bits.
uint32_t Quantise(uint32_t value, int bits)
{
    const uint32_t top = (1u << bits) - 1u;
    return (value * top + 127u) / 255u;
}

// Both block colours in the word's opaque form (5:5:4 and 5:5:5) or translucent form
// (3:4:4:3 and 3:4:4:4), chosen by the average's alpha.
uint32_t PVRTCColorWord(const uint32_t average[4])
{
    if (average[3] >= 248)
    {
        const uint32_t r = Quantise(average[0], 5), g = Quantise(average[1], 5);
        const uint32_t a = 0x8000u | r << 10 | g << 5 | Quantise(average[2], 4) << 1;
        const uint32_t b = 0x8000u | r << 10 | g << 5 | Quantise(average[2], 5);
        return a | b << 16;
    }
    const uint32_t alpha = Quantise(average[3], 3), r = Quantise(average[0], 4), g = Quantise(average[1], 4);
    const uint32_t a = alpha << 12 | r << 8 | g << 4 | Quantise(average[2], 3) << 1;
    const uint32_t b = alpha << 12 | r << 8 | g << 4 | Quantise(average[2], 4);
    return a | b << 16;
}

void WriteLittleEndian32(uint8_t* at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<uint8_t>(value >> (8 * i));
}

int SquishFlags(int32_t format)
{
    return (format == kOutputDXT1 ? squish::kDxt1 : squish::kDxt5) | squish::kColourRangeFit;
}
} // namespace

void GenerateImage(const LinkedSource& source, const GeneratorValues& values, int width, int height, uint8_t* rgba)
{
    const uint32_t cells = std::max(1u, source.cells);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            uint8_t* pixel = rgba + (static_cast<size_t>(y) * width + x) * 4;
            switch (source.generator)
            {
                case Generator::Constant: std::memcpy(pixel, source.colorA, 4); break;
                case Generator::Checker:
                {
                    const uint32_t cx = static_cast<uint32_t>(x) * cells / static_cast<uint32_t>(width);
                    const uint32_t cy = static_cast<uint32_t>(y) * cells / static_cast<uint32_t>(height);
                    std::memcpy(pixel, ((cx + cy) & 1u) ? source.colorB : source.colorA, 4);
                    break;
                }
                case Generator::Noise:
                    MixColor(source.colorA, source.colorB,
                             NoiseAt(x, y, width, height, cells, static_cast<uint32_t>(values.seed)), pixel);
                    break;
                case Generator::Gradient:
                {
                    // Position across the width, moved by the time and wrapped, in 1/256 steps.
                    const float shifted = static_cast<float>(x) / static_cast<float>(width) + values.time;
                    const float wrapped = std::isfinite(shifted) ? shifted - std::floor(shifted) : 0.0f;
                    MixColor(source.colorA, source.colorB, static_cast<uint32_t>(wrapped * 255.0f), pixel);
                    break;
                }
                case Generator::Image:
                {
                    if (values.image == nullptr || values.imageWidth <= 0 || values.imageHeight <= 0)
                    {
                        std::memset(pixel, 0, 4);
                        break;
                    }
                    const int sx = x * values.imageWidth / width, sy = y * values.imageHeight / height;
                    std::memcpy(pixel, values.image + (static_cast<size_t>(sy) * values.imageWidth + sx) * 4, 4);
                    break;
                }
            }
        }
}

int FullMipCount(int width, int height)
{
    return std::bit_width(static_cast<uint32_t>(std::max(std::max(width, height), 1)));
}

size_t OutputLevelSize(int32_t format, int width, int height)
{
    switch (format)
    {
        case kOutputPVRTC4:
            return static_cast<size_t>(std::max(width, kPVRTCMinimumSide)) * std::max(height, kPVRTCMinimumSide) / 2;
        case kOutputDXT1: return static_cast<size_t>((width + 3) / 4) * ((height + 3) / 4) * 8;
        case kOutputDXT5: return static_cast<size_t>((width + 3) / 4) * ((height + 3) / 4) * 16;
        default: return static_cast<size_t>(width) * height * 4;
    }
}

void EncodePVRTC4Level(const uint8_t* rgba, int width, int height, uint8_t* destination)
{
    const int side = kPVRTCMinimumSide;
    const uint32_t countX = static_cast<uint32_t>(std::max(width, side) / 4);
    const uint32_t countY = static_cast<uint32_t>(std::max(height, side) / 4);
    for (uint32_t row = 0; row < countY; ++row)
        for (uint32_t column = 0; column < countX; ++column)
        {
            uint32_t sum[4] = {};
            // A level smaller than the minimum repeats its edge pixels over the blocks it lacks.
            for (int y = 0; y < 4; ++y)
                for (int x = 0; x < 4; ++x)
                {
                    const int px = std::min(static_cast<int>(column) * 4 + x, width - 1);
                    const int py = std::min(static_cast<int>(row) * 4 + y, height - 1);
                    for (int c = 0; c < 4; ++c)
                        sum[c] += rgba[(static_cast<size_t>(py) * width + px) * 4 + c];
                }
            uint32_t average[4];
            for (int c = 0; c < 4; ++c)
                average[c] = (sum[c] + 8) / 16;
            uint8_t* block = destination + static_cast<size_t>(PVRTCBlockIndex(column, row, countX, countY)) * 8;
            WriteLittleEndian32(block, 0);
            WriteLittleEndian32(block + 4, PVRTCColorWord(average));
        }
}

void EncodeOutput(int32_t format, const uint8_t* rgba, int width, int height, int levels, uint8_t* destination)
{
    std::vector<uint8_t> current(rgba, rgba + static_cast<size_t>(width) * height * 4);
    std::vector<uint8_t> next;
    int w = width, h = height;
    for (int level = 0; level < levels; ++level)
    {
        switch (format)
        {
            case kOutputPVRTC4: EncodePVRTC4Level(current.data(), w, h, destination); break;
            case kOutputDXT1:
            case kOutputDXT5: squish::CompressImage(current.data(), w, h, destination, SquishFlags(format)); break;
            default: std::memcpy(destination, current.data(), current.size()); break;
        }
        destination += OutputLevelSize(format, w, h);
        if (level + 1 < levels)
        {
            next.resize(static_cast<size_t>(std::max(1, w / 2)) * std::max(1, h / 2) * 4);
            BoxFilterLevel(current.data(), w, h, next.data());
            current.swap(next);
            w = std::max(1, w / 2);
            h = std::max(1, h / 2);
        }
    }
}
} // namespace proceduralkit
