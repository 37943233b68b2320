#pragma once

#include "Runtime/Foundation/Math/Vector2.h"

#include <cstdint>
#include <vector>

// One point of a traced outline with what simplification keeps per point.
struct OutlinePoint
{
    float x = 0.0f;
    float y = 0.0f;
    float normalX = 0.0f;
    float normalY = 0.0f;
    // +1 reflex (dropping the point adds area), -1 convex.
    int32_t convexity = 0;
    float accumulatedError = 0.0f;
    // -1: not removable.
    float removalCost = -1.0f;
    float pushDistance = 0.0f;
};

// One closed outline of a sprite region, in region pixels: an outer contour ('+',
// counter-clockwise) or a hole ('-', clockwise). It is reduced to its corners and pushed outward
// when made, and simplified from those initial points as often as asked.
class OutlinePath
{
public:
    static constexpr int32_t kOuter = '+';
    static constexpr int32_t kHole = '-';

    OutlinePath() = default;
    // From traced lattice points: corners kept, every point moved by its normal times the offset.
    OutlinePath(const std::vector<Vector2f>& traced, int regionWidth, int regionHeight, int32_t kind, float area,
                float offset);

    // Mode 1 removes points only in ways that add area outside the solid region and then clips an
    // outer path to its bounds; other modes keep a share of the points by farthest-point
    // selection. Detail d keeps about (1 - d) of the initial points.
    void Simplify(int mode, float detail);

    std::vector<OutlinePoint>& GetPoints() { return m_Points; }
    const std::vector<OutlinePoint>& GetPoints() const { return m_Points; }
    const std::vector<OutlinePoint>& GetInitialPoints() const { return m_InitialPoints; }
    int32_t GetKind() const { return m_Kind; }
    float GetArea() const { return m_Area; }
    Vector2f GetBoundsMin() const { return m_BoundsMin; }
    Vector2f GetBoundsMax() const { return m_BoundsMax; }

    // The steps of simplification, public for their tests.
    void ComputeNormal(int index);
    void ComputeConvexity(int index);
    void EvaluateConvexVertex(int index);
    void EvaluateReflexVertex(int index);
    int FindCheapestVertex() const;
    bool RemoveCheapestVertex();
    // Whether a → b crosses an edge of the path. Edges with an endpoint equal to a, b or one of
    // the extra points are left out: they are the edges the change being tested replaces.
    bool SegmentCrossesPath(Vector2f a, Vector2f b, const Vector2f* alsoSkip = nullptr, int alsoSkipCount = 0) const;
    void ClipToBounds();

private:
    void ReduceToCorners();
    void ComputeBounds();
    void RemoveConservatively(int limit);
    void SelectFarthestPoints(int target);
    const OutlinePoint& At(int index) const;
    OutlinePoint& At(int index);

    std::vector<OutlinePoint> m_Points;
    int m_RegionWidth = 0;
    int m_RegionHeight = 0;
    int32_t m_Kind = kOuter;
    float m_Area = 0.0f;
    Vector2f m_BoundsMin{0.0f, 0.0f};
    Vector2f m_BoundsMax{0.0f, 0.0f};
    std::vector<OutlinePoint> m_InitialPoints;
    std::vector<int> m_WorkList;
};

// Clamps a detail to [0, 1], NaN to 0: details come from callers and from area ratios.
inline float ClampDetail(float value)
{
    return value > 1.0f ? 1.0f : (value > 0.0f ? value : 0.0f);
}

// Drops points within 1e-4 of the segment between their neighbours, walking from the first
// point, then the first and the last point where they lie on the closing segments.
void RemoveCollinearPoints(std::vector<Vector2f>& points);
