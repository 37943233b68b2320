#pragma once

#include "Modules/Physics2D/Collider2D.h"
#include "Modules/Physics2D/Polygon2D.h"

#include <vector>

// Builds a polygon's paths into convex fixtures: the paths in body space are tessellated
// together (a path inside another cuts a hole) into pieces of at most 8 vertices, and every piece
// the library can take becomes one fixture. The subclass gives the polygon.
class PolygonColliderBase2D : public Collider2D
{
public:
    using Base = Collider2D;
    static constexpr int32_t kClassID = 69;
    static constexpr int32_t kBaseClassID = 53;
    static constexpr const char* kClassName = "PolygonColliderBase2D";
    static constexpr bool kIsAbstract = true;

    PolygonColliderBase2D(MemoryLabel label, ObjectCreationMode mode) : Collider2D(label, mode) {}

    int32_t GetClassID() const override { return kClassID; }
    void Create(const Rigidbody2D* ignore) override;
    virtual const Polygon2D& GetPolygon() const = 0;

    // The convex pieces of the polygon in body space, each valid for the library.
    void BuildConvexShapes(const Matrix4x4f& colliderToBody, std::vector<Shape2D>& shapes) const;
};

// One path in body space: nothing when a point is not finite or lies farther than 1000000 from
// the body's origin (z counted); points within 0.005 of the one kept before them are dropped.
void TransformPathPoints(const Polygon2D::Path& path, const Matrix4x4f& colliderToBody, std::vector<Vector2f>& out);
