#include "Modules/Physics2D/Collision2DConversion.h"

#include "Modules/Physics2D/Collider2D.h"
#include "Modules/Physics2D/ContactRecord2D.h"
#include "Modules/Physics2D/Rigidbody2D.h"

#include "Runtime/Mono/ScriptBehaviourLists.h"
#include "Runtime/Objects/ScriptComponentFunctions.h"
#include "ScriptingAPI/Physics2D/Collision2D.h"

namespace
{
KestoEngine::Component* WrapperOfComponent(Object* object)
{
    return object != nullptr ? reinterpret_cast<KestoEngine::Component*>(GetOrCreateScriptingWrapper(object))
                             : nullptr;
}

KestoEngine::Vector2 ToManaged(const Vector2f& v)
{
    return KestoEngine::Vector2(v.x, v.y);
}

ScriptingObject ConvertCollision2D(void* nativeCollision)
{
    if (nativeCollision == nullptr)
        return nullptr;
    return MakeCollision2D(*static_cast<const ContactRecord2D*>(nativeCollision));
}
} // namespace

ScriptingObject MakeCollision2D(const ContactRecord2D& record)
{
    const Collision2DView view = ViewCollision2D(record);
    KestoEngine::Component* collider = WrapperOfComponent(view.collider);
    KestoEngine::Component* otherCollider = WrapperOfComponent(view.otherCollider);
    auto* contacts = lintra::NewArrayOf<KestoEngine::ContactPoint2D>(
        lintra::ClassOf<KestoEngine::ContactPoint2D>(), static_cast<intptr_t>(view.pointCount));
    for (int32_t i = 0; i < view.pointCount; ++i)
    {
        KestoEngine::ContactPoint2D& point = contacts->Elements()[i];
        point.m_Point = ToManaged(view.points[i]);
        point.m_Normal = ToManaged(view.normal);
        point.m_Collider = collider;
        point.m_OtherCollider = otherCollider;
    }
    auto* collision = lintra::New<KestoEngine::Collision2D>(lintra::ClassOf<KestoEngine::Collision2D>());
    collision->m_Rigidbody = WrapperOfComponent(view.rigidbody);
    collision->m_Collider = collider;
    collision->m_Contacts = contacts;
    collision->m_RelativeVelocity = ToManaged(view.relativeVelocity);
    return reinterpret_cast<ScriptingObject>(collision);
}

void InstallCollision2DConversion()
{
    // A null member resets its seam, so the others' seams are handed back as they stand.
    ScriptBehaviourSeams seams = GetBehaviourListSeams();
    seams.convertCollision2D = &ConvertCollision2D;
    SetScriptBehaviourSeams(seams);
}
