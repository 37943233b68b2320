#include "Modules/Physics2D/BoxCollider2D.h"

#include "Modules/Physics2D/PolygonShapeValidity.h"

#include "Runtime/Objects/GameObject.h"
#include "Runtime/Renderers/GameObjectBounds.h"

#include <algorithm>

void BoxCollider2D::CheckConsistency()
{
    Base::CheckConsistency();
    if (!IsFinite2D(m_Size))
        m_Size = Vector2f(1.0f, 1.0f);
    else
        m_Size = Vector2f(std::max(m_Size.x, kMinExtent), std::max(m_Size.y, kMinExtent));
    if (!IsFinite2D(m_Center))
        m_Center = Vector2f(0.0f, 0.0f);
}

void BoxCollider2D::Reset()
{
    Base::Reset();
    m_Size = Vector2f(1.0f, 1.0f);
    m_Center = Vector2f(0.0f, 0.0f);
}

void BoxCollider2D::SmartReset()
{
    AABB bounds;
    GameObject* gameObject = GetGameObject();
    if (gameObject != nullptr && GetGameObjectLocalAABB(*gameObject, bounds))
    {
        m_Size = Vector2f(2.0f * bounds.m_Extent.x, 2.0f * bounds.m_Extent.y);
        m_Center = Vector2f(bounds.m_Center.x, bounds.m_Center.y);
        return;
    }
    m_Size = Vector2f(1.0f, 1.0f);
    m_Center = Vector2f(0.0f, 0.0f);
}

void BoxCollider2D::Create(const Rigidbody2D* ignore)
{
    if (!IsActiveAndHasGameObject())
        return;
    Matrix4x4f toBody;
    b2Body* body = FindAttachedBody(ignore, toBody);
    if (body == nullptr)
        return;
    const float halfX = m_Size.x * 0.5f;
    const float halfY = m_Size.y * 0.5f;
    Shape2D shape;
    shape.kind = Shape2DKind::Polygon;
    shape.vertexCount = 4;
    shape.vertices[0] = ToBody(toBody, Vector2f(m_Center.x - halfX, m_Center.y - halfY));
    shape.vertices[1] = ToBody(toBody, Vector2f(m_Center.x + halfX, m_Center.y - halfY));
    shape.vertices[2] = ToBody(toBody, Vector2f(m_Center.x + halfX, m_Center.y + halfY));
    shape.vertices[3] = ToBody(toBody, Vector2f(m_Center.x - halfX, m_Center.y + halfY));
    if (!IsValidPolygonShape(shape.vertices, shape.vertexCount))
        return;
    CreateFixtures(*body, &shape, 1);
}

KESTO_IMPLEMENT_OBJECT_TRANSFERS(BoxCollider2D)
