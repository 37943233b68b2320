#pragma once
// Keeps, of the polygons handed over by a box collection, the one whose nearest point is
// strictly nearest to a centre in 3D. What a polygon's nearest point is, and whether it counts
// at all, is the caller's: NearestPointOf(tile, poly, ref, closest) answers false to skip it.

#include "Modules/Navigation/Core/NavGeometry.h"
#include "Modules/Navigation/Core/dtNavMesh.h"

template <typename NearestPointOf>
class NearestPolyCollector final : public dtQueryCallback
{
public:
    NearestPolyCollector(const float* centre, NearestPointOf nearestPointOf)
        : m_centre(centre), m_nearestPointOf(nearestPointOf)
    {
    }

    void process(const dtMeshTile* tile, const PolyRef* refs, const dtTilePoly* const* polys, int count) override
    {
        for (int i = 0; i < count; ++i)
        {
            float closest[3];
            if (!m_nearestPointOf(tile, polys[i], refs[i], closest))
                continue;
            const float distSqr = NavDistSqr(m_centre, closest);
            if (distSqr < m_bestDistSqr)
            {
                m_bestDistSqr = distSqr;
                m_best = refs[i];
                NavCopy(m_bestPoint, closest);
            }
        }
    }

    // 0 when no polygon counted.
    PolyRef best() const { return m_best; }
    const float* bestPoint() const { return m_bestPoint; }

private:
    const float* m_centre;
    NearestPointOf m_nearestPointOf;
    float m_bestDistSqr = kNavFloatMax;
    PolyRef m_best = 0;
    float m_bestPoint[3] = {0.0f, 0.0f, 0.0f};
};
