#include "Modules/Navigation/Core/NavGeometry.h"

#include <cmath>

namespace
{
inline float Dot(const float* a, const float* b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

inline void Sub(float* out, const float* a, const float* b)
{
    out[0] = a[0] - b[0];
    out[1] = a[1] - b[1];
    out[2] = a[2] - b[2];
}

inline void Mad(float* out, const float* a, const float* d, float s)
{
    out[0] = a[0] + d[0] * s;
    out[1] = a[1] + d[1] * s;
    out[2] = a[2] + d[2] * s;
}
} // namespace

// By the vertex, edge and face regions of the triangle (Voronoi regions).
void ClosestPointOnTriangle(const float* p, const float* a, const float* b, const float* c, float* closest)
{
    float ab[3], ac[3], ap[3];
    Sub(ab, b, a);
    Sub(ac, c, a);
    Sub(ap, p, a);
    const float d1 = Dot(ab, ap);
    const float d2 = Dot(ac, ap);
    if (d1 <= 0.0f && d2 <= 0.0f)
    {
        NavCopy(closest, a);
        return;
    }
    float bp[3];
    Sub(bp, p, b);
    const float d3 = Dot(ab, bp);
    const float d4 = Dot(ac, bp);
    if (d3 >= 0.0f && d4 <= d3)
    {
        NavCopy(closest, b);
        return;
    }
    const float vc = d1 * d4 - d3 * d2;
    if (vc <= 0.0f && d1 >= 0.0f && d3 <= 0.0f)
    {
        Mad(closest, a, ab, d1 / (d1 - d3));
        return;
    }
    float cp[3];
    Sub(cp, p, c);
    const float d5 = Dot(ab, cp);
    const float d6 = Dot(ac, cp);
    if (d6 >= 0.0f && d5 <= d6)
    {
        NavCopy(closest, c);
        return;
    }
    const float vb = d5 * d2 - d1 * d6;
    if (vb <= 0.0f && d2 >= 0.0f && d6 <= 0.0f)
    {
        Mad(closest, a, ac, d2 / (d2 - d6));
        return;
    }
    const float va = d3 * d6 - d5 * d4;
    if (va <= 0.0f && (d4 - d3) >= 0.0f && (d5 - d6) >= 0.0f)
    {
        float bc[3];
        Sub(bc, c, b);
        Mad(closest, b, bc, (d4 - d3) / ((d4 - d3) + (d5 - d6)));
        return;
    }
    const float sum = va + vb + vc;
    if (!(sum != 0.0f))
    {
        // A triangle without area whose regions all failed: its first vertex is as near as any.
        NavCopy(closest, a);
        return;
    }
    const float denom = 1.0f / sum;
    const float v = vb * denom;
    const float w = vc * denom;
    closest[0] = a[0] + ab[0] * v + ac[0] * w;
    closest[1] = a[1] + ab[1] * v + ac[1] * w;
    closest[2] = a[2] + ab[2] * v + ac[2] * w;
}

bool HeightOnTriangle(const float* p, const float* a, const float* b, const float* c, float& height)
{
    float edgeA[3], edgeB[3], toPoint[3];
    Sub(edgeA, c, a);
    Sub(edgeB, b, a);
    Sub(toPoint, p, a);
    const float dotAA = edgeA[0] * edgeA[0] + edgeA[2] * edgeA[2];
    const float dotAB = edgeA[0] * edgeB[0] + edgeA[2] * edgeB[2];
    const float dotAP = edgeA[0] * toPoint[0] + edgeA[2] * toPoint[2];
    const float dotBB = edgeB[0] * edgeB[0] + edgeB[2] * edgeB[2];
    const float dotBP = edgeB[0] * toPoint[0] + edgeB[2] * toPoint[2];
    const float denominator = dotAA * dotBB - dotAB * dotAB;
    if (denominator == 0.0f)
        return false;
    const float inverse = 1.0f / denominator;
    const float u = (dotBB * dotAP - dotAB * dotBP) * inverse;
    const float v = (dotAA * dotBP - dotAB * dotAP) * inverse;
    constexpr float kMargin = 1e-4f;
    if (u >= -kMargin && v >= -kMargin && (u + v) <= 1.0f + kMargin)
    {
        height = a[1] + edgeA[1] * u + edgeB[1] * v;
        return true;
    }
    return false;
}

float PointSegmentDistanceSqr2D(const float* p, const float* a, const float* b, float& t)
{
    const float segX = b[0] - a[0];
    const float segZ = b[2] - a[2];
    const float lengthSqr = segX * segX + segZ * segZ;
    float dx = p[0] - a[0];
    float dz = p[2] - a[2];
    t = 0.0f;
    if (lengthSqr > 0.0f)
    {
        t = (segX * dx + segZ * dz) / lengthSqr;
        if (!(t >= 0.0f))
            t = 0.0f;
        else if (t > 1.0f)
            t = 1.0f;
    }
    dx = a[0] + t * segX - p[0];
    dz = a[2] + t * segZ - p[2];
    return dx * dx + dz * dz;
}

bool PointInConvexPoly2D(const float* p, const float* verts, int vertCount)
{
    for (int i = 0, j = vertCount - 1; i < vertCount; j = i++)
    {
        if (NavTriArea2D(&verts[j * 3], &verts[i * 3], p) < 0.0f)
            return false;
    }
    return true;
}

bool PointPolyEdgeDistances2D(const float* p, const float* verts, int vertCount, float* edgeDistSqr, float* edgeT)
{
    bool inside = false;
    for (int i = 0, j = vertCount - 1; i < vertCount; j = i++)
    {
        const float* vi = &verts[i * 3];
        const float* vj = &verts[j * 3];
        if (((vi[2] > p[2]) != (vj[2] > p[2])) && (p[0] < (vj[0] - vi[0]) * (p[2] - vi[2]) / (vj[2] - vi[2]) + vi[0]))
            inside = !inside;
        edgeDistSqr[j] = PointSegmentDistanceSqr2D(p, vj, vi, edgeT[j]);
    }
    return inside;
}

bool ClipSegmentByConvexPoly2D(const float* p, const float* q, const float* verts, int vertCount, float& tEnter,
                               float& tLeave, int& enterEdge, int& leaveEdge)
{
    constexpr float kParallel = 1e-8f;
    tEnter = 0.0f;
    tLeave = 1.0f;
    enterEdge = -1;
    leaveEdge = -1;
    const float dirX = q[0] - p[0];
    const float dirZ = q[2] - p[2];
    for (int i = 0, j = vertCount - 1; i < vertCount; j = i++)
    {
        // Edge j runs from v[j] to v[i]; the segment is inside it where n + t d >= 0.
        const float* vj = &verts[j * 3];
        const float* vi = &verts[i * 3];
        const float edgeX = vi[0] - vj[0];
        const float edgeZ = vi[2] - vj[2];
        const float n = NavTriArea2D(vj, vi, p);
        const float d = dirX * edgeZ - edgeX * dirZ;
        if (std::fabs(d) < kParallel)
        {
            if (n < 0.0f)
                return false;
            continue;
        }
        const float t = -n / d;
        if (d > 0.0f)
        {
            if (t > tEnter)
            {
                tEnter = t;
                enterEdge = j;
                if (tEnter > tLeave)
                    return false;
            }
        }
        else if (t < tLeave)
        {
            tLeave = t;
            leaveEdge = j;
            if (tLeave < tEnter)
                return false;
        }
    }
    return true;
}

namespace
{
void ProjectPoly(const float* axis, const float* verts, int count, float& low, float& high)
{
    low = high = axis[0] * verts[0] + axis[2] * verts[2];
    for (int i = 1; i < count; ++i)
    {
        const float d = axis[0] * verts[i * 3] + axis[2] * verts[i * 3 + 2];
        low = d < low ? d : low;
        high = d > high ? d : high;
    }
}

bool RangesOverlap(float aLow, float aHigh, float bLow, float bHigh, float margin)
{
    return !((aLow + margin) > bHigh || (aHigh - margin) < bLow);
}

bool SeparatedByEdgesOf(const float* poly, int count, const float* a, int aCount, const float* b, int bCount)
{
    constexpr float kMargin = 1e-4f;
    for (int i = 0, j = count - 1; i < count; j = i++)
    {
        const float* vi = &poly[i * 3];
        const float* vj = &poly[j * 3];
        const float axis[3] = {vi[2] - vj[2], 0.0f, -(vi[0] - vj[0])};
        float aLow, aHigh, bLow, bHigh;
        ProjectPoly(axis, a, aCount, aLow, aHigh);
        ProjectPoly(axis, b, bCount, bLow, bHigh);
        if (!RangesOverlap(aLow, aHigh, bLow, bHigh, kMargin))
            return true;
    }
    return false;
}
} // namespace

bool ConvexPolysOverlap2D(const float* a, int aCount, const float* b, int bCount)
{
    if (aCount <= 0 || bCount <= 0)
        return false;
    return !SeparatedByEdgesOf(a, aCount, a, aCount, b, bCount) && !SeparatedByEdgesOf(b, bCount, a, aCount, b, bCount);
}

uint8_t ClassifyPointOutsideBounds(const float* p, const float* bmin, const float* bmax)
{
    constexpr int kPlusX = 1, kPlusZ = 2, kMinusX = 4, kMinusZ = 8;
    int outside = 0;
    outside |= p[0] >= bmax[0] ? kPlusX : 0;
    outside |= p[2] >= bmax[2] ? kPlusZ : 0;
    outside |= p[0] < bmin[0] ? kMinusX : 0;
    outside |= p[2] < bmin[2] ? kMinusZ : 0;
    switch (outside)
    {
    case kPlusX: return 0;
    case kPlusX | kPlusZ: return 1;
    case kPlusZ: return 2;
    case kMinusX | kPlusZ: return 3;
    case kMinusX: return 4;
    case kMinusX | kMinusZ: return 5;
    case kMinusZ: return 6;
    case kPlusX | kMinusZ: return 7;
    default: return 255;
    }
}
