// The 2D queries' internal calls and the collider's attached body. A hit leaves with the
// collider's managed wrapper in place of the collider; a miss is an all-zero record.
#include "Modules/Physics2D/Physics2DQueryBindings.h"

#include "Modules/Physics2D/Collider2D.h"
#include "Modules/Physics2D/Physics2DManager.h"
#include "Modules/Physics2D/Physics2DWorld.h"
#include "Modules/Physics2D/Rigidbody2D.h"

#include "Kits/Lintra/LintraInternalCalls.h"
#include "Runtime/Objects/ScriptComponentFunctions.h"
#include "Runtime/Objects/ScriptingObjectConversion.h"
#include "ScriptingAPI/Physics2D/Physics2D.h"

#include <type_traits>

namespace
{
template <class Function>
void RegisterQueryCall(const char* name, Function* function)
{
    static_assert(std::is_function_v<Function>, "bindings are plain functions");
    lintra::runtime_api_add_internal_call(name, reinterpret_cast<const void*>(function));
}

KestoEngine::RaycastHit2D ToScript(const RaycastHit2D& hit)
{
    KestoEngine::RaycastHit2D out;
    out.m_Centroid = KestoEngine::Vector2(hit.m_Centroid.x, hit.m_Centroid.y);
    out.m_Point = KestoEngine::Vector2(hit.m_Point.x, hit.m_Point.y);
    out.m_Normal = KestoEngine::Vector2(hit.m_Normal.x, hit.m_Normal.y);
    out.m_Distance = hit.m_Distance;
    out.m_Fraction = hit.m_Fraction;
    out.m_Collider = reinterpret_cast<KestoEngine::Collider2D*>(GetOrCreateScriptingWrapper(hit.m_Collider));
    return out;
}

void Physics2D_Raycast(const Vector2f* origin, const Vector2f* direction, float distance, int32_t layerMask,
                       float minDepth, float maxDepth, KestoEngine::RaycastHit2D* result)
{
    *result = KestoEngine::RaycastHit2D();
    Physics2DManager* manager = GetPhysics2DManager();
    RaycastHit2D hit;
    if (manager != nullptr && manager->Raycast(*origin, *direction, layerMask, &hit, 1, distance, minDepth, maxDepth) > 0)
        *result = ToScript(hit);
}

lintra::Array* Physics2D_RaycastAll(const Vector2f* origin, const Vector2f* direction, float distance, int32_t layerMask,
                                    float minDepth, float maxDepth)
{
    lintra::ClassInfo* hitClass = lintra::ClassOf<KestoEngine::RaycastHit2D>();
    Physics2DManager* manager = GetPhysics2DManager();
    if (manager == nullptr)
        return lintra::NewArray(hitClass, 0);
    DynamicArray<RaycastHit2D> hits(kMemTempAlloc);
    manager->RaycastAll(*origin, *direction, layerMask, hits, distance, minDepth, maxDepth);
    lintra::Array* array = lintra::NewArray(hitClass, static_cast<intptr_t>(hits.size()));
    auto* elements = reinterpret_cast<KestoEngine::RaycastHit2D*>(array->Data());
    for (size_t i = 0; i < hits.size(); ++i)
        elements[i] = ToScript(hits[i]);
    return array;
}

int32_t Physics2D_GetRayIntersectionNonAlloc(const Vector3f* ray, lintra::Array* results, float distance,
                                             int32_t layerMask)
{
    Physics2DManager* manager = GetPhysics2DManager();
    if (manager == nullptr || results == nullptr || results->Length() == 0)
        return 0;
    DynamicArray<RaycastHit2D> hits(kMemTempAlloc);
    hits.ResizeUninitialized(static_cast<size_t>(results->Length()));
    const int32_t count = manager->GetRayIntersection(ray[0], ray[1], layerMask, hits.data(), results->Length(), distance);
    auto* elements = reinterpret_cast<KestoEngine::RaycastHit2D*>(results->Data());
    for (int32_t i = 0; i < count; ++i)
        elements[i] = ToScript(hits[static_cast<size_t>(i)]);
    return count;
}

ScriptingObjectPtr Collider2D_get_attachedRigidbody(ScriptingObjectPtr self)
{
    return GetOrCreateScriptingWrapper(ScriptingObjectToOrThrow<Collider2D>(self)->GetAttachedRigidbody());
}
} // namespace

void RegisterPhysics2DQueryBindings()
{
    RegisterQueryCall("KestoEngine.Physics2D::INTERNAL_CALL_Internal_Raycast", &Physics2D_Raycast);
    RegisterQueryCall("KestoEngine.Physics2D::INTERNAL_CALL_RaycastAll", &Physics2D_RaycastAll);
    RegisterQueryCall("KestoEngine.Physics2D::INTERNAL_CALL_GetRayIntersectionNonAlloc",
                      &Physics2D_GetRayIntersectionNonAlloc);
    RegisterQueryCall("KestoEngine.Collider2D::get_attachedRigidbody", &Collider2D_get_attachedRigidbody);
}
