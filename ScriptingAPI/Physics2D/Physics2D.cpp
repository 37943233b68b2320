#include "ScriptingAPI/Physics2D/Physics2D.h"

#include "ScriptingAPI/Core/InternalCallBinding.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Physics/RaycastHit.h"

#include <limits>

namespace KestoEngine
{
// clang-format off
LINTRA_CLASS(Rigidbody2D, "KestoEngine.dll", "KestoEngine", "Rigidbody2D", Component, lintra::kClassPublic | lintra::kClassSealed)
    LINTRA_CTOR(ctor)
LINTRA_END()

LINTRA_CLASS(Collider2D, "KestoEngine.dll", "KestoEngine", "Collider2D", Behaviour, lintra::kClassPublic)
    LINTRA_CTOR(ctor)
    LINTRA_METHOD(get_attachedRigidbody, lintra::kMethodPublic)
LINTRA_END()

LINTRA_STRUCT(RaycastHit2D, "KestoEngine.dll", "KestoEngine", "RaycastHit2D", lintra::kClassPublic)
    LINTRA_FIELD(m_Centroid, lintra::kFieldPrivate)
    LINTRA_FIELD(m_Point, lintra::kFieldPrivate)
    LINTRA_FIELD(m_Normal, lintra::kFieldPrivate)
    LINTRA_FIELD(m_Distance, lintra::kFieldPrivate)
    LINTRA_FIELD(m_Fraction, lintra::kFieldPrivate)
    LINTRA_FIELD(m_Collider, lintra::kFieldPrivate)
LINTRA_STRUCT_END()

LINTRA_CLASS(Physics2D, "KestoEngine.dll", "KestoEngine", "Physics2D", lintra::Object, lintra::kClassPublic)
    LINTRA_METHOD_OVERLOAD(Raycast, RaycastHit2D (*)(Vector2, Vector2, float, int32_t), lintra::kMethodPublic)
    LINTRA_METHOD_OVERLOAD(Raycast, RaycastHit2D (*)(Vector2, Vector2, float, int32_t, float, float), lintra::kMethodPublic)
    LINTRA_METHOD(Internal_Raycast, lintra::kMethodPrivate)
    LINTRA_METHOD(RaycastAll, lintra::kMethodPublic)
    LINTRA_METHOD(GetRayIntersectionNonAlloc, lintra::kMethodPublic)
LINTRA_END()
// clang-format on

namespace
{
// The whole depth range of the queries without one.
constexpr float kAnyDepth = std::numeric_limits<float>::infinity();
} // namespace

void LinkPhysics2DClasses()
{
}

Rigidbody2D* RaycastHit2D::get_rigidbody() const
{
    return AttachedBodyOfHit(m_Collider);
}

Transform* RaycastHit2D::get_transform() const
{
    return TransformOfHit(m_Collider);
}

void Rigidbody2D::ctor()
{
    Component::ctor();
}

void Collider2D::ctor()
{
    Behaviour::ctor();
}

Rigidbody2D* Collider2D::get_attachedRigidbody()
{
    static Rigidbody2D* (*s_Function)(Collider2D*) = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.Collider2D::get_attachedRigidbody()")(lintra::NotNull(this));
}

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, int32_t layerMask)
{
    return Raycast(origin, direction, distance, layerMask, -kAnyDepth, kAnyDepth);
}

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, int32_t layerMask, float minDepth,
                                float maxDepth)
{
    RaycastHit2D hit;
    Internal_Raycast(origin, direction, distance, layerMask, minDepth, maxDepth, hit);
    return hit;
}

void Physics2D::Internal_Raycast(Vector2& origin, Vector2& direction, float distance, int32_t layerMask,
                                 float minDepth, float maxDepth, RaycastHit2D& raycastHit)
{
    static void (*s_Function)(Vector2*, Vector2*, float, int32_t, float, float, RaycastHit2D*) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.Physics2D::INTERNAL_CALL_Internal_Raycast(KestoEngine.Vector2&,"
                                 "KestoEngine.Vector2&,System.Single,System.Int32,System.Single,System.Single,"
                                 "KestoEngine.RaycastHit2D&)")(&origin, &direction, distance, layerMask, minDepth,
                                                                maxDepth, &raycastHit);
}

lintra::ArrayOf<RaycastHit2D>* Physics2D::RaycastAll(Vector2 origin, Vector2 direction, float distance,
                                                    int32_t layerMask)
{
    float minDepth = -kAnyDepth;
    float maxDepth = kAnyDepth;
    static lintra::Array* (*s_Function)(Vector2*, Vector2*, float, int32_t, float, float) = nullptr;
    lintra::Array* hits = BindInternalCall(s_Function, "KestoEngine.Physics2D::INTERNAL_CALL_RaycastAll(KestoEngine."
                                                       "Vector2&,KestoEngine.Vector2&,System.Single,System.Int32,"
                                                       "System.Single,System.Single)")(
        &origin, &direction, distance, layerMask, minDepth, maxDepth);
    return static_cast<lintra::ArrayOf<RaycastHit2D>*>(hits);
}

int32_t Physics2D::GetRayIntersectionNonAlloc(Ray ray, lintra::ArrayOf<RaycastHit2D>* results, float distance,
                                              int32_t layerMask)
{
    static int32_t (*s_Function)(Ray*, lintra::ArrayOf<RaycastHit2D>*, float, int32_t) = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.Physics2D::INTERNAL_CALL_GetRayIntersectionNonAlloc("
                                        "KestoEngine.Ray&,KestoEngine.RaycastHit2D[],System.Single,System.Int32)")(
        &ray, results, distance, layerMask);
}
} // namespace KestoEngine
