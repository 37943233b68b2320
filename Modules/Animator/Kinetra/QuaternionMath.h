#pragma once
// Quaternions of the animation runtime as float4 (x, y, z, w): the Hamilton product, conjugate,
// normalisation and weighting that value blending uses.

#include "Modules/Animation/Kinetra/Xform.h"

#include <cmath>

namespace kinetra
{
inline float QuaternionDot(const float4& a, const float4& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}

inline float4 QuaternionMultiply(const float4& a, const float4& b)
{
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

inline float4 QuaternionConjugate(const float4& q)
{
    return {-q.x, -q.y, -q.z, q.w};
}

// A zero vector has no direction: it gives the identity rather than NaNs.
inline float4 QuaternionNormalize(const float4& q)
{
    const float lengthSquared = QuaternionDot(q, q);
    if (!(lengthSquared > 0.0f))
        return {0.0f, 0.0f, 0.0f, 1.0f};
    const float inverse = 1.0f / std::sqrt(lengthSquared);
    return {q.x * inverse, q.y * inverse, q.z * inverse, q.w * inverse};
}

// q weighted by w: the rotation axis part scaled, renormalised.
inline float4 QuaternionWeight(const float4& q, float w)
{
    return QuaternionNormalize({w * q.x, w * q.y, w * q.z, q.w});
}
} // namespace kinetra
