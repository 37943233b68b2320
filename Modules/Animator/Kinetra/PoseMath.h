#pragma once
// Four-float arithmetic of the pose code: vector operators, normalisation by a refined
// reciprocal square root, rotation of vectors by quaternions, the shortest arc, and the
// composition, inverse composition, weighting and interpolation of xforms.

#include "Modules/Animation/Kinetra/Xform.h"
#include "Modules/Animator/Kinetra/QuaternionMath.h"

#include <cfloat>
#include <cmath>
#if defined(__SSE__)
#include <emmintrin.h>
#endif

namespace kinetra
{
inline float4 operator+(const float4& a, const float4& b)
{
    return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
}
inline float4 operator-(const float4& a, const float4& b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
}
inline float4 operator-(const float4& a)
{
    return {-a.x, -a.y, -a.z, -a.w};
}
// Per component.
inline float4 operator*(const float4& a, const float4& b)
{
    return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w};
}
inline float4 operator*(const float4& a, float s)
{
    return {a.x * s, a.y * s, a.z * s, a.w * s};
}
inline float4 operator*(float s, const float4& a)
{
    return a * s;
}

inline float Dot3(const float4& a, const float4& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline float4 Cross3(const float4& a, const float4& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x, 0.0f};
}
inline float Length3(const float4& a)
{
    return std::sqrt(Dot3(a, a));
}

// Below this squared length a vector has no usable direction.
constexpr float kNormalizeEpsilon = 1e-30f;

// The hardware estimate refined by two Newton steps: close to full float precision, and cheaper
// than a square root and a division.
inline float ReciprocalSqrt(float x)
{
#if defined(__SSE__)
    float y = _mm_cvtss_f32(_mm_rsqrt_ss(_mm_set_ss(x)));
#else
    float y = 1.0f / std::sqrt(x);
#endif
    y = y * (1.5f - 0.5f * x * y * y);
    y = y * (1.5f - 0.5f * x * y * y);
    return y;
}

// 1 / x kept within the finite range, so a zero scale divides to a large value, never infinity.
inline float Reciprocal(float x)
{
    if (x == 0.0f)
        return std::signbit(x) ? -FLT_MAX : FLT_MAX;
    const float r = 1.0f / x;
    return r > FLT_MAX ? FLT_MAX : (r < -FLT_MAX ? -FLT_MAX : r);
}

// A quaternion too short to normalise becomes the identity.
inline float4 NormalizeQuaternion(const float4& q)
{
    const float lengthSquared = QuaternionDot(q, q);
    if (!(lengthSquared > kNormalizeEpsilon))
        return {0.0f, 0.0f, 0.0f, 1.0f};
    return q * ReciprocalSqrt(lengthSquared);
}

// A vector too short to normalise becomes zero.
inline float4 Normalize3(const float4& v)
{
    const float lengthSquared = Dot3(v, v);
    if (!(lengthSquared > kNormalizeEpsilon))
        return {};
    const float r = ReciprocalSqrt(lengthSquared);
    return {v.x * r, v.y * r, v.z * r, 0.0f};
}

// The product normalised, as every rotation product of the pose code is.
inline float4 QuaternionMultiplyNormalized(const float4& a, const float4& b)
{
    return NormalizeQuaternion(QuaternionMultiply(a, b));
}

// q·v·conj(q) in the form with two cross products.
inline float4 QuaternionRotate(const float4& q, const float4& v)
{
    const float4 axis{q.x, q.y, q.z, 0.0f};
    const float4 t = Cross3(axis, v) * 2.0f;
    const float4 r = v + t * q.w + Cross3(axis, t);
    return {r.x, r.y, r.z, 0.0f};
}

// The x axis of a unit quaternion's rotation.
inline float4 QuaternionXAxis(const float4& q)
{
    return {2.0f * (q.x * q.x + q.w * q.w - 0.5f), 2.0f * (q.x * q.y + q.z * q.w), 2.0f * (q.x * q.z - q.y * q.w), 0.0f};
}

// The shortest rotation turning direction from into direction to; opposite or null directions
// give the identity.
inline float4 QuaternionArc(const float4& from, const float4& to)
{
    const float4 axis = Cross3(from, to);
    return NormalizeQuaternion({axis.x, axis.y, axis.z, Dot3(from, to) + Length3(from) * Length3(to)});
}

// A rotation of angle radians about a unit axis.
inline float4 QuaternionAxisAngle(const float4& axis, float angle)
{
    const float s = std::sin(0.5f * angle);
    return {axis.x * s, axis.y * s, axis.z * s, std::cos(0.5f * angle)};
}

// b or -b, whichever lies on a's side.
inline float4 QuaternionAligned(const float4& a, const float4& b)
{
    return std::signbit(QuaternionDot(a, b)) ? -b : b;
}

