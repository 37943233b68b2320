#include "UI/EventSystems/PhysicsRaycaster.h"

#include "Kits/ClassLibrary/System/Collections/List.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/ScriptAttributes.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Graphics/Sprite.h"
#include "UI/EventSystems/PointerEventData.h"
#include "UI/UIAssembly.h"

namespace KestoEngine::EventSystems
{
PhysicsHitList* PhysicsRaycaster::s_Hits = nullptr;

namespace
{
lintra::Object* RequireCamera()
{
    return RequireComponent::New(TypeObjectOf<Camera>());
}
} // namespace

// clang-format off
LINTRA_CLASS(PhysicsRaycaster, UI::kUIAssembly, "KestoEngine.EventSystems", "PhysicsRaycaster", BaseRaycaster, lintra::kClassPublic)
    LINTRA_ATTR_OBJECT(RequireComponent, &RequireCamera)
    LINTRA_LITERAL(kNoEventMaskSet, int32_t, lintra::kFieldFamily)
    LINTRA_FIELD(m_EventCamera, lintra::kFieldFamily)
    LINTRA_FIELD(m_EventMask, lintra::kFieldFamily) LINTRA_ATTR(SerializeField)
    LINTRA_STATIC_FIELD(s_Hits, lintra::kFieldPrivate)
    LINTRA_CTOR(ctor)
    LINTRA_VIRTUAL(get_eventCamera, lintra::kMethodPublic)
    LINTRA_VIRTUAL(get_depth, lintra::kMethodPublic)
    LINTRA_METHOD(get_finalEventMask, lintra::kMethodPublic)
    LINTRA_METHOD(get_eventMask, lintra::kMethodPublic)
    LINTRA_METHOD(set_eventMask, lintra::kMethodPublic)
    LINTRA_VIRTUAL(Raycast, lintra::kMethodPublic)
LINTRA_END()
LINTRA_CLASS(Physics2DRaycaster, UI::kUIAssembly, "KestoEngine.EventSystems", "Physics2DRaycaster", PhysicsRaycaster, lintra::kClassPublic)
    LINTRA_ATTR_OBJECT(RequireComponent, &RequireCamera)
    LINTRA_CTOR(ctor)
    LINTRA_VIRTUAL(Raycast, lintra::kMethodPublic)
LINTRA_END()
// clang-format on

void LinkPhysicsRaycasterClasses()
{
}

void PhysicsRaycaster::ctor()
{
    m_EventMask = kNoEventMaskSet;
    BaseRaycaster::ctor();
}

Camera* PhysicsRaycaster::get_eventCamera()
{
    if (!Object::op_Implicit(m_EventCamera))
        m_EventCamera = GetComponent<Camera>();
    return Object::op_Implicit(m_EventCamera) ? m_EventCamera : Camera::get_main();
}

int32_t PhysicsRaycaster::get_depth()
{
    Camera* camera = get_eventCamera();
    return Object::op_Implicit(camera) ? static_cast<int32_t>(camera->get_depth()) : kNoCameraDepth;
}

int32_t PhysicsRaycaster::get_finalEventMask()
{
    Camera* camera = get_eventCamera();
    return Object::op_Implicit(camera) ? camera->get_cullingMask() & m_EventMask : kNoEventMaskSet;
}

PhysicsHitList* PhysicsRaycaster::Hits()
{
    if (s_Hits == nullptr)
        s_Hits = PhysicsHitList::New();
    s_Hits->Clear();
    return s_Hits;
}

bool PhysicsRaycaster::PointerRay(PointerEventData* eventData, Ray& ray, float& length)
{
    Camera* camera = get_eventCamera();
    if (!Object::op_Implicit(camera))
        return false;
    const Vector2 position = eventData->get_position();
    ray = camera->ScreenPointToRay(Vector3(position.x, position.y, 0.0f));
    length = camera->get_farClipPlane() - camera->get_nearClipPlane();
    return true;
}

void PhysicsRaycaster::Raycast(PointerEventData* eventData, lintra::List<RaycastResult>* resultAppendList)
{
    Ray ray;
    float length = 0.0f;
    if (!PointerRay(eventData, ray, length))
        return;
    PhysicsHitList* hits = Hits();
    RaycastAll3D(ray, length, get_finalEventMask(), hits);
    if (hits->get_Count() > 1)
        lintra::SortList(hits, [](const PhysicsQueryHit& a, const PhysicsQueryHit& b) {
            return a.distance < b.distance ? -1 : (a.distance > b.distance ? 1 : 0);
        });
    if (hits->get_Count() == 0)
        return;
    eventData->set_worldPosition(hits->get_Item(0).point);
    eventData->set_worldNormal(hits->get_Item(0).normal);
    for (int32_t i = 0; i < hits->get_Count(); ++i)
    {
        const PhysicsQueryHit hit = hits->get_Item(i);
        RaycastResult result;
        result.set_gameObject(hit.collider);
        result.module = this;
        result.distance = hit.distance;
        result.index = static_cast<float>(resultAppendList->get_Count());
        resultAppendList->Add(result);
    }
}

void Physics2DRaycaster::ctor()
{
    PhysicsRaycaster::ctor();
}

void Physics2DRaycaster::Raycast(PointerEventData* eventData, lintra::List<RaycastResult>* resultAppendList)
{
    Ray ray;
    float length = 0.0f;
    if (!PointerRay(eventData, ray, length))
        return;
    PhysicsHitList* hits = Hits();
    RaycastAll2D(ray, length, get_finalEventMask(), hits);
    if (hits->get_Count() == 0)
        return;
    const PhysicsQueryHit first = hits->get_Item(0);
    eventData->set_worldPosition(Vector3(first.point.x, first.point.y, 0.0f));
    eventData->set_worldNormal(Vector3(first.normal.x, first.normal.y, 0.0f));
    const Vector3 cameraPosition = get_eventCamera()->get_transform()->get_position();
    for (int32_t i = 0; i < hits->get_Count(); ++i)
    {
        const PhysicsQueryHit hit = hits->get_Item(i);
        SpriteRenderer* sr = Object::op_Implicit(hit.collider) ? hit.collider->GetComponent<SpriteRenderer>() : nullptr;
        RaycastResult result;
        result.set_gameObject(hit.collider);
        result.module = this;
        result.distance = Object::op_Implicit(hit.collider)
                              ? Vector3::Distance(cameraPosition, hit.collider->get_transform()->get_position())
                              : 0.0f;
        result.index = static_cast<float>(resultAppendList->get_Count());
        result.sortingLayer = Object::op_Implicit(sr) ? sr->get_sortingLayerID() : 0;
        result.sortingOrder = Object::op_Implicit(sr) ? sr->get_sortingOrder() : 0;
        resultAppendList->Add(result);
    }
}
} // namespace KestoEngine::EventSystems
