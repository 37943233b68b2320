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
    return AttachedBodyOfHit(m_Collider);
}

Transform* RaycastHit::get_transform() const
{
    return TransformOfHit(m_Collider);
}
} // namespace KestoEngine
