#pragma once
// The small set of four-wide float operations the kernels are written in: SSE2 on
// x86-64, a plain struct of four floats elsewhere.

#include <cmath>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#include <xmmintrin.h>

using float4 = __m128;

inline float4 Load4(const float* p) { return _mm_loadu_ps(p); }
inline void Store4(float* p, float4 v) { _mm_storeu_ps(p, v); }
inline float4 Splat(float v) { return _mm_set1_ps(v); }
inline float4 Add(float4 a, float4 b) { return _mm_add_ps(a, b); }
inline float4 Sub(float4 a, float4 b) { return _mm_sub_ps(a, b); }
inline float4 Mul(float4 a, float4 b) { return _mm_mul_ps(a, b); }
inline float4 MulAdd(float4 a, float4 b, float4 c) { return _mm_add_ps(_mm_mul_ps(a, b), c); }
inline float4 Set4(float x, float y, float z, float w) { return _mm_setr_ps(x, y, z, w); }
inline float4 Neg(float4 a) { return _mm_sub_ps(_mm_setzero_ps(), a); }
inline float4 AbsValue(float4 a) { return _mm_andnot_ps(_mm_set1_ps(-0.0f), a); }
// Lane by lane a < b ? a : b (and a > b ? a : b), as the scalar forms compare.
inline float4 Min4(float4 a, float4 b) { return _mm_min_ps(a, b); }
inline float4 Max4(float4 a, float4 b) { return _mm_max_ps(a, b); }
// Writes exactly three floats.
inline void Store3(float* p, float4 v)
{
    _mm_storel_pi(reinterpret_cast<__m64*>(p), v);
    _mm_store_ss(p + 2, _mm_movehl_ps(v, v));
}
template<int Lane>
inline float4 SplatLane(float4 v) { return _mm_shuffle_ps(v, v, _MM_SHUFFLE(Lane, Lane, Lane, Lane)); }
inline float SumLanes(float4 v)
{
    const float4 pairs = _mm_add_ps(v, _mm_movehl_ps(v, v));
    return _mm_cvtss_f32(_mm_add_ss(pairs, _mm_shuffle_ps(pairs, pairs, 1)));
}
inline float4 Div(float4 a, float4 b) { return _mm_div_ps(a, b); }
inline float4 Sqrt4(float4 a) { return _mm_sqrt_ps(a); }
// A lane mask (all bits set where a < b), as the scalar comparison answers it.
inline float4 Less4(float4 a, float4 b) { return _mm_cmplt_ps(a, b); }
// Lane by lane mask ? a : b for a mask of Less4.
inline float4 Select4(float4 mask, float4 a, float4 b) { return _mm_or_ps(_mm_and_ps(mask, a), _mm_andnot_ps(mask, b)); }
// Rows become columns: afterwards a holds the first lanes of a, b, c and d, and so on.
inline void Transpose4(float4& a, float4& b, float4& c, float4& d) { _MM_TRANSPOSE4_PS(a, b, c, d); }
// Whether every lane of a equals b's (as the scalar comparison answers it).
inline bool AllLanesEqual(float4 a, float4 b) { return _mm_movemask_ps(_mm_cmpeq_ps(a, b)) == 0xF; }
// Whether any lane of a mask of Less4 is set.
inline bool AnyLane(float4 mask) { return _mm_movemask_ps(mask) != 0; }
// Whether every bit of a is clear (+0 in each lane; a -0 does not count).
inline bool AllBitsClear(float4 a)
{
    const __m128i bits = _mm_castps_si128(a);
    return _mm_movemask_epi8(_mm_cmpeq_epi32(bits, _mm_setzero_si128())) == 0xFFFF;
}
inline float4 BitOr(float4 a, float4 b) { return _mm_or_ps(a, b); }
// Each lane (within 0 .. 255.99) truncated toward zero to a byte; the bytes in lane order.
inline uint32_t TruncateToBytes4(float4 v)
{
    const __m128i words = _mm_packs_epi32(_mm_cvttps_epi32(v), _mm_setzero_si128());
    return static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(words, words)));
}
#else
struct float4
{
    float v[4];
};

