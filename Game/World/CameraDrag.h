#pragma once

#include "ScriptingAPI/Core/EngineObjects.h"
#include "ScriptingAPI/Math/Plane.h"
#include "ScriptingAPI/Math/Vector2.h"
#include "ScriptingAPI/Math/Vector3.h"

// A free drag for a camera looking at a ground plane, kept inside the map's four edge points;
// zooming out (a wider field of view) recentres it. The world scene uses CameraManager; this
// one serves scenes that place it.
namespace Game
{
struct WorldManager;

// The ground both free controllers work on: the plane facing the camera through the orbit
// centre above the grid.
KestoEngine::Plane CameraGroundPlane(KestoEngine::Component* camera);
// Where the ray through the screen point meets the plane; `hit` false when it does not.
KestoEngine::Vector3 GroundPointUnder(KestoEngine::Component* camera, const KestoEngine::Plane& plane,
                                      KestoEngine::Vector2 screenPoint, bool& hit);

struct CameraDrag : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(CameraDrag, KestoEngine::MonoBehaviour)

    static constexpr float MIN_DRAG_DISTANCE = 0.05f;

    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, WorldManager*, worldManager)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, float, maxEdgeToCornerDistance)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, KestoEngine::Vector3, groundNormal)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, float, groundDistance)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, KestoEngine::Vector3, dragOrigin)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, float, distanceTravelledInLastDrag)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, KestoEngine::Vector3, previousTransformPosition)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, KestoEngine::Vector3, centrePosition)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, float, minFOV)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, float, maxFOV)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::Vector3, limitLeft)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::Vector3, limitRight)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::Vector3, limitTop)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::Vector3, limitBottom)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, float, horizontalLimitDistance)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, float, verticalLimitDistance)

    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, ctor)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Start)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Update)
};
} // namespace Game

// The world controller of the field above, complete for every file that includes this one.
#include "Game/World/WorldManager.h"
