#include "Game/World/PinchZoom.h"

#include "Game/World/CameraDrag.h"
#include "Game/World/WorldManager.h"
#include "ScriptingAPI/Application/Input.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Math/Mathf.h"

#include <algorithm>

namespace Game
{
// clang-format off
LINTRA_CLASS(PinchZoom, "Assembly-CSharp.dll", "", "PinchZoom", KestoEngine::MonoBehaviour, lintra::kClassPublic)
    LINTRA_CTOR(ctor)
LINTRA_END()
// clang-format on

using KestoEngine::Vector2;
using KestoEngine::Vector3;

void PinchZoom::ctor()
{
    MonoBehaviour::ctor();
    minFOV = 2.0f;
    maxFOV = 42.0f;
    orthoZoomSpeed = 0.5f;
}

void PinchZoom::Start()
{
    KestoEngine::Camera* camera = get_gameObject()->GetComponent<KestoEngine::Camera>();
    if (camera == nullptr || camera->get_orthographic())
        return;
    const KestoEngine::Plane plane = CameraGroundPlane(this);
    groundNormal = plane.get_normal();
    groundDistance = plane.get_distance();
    fov = gestureFov = camera->get_fieldOfView();
    storeGoalAngle = true;
}

void PinchZoom::Update()
{
    KestoEngine::Camera* camera = get_gameObject()->GetComponent<KestoEngine::Camera>();
    if (camera == nullptr)
        return;
    const int32_t count = KestoEngine::Input::get_touchCount();
    if (camera->get_orthographic())
    {
        if (count == 2)
        {
            const KestoEngine::Touch a = KestoEngine::Input::GetTouch(0);
            const KestoEngine::Touch b = KestoEngine::Input::GetTouch(1);
            const float before = Vector2::Distance(a.get_position() - a.get_deltaPosition(), b.get_position() - b.get_deltaPosition());
            const float now = Vector2::Distance(a.get_position(), b.get_position());
            camera->set_orthographicSize(std::max(0.1f, camera->get_orthographicSize() + (before - now) * orthoZoomSpeed));
            if (worldManager != nullptr)
                worldManager->lastInteractionWasAPinch = true;
        }
        else if (count == 1 && worldManager != nullptr)
        {
            worldManager->lastInteractionWasAPinch = false;
        }
        return;
    }
    for (int32_t i = 0; i < count; ++i)
        if (KestoEngine::Input::GetTouch(i).get_phase() == KestoEngine::TouchPhase::Began)
            storeGoalAngle = true;
    if (count == 2)
    {
        KestoEngine::Plane plane;
        plane.m_Normal = groundNormal;
        plane.m_Distance = groundDistance;
        bool hitA = false, hitB = false;
        const Vector3 a = GroundPointUnder(this, plane, KestoEngine::Input::GetTouch(0).get_position(), hitA);
        const Vector3 b = GroundPointUnder(this, plane, KestoEngine::Input::GetTouch(1).get_position(), hitB);
        if (!hitA || !hitB)
            return;
        const float angle = Vector3::Angle(a, b);
        if (storeGoalAngle)
        {
            // The zoom scales the field of view the gesture started with, so that fingers held
            // still hold the zoom still.
            goalAngle = angle;
            gestureFov = camera->get_fieldOfView();
            storeGoalAngle = false;
        }
        if (angle > 0.0f)
        {
            fov = KestoEngine::Mathf::Clamp(gestureFov * goalAngle / angle, minFOV, maxFOV);
            camera->set_fieldOfView(fov);
        }
        if (worldManager != nullptr)
            worldManager->lastInteractionWasAPinch = true;
    }
    else if (count == 1 && KestoEngine::Input::GetTouch(0).get_phase() == KestoEngine::TouchPhase::Began &&
             worldManager != nullptr)
    {
        worldManager->lastInteractionWasAPinch = false;
    }
}
} // namespace Game
