#include "Modules/Physics2D/EdgeCollider2D.h"

#include "Runtime/Objects/GameObject.h"
#include "Runtime/Renderers/GameObjectBounds.h"

namespace
{
constexpr float kMinPointDistanceSquared = 5.025e-05f;
constexpr float kMinBoundsExtent = 5.025e-05f;

void SetResetPoints(DynamicArray<Vector2f>& points)
{
    points.Clear();
    points.push_back(Vector2f(-0.5f, 0.0f));
    points.push_back(Vector2f(0.5f, 0.0f));
}
} // namespace

void EdgeCollider2D::Reset()
{
    Base::Reset();
    SetResetPoints(m_Points);
}

void EdgeCollider2D::SmartReset()
{
    AABB bounds;
    GameObject* gameObject = GetGameObject();
    if (gameObject == nullptr || !GetGameObjectLocalAABB(*gameObject, bounds))
        return;
    if (bounds.m_Extent.x < kMinBoundsExtent)
    {
        SetResetPoints(m_Points);
        return;
    }
    const Vector2f across[2] = {Vector2f(bounds.m_Center.x - bounds.m_Extent.x, bounds.m_Center.y),
                                Vector2f(bounds.m_Center.x + bounds.m_Extent.x, bounds.m_Center.y)};
    SetPoints(across, 2);
}

bool EdgeCollider2D::SetPoints(const Vector2f* points, size_t count)
{
    if (points == nullptr || count < 2)
        return false;
    m_Points.Clear();
    m_Points.Reserve(count);
    for (size_t i = 0; i < count; ++i)
        m_Points.push_back(points[i]);
    Recreate(true, nullptr);
    return true;
}

void EdgeCollider2D::TransformPoints(const DynamicArray<Vector2f>& points, const Matrix4x4f& colliderToBody,
                                     DynamicArray<Vector2f>& out)
{
    out.Clear();
    out.Reserve(points.size());
    for (const Vector2f& point : points)
    {
        const Vector2f mapped = ToBody(colliderToBody, point);
        if (!IsFinite2D(mapped))
        {
            out.Clear();
            return;
        }
        if (!out.empty())
        {
            const Vector2f& previous = out[out.size() - 1];
            const float dx = mapped.x - previous.x;
            const float dy = mapped.y - previous.y;
            if (dx * dx + dy * dy <= kMinPointDistanceSquared)
                continue;
        }
        out.push_back(mapped);
    }
}

void EdgeCollider2D::Create(const Rigidbody2D* ignore)
{
    if (!IsActiveAndHasGameObject() || m_Points.size() < 2)
        return;
    Matrix4x4f toBody;
    b2Body* body = FindAttachedBody(ignore, toBody);
    if (body == nullptr)
        return;
    DynamicArray<Vector2f> points(kMemTempAlloc);
    TransformPoints(m_Points, toBody, points);
    if (points.size() < 2)
        return;
    DynamicArray<Shape2D> segments(kMemTempAlloc);
    segments.Reserve(points.size() - 1);
    for (size_t i = 0; i + 1 < points.size(); ++i)
    {
        Shape2D segment;
        segment.kind = Shape2DKind::Edge;
        segment.vertexCount = 2;
        segment.vertices[0] = points[i];
        segment.vertices[1] = points[i + 1];
        segments.push_back(segment);
    }
    CreateFixtures(*body, segments.data(), static_cast<int32_t>(segments.size()));
}

KESTO_IMPLEMENT_OBJECT_TRANSFERS(EdgeCollider2D)
