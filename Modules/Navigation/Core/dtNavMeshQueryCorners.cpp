// The corner path: a funnel over the portals of a polygon path gives the points where a walker
// turns, the off-mesh links it enters, and the goal.

#include "Modules/Navigation/Core/NavGeometry.h"
#include "Modules/Navigation/Core/dtNavMeshQuery.h"

namespace
{
// A start this close to the first portal (squared xz distance) has already crossed it.
constexpr float kOnPortalSqr = 0.001f * 0.001f;

class CornerWriter
{
public:
    CornerWriter(float* points, uint8_t* flags, PolyRef* refs, int maxPoints)
        : m_points(points), m_flags(flags), m_refs(refs), m_max(maxPoints)
    {
    }

    // True when the path is complete (an end point) or the output is full.
    bool append(const float* point, uint8_t flags, PolyRef ref)
    {
        if (m_count > 0 && NavSamePoint(&m_points[(m_count - 1) * 3], point))
        {
            set(m_count - 1, flags, ref);
        }
        else
        {
            if (m_count >= m_max)
                return true;
            NavCopy(&m_points[m_count * 3], point);
            set(m_count, flags, ref);
            ++m_count;
        }
        return flags == kNavCornerEnd || m_count >= m_max;
    }

    int count() const { return m_count; }
    bool full() const { return m_count >= m_max; }
    NavStatus finished() const { return kNavSuccess | (full() ? kNavBufferTooSmall : 0); }

private:
    void set(int index, uint8_t flags, PolyRef ref)
    {
        if (m_flags != nullptr)
            m_flags[index] = flags;
        if (m_refs != nullptr)
            m_refs[index] = ref;
    }

    float* m_points;
    uint8_t* m_flags;
    PolyRef* m_refs;
    int m_max;
    int m_count = 0;
};

uint8_t ApexFlags(PolyRef ref, uint8_t type)
{
    if (ref == 0)
        return kNavCornerEnd;
    return type == kNavPolyOffMesh ? kNavCornerOffMesh : 0;
}
} // namespace

NavStatus dtNavMeshQuery::buildCornerPath(const float* startPos, const float* endPos, const PolyRef* path,
                                          int pathCount, float* points, uint8_t* pointFlags, PolyRef* pointRefs,
                                          int* pointCount, int maxPoints) const
{
    *pointCount = 0;
    if (pathCount <= 0 || path[0] == 0 || maxPoints <= 0)
        return kNavFailure | kNavInvalidParam;
    CornerWriter writer(points, pointFlags, pointRefs, maxPoints);
    auto result = [&](NavStatus status) {
        *pointCount = writer.count();
        return status;
    };
    if (writer.append(startPos, kNavCornerStart, path[0]))
        return result(writer.finished());

    float goal[3];
    NavCopy(goal, endPos);
    float apex[3], left[3], right[3];
    NavCopy(apex, startPos);
    NavCopy(left, startPos);
    NavCopy(right, startPos);
    int apexIndex = 0, leftIndex = 0, rightIndex = 0;
    PolyRef leftRef = path[0], rightRef = path[0];
    uint8_t leftType = kNavPolyGround, rightType = kNavPolyGround;

    // The funnel's side that stays put becomes the new apex, appended as a corner, and the
    // funnel starts again from there. Each restart moves the apex further along the path, except
    // when a portal's points are not numbers (a sum overflowed): then the funnel would come back
    // to the same apex for ever, and the path goes straight to the goal instead.
    int lastRestart = -1;
    bool stuck = false;
    auto restartAt = [&](const float* point, int index, PolyRef ref, uint8_t type) {
        if (index <= lastRestart)
        {
            stuck = true;
            return false;
        }
        lastRestart = index;
        NavCopy(apex, point);
        apexIndex = index;
        const bool ended = writer.append(apex, ApexFlags(ref, type), ref);
        NavCopy(left, apex);
        NavCopy(right, apex);
        leftIndex = rightIndex = apexIndex;
        return ended;
    };
    for (int i = 0; i < pathCount && !stuck; ++i)
    {
        float newLeft[3], newRight[3];
        uint8_t toType = kNavPolyGround;
        if (i + 1 < pathCount)
        {
            uint8_t fromType;
            if (NavFailed(portalBetweenRefs(path[i], path[i + 1], newLeft, newRight, &fromType, &toType)))
            {
                // The path breaks here: end at the boundary of the last polygon that holds.
                if (NavFailed(nearestPointOnPolyBoundary(path[i], endPos, goal)))
                    return result(kNavFailure | kNavInvalidParam);
                writer.append(goal, 0, path[i]);
                return result(kNavSuccess | kNavPartialResult | (writer.full() ? kNavBufferTooSmall : 0));
            }
            if (i == 0)
            {
                float t;
                if (PointSegmentDistanceSqr2D(apex, newLeft, newRight, t) < kOnPortalSqr)
                    continue;
            }
        }
        else
        {
            NavCopy(newLeft, goal);
            NavCopy(newRight, goal);
        }
        const PolyRef nextRef = i + 1 < pathCount ? path[i + 1] : 0;

        if (NavTriArea2D(apex, right, newRight) <= 0.0f)
        {
            if (NavSamePoint(apex, right) || NavTriArea2D(apex, left, newRight) > 0.0f)
            {
                NavCopy(right, newRight);
                rightRef = nextRef;
                rightType = toType;
                rightIndex = i;
            }
            else
            {
                if (restartAt(left, leftIndex, leftRef, leftType))
                    return result(writer.finished());
                i = apexIndex;
                continue;
            }
        }

        if (NavTriArea2D(apex, left, newLeft) >= 0.0f)
        {
            if (NavSamePoint(apex, left) || NavTriArea2D(apex, right, newLeft) < 0.0f)
            {
                NavCopy(left, newLeft);
                leftRef = nextRef;
                leftType = toType;
                leftIndex = i;
            }
            else
            {
                if (restartAt(right, rightIndex, rightRef, rightType))
                    return result(writer.finished());
                i = apexIndex;
                continue;
            }
        }
    }
    writer.append(goal, kNavCornerEnd, 0);
    return result(writer.finished());
}
