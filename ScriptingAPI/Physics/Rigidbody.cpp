#include "ScriptingAPI/Physics/Rigidbody.h"

#include "ScriptingAPI/Core/InternalCallBinding.h"
#include "ScriptingAPI/Physics/Collider.h"

namespace KestoEngine
{
// clang-format off
LINTRA_CLASS(Rigidbody, "KestoEngine.dll", "KestoEngine", "Rigidbody", Component, lintra::kClassPublic | lintra::kClassSealed)
    LINTRA_CTOR(ctor)
    LINTRA_METHOD(set_useGravity, lintra::kMethodPublic)
    LINTRA_METHOD(set_isKinematic, lintra::kMethodPublic)
    LINTRA_METHOD(set_freezeRotation, lintra::kMethodPublic)
    LINTRA_METHOD(set_detectCollisions, lintra::kMethodPublic)
LINTRA_END()

LINTRA_STRUCT(ContactPoint, "KestoEngine.dll", "KestoEngine", "ContactPoint", lintra::kClassPublic)
    LINTRA_FIELD(m_Point, lintra::kFieldPrivate)
    LINTRA_FIELD(m_Normal, lintra::kFieldPrivate)
    LINTRA_FIELD(m_ThisCollider, lintra::kFieldPrivate)
    LINTRA_FIELD(m_OtherCollider, lintra::kFieldPrivate)
LINTRA_STRUCT_END()

LINTRA_CLASS(Collision, "KestoEngine.dll", "KestoEngine", "Collision", lintra::Object, lintra::kClassPublic)
    LINTRA_FIELD(m_RelativeVelocity, lintra::kFieldPrivate)
    LINTRA_FIELD(m_Rigidbody, lintra::kFieldPrivate)
    LINTRA_FIELD(m_Collider, lintra::kFieldPrivate)
    LINTRA_FIELD(m_Contacts, lintra::kFieldPrivate)
    LINTRA_CTOR(ctor)
    LINTRA_METHOD(get_relativeVelocity, lintra::kMethodPublic)
    LINTRA_METHOD(get_rigidbody, lintra::kMethodPublic)
    LINTRA_METHOD(get_collider, lintra::kMethodPublic)
    LINTRA_METHOD(get_transform, lintra::kMethodPublic)
    LINTRA_METHOD(get_gameObject, lintra::kMethodPublic)
    LINTRA_METHOD(get_contacts, lintra::kMethodPublic)
LINTRA_END()
// clang-format on

void LinkRigidbodyClasses()
{
}

void Rigidbody::ctor()
{
    Component::ctor();
}

void Rigidbody::set_useGravity(bool value)
{
    static void (*s_Function)(Rigidbody*, int32_t) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.Rigidbody::set_useGravity(System.Boolean)")(lintra::NotNull(this), value ? 1 : 0);
}

void Rigidbody::set_isKinematic(bool value)
{
    static void (*s_Function)(Rigidbody*, int32_t) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.Rigidbody::set_isKinematic(System.Boolean)")(lintra::NotNull(this), value ? 1 : 0);
}

void Rigidbody::set_freezeRotation(bool value)
{
    static void (*s_Function)(Rigidbody*, int32_t) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.Rigidbody::set_freezeRotation(System.Boolean)")(lintra::NotNull(this),
                                                                                          value ? 1 : 0);
}

void Rigidbody::set_detectCollisions(bool value)
{
    static void (*s_Function)(Rigidbody*, int32_t) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.Rigidbody::set_detectCollisions(System.Boolean)")(lintra::NotNull(this),
                                                                                            value ? 1 : 0);
}

void Collision::ctor()
{
}

Transform* Collision::get_transform()
{
    if (KestoEngine::Object::op_Implicit(m_Rigidbody))
        return m_Rigidbody->get_transform();
    if (KestoEngine::Object::op_Implicit(m_Collider))
        return m_Collider->get_transform();
    return nullptr;
}

GameObject* Collision::get_gameObject()
{
    if (KestoEngine::Object::op_Implicit(m_Rigidbody))
        return m_Rigidbody->get_gameObject();
    if (KestoEngine::Object::op_Implicit(m_Collider))
        return m_Collider->get_gameObject();
    return nullptr;
}
} // namespace KestoEngine
