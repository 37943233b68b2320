#pragma once
// Geometry the tile store and its queries share: points are float[3] (x, y up, z), and every
// test here works in the xz plane unless it says 3D.

#include <cmath>
#include <cstdint>

constexpr float kNavFloatMax = 3.4028235e38f;

inline void NavCopy(float* out, const float* a)
{
    out[0] = a[0];
    out[1] = a[1];
    out[2] = a[2];
}

inline void NavSet(float* out, float x, float y, float z)
{
    out[0] = x;
    out[1] = y;
    out[2] = z;
}

inline void NavLerp(float* out, const float* a, const float* b, float t)
{
    out[0] = a[0] + (b[0] - a[0]) * t;
    out[1] = a[1] + (b[1] - a[1]) * t;
    out[2] = a[2] + (b[2] - a[2]) * t;
}

inline float NavDistSqr(const float* a, const float* b)
{
    const float dx = b[0] - a[0], dy = b[1] - a[1], dz = b[2] - a[2];
    return dx * dx + dy * dy + dz * dz;
}

inline float NavDist(const float* a, const float* b)
{
    return std::sqrt(NavDistSqr(a, b));
}

inline float NavDist2DSqr(const float* a, const float* b)
{
    const float dx = b[0] - a[0], dz = b[2] - a[2];
    return dx * dx + dz * dz;
}

// Points closer than 2^-14 in 3D count as one.
inline bool NavSamePoint(const float* a, const float* b)
{
    constexpr float kSameSqr = 1.0f / (1 << 28);
    return NavDistSqr(a, b) < kSameSqr;
}

// (c.x - a.x)(b.z - a.z) - (b.x - a.x)(c.z - a.z): positive when c lies to the right of a->b
// seen from above with z up, i.e. inside the clockwise polygons of the tile format.
inline float NavTriArea2D(const float* a, const float* b, const float* c)
{
    return (c[0] - a[0]) * (b[2] - a[2]) - (b[0] - a[0]) * (c[2] - a[2]);
}

// 0 for 0.
inline uint32_t NavNextPowerOfTwo(uint32_t value)
{
    if (value == 0)
        return 0;
    --value;
    value |= value >> 1;
    value |= value >> 2;
    value |= value >> 4;
    value |= value >> 8;
    value |= value >> 16;
    return value + 1;
}

// A float that may be NaN or out of range, clamped to [low, high] before it becomes an integer
// (NaN gives low), so hostile blob values never convert out of range.
inline int32_t NavClampToInt(float value, int32_t low, int32_t high)
{
    if (!(value >= static_cast<float>(low)))
        return low;
    if (!(value <= static_cast<float>(high)))
        return high;
    const int32_t truncated = static_cast<int32_t>(value);
    return truncated > high ? high : truncated;
}

// Closest point of the triangle a, b, c to p, in 3D.
void ClosestPointOnTriangle(const float* p, const float* a, const float* b, const float* c, float* closest);

// The height of the triangle under p; false when p lies outside it in xz (with a margin of 1e-4
// in the barycentric coordinates) or the triangle has no area.
bool HeightOnTriangle(const float* p, const float* a, const float* b, const float* c, float& height);

// Squared xz distance from p to segment a-b, with the segment parameter t in [0, 1] of the
// nearest point (0 for a segment of zero length).
float PointSegmentDistanceSqr2D(const float* p, const float* a, const float* b, float& t);

// True when p lies on the inner side of every edge; a polygon with no vertices contains it.
bool PointInConvexPoly2D(const float* p, const float* verts, int vertCount);

// Crossing-number inside test, and per edge j (v[j] to v[j + 1]) the squared distance from p
// and the parameter of the nearest point.
bool PointPolyEdgeDistances2D(const float* p, const float* verts, int vertCount, float* edgeDistSqr, float* edgeT);

// Clips segment p->q by a convex polygon: the entering and leaving parameters (from 0 and 1)
// and the indices of the edges they lie on (-1: none). An edge parallel to the segment within
// 1e-8 rejects it when the segment starts outside that edge. False when the segment misses.
bool ClipSegmentByConvexPoly2D(const float* p, const float* q, const float* verts, int vertCount, float& tEnter,
                               float& tLeave, int& enterEdge, int& leaveEdge);

// Separating-axis test on the edge normals of both polygons; ranges must overlap by more than
// 1e-4, so polygons that share an edge do not overlap.
bool ConvexPolysOverlap2D(const float* a, int aCount, const float* b, int bCount);

// Direction code of a point beyond the xz bounds (x >= max: 0, z >= max: 2, x < min: 4,
// z < min: 6, corners 1, 3, 5, 7), 255 inside.
uint8_t ClassifyPointOutsideBounds(const float* p, const float* bmin, const float* bmax);
