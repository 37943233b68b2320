#include "ScriptingAPI/Physics/RaycastHit.h"

#include "ScriptingAPI/Core/EngineObjects.h"
#include "ScriptingAPI/Physics/Collider.h"
#include "ScriptingAPI/Physics/Rigidbody.h"

namespace KestoEngine
{
// clang-format off
LINTRA_STRUCT(RaycastHit, "KestoEngine.dll", "KestoEngine", "RaycastHit", lintra::kClassPublic)
    LINTRA_FIELD(m_Point, lintra::kFieldPrivate)
    LINTRA_FIELD(m_Normal, lintra::kFieldPrivate)
    LINTRA_FIELD(m_FaceID, lintra::kFieldPrivate)
    LINTRA_FIELD(m_Distance, lintra::kFieldPrivate)
    LINTRA_FIELD(m_UV, lintra::kFieldPrivate)
    LINTRA_FIELD(m_Collider, lintra::kFieldPrivate)
LINTRA_STRUCT_END()
// clang-format on

void LinkRaycastHitClasses()
{
}

Rigidbody* RaycastHit::get_rigidbody() const
{
    if (!Object::op_Implicit(m_Collider))
        return nullptr;
    return m_Collider->get_attachedRigidbody();
}

Transform* RaycastHit::get_transform() const
{
    Rigidbody* body = get_rigidbody();
    if (Object::op_Implicit(body))
        return body->get_transform();
    if (Object::op_Implicit(m_Collider))
        return m_Collider->get_transform();
    return nullptr;
}
} // namespace KestoEngine