inline float4 Load4(const float* p) { float4 r; std::memcpy(r.v, p, sizeof(r.v)); return r; }
inline void Store4(float* p, float4 v) { std::memcpy(p, v.v, sizeof(v.v)); }
inline float4 Splat(float s) { return {{s, s, s, s}}; }
inline float4 Add(float4 a, float4 b) { return {{a.v[0] + b.v[0], a.v[1] + b.v[1], a.v[2] + b.v[2], a.v[3] + b.v[3]}}; }
inline float4 Sub(float4 a, float4 b) { return {{a.v[0] - b.v[0], a.v[1] - b.v[1], a.v[2] - b.v[2], a.v[3] - b.v[3]}}; }
inline float4 Mul(float4 a, float4 b) { return {{a.v[0] * b.v[0], a.v[1] * b.v[1], a.v[2] * b.v[2], a.v[3] * b.v[3]}}; }
inline float4 MulAdd(float4 a, float4 b, float4 c) { return Add(Mul(a, b), c); }
inline float4 Set4(float x, float y, float z, float w) { return {{x, y, z, w}}; }
inline float4 Neg(float4 a) { return {{-a.v[0], -a.v[1], -a.v[2], -a.v[3]}}; }
inline float4 AbsValue(float4 a) { return {{a.v[0] < 0 ? -a.v[0] : a.v[0], a.v[1] < 0 ? -a.v[1] : a.v[1], a.v[2] < 0 ? -a.v[2] : a.v[2], a.v[3] < 0 ? -a.v[3] : a.v[3]}}; }
inline float4 Min4(float4 a, float4 b) { return {{a.v[0] < b.v[0] ? a.v[0] : b.v[0], a.v[1] < b.v[1] ? a.v[1] : b.v[1], a.v[2] < b.v[2] ? a.v[2] : b.v[2], a.v[3] < b.v[3] ? a.v[3] : b.v[3]}}; }
inline float4 Max4(float4 a, float4 b) { return {{a.v[0] > b.v[0] ? a.v[0] : b.v[0], a.v[1] > b.v[1] ? a.v[1] : b.v[1], a.v[2] > b.v[2] ? a.v[2] : b.v[2], a.v[3] > b.v[3] ? a.v[3] : b.v[3]}}; }
inline void Store3(float* p, float4 v) { std::memcpy(p, v.v, 3 * sizeof(float)); }
template<int Lane>
inline float4 SplatLane(float4 v) { return Splat(v.v[Lane]); }
inline float SumLanes(float4 v) { return (v.v[0] + v.v[2]) + (v.v[1] + v.v[3]); }
inline float4 Div(float4 a, float4 b) { return {{a.v[0] / b.v[0], a.v[1] / b.v[1], a.v[2] / b.v[2], a.v[3] / b.v[3]}}; }
inline float4 Sqrt4(float4 a) { return {{std::sqrt(a.v[0]), std::sqrt(a.v[1]), std::sqrt(a.v[2]), std::sqrt(a.v[3])}}; }
// Masks are lanes of 1.0 (true) and 0.0 (false) here.
inline float4 Less4(float4 a, float4 b) { return {{a.v[0] < b.v[0] ? 1.0f : 0.0f, a.v[1] < b.v[1] ? 1.0f : 0.0f, a.v[2] < b.v[2] ? 1.0f : 0.0f, a.v[3] < b.v[3] ? 1.0f : 0.0f}}; }
inline float4 Select4(float4 mask, float4 a, float4 b) { return {{mask.v[0] != 0.0f ? a.v[0] : b.v[0], mask.v[1] != 0.0f ? a.v[1] : b.v[1], mask.v[2] != 0.0f ? a.v[2] : b.v[2], mask.v[3] != 0.0f ? a.v[3] : b.v[3]}}; }
inline void Transpose4(float4& a, float4& b, float4& c, float4& d)
{
    const float4 rows[4] = {a, b, c, d};
    a = {{rows[0].v[0], rows[1].v[0], rows[2].v[0], rows[3].v[0]}};
    b = {{rows[0].v[1], rows[1].v[1], rows[2].v[1], rows[3].v[1]}};
    c = {{rows[0].v[2], rows[1].v[2], rows[2].v[2], rows[3].v[2]}};
    d = {{rows[0].v[3], rows[1].v[3], rows[2].v[3], rows[3].v[3]}};
}
inline bool AllLanesEqual(float4 a, float4 b)
{
    return a.v[0] == b.v[0] && a.v[1] == b.v[1] && a.v[2] == b.v[2] && a.v[3] == b.v[3];
}
inline bool AnyLane(float4 mask) { return mask.v[0] != 0.0f || mask.v[1] != 0.0f || mask.v[2] != 0.0f || mask.v[3] != 0.0f; }
inline bool AllBitsClear(float4 a)
{
    const float4 zero{};
    return std::memcmp(a.v, zero.v, sizeof(a.v)) == 0;
}
inline float4 BitOr(float4 a, float4 b)
{
    uint32_t x[4];
    uint32_t y[4];
    std::memcpy(x, a.v, sizeof(x));
    std::memcpy(y, b.v, sizeof(y));
    for (int i = 0; i < 4; ++i)
        x[i] |= y[i];
    float4 r;
    std::memcpy(r.v, x, sizeof(x));
    return r;
}
inline uint32_t TruncateToBytes4(float4 v)
{
    const uint8_t bytes[4] = {static_cast<uint8_t>(v.v[0]), static_cast<uint8_t>(v.v[1]), static_cast<uint8_t>(v.v[2]),
                              static_cast<uint8_t>(v.v[3])};
    uint32_t packed;
    std::memcpy(&packed, bytes, sizeof(packed));
    return packed;
}
#endif

// column0 * x + column1 * y + column2 * z (+ column3 for a point), four lanes at once.
struct MatrixColumns
{
    float4 c0, c1, c2, c3;

    explicit MatrixColumns(const float* m) : c0(Load4(m)), c1(Load4(m + 4)), c2(Load4(m + 8)), c3(Load4(m + 12)) {}
    MatrixColumns(float4 a, float4 b, float4 c, float4 d) : c0(a), c1(b), c2(c), c3(d) {}

    float4 Point(float x, float y, float z) const { return MulAdd(c2, Splat(z), MulAdd(c1, Splat(y), MulAdd(c0, Splat(x), c3))); }
    float4 Direction(float x, float y, float z) const { return MulAdd(c2, Splat(z), MulAdd(c1, Splat(y), Mul(c0, Splat(x)))); }
};
