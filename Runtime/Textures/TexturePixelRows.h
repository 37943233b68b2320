#pragma once
// The pixel reads of a texture written out for its common formats: whole rows of RGB24 as RGBA32
// and bilinear samples inside an image, with the same results as the image library's general
// forms (the blitter's conversion, GetImagePixelBilinear) at a fraction of their cost.

#include "Runtime/Foundation/Math/ColorRGBA.h"
#include "Runtime/Textures/Image/TextureFormat.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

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

// i / 255.0f without the division, which the divider turns into most of a sample's cost. A
// multiply by 1/255 rounds differently for half the bytes; tripled first (exact in a word), every
// byte rounds alike under a multiply by 1/765, as the static_assert below holds.
inline constexpr float kInverse765 = 1.0f / 765.0f;

static_assert([] {
    for (int i = 0; i < 256; ++i)
        if (static_cast<float>(3 * i) * kInverse765 != kByteToFloat[i])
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
[[gnu::always_inline]] inline ColorRGBAf SampleTaps(const uint8_t* pixels, int width, int x0, int y0, float fx, float fy)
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
    using TexturePixelRowsDetail::SampleTaps;
    const float x = u * static_cast<float>(width);
    const float y = v * static_cast<float>(height);
    if (!(x >= 0.0f && y >= 0.0f && x < static_cast<float>(width - 1) && y < static_cast<float>(height - 1)))
        return false;
    const int x0 = static_cast<int>(x), y0 = static_cast<int>(y);
    const float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
    switch (format)
    {
        case kTexFormatARGB32: out = SampleTaps<kTexFormatARGB32>(pixels, width, x0, y0, fx, fy); return true;
        case kTexFormatRGBA32: out = SampleTaps<kTexFormatRGBA32>(pixels, width, x0, y0, fx, fy); return true;
        case kTexFormatBGRA32: out = SampleTaps<kTexFormatBGRA32>(pixels, width, x0, y0, fx, fy); return true;
        case kTexFormatRGB24: out = SampleTaps<kTexFormatRGB24>(pixels, width, x0, y0, fx, fy); return true;
        case kTexFormatAlpha8: out = SampleTaps<kTexFormatAlpha8>(pixels, width, x0, y0, fx, fy); return true;
        default: return false;
    }
}

#if defined(__SSE2__)
namespace TexturePixelRowsDetail
{
// Two neighbouring RGB24 taps as r g b 255 r g b 255, read without touching the bytes after
// them (the last taps of an image end its data).
inline __m128i WidenRGB24Pair(const uint8_t* at)
{
    uint32_t low = 0;
    uint16_t high = 0;
    std::memcpy(&low, at, 4);
    std::memcpy(&high, at + 4, 2);
    const uint64_t first = (low & 0x00FFFFFFu) | 0xFF000000u;
    const uint64_t second = (low >> 24 | static_cast<uint32_t>(high) << 8) | 0xFF000000u;
    return _mm_set_epi64x(0, static_cast<int64_t>(first | second << 32));
}

// Two neighbouring Alpha8 taps as 255 255 255 a 255 255 255 a.
inline __m128i WidenAlpha8Pair(const uint8_t* at)
{
    const uint64_t pair = (0x00FFFFFFu | static_cast<uint64_t>(at[0]) << 24) |
                          (0x00FFFFFFu | static_cast<uint64_t>(at[1]) << 24) << 32;
    return _mm_set_epi64x(0, static_cast<int64_t>(pair));
}

// Whole vectors of the sampler's constants: one load each, where a broadcast takes two steps.
alignas(16) inline constexpr float kOnes[4] = {1.0f, 1.0f, 1.0f, 1.0f};
alignas(16) inline constexpr float kInverse765s[4] = {kInverse765, kInverse765, kInverse765, kInverse765};

template <size_t bytes>
[[gnu::always_inline]] inline bool SampleInsideVector(const uint8_t* pixels, int width, int height, int format, float u,
                                                      float v, ColorRGBAf& out)
{
    // One move to the vector unit for both sides (one load, where they lie side by side).
    const uint64_t sides = static_cast<uint32_t>(width) | static_cast<uint64_t>(static_cast<uint32_t>(height)) << 32;
    const __m128 size = _mm_cvtepi32_ps(_mm_set_epi64x(0, static_cast<int64_t>(sides)));
    const __m128 xy = _mm_mul_ps(_mm_setr_ps(u, v, 0.0f, 0.0f), size);
    // NaN fails the comparison; a position past an int truncates to INT32_MIN, which the
    // integer range check below refuses, so no conversion is undefined.
    if ((_mm_movemask_ps(_mm_cmpge_ps(xy, _mm_setzero_ps())) & 3) != 3)
        return false;
    const __m128i xy0 = _mm_cvttps_epi32(xy);
    const uint64_t both = static_cast<uint64_t>(_mm_cvtsi128_si64(xy0));
    const int x0 = static_cast<int32_t>(static_cast<uint32_t>(both)), y0 = static_cast<int32_t>(both >> 32);
    if (x0 < 0 || y0 < 0 || x0 >= width - 1 || y0 >= height - 1)
        return false;
    const __m128 fraction = _mm_sub_ps(xy, _mm_cvtepi32_ps(xy0));
    const __m128 rest = _mm_sub_ps(_mm_load_ps(kOnes), fraction);
    const uint8_t* row0 = pixels + (static_cast<size_t>(y0) * static_cast<size_t>(width) + static_cast<size_t>(x0)) * bytes;
    const uint8_t* row1 = row0 + static_cast<size_t>(width) * bytes;
    __m128i topPair, bottomPair;
    if constexpr (bytes == 4)
    {
        topPair = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(row0));
        bottomPair = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(row1));
    }
    else if constexpr (bytes == 3)
    {
        topPair = WidenRGB24Pair(row0);
        bottomPair = WidenRGB24Pair(row1);
    }
    else
    {
        topPair = WidenAlpha8Pair(row0);
        bottomPair = WidenAlpha8Pair(row1);
    }
    const __m128i zero = _mm_setzero_si128();
    const auto tripled = [&](__m128i pair) {
        const __m128i words = _mm_unpacklo_epi8(pair, zero);
        return _mm_add_epi16(words, _mm_add_epi16(words, words));
    };
    const __m128i top = tripled(topPair), bottom = tripled(bottomPair);
    const __m128 scale = _mm_load_ps(kInverse765s);
    const auto unit = [&](__m128i words) { return _mm_mul_ps(_mm_cvtepi32_ps(words), scale); };
    const __m128 t00 = unit(_mm_unpacklo_epi16(top, zero)), t10 = unit(_mm_unpackhi_epi16(top, zero));
    const __m128 t01 = unit(_mm_unpacklo_epi16(bottom, zero)), t11 = unit(_mm_unpackhi_epi16(bottom, zero));
    const __m128 wx = _mm_shuffle_ps(fraction, fraction, _MM_SHUFFLE(0, 0, 0, 0));
    const __m128 wy = _mm_shuffle_ps(fraction, fraction, _MM_SHUFFLE(1, 1, 1, 1));
    const __m128 wx1 = _mm_shuffle_ps(rest, rest, _MM_SHUFFLE(0, 0, 0, 0));
    const __m128 wy1 = _mm_shuffle_ps(rest, rest, _MM_SHUFFLE(1, 1, 1, 1));
    const __m128 upper = _mm_add_ps(_mm_mul_ps(t00, wx1), _mm_mul_ps(t10, wx));
    const __m128 lower = _mm_add_ps(_mm_mul_ps(t01, wx1), _mm_mul_ps(t11, wx));
    const __m128 mixed = _mm_add_ps(_mm_mul_ps(upper, wy1), _mm_mul_ps(lower, wy));
    // Stored, not returned as a vector: a vector merged with the general form's two-register
    // colour goes through the stack and the integer registers.
    if (format == kTexFormatARGB32)
        _mm_storeu_ps(&out.r, _mm_shuffle_ps(mixed, mixed, _MM_SHUFFLE(0, 3, 2, 1)));
    else if (format == kTexFormatBGRA32)
        _mm_storeu_ps(&out.r, _mm_shuffle_ps(mixed, mixed, _MM_SHUFFLE(3, 0, 1, 2)));
    else
        _mm_storeu_ps(&out.r, mixed);
    return true;
}
} // namespace TexturePixelRowsDetail

