#include "UI/Core/GraphicRaycaster.h"

#include "Kits/ClassLibrary/System/Collections/List.h"
#include "Kits/ClassLibrary/System/Enum.h"
#include "ScriptingAPI/Application/Screen.h"
#include "ScriptingAPI/Canvas/Canvas.h"
#include "ScriptingAPI/Canvas/RectTransformUtility.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/ScriptAttributes.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "UI/Core/Graphic.h"
#include "UI/Core/GraphicRegistry.h"
#include "UI/EventSystems/PhysicsQueries.h"
#include "UI/EventSystems/PointerEventData.h"
#include "UI/UIAssembly.h"

#include <limits>

namespace KestoEngine::UI
{
using EventSystems::PointerEventData;
using EventSystems::RaycastResult;
using BlockingObjects = GraphicRaycaster::BlockingObjects;

lintra::List<Graphic*>* GraphicRaycaster::s_SortedGraphics = nullptr;

static const lintra::ClassDefinition& s_BlockingObjects = lintra::DefineValueType<BlockingObjects>(
    kUIAssembly, "KestoEngine.UI", "GraphicRaycaster/BlockingObjects", lintra::kClassPublic, nullptr, lintra::EnumBaseClass());
static const bool s_BlockingObjectsNames = System::EnumMembers::DefineNames<BlockingObjects>(
    {{"None", BlockingObjects::None}, {"TwoD", BlockingObjects::TwoD}, {"ThreeD", BlockingObjects::ThreeD}, {"All", BlockingObjects::All}});

namespace
{
lintra::Object* RequireCanvas()
{
    return RequireComponent::New(TypeObjectOf<Canvas>());
}
} // namespace

// clang-format off
LINTRA_CLASS(GraphicRaycaster, kUIAssembly, "KestoEngine.UI", "GraphicRaycaster", EventSystems::BaseRaycaster, lintra::kClassPublic)
    LINTRA_ATTR_OBJECT(RequireComponent, &RequireCanvas)
    LINTRA_LITERAL(kNoEventMaskSet, int32_t, lintra::kFieldFamily)
    LINTRA_FIELD(m_IgnoreReversedGraphics, lintra::kFieldPrivate) LINTRA_ATTR(SerializeField)
    LINTRA_FIELD(m_BlockingObjects, lintra::kFieldPrivate) LINTRA_ATTR(SerializeField)
    LINTRA_FIELD(m_BlockingMask, lintra::kFieldFamily) LINTRA_ATTR(SerializeField)
    LINTRA_FIELD(m_Canvas, lintra::kFieldPrivate)
    LINTRA_FIELD(m_RaycastResults, lintra::kFieldPrivate)
    LINTRA_STATIC_FIELD(s_SortedGraphics, lintra::kFieldPrivate)
    LINTRA_CTOR(ctor)
    LINTRA_METHOD(get_ignoreReversedGraphics, lintra::kMethodPublic)
    LINTRA_METHOD(set_ignoreReversedGraphics, lintra::kMethodPublic)
    LINTRA_METHOD(get_blockingObjects, lintra::kMethodPublic)
    LINTRA_METHOD(set_blockingObjects, lintra::kMethodPublic)
    LINTRA_VIRTUAL(get_sortOrderPriority, lintra::kMethodPublic)
    LINTRA_VIRTUAL(get_renderOrderPriority, lintra::kMethodPublic)
    LINTRA_VIRTUAL(get_eventCamera, lintra::kMethodPublic)
    LINTRA_METHOD_OVERLOAD(Raycast, void (Self::*)(PointerEventData*, lintra::List<RaycastResult>*), lintra::kMethodPublic | lintra::kMethodVirtual)
    LINTRA_METHOD_OVERLOAD(Raycast, void (*)(Canvas*, Camera*, Vector2, lintra::List<Graphic*>*), lintra::kMethodPrivate)
LINTRA_END()
// clang-format on

void LinkGraphicRaycasterClasses()
{
    (void)s_BlockingObjects;
    (void)s_BlockingObjectsNames;
}

void GraphicRaycaster::ctor()
{
    m_IgnoreReversedGraphics = true;
    m_BlockingObjects = BlockingObjects::None;
    m_BlockingMask = kNoEventMaskSet;
    m_RaycastResults = lintra::List<Graphic*>::New();
    BaseRaycaster::ctor();
}

Canvas* GraphicRaycaster::get_canvas()
{
    if (Object::op_Implicit(m_Canvas))
        return m_Canvas;
    m_Canvas = GetComponent<Canvas>();
    return m_Canvas;
}

int32_t GraphicRaycaster::get_sortOrderPriority()
{
    Canvas* canvas = get_canvas();
    if (Object::op_Implicit(canvas) && canvas->get_renderMode() == RenderMode::ScreenSpaceOverlay)
        return canvas->get_sortingOrder();
    return BaseRaycaster::get_sortOrderPriority();
}

int32_t GraphicRaycaster::get_renderOrderPriority()
{
    Canvas* canvas = get_canvas();
    if (Object::op_Implicit(canvas) && canvas->get_renderMode() == RenderMode::ScreenSpaceOverlay)
        return canvas->get_renderOrder();
    return BaseRaycaster::get_renderOrderPriority();
}

Camera* GraphicRaycaster::get_eventCamera()
{
    Canvas* canvas = get_canvas();
    if (!Object::op_Implicit(canvas))
        return nullptr;
    const RenderMode mode = canvas->get_renderMode();
    if (mode == RenderMode::ScreenSpaceOverlay ||
        (mode == RenderMode::ScreenSpaceCamera && !Object::op_Implicit(canvas->get_worldCamera())))
        return nullptr;
    Camera* worldCamera = canvas->get_worldCamera();
    return Object::op_Implicit(worldCamera) ? worldCamera : Camera::get_main();
}

void GraphicRaycaster::Raycast(PointerEventData* eventData, lintra::List<RaycastResult>* resultAppendList)
{
    Canvas* canvas = get_canvas();
    if (!Object::op_Implicit(canvas))
        return;
    Camera* camera = get_eventCamera();
    const bool hasCamera = Object::op_Implicit(camera);
    const Vector2 position = eventData->get_position();
    Vector2 viewport;
    if (!hasCamera)
        viewport = Vector2(position.x / static_cast<float>(Screen::get_width()), position.y / static_cast<float>(Screen::get_height()));
    else
    {
        const Vector3 point = camera->ScreenToViewportPoint(Vector3(position.x, position.y, 0.0f));
        viewport = Vector2(point.x, point.y);
    }
    if (viewport.x < 0.0f || viewport.x > 1.0f || viewport.y < 0.0f || viewport.y > 1.0f)
        return;

    float hitDistance = std::numeric_limits<float>::max();
    Ray ray;
    if (hasCamera)
        ray = camera->ScreenPointToRay(Vector3(position.x, position.y, 0.0f));
    const bool overlay = canvas->get_renderMode() == RenderMode::ScreenSpaceOverlay;
    if (!overlay && m_BlockingObjects != BlockingObjects::None && hasCamera)
    {
        const float dist = camera->get_farClipPlane() - camera->get_nearClipPlane();
        if (m_BlockingObjects == BlockingObjects::ThreeD || m_BlockingObjects == BlockingObjects::All)
        {
            EventSystems::PhysicsQueryHit hit;
            if (EventSystems::Raycast3D(ray, dist, m_BlockingMask, hit))
                hitDistance = hit.distance;
        }
        if (m_BlockingObjects == BlockingObjects::TwoD || m_BlockingObjects == BlockingObjects::All)
        {
            // A 2D blocker replaces a 3D one even when it is farther.
            EventSystems::PhysicsQueryHit hit;
            if (EventSystems::Raycast2D(ray, dist, m_BlockingMask, hit) && Object::op_Implicit(hit.collider))
                hitDistance = hit.fraction * dist;
        }
    }

    m_RaycastResults->Clear();
    Raycast(canvas, camera, position, m_RaycastResults);
    for (int32_t index = 0; index < m_RaycastResults->get_Count(); ++index)
    {
        GameObject* go = m_RaycastResults->get_Item(index)->get_gameObject();
        Transform* transform = go->get_transform();
        const Vector3 goForward = transform->get_rotation() * Vector3::get_forward();
        if (m_IgnoreReversedGraphics)
        {
            const Vector3 viewer = hasCamera ? camera->get_transform()->get_rotation() * Vector3::get_forward() : Vector3::get_forward();
            if (Vector3::Dot(viewer, goForward) <= 0.0f)
                continue;
        }
        float distance = 0.0f;
        if (hasCamera && !overlay)
        {
            distance = Vector3::Dot(goForward, transform->get_position() - ray.get_origin()) /
                       Vector3::Dot(goForward, ray.get_direction());
            if (distance < 0.0f)
                continue;
        }
        if (!(distance < hitDistance))
            continue;
        RaycastResult castResult;
        castResult.set_gameObject(go);
        castResult.module = this;
        castResult.distance = distance;
        castResult.index = static_cast<float>(resultAppendList->get_Count());
        castResult.depth = m_RaycastResults->get_Item(index)->get_depth();
        castResult.sortingLayer = canvas->get_sortingLayerID();
        castResult.sortingOrder = canvas->get_sortingOrder();
        resultAppendList->Add(castResult);
    }
}

void GraphicRaycaster::Raycast(Canvas* canvas, Camera* eventCamera, Vector2 pointerPosition, lintra::List<Graphic*>* results)
{
    GraphicRegistry::GraphicSet* foundGraphics = GraphicRegistry::GetGraphicsForCanvas(canvas);
    if (s_SortedGraphics == nullptr)
        s_SortedGraphics = lintra::List<Graphic*>::New();
    s_SortedGraphics->Clear();
    for (int32_t i = 0; i < foundGraphics->get_Count(); ++i)
    {
        Graphic* graphic = foundGraphics->get_Item(i);
        // Depth -1: the canvas has not drawn it.
        if (graphic->get_depth() == -1)
            continue;
        if (!RectTransformUtility::RectangleContainsScreenPoint(graphic->get_rectTransform(), pointerPosition, eventCamera))
            continue;
        if (graphic->Raycast(pointerPosition, eventCamera))
            s_SortedGraphics->Add(graphic);
    }
    lintra::SortList(s_SortedGraphics, [](Graphic* g1, Graphic* g2) {
        const int32_t d1 = g1->get_depth(), d2 = g2->get_depth();
        return d2 < d1 ? -1 : (d2 > d1 ? 1 : 0);
    });
    for (int32_t i = 0; i < s_SortedGraphics->get_Count(); ++i)
        results->Add(s_SortedGraphics->get_Item(i));
}
} // namespace KestoEngine::UI
