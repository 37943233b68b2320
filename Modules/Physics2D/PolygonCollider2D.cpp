#include "Modules/Physics2D/PolygonCollider2D.h"

#include "Runtime/Objects/GameObject.h"
#include "Runtime/Renderers/GameObjectBounds.h"
#include "Runtime/Renderers/SpriteRenderer.h"

#include <algorithm>

namespace
{
constexpr int32_t kResetVertexCount = 5;
// The outline tracer's arguments for a collider: alpha tolerance 200, holes kept, one pixel of
// extrusion (0 counts as 1) and a detail of 0.25, which the tracer takes inverted.
constexpr int kOutlineAlphaTolerance = 200;
constexpr bool kOutlineDetectsHoles = true;
constexpr int kOutlineExtrude = 1;
constexpr float kOutlineDetail = 1.0f - 0.25f;
} // namespace

void PolygonCollider2D::Reset()
{
    Base::Reset();
    MakeRegularPolygonPath(kResetVertexCount, m_Poly, 1.0f, 1.0f, 0.0f, 0.0f);
}

void PolygonCollider2D::SmartReset()
{
    GameObject* gameObject = GetGameObject();
    if (gameObject == nullptr)
    {
        MakeRegularPolygonPath(kResetVertexCount, m_Poly, 1.0f, 1.0f, 0.0f, 0.0f);
        return;
    }
    if (auto* renderer = static_cast<SpriteRenderer*>(gameObject->FindComponentExact(SpriteRenderer::kClassID)))
    {
        if (Sprite* sprite = renderer->GetResolvedSprite())
        {
            m_Poly.GenerateFromSprite(*sprite, Vector2f(0.0f, 0.0f), kOutlineAlphaTolerance, kOutlineDetectsHoles,
                                      kOutlineExtrude, kOutlineDetail);
            if (m_Poly.GetPathCount() > 0)
                return;
        }
    }
    AABB bounds;
    if (GetGameObjectLocalAABB(*gameObject, bounds))
    {
        float radius = std::max(bounds.m_Extent.x, bounds.m_Extent.y);
        if (!(radius > 0.0f))
            radius = 1.0f;
        MakeRegularPolygonPath(kResetVertexCount, m_Poly, radius, radius, bounds.m_Center.x, bounds.m_Center.y);
        return;
    }
    MakeRegularPolygonPath(kResetVertexCount, m_Poly, 1.0f, 1.0f, 0.0f, 0.0f);
}

KESTO_IMPLEMENT_OBJECT_TRANSFERS(PolygonCollider2D)
