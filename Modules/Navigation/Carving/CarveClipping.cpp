#include "Modules/Navigation/Carving/CarveClipping.h"

#include <cstring>

namespace
{
// Positive at a convex corner of the tile format's clockwise polygons (seen from above, z up).
float Orient(const float* o, const float* p, const float* q)
{
    return (p[2] - o[2]) * (q[0] - o[0]) - (p[0] - o[0]) * (q[2] - o[2]);
}

bool SamePoint(const float* a, const float* b)
{
    return a[0] == b[0] && a[1] == b[1] && a[2] == b[2];
}

float CrossLengthSqr(const float* a, const float* b, const float* c)
{
    const float u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    const float v[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
    const float x = u[1] * v[2] - u[2] * v[1];
    const float y = u[2] * v[0] - u[0] * v[2];
    const float z = u[0] * v[1] - u[1] * v[0];
    return x * x + y * y + z * z;
}

// Emits triangles whose corners from the clipped part are snapped; those from the polygon
// already lie on the grid.
struct TriangleSink
{
    CarvePieces& out;
    float cell;

    // Corners flagged in `snapped` come from the clipped part. False when the triangle is
    // degenerate (or there is no room), so fans stop there.
    bool Emit(const float* a, const float* b, const float* c, bool snapA, bool snapB)
    {
        if (CrossLengthSqr(a, b, c) == 0.0f)
            return false;
        float sa[3], sb[3];
        for (int k = 0; k < 3; ++k)
        {
            sa[k] = snapA ? CarveSnap(a[k], cell) : a[k];
            sb[k] = snapB ? CarveSnap(b[k], cell) : b[k];
        }
        if (CrossLengthSqr(sa, sb, c) == 0.0f || out.count == kMaxCarvePieces)
            return false;
        CarvePiece& piece = out.items[out.count++];
        piece.count = 3;
        std::memcpy(piece.p[0], sa, sizeof(sa));
        std::memcpy(piece.p[1], sb, sizeof(sb));
        std::memcpy(piece.p[2], c, sizeof(float) * 3);
        return true;
    }
};

int Next(int i, int n)
{
    return i + 1 == n ? 0 : i + 1;
}

int Previous(int i, int n)
{
    return i == 0 ? n - 1 : i - 1;
}
} // namespace

void SplitPolygonByPlane(const CarvePoints& polygon, const float* distances, int plane, CarvePoints& inner)
{
    inner.count = 0;
    inner.overflow = false;
    const auto planeTag = static_cast<uint8_t>(kCarvePlaneTag + plane);
    const int n = polygon.count;
    for (int i = 0; i < n; ++i)
    {
        const int previous = Previous(i, n);
        const float a = distances[previous];
        const float b = distances[i];
        const float* from = polygon.p[previous];
        const float* to = polygon.p[i];
        float crossing[3];
        if (a > 0.0f && b < 0.0f)
        {
            const float t = -b / (a - b);
            for (int k = 0; k < 3; ++k)
                crossing[k] = from[k] * t + to[k] * (1.0f - t);
            inner.Add(crossing, planeTag);
        }
        else if (a < 0.0f && b > 0.0f)
        {
            const float t = -a / (b - a);
            for (int k = 0; k < 3; ++k)
                crossing[k] = from[k] * (1.0f - t) + to[k] * t;
            inner.Add(crossing, polygon.tags[i]);
        }
        if (b <= 0.0f)
            inner.Add(to, a > 0.0f && b == 0.0f ? planeTag : polygon.tags[i]);
    }
}

bool ClipPolygonByShape(const CarvePoints& polygon, const CarveShape& shape, float cell, CarvePoints& inside)
{
    CarvePoints buffers[2];
    CarvePoints initial = polygon;
    for (int i = 0; i < initial.count; ++i)
        initial.tags[i] = static_cast<uint8_t>(i);
    const CarvePoints* current = &initial;
    int target = 0;
    for (int j = 0; j < shape.planeCount; ++j)
    {
        float distances[kMaxCarvePoints];
        float lowest = 0.0f, highest = 0.0f;
        for (int v = 0; v < current->count; ++v)
        {
            float s = shape.planes[j].Distance(current->p[v]);
            if (std::fabs(s) < cell)
                s = 0.0f;
            distances[v] = s;
            lowest = v == 0 || s < lowest ? s : lowest;
            highest = v == 0 || s > highest ? s : highest;
        }
        if (highest < 0.0f)
            continue;
        if (lowest > 0.0f || !(lowest <= 0.0f))
        {
            inside.count = 0;
            return false;
        }
        if (current->count == 1)
            continue;
        SplitPolygonByPlane(*current, distances, j, buffers[target]);
        if (buffers[target].overflow)
        {
            inside.count = 0;
            return false;
        }
        current = &buffers[target];
        target ^= 1;
    }
    inside = *current;
    return inside.count > 0;
}

void SubtractClippedPart(const CarvePoints& polygon, const CarvePoints& inside, const CarveShape& shape, float cell,
                         CarvePieces& triangles)
{
    triangles.count = 0;
    TriangleSink sink{triangles, cell};
    const int m = polygon.count;
    const int k = inside.count;
    const auto& P = polygon.p;
    const auto& Q = inside.p;
    bool covered[kMaxCarvePoints] = {};
    for (int i = 0; i < k; ++i)
        if (inside.tags[i] < kCarvePlaneTag && inside.tags[i] < m)
            covered[inside.tags[i]] = true;
    if (k == 1)
    {
        for (int e = 0; e < m; ++e)
            if (!covered[Next(e, m)])
                sink.Emit(Q[0], P[e], P[Next(e, m)], true, false);
        return;
    }
    int lo[kMaxCarvePoints], hi[kMaxCarvePoints];
    for (int i = 0; i < k; ++i)
        lo[i] = hi[i] = -1;
    for (int i = 0; i < k; ++i)
    {
        if (inside.tags[i] < kCarvePlaneTag)
            continue;
        const CarvePlane& plane = shape.planes[inside.tags[i] - kCarvePlaneTag];
        int farthest = -1;
        float best = 0.0f;
        for (int g = 0; g < m; ++g)
        {
            const float s = plane.Distance(P[g]);
            if (s > best)
            {
                best = s;
                farthest = g;
            }
        }
        if (farthest == -1)
            continue;
        lo[i] = farthest;
        hi[Previous(i, k)] = farthest;
        sink.Emit(Q[i], Q[Previous(i, k)], P[farthest], true, true);
    }
    for (int i = 0; i < k; ++i)
    {
        if (lo[i] != -1 && lo[i] != hi[i])
        {
            int index = lo[i];
            int pos;
            do
            {
                pos = Next(index, m);
                if (covered[pos] || !sink.Emit(Q[i], P[index], P[pos], true, false))
                    break;
                covered[pos] = true;
                index = pos;
            } while (pos != hi[i]);
        }
        if (hi[i] != -1 && hi[i] != lo[i])
        {
            int pos = hi[i];
            do
            {
                if (covered[pos] || !sink.Emit(Q[i], P[Previous(pos, m)], P[pos], true, false))
                    break;
                covered[pos] = true;
                pos = Previous(pos, m);
            } while (pos != lo[i]);
        }
    }
}

bool TryMergePolygons(const CarvePiece& a, const CarvePiece& b, CarvePiece& merged)
{
    const int na = a.count, nb = b.count;
    if (na < 3 || nb < 3 || na + nb - 2 > kNavMaxPolyVerts)
        return false;
    int ia = -1, jb = -1;
    for (int i = 0; i < na && ia == -1; ++i)
    {
        for (int j = 0; j < nb; ++j)
        {
            if (SamePoint(a.p[i], b.p[Next(j, nb)]) && SamePoint(a.p[Next(i, na)], b.p[j]))
            {
                ia = i;
                jb = j;
                break;
            }
        }
    }
    if (ia == -1)
        return false;
    if (!(Orient(a.p[Previous(ia, na)], a.p[ia], b.p[(jb + 2) % nb]) > 0.0f) ||
        !(Orient(a.p[Next(ia, na)], a.p[(ia + 2) % na], b.p[Previous(jb, nb)]) > 0.0f))
        return false;
    CarvePiece result;
    for (int i = 1; i < na; ++i)
        std::memcpy(result.p[result.count++], a.p[(ia + i) % na], sizeof(float) * 3);
    for (int j = 1; j < nb; ++j)
        std::memcpy(result.p[result.count++], b.p[(jb + j) % nb], sizeof(float) * 3);
    for (int i = 0; i < result.count; ++i)
    {
        if (!(Orient(result.p[Previous(i, result.count)], result.p[i], result.p[Next(i, result.count)]) > 0.01f))
            return false;
    }
    merged = result;
    return true;
}

void MergeIntoConvexPolygons(CarvePieces& polygons)
{
    for (int i = 0; i < polygons.count; ++i)
    {
        CarvePiece current = polygons.items[i];
        for (int j = polygons.count - 1; j > i; --j)
        {
            CarvePiece merged;
            if (!TryMergePolygons(current, polygons.items[j], merged))
                continue;
            current = merged;
            for (int k = j; k + 1 < polygons.count; ++k)
                polygons.items[k] = polygons.items[k + 1];
            --polygons.count;
        }
        polygons.items[i] = current;
    }
}
