#include "Modules/Physics2D/PolygonColliderBase2D.h"

#include "Modules/Physics2D/PolygonShapeValidity.h"
#include "Modules/Physics2D/PolygonTessellation2D.h"

#include <cmath>

namespace
{
constexpr float kMinPointDistanceSquared = 2.5e-05f;
constexpr float kMaxDistanceSquared = 1e12f;

bool FarFromPrevious(const std::vector<Vector2f>& kept, const Vector2f& point)
{
    if (kept.empty())
        return true;
    const float dx = point.x - kept.back().x;
    const float dy = point.y - kept.back().y;
    return dx * dx + dy * dy > kMinPointDistanceSquared;
}
} // namespace

void TransformPathPoints(const Polygon2D::Path& path, const Matrix4x4f& m, std::vector<Vector2f>& out)
{
    out.clear();
    out.reserve(path.size());
    for (const Vector2f& point : path)
    {
        const Vector3f w = m.MultiplyPoint3(Vector3f(point.x, point.y, 0.0f));
        const float lengthSquared = w.x * w.x + w.y * w.y + w.z * w.z;
        if (!std::isfinite(w.x) || !std::isfinite(w.y) || !std::isfinite(w.z) || !(lengthSquared <= kMaxDistanceSquared))
        {
            out.clear();
            return;
        }
        const Vector2f mapped(w.x, w.y);
        if (FarFromPrevious(out, mapped))
            out.push_back(mapped);
    }
}

void PolygonColliderBase2D::BuildConvexShapes(const Matrix4x4f& colliderToBody, std::vector<Shape2D>& shapes) const
{
    shapes.clear();
    const Polygon2D& polygon = GetPolygon();
    std::vector<std::vector<Vector2f>> contours;
    contours.reserve(polygon.GetPathCount());
    for (size_t i = 0; i < polygon.GetPathCount(); ++i)
    {
        if (polygon.GetPath(i).size() < 3)
            continue;
        contours.emplace_back();
        TransformPathPoints(polygon.GetPath(i), colliderToBody, contours.back());
    }
    if (contours.empty())
        return;
    std::vector<ConvexPiece2D> pieces;
    if (!TessellateIntoConvexPieces2D(contours, pieces))
        return;
    shapes.reserve(pieces.size());
    for (const ConvexPiece2D& piece : pieces)
    {
        std::vector<Vector2f> taken;
        for (int32_t k = 0; k < piece.count; ++k)
        {
            if (FarFromPrevious(taken, piece.vertices[k]))
                taken.push_back(piece.vertices[k]);
        }
        if (taken.size() < 3 || !IsValidPolygonShape(taken.data(), static_cast<int32_t>(taken.size())))
            continue;
        Shape2D shape;
        shape.kind = Shape2DKind::Polygon;
        shape.vertexCount = static_cast<int32_t>(taken.size());
        for (size_t k = 0; k < taken.size(); ++k)
            shape.vertices[k] = taken[k];
        shapes.push_back(shape);
    }
}

void PolygonColliderBase2D::Create(const Rigidbody2D* ignore)
{
    if (!IsActiveAndHasGameObject())
        return;
    const Polygon2D& polygon = GetPolygon();
    if (polygon.GetPathCount() == 0 || polygon.GetPath(0).size() < 3)
        return;
    Matrix4x4f toBody;
    b2Body* body = FindAttachedBody(ignore, toBody);
    if (body == nullptr)
        return;
    std::vector<Shape2D> shapes;
    BuildConvexShapes(toBody, shapes);
    if (shapes.empty())
        return;
    CreateFixtures(*body, shapes.data(), static_cast<int32_t>(shapes.size()));
}
