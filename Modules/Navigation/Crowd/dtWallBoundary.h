#pragma once
// The nearest walls around a crowd member, kept between updates so that steering does not ask
// the mesh every frame: at most 8 segments, nearest first.

#include "Modules/Navigation/Core/NavStatus.h"

class dtNavMeshQuery;
struct dtQueryFilter;

struct dtWallSegment
{
    float start[3];
    float end[3];
    float distSqr; // to the centre, in xz
};

class dtWallBoundary
{
public:
    static constexpr int kMaxSegments = 8;

    dtWallBoundary() { reset(); }

    void reset();
    // segment: start and end, six floats. Beyond 8 the furthest drops out.
    void addSegment(float distSqr, const float* segment);
    // Gathers the walls within range of the position from the polygons around ref; ref 0 empties.
    void update(PolyRef ref, const float* position, float range, dtNavMeshQuery& query, const dtQueryFilter& filter);

    // 3.4028235e38 in every component while empty.
    const float* centre() const { return m_centre; }
    int segmentCount() const { return m_count; }
    const dtWallSegment& segment(int index) const { return m_segments[index]; }

private:
    float m_centre[3];
    dtWallSegment m_segments[kMaxSegments];
    int m_count;
};