// The same sample as TrySampleBilinearInside, under the same conditions and with the same result,
// a lane per channel. Both axes share one multiply, truncation and fraction; each row's two taps
// become eight bytes in their stored channel order (RGB24 and Alpha8 widened to four channels),
// are tripled as words, brought to 0..1 by kInverse765 and blended in the general form's order;
// only the final lane order differs between formats.
[[gnu::always_inline]] inline bool TrySampleBilinearInsideVector(const uint8_t* pixels, int width, int height,
                                                                int format, float u, float v, ColorRGBAf& out)
{
    using TexturePixelRowsDetail::SampleInsideVector;
    if (format == kTexFormatRGBA32 || format == kTexFormatARGB32 || format == kTexFormatBGRA32)
        return SampleInsideVector<4>(pixels, width, height, format, u, v, out);
    if (format == kTexFormatRGB24)
        return SampleInsideVector<3>(pixels, width, height, format, u, v, out);
    if (format == kTexFormatAlpha8)
        return SampleInsideVector<1>(pixels, width, height, format, u, v, out);
    return false;
}

// The four-byte formats alone: small enough to be sampled inline where the sample is asked for.
[[gnu::always_inline]] inline bool TrySampleFourByteInside(const uint8_t* pixels, int width, int height, int format,
                                                          float u, float v, ColorRGBAf& out)
{
    if (format == kTexFormatRGBA32 || format == kTexFormatARGB32 || format == kTexFormatBGRA32)
        return TexturePixelRowsDetail::SampleInsideVector<4>(pixels, width, height, format, u, v, out);
    return false;
}
#endif
