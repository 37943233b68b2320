#include "Runtime/Textures/TexturePixelRows.h"

#if defined(__SSSE3__)
#include <tmmintrin.h>
#endif

void ConvertRGB24ToRGBA32(const uint8_t* source, uint8_t* destination, size_t count)
{
    size_t i = 0;
#if defined(__SSSE3__)
    // Four pixels a step from a 16-byte load, which must not reach past the last source byte.
    const __m128i spread = _mm_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
    const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    for (; i + 6 <= count; i += 4)
    {
        const __m128i in = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + i * 3));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(destination + i * 4),
                         _mm_or_si128(_mm_shuffle_epi8(in, spread), opaque));
    }
#endif
    for (; i < count; ++i)
    {
        destination[i * 4] = source[i * 3];
        destination[i * 4 + 1] = source[i * 3 + 1];
        destination[i * 4 + 2] = source[i * 3 + 2];
        destination[i * 4 + 3] = 255;
    }
}
