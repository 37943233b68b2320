#pragma once
// The pixel reads of a texture written out for its common formats: whole rows of RGB24 as RGBA32
// and bilinear samples inside an image, with the same results as the image library's general
// forms (the blitter's conversion, GetImagePixelBilinear) at a fraction of their cost.

#include "Runtime/Foundation/Math/ColorRGBA.h"
#include "Runtime/Textures/Image/TextureFormat.h"

#include <array>
#include <cstddef>
#include <cstdint>

// count RGB24 pixels to RGBA32 with alpha 255.
void ConvertRGB24ToRGBA32(const uint8_t* source, uint8_t* destination, size_t count);

namespace TexturePixelRowsDetail
{
// i / 255.0f for every byte: the same floats the general form divides out.
inline constexpr std::array<float, 256> kByteToFloat = [] {
    std::array<float, 256> table{};
    for (int i = 0; i < 256; ++i)
        table[i] = static_cast<float>(i) / 255.0f;
    return table;
}();

struct Tap
{
    uint8_t r, g, b, a;
};

template <int Format>
inline Tap ReadTap(const uint8_t* at)
{
    if constexpr (Format == kTexFormatAlpha8)
        return {255, 255, 255, at[0]};
    else if constexpr (Format == kTexFormatRGB24)
        return {at[0], at[1], at[2], 255};
    else if constexpr (Format == kTexFormatRGBA32)
        return {at[0], at[1], at[2], at[3]};
    else if constexpr (Format == kTexFormatARGB32)
        return {at[1], at[2], at[3], at[0]};
    else
        return {at[2], at[1], at[0], at[3]}; // BGRA32
}

template <int Format>
[[gnu::always_inline]] inline ColorRGBAf Sample(const uint8_t* pixels, int width, int x0, int y0, float fx, float fy)
{
    constexpr size_t bytes = static_cast<size_t>(GetBytesPerPixel(Format));
    const uint8_t* row0 = pixels + (static_cast<size_t>(y0) * static_cast<size_t>(width) + x0) * bytes;
    const uint8_t* row1 = row0 + static_cast<size_t>(width) * bytes;
    const Tap t00 = ReadTap<Format>(row0), t10 = ReadTap<Format>(row0 + bytes);
    const Tap t01 = ReadTap<Format>(row1), t11 = ReadTap<Format>(row1 + bytes);
    // The general form's blend, term for term.
    const auto mix = [&](uint8_t a, uint8_t b, uint8_t c, uint8_t d) {
        return (kByteToFloat[a] * (1 - fx) + kByteToFloat[b] * fx) * (1 - fy) +
               (kByteToFloat[c] * (1 - fx) + kByteToFloat[d] * fx) * fy;
    };
    return ColorRGBAf(mix(t00.r, t10.r, t01.r, t11.r), mix(t00.g, t10.g, t01.g, t11.g),
                      mix(t00.b, t10.b, t01.b, t11.b), mix(t00.a, t10.a, t01.a, t11.a));
}
} // namespace TexturePixelRowsDetail

// Whether both taps of each axis of the bilinear sample at (u, v) lie inside the image and the
// format is Alpha8, RGB24, RGBA32, ARGB32 or BGRA32 (NaN positions are not inside).
inline bool CanSampleBilinearInside(int width, int height, int format, float u, float v)
{
    const float x = u * static_cast<float>(width);
    const float y = v * static_cast<float>(height);
    if (!(x >= 0.0f && y >= 0.0f && x < static_cast<float>(width - 1) && y < static_cast<float>(height - 1)))
        return false;
    if (static_cast<int>(x) + 1 >= width || static_cast<int>(y) + 1 >= height)
        return false;
    return format == kTexFormatAlpha8 || format == kTexFormatRGB24 || format == kTexFormatRGBA32 ||
           format == kTexFormatARGB32 || format == kTexFormatBGRA32;
}

// The sample where CanSampleBilinearInside allows it. Inline, so that the caller keeps the colour
// in registers.
[[gnu::always_inline]] inline ColorRGBAf SampleBilinearInside(const uint8_t* pixels, int width, int height,
                                                              int format, float u, float v)
{
    using namespace TexturePixelRowsDetail;
    const float x = u * static_cast<float>(width);
    const float y = v * static_cast<float>(height);
    const int x0 = static_cast<int>(x), y0 = static_cast<int>(y);
    const float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
    switch (format)
    {
        case kTexFormatAlpha8: return Sample<kTexFormatAlpha8>(pixels, width, x0, y0, fx, fy);
        case kTexFormatRGB24: return Sample<kTexFormatRGB24>(pixels, width, x0, y0, fx, fy);
        case kTexFormatRGBA32: return Sample<kTexFormatRGBA32>(pixels, width, x0, y0, fx, fy);
        case kTexFormatARGB32: return Sample<kTexFormatARGB32>(pixels, width, x0, y0, fx, fy);
        default: return Sample<kTexFormatBGRA32>(pixels, width, x0, y0, fx, fy);
    }
}
