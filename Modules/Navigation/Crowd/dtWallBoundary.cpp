#include "Modules/Navigation/Crowd/dtWallBoundary.h"

#include "Modules/Navigation/Core/NavGeometry.h"
#include "Modules/Navigation/Core/dtNavMeshQuery.h"

#include <cstring>

namespace
{
constexpr int kMaxBoundaryPolys = 16;
constexpr int kMaxPolySegments = 18;
} // namespace

void dtWallBoundary::reset()
{
    NavSet(m_centre, kNavFloatMax, kNavFloatMax, kNavFloatMax);
    m_count = 0;
}

void dtWallBoundary::addSegment(float distSqr, const float* segment)
{
    int index = 0;
    if (m_count > 0)
    {
        if (distSqr >= m_segments[m_count - 1].distSqr)
        {
            if (m_count >= kMaxSegments)
                return;
            index = m_count;
        }
        else
        {
            while (index < m_count && distSqr > m_segments[index].distSqr)
                ++index;
            int moved = m_count - index;
            if (moved > kMaxSegments - (index + 1))
                moved = kMaxSegments - (index + 1);
            if (moved > 0)
                std::memmove(&m_segments[index + 1], &m_segments[index], sizeof(dtWallSegment) * static_cast<size_t>(moved));
        }
    }
    dtWallSegment& slot = m_segments[index];
    slot.distSqr = distSqr;
    NavCopy(slot.start, segment);
    NavCopy(slot.end, segment + 3);
    if (m_count < kMaxSegments)
        ++m_count;
}

void dtWallBoundary::update(PolyRef ref, const float* position, float range, dtNavMeshQuery& query,
                            const dtQueryFilter& filter)
{
    if (ref == 0)
    {
        reset();
        return;
    }
    NavCopy(m_centre, position);
    m_count = 0;
    PolyRef polys[kMaxBoundaryPolys];
    int polyCount = 0;
    query.collectLocalPolys(ref, position, filter, polys, nullptr, &polyCount, kMaxBoundaryPolys, range);
    const float rangeSqr = range * range;
    float segments[kMaxPolySegments * 6];
    PolyRef neighbours[kMaxPolySegments];
    for (int p = 0; p < polyCount; ++p)
    {
        int segmentCount = 0;
        query.collectWallSegments(polys[p], filter, segments, neighbours, &segmentCount, kMaxPolySegments);
        for (int s = 0; s < segmentCount; ++s)
        {
            // A portal to a polygon the member may walk on is no wall.
            if (neighbours[s] != 0 && query.passesFilter(neighbours[s], filter))
                continue;
            const float* segment = &segments[s * 6];
            float t;
            const float distSqr = PointSegmentDistanceSqr2D(position, segment, segment + 3, t);
            if (distSqr <= rangeSqr)
                addSegment(distSqr, segment);
        }
    }
}
