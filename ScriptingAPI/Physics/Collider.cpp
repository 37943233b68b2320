#include "ScriptingAPI/Physics/Collider.h"

#include "ScriptingAPI/Core/InternalCallBinding.h"
#include "ScriptingAPI/Physics/RaycastHit.h"

namespace KestoEngine
{
// clang-format off
LINTRA_CLASS(Collider, "KestoEngine.dll", "KestoEngine", "Collider", Component, lintra::kClassPublic)
    LINTRA_CTOR(ctor)
    LINTRA_METHOD(set_enabled, lintra::kMethodPublic)
    LINTRA_METHOD(get_attachedRigidbody, lintra::kMethodPublic)
    LINTRA_METHOD(set_isTrigger, lintra::kMethodPublic)
    LINTRA_METHOD(get_bounds, lintra::kMethodPublic)
    LINTRA_METHOD(Raycast, lintra::kMethodPublic)
    LINTRA_METHOD(Internal_Raycast, lintra::kMethodPrivate)
LINTRA_END()

LINTRA_CLASS(BoxCollider, "KestoEngine.dll", "KestoEngine", "BoxCollider", Collider, lintra::kClassPublic | lintra::kClassSealed)
    LINTRA_CTOR(ctor)
    LINTRA_METHOD(get_center, lintra::kMethodPublic)
    LINTRA_METHOD(set_center, lintra::kMethodPublic)
    LINTRA_METHOD(set_size, lintra::kMethodPublic)
LINTRA_END()
// clang-format on

void LinkColliderClasses()
{
}

void Collider::ctor()
{
    Component::ctor();
}

void Collider::set_enabled(bool value)
{
    static void (*s_Function)(Collider*, int32_t) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.Collider::set_enabled(System.Boolean)")(lintra::NotNull(this), value ? 1 : 0);
}

Rigidbody* Collider::get_attachedRigidbody()
{
    static Rigidbody* (*s_Function)(Collider*) = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.Collider::get_attachedRigidbody()")(lintra::NotNull(this));
}

void Collider::set_isTrigger(bool value)
{
    static void (*s_Function)(Collider*, int32_t) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.Collider::set_isTrigger(System.Boolean)")(lintra::NotNull(this), value ? 1 : 0);
}

Bounds Collider::get_bounds()
{
    static void (*s_Function)(Collider*, Bounds*) = nullptr;
    Bounds value;
    BindInternalCall(s_Function, "KestoEngine.Collider::INTERNAL_get_bounds(KestoEngine.Bounds&)")(lintra::NotNull(this), &value);
    return value;
}

bool Collider::Raycast(Ray ray, RaycastHit& hitInfo, float distance)
{
    return Internal_Raycast(lintra::NotNull(this), ray, hitInfo, distance);
}

bool Collider::Internal_Raycast(Collider* col, Ray ray, RaycastHit& hitInfo, float distance)
{
    static int32_t (*s_Function)(Collider*, Ray*, RaycastHit*, float) = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.Collider::INTERNAL_CALL_Internal_Raycast(KestoEngine.Collider,"
                                        "KestoEngine.Ray&,KestoEngine.RaycastHit&,System.Single)")(col, &ray, &hitInfo,
                                                                                                   distance) != 0;
}

void BoxCollider::ctor()
{
    Collider::ctor();
}

Vector3 BoxCollider::get_center()
{
    static void (*s_Function)(BoxCollider*, Vector3*) = nullptr;
    Vector3 value;
    BindInternalCall(s_Function, "KestoEngine.BoxCollider::INTERNAL_get_center(KestoEngine.Vector3&)")(lintra::NotNull(this),
                                                                                                       &value);
    return value;
}

void BoxCollider::set_center(Vector3 value)
{
    static void (*s_Function)(BoxCollider*, Vector3*) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.BoxCollider::INTERNAL_set_center(KestoEngine.Vector3&)")(lintra::NotNull(this),
                                                                                                       &value);
}

void BoxCollider::set_size(Vector3 value)
{
    static void (*s_Function)(BoxCollider*, Vector3*) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.BoxCollider::INTERNAL_set_size(KestoEngine.Vector3&)")(lintra::NotNull(this),
                                                                                                     &value);
}
} // namespace KestoEngine
