#pragma once

#include "ScriptingAPI/Core/EngineObjects.h"
#include "ScriptingAPI/Math/Vector3.h"

// Pinch zoom of a camera: an orthographic camera's size follows the fingers' spread; a
// perspective camera's field of view scales with the angle between the ground points under the
// two fingers. The world scene uses CameraManager; this one serves scenes that place it.
namespace Game
{
struct WorldManager;

struct PinchZoom : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(PinchZoom, KestoEngine::MonoBehaviour)

    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, WorldManager*, worldManager)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, KestoEngine::Vector3, groundNormal)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, float, groundDistance)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, float, goalAngle)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, float, fov)
    // The field of view the current gesture started from.
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, float, gestureFov)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, bool, storeGoalAngle)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, float, minFOV)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, float, maxFOV)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, float, orthoZoomSpeed)

    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, ctor)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Start)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Update)
};
} // namespace Game

// The world controller of the field above, complete for every file that includes this one.
#include "Game/World/WorldManager.h"
