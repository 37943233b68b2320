#pragma once

#include "ScriptingAPI/Core/EngineObjects.h"
#include "ScriptingAPI/Math/AnimationCurve.h"
#include "ScriptingAPI/Math/Vector2.h"
#include "ScriptingAPI/Math/Vector3.h"

// The world camera on the main camera: it orbits a point above the grid, tracks up to five
// fingers itself (and on desktop builds the mouse as finger 0), turns them into pan with glide,
// pinch zoom and tile taps through a ray cast, flies towards a tile before a game and back out
// after one, and opens every visit with a short bob.
namespace Game
{
struct WorldManager;

struct CameraManager : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(CameraManager, KestoEngine::MonoBehaviour)

    static constexpr int32_t MAX_TOUCHES = 5;
    static constexpr int32_t FINGER_SIZE = 20;
    static constexpr int32_t TOUCH_IS_NULL = 0;
    static constexpr int32_t TOUCH_IS_STARTED = 1;
    static constexpr int32_t TOUCH_IS_MOVING = 2;
    static constexpr int32_t TOUCH_IS_ENDING = 3;
    // An x at or below this marks a free slot.
    static constexpr float kFreeSlot = -9999.0f;
    // A finger that stays exactly still this long is let go.
    static constexpr float kStillFingerSeconds = 2.0f;
    static constexpr float kOrbitPitch = 37.5f;
    static constexpr float kOrbitYaw = 135.0f;

    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, WorldManager*, worldManager)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, bool, setupYet)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, bool, blockTouches)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, float, zoomSpeed)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, int32_t, zoomLimit)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, int32_t, zoomBackLimit)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, float, zoomBackTarget)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::Vector2, touchMovmentSpeed)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, float, movmentLimitX)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, float, movmentLimitYtop)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, float, movmentLimitYbottom)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, float, transformSpeedGameControl)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, float, moveAwayfromTileSpeed)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::AnimationCurve*, MoveInToTileHeightAnimationCurve)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, float, TileTimeBeforeExecuteToGame)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::GameObject*, CameraParent)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, float, zoomRatio)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, bool, paused)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, bool, shouldUnPaused)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, float, shouldUnPausedTimer)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, float, pausedCatcher)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, float, pausedCatcherTimeOut)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, bool, shouldLookAt)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, bool, WatchingAndMovingAwayFromTile)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, float, movmentSpeedxStore)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, float, movmentSpeedyStore)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::Vector3, pan)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, int32_t, pinching)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, float, zoom)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, float, pinch)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, float, pinchprevious)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::Vector3, startPos)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::Vector3, homeTarget)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::Vector3, target)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::Vector3, targetToMoveToo)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, float, distance)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::Vector3, ghost)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, int32_t, pinchchecker)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, int32_t, tileLayerMask)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, int32_t, touchCount)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, lintra::ArrayOf<KestoEngine::Vector2>*, tTouches)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, lintra::ArrayOf<KestoEngine::Vector2>*, tTouchesPrevious)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, lintra::ArrayOf<KestoEngine::Vector2>*, tTouchesStart)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, lintra::ArrayOf<int32_t>*, tTouchesState)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, lintra::ArrayOf<float>*, tTouchesTimer)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, float, CameraShake)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, float, CameraShakeDegradation)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, bool, b_ignoreNextTouchEnd)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, bool, cameraEndAnimation)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, bool, reportedMissing)

    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, ctor)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Start)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Update)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, StartWithTarget, int32_t ID, KestoEngine::Vector3 Target,
                          float maxSize, bool ispaused)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, GoToTargetSetup, KestoEngine::Vector3 Target)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, unPause, float delay)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, shakeCamera)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, GotoReset)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, TriggerBackToUserControll)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, float, ReturnTileTimeBeforeExecuteToGame)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, cameraSetUP)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, setUpTouches)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, mouseStep)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, trackTouches)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, inputInterupt)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, inputManager)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, panOnTouch)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, panCameraControll)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, cameraRun)

    // The pan offset the camera returns to the world with, zoomed in over tile `id` (0 to 24).
    static KestoEngine::Vector3 PanForTile(int32_t id);

    void FreeSlot(int32_t slot);
    void TapAt(KestoEngine::Vector2 point);
};
} // namespace Game

// The world controller of the field above, complete for every file that includes this one.
#include "Game/World/WorldManager.h"
