#include "Game/World/CameraDrag.h"

#include "Game/World/PinchZoom.h"
#include "Game/World/WorldManager.h"
#include "ScriptingAPI/Application/Input.h"
#include "ScriptingAPI/Application/Screen.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Math/Mathf.h"

#include <cmath>
#include <numbers>

namespace Game
{
// clang-format off
LINTRA_CLASS(CameraDrag, "Assembly-CSharp.dll", "", "CameraDrag", KestoEngine::MonoBehaviour, lintra::kClassPublic)
    LINTRA_CTOR(ctor)
LINTRA_END()
// clang-format on

using KestoEngine::Vector3;

// The plane passes through the orbit centre: the camera's Euler angles are no point of the
// ground, and a plane through them sat wherever the camera happened to be turned.
KestoEngine::Plane CameraGroundPlane(KestoEngine::Component* camera)
{
    return KestoEngine::Plane(camera->get_transform()->get_forward(), Vector3(0.0f, 50.0f, 0.0f));
}

Vector3 GroundPointUnder(KestoEngine::Component* camera, const KestoEngine::Plane& plane, KestoEngine::Vector2 screenPoint,
                         bool& hit)
{
    auto* own = camera->get_gameObject()->GetComponent<KestoEngine::Camera>();
    hit = false;
    if (own == nullptr)
        return Vector3::get_zero();
    const KestoEngine::Ray ray = own->ScreenPointToRay(Vector3(screenPoint.x, screenPoint.y, 0.0f));
    float enter = 0.0f;
    hit = plane.Raycast(ray, enter);
    return hit ? ray.GetPoint(enter) : Vector3::get_zero();
}

void CameraDrag::ctor()
{
    MonoBehaviour::ctor();
    limitLeft = Vector3(125.0f, 75.0f, 125.0f);
    limitRight = Vector3(-125.0f, 60.0f, -125.0f);
    limitTop = Vector3(125.0f, 155.0f, -125.0f);
    limitBottom = Vector3(-125.0f, 25.0f, 125.0f);
}

void CameraDrag::Start()
{
    const KestoEngine::Plane plane = CameraGroundPlane(this);
    groundNormal = plane.get_normal();
    groundDistance = plane.get_distance();
    horizontalLimitDistance = maxEdgeToCornerDistance / static_cast<float>(KestoEngine::Screen::get_width());
    verticalLimitDistance = maxEdgeToCornerDistance / static_cast<float>(KestoEngine::Screen::get_height());
    centrePosition = get_transform()->get_position();
    KestoEngine::Camera* camera = get_gameObject()->GetComponent<KestoEngine::Camera>();
    const float fov = camera != nullptr ? camera->get_fieldOfView() : 0.0f;
    PinchZoom* pinch = get_gameObject()->GetComponent<PinchZoom>();
    minFOV = pinch != nullptr ? pinch->minFOV : fov;
    maxFOV = pinch != nullptr ? pinch->maxFOV : fov;
}

void CameraDrag::Update()
{
    KestoEngine::Camera* camera = get_gameObject()->GetComponent<KestoEngine::Camera>();
    if (camera == nullptr)
        return;
    KestoEngine::Plane plane;
    plane.m_Normal = groundNormal;
    plane.m_Distance = groundDistance;
    KestoEngine::Transform* own = get_transform();
    const int32_t count = KestoEngine::Input::get_touchCount();
    if (count == 1)
    {
        const KestoEngine::Touch touch = KestoEngine::Input::GetTouch(0);
        bool hit = false;
        const Vector3 ground = GroundPointUnder(this, plane, touch.get_position(), hit);
        if (touch.get_phase() == KestoEngine::TouchPhase::Began)
        {
            dragOrigin = ground;
            distanceTravelledInLastDrag = 0.0f;
            if (worldManager != nullptr)
                worldManager->lastInteractionWasADrag = false;
            previousTransformPosition = own->get_position();
        }
        else if (touch.get_phase() == KestoEngine::TouchPhase::Moved && hit)
        {
            const Vector3 moved = dragOrigin - ground;
            own->set_position(own->get_position() + moved);
            const Vector3 left = camera->WorldToViewportPoint(limitLeft);
            const Vector3 right = camera->WorldToViewportPoint(limitRight);
            const Vector3 top = camera->WorldToViewportPoint(limitTop);
            const Vector3 bottom = camera->WorldToViewportPoint(limitBottom);
            const float h = horizontalLimitDistance;
            const float v = verticalLimitDistance;
            if ((left.x <= h) == (right.x >= 1.0f - h) && (top.y >= 1.0f - v) == (bottom.y <= v))
                previousTransformPosition = own->get_position();
            else
                own->set_position(Vector3::Lerp(previousTransformPosition, own->get_position(), 0.25f));
            distanceTravelledInLastDrag += Vector3::SqrMagnitude(moved);
            if (worldManager != nullptr)
                worldManager->lastInteractionWasADrag = distanceTravelledInLastDrag > MIN_DRAG_DISTANCE;
        }
    }
    else if (count >= 2)
    {
        const float range = maxFOV - minFOV;
        const float t = range != 0.0f ? KestoEngine::Mathf::Clamp01((camera->get_fieldOfView() - minFOV) / range) : 0.0f;
        own->set_position(Vector3::Lerp(own->get_position(), centrePosition, std::sin(t * std::numbers::pi_v<float> / 2.0f)));
        previousTransformPosition = own->get_position();
    }
    else if (distanceTravelledInLastDrag > 0.0f)
    {
        own->set_position(Vector3::Lerp(own->get_position(), previousTransformPosition, 0.5f));
    }
}
} // namespace Game
