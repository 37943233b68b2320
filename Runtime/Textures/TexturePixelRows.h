#pragma once
// The pixel reads of a texture written out for its common formats: whole rows of RGB24 as RGBA32
// and bilinear samples inside an image, with the same results as the image library's general
// forms (the blitter's conversion, GetImagePixelBilinear) at a fraction of their cost.

#include "Runtime/Foundation/Math/ColorRGBA.h"
#include "Runtime/Textures/Image/TextureFormat.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// i / 255.0f without the division, which the divider turns into most of a sample's cost: 1/255
// split into a head short enough that i * head is exact for every byte and the tail's remainder.
// The sum is then within far less than half a unit of the last place of i / 255, which no byte
// but 0 and 255 (exact either way) brings near a rounding midpoint, so both round alike; the
// static_assert below holds that for every byte.
inline constexpr float kInverse255Head =
    std::bit_cast<float>(std::bit_cast<uint32_t>(1.0f / 255.0f) & 0xFFFFFF00u);
inline constexpr float kInverse255Tail = static_cast<float>(1.0 / 255.0 - static_cast<double>(kInverse255Head));

constexpr float ByteToUnitWithoutDivision(int byte)
{
    return static_cast<float>(byte) * kInverse255Head + static_cast<float>(byte) * kInverse255Tail;
}

static_assert([] {
    for (int i = 0; i < 256; ++i)
        if (ByteToUnitWithoutDivision(i) != kByteToFloat[i])
            return false;
    return true;
}());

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

// The bilinear sample at (u, v) when both taps of each axis lie inside the image and the format is
// Alpha8, RGB24, RGBA32, ARGB32 or BGRA32; false (and out untouched) otherwise, NaN positions
// included. With 0 <= x < width - 1 the truncation is the floor and x0 + 1 < width; the range is
// checked on the float, since converting a position too large for an int is undefined.
[[gnu::always_inline]] inline bool TrySampleBilinearInside(const uint8_t* pixels, int width, int height, int format,
                                                          float u, float v, ColorRGBAf& out)
{
    using namespace TexturePixelRowsDetail;
    const float x = u * static_cast<float>(width);
    const float y = v * static_cast<float>(height);
    if (!(x >= 0.0f && y >= 0.0f && x < static_cast<float>(width - 1) && y < static_cast<float>(height - 1)))
        return false;
    const int x0 = static_cast<int>(x), y0 = static_cast<int>(y);
    const float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
    switch (format)
    {
        case kTexFormatARGB32: out = Sample<kTexFormatARGB32>(pixels, width, x0, y0, fx, fy); return true;
        case kTexFormatRGBA32: out = Sample<kTexFormatRGBA32>(pixels, width, x0, y0, fx, fy); return true;
        case kTexFormatBGRA32: out = Sample<kTexFormatBGRA32>(pixels, width, x0, y0, fx, fy); return true;
        case kTexFormatRGB24: out = Sample<kTexFormatRGB24>(pixels, width, x0, y0, fx, fy); return true;
        case kTexFormatAlpha8: out = Sample<kTexFormatAlpha8>(pixels, width, x0, y0, fx, fy); return true;
        default: return false;
    }
}

#if defined(__SSE2__)
// The four-byte formats (RGBA32, ARGB32, BGRA32) sampled inside the image a lane per channel,
// under the same conditions as TrySampleBilinearInside and with the same result, in r, g, b, a
// order. The taps are widened and brought to 0..1 as ByteToUnitWithoutDivision does (a plain
// multiply by the reciprocal rounds differently for half the bytes), then blended in the general
// form's order; every format shares the arithmetic, and only the final lane order differs.
[[gnu::always_inline]] inline bool TrySampleFourByteInside(const uint8_t* pixels, int width, int height, int format,
                                                          float u, float v, __m128& rgba)
{
    using namespace TexturePixelRowsDetail;
    if (format != kTexFormatRGBA32 && format != kTexFormatARGB32 && format != kTexFormatBGRA32)
        return false;
    const float x = u * static_cast<float>(width);
    const float y = v * static_cast<float>(height);
    if (!(x >= 0.0f && y >= 0.0f && x < static_cast<float>(width - 1) && y < static_cast<float>(height - 1)))
        return false;
    const int x0 = static_cast<int>(x), y0 = static_cast<int>(y);
    const float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
    const uint8_t* row0 = pixels + (static_cast<size_t>(y0) * static_cast<size_t>(width) + x0) * 4;
    const uint8_t* row1 = row0 + static_cast<size_t>(width) * 4;
    const __m128i zero = _mm_setzero_si128();
    const __m128i top = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(row0)), zero);
    const __m128i bottom = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(row1)), zero);
    const __m128 head = _mm_set1_ps(kInverse255Head), tail = _mm_set1_ps(kInverse255Tail);
    const auto unit = [&](__m128i words) {
        const __m128 bytes = _mm_cvtepi32_ps(words);
        return _mm_add_ps(_mm_mul_ps(bytes, head), _mm_mul_ps(bytes, tail));
    };
    const __m128 t00 = unit(_mm_unpacklo_epi16(top, zero)), t10 = unit(_mm_unpackhi_epi16(top, zero));
    const __m128 t01 = unit(_mm_unpacklo_epi16(bottom, zero)), t11 = unit(_mm_unpackhi_epi16(bottom, zero));
    const __m128 wx = _mm_set1_ps(fx), wx1 = _mm_set1_ps(1 - fx);
    const __m128 wy = _mm_set1_ps(fy), wy1 = _mm_set1_ps(1 - fy);
    const __m128 upper = _mm_add_ps(_mm_mul_ps(t00, wx1), _mm_mul_ps(t10, wx));
    const __m128 lower = _mm_add_ps(_mm_mul_ps(t01, wx1), _mm_mul_ps(t11, wx));
    const __m128 mixed = _mm_add_ps(_mm_mul_ps(upper, wy1), _mm_mul_ps(lower, wy));
    if (format == kTexFormatARGB32)
        rgba = _mm_shuffle_ps(mixed, mixed, _MM_SHUFFLE(0, 3, 2, 1));
    else if (format == kTexFormatBGRA32)
        rgba = _mm_shuffle_ps(mixed, mixed, _MM_SHUFFLE(3, 0, 1, 2));
    else
        rgba = mixed;
    return true;
}
#endif
