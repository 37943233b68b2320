#include "ScriptingAPI/Physics2D/Collision2D.h"

namespace KestoEngine
{
// clang-format off
LINTRA_STRUCT(ContactPoint2D, "KestoEngine.dll", "KestoEngine", "ContactPoint2D", lintra::kClassPublic)
    LINTRA_FIELD(m_Point, lintra::kFieldPrivate)
    LINTRA_FIELD(m_Normal, lintra::kFieldPrivate)
    LINTRA_FIELD(m_Collider, lintra::kFieldPrivate)
    LINTRA_FIELD(m_OtherCollider, lintra::kFieldPrivate)
LINTRA_STRUCT_END()

LINTRA_CLASS(Collision2D, "KestoEngine.dll", "KestoEngine", "Collision2D", lintra::Object, lintra::kClassPublic)
    LINTRA_FIELD(m_Rigidbody, lintra::kFieldPrivate)
    LINTRA_FIELD(m_Collider, lintra::kFieldPrivate)
    LINTRA_FIELD(m_Contacts, lintra::kFieldPrivate)
    LINTRA_FIELD(m_RelativeVelocity, lintra::kFieldPrivate)
LINTRA_END()
// clang-format on

GameObject* Collision2D::get_gameObject()
{
    if (!KestoEngine::Object::op_Implicit(m_Collider))
        return nullptr;
    return m_Collider->get_gameObject();
}

void LinkCollision2DClasses()
{
}
} // namespace KestoEngine