#if defined(__SSE__)
namespace simd
{
inline __m128 Load(const float4& v)
{
    return _mm_loadu_ps(&v.x);
}
inline void Store(float4& v, __m128 value)
{
    _mm_storeu_ps(&v.x, value);
}
template <int X, int Y, int Z, int W>
inline __m128 Swizzle(__m128 v)
{
    return _mm_shuffle_ps(v, v, _MM_SHUFFLE(W, Z, Y, X));
}
// The cross product of the x, y, z lanes; w comes out 0.
inline __m128 Cross(__m128 a, __m128 b)
{
    return _mm_sub_ps(_mm_mul_ps(Swizzle<1, 2, 0, 3>(a), Swizzle<2, 0, 1, 3>(b)),
                      _mm_mul_ps(Swizzle<2, 0, 1, 3>(a), Swizzle<1, 2, 0, 3>(b)));
}
// The Hamilton product with the same sums as QuaternionMultiply.
inline __m128 QuaternionProduct(__m128 a, __m128 b)
{
    const __m128 flipW = _mm_set_ps(-0.0f, 0.0f, 0.0f, 0.0f);
    const __m128 aw = Swizzle<3, 3, 3, 3>(a);
    __m128 r = _mm_mul_ps(aw, b);
    r = _mm_add_ps(r, _mm_xor_ps(_mm_mul_ps(Swizzle<0, 1, 2, 0>(a), Swizzle<3, 3, 3, 0>(b)), flipW));
    r = _mm_add_ps(r, _mm_xor_ps(_mm_mul_ps(Swizzle<1, 2, 0, 1>(a), Swizzle<2, 0, 1, 1>(b)), flipW));
    r = _mm_sub_ps(r, _mm_mul_ps(Swizzle<2, 0, 1, 2>(a), Swizzle<1, 2, 0, 2>(b)));
    return r;
}
inline float Dot4(__m128 a)
{
    __m128 squares = _mm_mul_ps(a, a);
    __m128 pairs = _mm_add_ps(squares, _mm_movehl_ps(squares, squares));
    return _mm_cvtss_f32(_mm_add_ss(pairs, _mm_shuffle_ps(pairs, pairs, 1)));
}
} // namespace simd
#endif

// Parent p composed with child c: scale per axis, then rotation, then translation.
inline xform XformMul(const xform& p, const xform& c)
{
    xform result;
#if defined(__SSE__)
    using namespace simd;
    const __m128 pq = Load(p.q);
    const __m128 ps = Load(p.s);
    const __m128 v = _mm_mul_ps(ps, Load(c.t));
    const __m128 twice = _mm_set1_ps(2.0f);
    const __m128 t = _mm_mul_ps(Cross(pq, v), twice);
    const __m128 rotated = _mm_add_ps(_mm_add_ps(v, _mm_mul_ps(Swizzle<3, 3, 3, 3>(pq), t)), Cross(pq, t));
    const __m128 keepXYZ = _mm_castsi128_ps(_mm_set_epi32(0, -1, -1, -1));
    Store(result.t, _mm_add_ps(Load(p.t), _mm_and_ps(rotated, keepXYZ)));
    const __m128 q = QuaternionProduct(pq, Load(c.q));
    const float lengthSquared = Dot4(q);
    if (lengthSquared > kNormalizeEpsilon)
        Store(result.q, _mm_mul_ps(q, _mm_set1_ps(ReciprocalSqrt(lengthSquared))));
    else
        result.q = {0.0f, 0.0f, 0.0f, 1.0f};
    Store(result.s, _mm_mul_ps(ps, Load(c.s)));
#else
    result.t = p.t + QuaternionRotate(p.q, p.s * c.t);
    result.q = QuaternionMultiplyNormalized(p.q, c.q);
    result.s = p.s * c.s;
#endif
    return result;
}

inline float4 Reciprocal3(const float4& s)
{
    return {Reciprocal(s.x), Reciprocal(s.y), Reciprocal(s.z), Reciprocal(s.w)};
}

// The global g relative to the parent p: the x with XformMul(p, x) == g.
inline xform XformInvMul(const xform& p, const xform& g)
{
    const float4 inverseScale = Reciprocal3(p.s);
    const float4 conjugate = QuaternionConjugate(p.q);
    xform result;
    result.t = QuaternionRotate(conjugate, g.t - p.t) * inverseScale;
    result.q = QuaternionMultiplyNormalized(conjugate, g.q);
    result.s = g.s * inverseScale;
    return result;
}

// x weighted by w: translation scaled, rotation's vector part scaled, unit scale.
inline xform XformWeight(const xform& x, float w)
{
    xform result;
    result.t = x.t * w;
    result.q = NormalizeQuaternion({w * x.q.x, w * x.q.y, w * x.q.z, x.q.w});
    return result;
}

// a toward b by w; b's rotation is taken on a's side (a negative zero dot counts as opposite).
inline xform XformLerp(const xform& a, const xform& b, float w)
{
    xform result;
    result.t = a.t + (b.t - a.t) * w;
    result.q = NormalizeQuaternion(a.q + (QuaternionAligned(a.q, b.q) - a.q) * w);
    result.s = a.s + (b.s - a.s) * w;
    return result;
}

// NaN clamps to 0.
inline float Clamp01(float value)
{
    return !(value > 0.0f) ? 0.0f : (value > 1.0f ? 1.0f : value);
}
} // namespace kinetra
