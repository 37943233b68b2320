#include "Modules/Physics2D/PolygonShapeValidity.h"

#include <cmath>

namespace
{
constexpr int32_t kMaxPolygonVertices = 8;
// The library welds polygon points closer than half its linear slop (0.005): welding more here
// judged a hull the library builds from more points, and a polygon it cannot close got through.
constexpr float kWeldDistance = 0.5f * 0.005f;
constexpr float kWeldDistanceSquared = kWeldDistance * kWeldDistance;
constexpr float kFloatEpsilon = 1.1920929e-07f;
constexpr float kMinEdgeLengthSquared = kFloatEpsilon * kFloatEpsilon;

float Cross(const Vector2f& a, const Vector2f& b)
{
    return a.x * b.y - a.y * b.x;
}

Vector2f Difference(const Vector2f& a, const Vector2f& b)
{
    return Vector2f(a.x - b.x, a.y - b.y);
}

float LengthSquared(const Vector2f& v)
{
    return v.x * v.x + v.y * v.y;
}
} // namespace

bool IsValidPolygonShape(const Vector2f* points, int32_t count)
{
    if (points == nullptr || count < 3 || count > kMaxPolygonVertices)
        return false;

    Vector2f kept[kMaxPolygonVertices];
    int32_t keptCount = 0;
    for (int32_t i = 0; i < count; ++i)
    {
        // A point that is not finite would reach the library's broad phase as NaN bounds.
        if (!std::isfinite(points[i].x) || !std::isfinite(points[i].y))
            return false;
        bool welded = false;
        for (int32_t j = 0; j < keptCount && !welded; ++j)
            welded = LengthSquared(Difference(points[i], kept[j])) < kWeldDistanceSquared;
        if (!welded)
            kept[keptCount++] = points[i];
    }
    if (keptCount < 3)
        return false;

    int32_t start = 0;
    for (int32_t i = 1; i < keptCount; ++i)
    {
        if (kept[i].x > kept[start].x || (kept[i].x == kept[start].x && kept[i].y < kept[start].y))
            start = i;
    }

    int32_t hull[kMaxPolygonVertices];
    int32_t hullCount = 0;
    int32_t current = start;
    for (;;)
    {
        // A NaN point can keep the wrap from closing; nine hull points end it either way.
        if (hullCount == kMaxPolygonVertices)
            return false;
        hull[hullCount++] = current;
        int32_t next = 0;
        for (int32_t j = 1; j < keptCount; ++j)
        {
            if (next == current)
            {
                next = j;
                continue;
            }
            const Vector2f r = Difference(kept[next], kept[current]);
            const Vector2f v = Difference(kept[j], kept[current]);
            const float c = Cross(r, v);
            if (c < 0.0f || (c == 0.0f && LengthSquared(v) > LengthSquared(r)))
                next = j;
        }
        current = next;
        if (next == start)
            break;
    }
    if (hullCount < 3)
        return false;

    // The area as the library sums it, in triangles from the first hull point: summed from the
    // origin it rounds differently, and a sliver the library refuses could pass.
    const Vector2f& origin = kept[hull[0]];
    float area = 0.0f;
    for (int32_t i = 0; i < hullCount; ++i)
    {
        const Vector2f& a = kept[hull[i]];
        const Vector2f& b = kept[hull[(i + 1) % hullCount]];
        if (LengthSquared(Difference(b, a)) <= kMinEdgeLengthSquared)
            return false;
        area += 0.5f * Cross(Difference(a, origin), Difference(b, origin));
    }
    return std::isfinite(area) && area > kFloatEpsilon;
}
