#include "Modules/Physics2D/CircleCollider2D.h"

#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Renderers/GameObjectBounds.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float kDefaultRadius = 0.5f;
} // namespace

float ClampExtent2D(float value)
{
    if (!(value >= Collider2D::kMinExtent))
        return Collider2D::kMinExtent;
    return std::min(value, Collider2D::kMaxExtent);
}

void CircleCollider2D::CheckConsistency()
{
    Base::CheckConsistency();
    m_Radius = ClampExtent2D(m_Radius);
    if (!IsFinite2D(m_Center))
        m_Center = Vector2f(0.0f, 0.0f);
}

void CircleCollider2D::Reset()
{
    Base::Reset();
    m_Radius = kDefaultRadius;
    m_Center = Vector2f(0.0f, 0.0f);
}

void CircleCollider2D::SmartReset()
{
    AABB bounds;
    GameObject* gameObject = GetGameObject();
    if (gameObject != nullptr && GetGameObjectLocalAABB(*gameObject, bounds))
    {
        m_Radius = ClampExtent2D(std::max(bounds.m_Extent.x, bounds.m_Extent.y));
        m_Center = Vector2f(bounds.m_Center.x, bounds.m_Center.y);
        return;
    }
    m_Radius = kDefaultRadius;
    m_Center = Vector2f(0.0f, 0.0f);
}

void CircleCollider2D::Create(const Rigidbody2D* ignore)
{
    if (!IsActiveAndHasGameObject())
        return;
    Matrix4x4f toBody;
    b2Body* body = FindAttachedBody(ignore, toBody);
    Transform* transform = GetGameObject()->GetTransform();
    if (body == nullptr || transform == nullptr)
        return;
    Shape2D shape;
    shape.kind = Shape2DKind::Circle;
    shape.vertexCount = 1;
    shape.vertices[0] = ToBody(toBody, m_Center);
    // A centre the transform sends to infinity has no place in the world.
    if (!IsFinite2D(shape.vertices[0]))
        return;
    const Vector3f scale = transform->GetLossyWorldScale();
    shape.radius = ClampExtent2D(m_Radius * std::max(std::fabs(scale.x), std::fabs(scale.y)));
    CreateFixtures(*body, &shape, 1);
}

KESTO_IMPLEMENT_OBJECT_TRANSFERS(CircleCollider2D)
