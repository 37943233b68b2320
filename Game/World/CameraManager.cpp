#include "Game/World/CameraManager.h"

#include "Game/Shell/GameLog.h"
#include "Game/World/WorldManager.h"
#include "Kits/GuiKit/dfButton.h"
#include "Kits/GuiKit/dfGUIManager.h"
#include "ScriptingAPI/Application/Application.h"
#include "ScriptingAPI/Application/Input.h"
#include "ScriptingAPI/Application/Screen.h"
#include "ScriptingAPI/Application/Time.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Events/EventClassSupport.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Physics/Physics.h"

#include <array>
#include <cmath>
#include <limits>

namespace Game
{
// clang-format off
LINTRA_CLASS(CameraManager, "Assembly-CSharp.dll", "", "CameraManager", KestoEngine::MonoBehaviour, lintra::kClassPublic)
    LINTRA_CTOR(ctor)
LINTRA_END()
// clang-format on

using KestoEngine::Vector2;
using KestoEngine::Vector3;

namespace
{
// The HUD's buttons stand over the map: a finger lifted on one is that button's tap (the GUI
// kit clicks it), and the tile under it must not take the same finger too.
bool IsOverGuiButton(Vector2 screen)
{
    lintra::ArrayOf<KestoEngine::Object*>* managers =
        KestoEngine::Object::FindObjectsOfType(KestoEngine::TypeObjectOf<dfGUIManager>());
    for (int32_t i = 0; managers != nullptr && i < managers->Length(); ++i)
    {
        auto* manager = lintra::As<dfGUIManager>(managers->At(i));
        if (manager != nullptr && lintra::As<dfButton>(manager->HitTest(manager->ScreenToGui(screen))) != nullptr)
            return true;
    }
    return false;
}
} // namespace

namespace
{
// The pan the camera comes back to the world with, zoomed in over each tile, by tile id.
constexpr std::array<Vector2, WorldManager::kTileCount> kTilePans = {{
    {-70, 0},    {-60, 46},  {-40, 90},    {-22, 145}, {0, 170},      // 0 to 4
    {-50, -30},  {-35, 10},  {-20, 60},    {0, 100},   {20, 135},     // 5 to 9
    {-31, -60},  {-17.5f, -25}, {0, 12},   {18, 60},   {40, 90},      // 10 to 14
    {-15, -80},  {0, -50},   {16.6f, -14}, {35, 20},   {55, 45},      // 15 to 19
    {0, -100},   {14.5f, -80}, {31.5f, -54.4f}, {49.5f, -35}, {69.2f, -10}, // 20 to 24
}};

// The keys of the fly-in's height when the scene gives none: up over the first half, down to
// the tile at the end.
void GiveDefaultHeightCurve(KestoEngine::AnimationCurve*& curve)
{
    if (curve == nullptr)
    {
        curve = lintra::New<KestoEngine::AnimationCurve>(&lintra::ClassStorage<KestoEngine::AnimationCurve>());
        curve->ctor();
    }
    if (curve->get_length() > 0)
        return;
    curve->AddKey(0.0f, 0.0f);
    curve->AddKey(0.5f, 0.3f);
    curve->AddKey(1.0f, 0.0f);
}

Vector3 ToVector3(Vector2 point)
{
    return Vector3(point.x, point.y, 0.0f);
}
} // namespace

void CameraManager::ctor()
{
    MonoBehaviour::ctor();
    zoomSpeed = 0.8f;
    zoomLimit = 435;
    zoomBackLimit = 0;
    touchMovmentSpeed = Vector2(50.0f, 150.0f);
    movmentLimitX = 80.0f;
    movmentLimitYtop = 100.0f;
    movmentLimitYbottom = 130.0f;
    transformSpeedGameControl = 1.0f;
    moveAwayfromTileSpeed = 5.0f;
    TileTimeBeforeExecuteToGame = 4.5f;
    pausedCatcherTimeOut = 5.0f;
    homeTarget = Vector3(0.0f, 50.0f, 0.0f);
    CameraShakeDegradation = 1.0f;
    tTouches = lintra::NewArrayOf<Vector2>(lintra::ClassOf<Vector2>(), MAX_TOUCHES);
    tTouchesPrevious = lintra::NewArrayOf<Vector2>(lintra::ClassOf<Vector2>(), MAX_TOUCHES);
    tTouchesStart = lintra::NewArrayOf<Vector2>(lintra::ClassOf<Vector2>(), MAX_TOUCHES);
    tTouchesState = lintra::NewArrayOf<int32_t>(lintra::ClassOf<int32_t>(), MAX_TOUCHES);
    tTouchesTimer = lintra::NewArrayOf<float>(lintra::ClassOf<float>(), MAX_TOUCHES);
    for (int32_t slot = 0; slot < MAX_TOUCHES; ++slot)
        tTouches->At(slot) = Vector2(kFreeSlot, kFreeSlot);
}

Vector3 CameraManager::PanForTile(int32_t id)
{
    return id >= 0 && id < WorldManager::kTileCount ? ToVector3(kTilePans[static_cast<size_t>(id)]) : Vector3::get_zero();
}

void CameraManager::Start()
{
    if (worldManager == nullptr)
    {
        KestoEngine::GameObject* world = KestoEngine::GameObject::Find(GameText("World Manager"));
        worldManager = world != nullptr ? world->GetComponent<WorldManager>() : nullptr;
    }
    if (worldManager != nullptr)
        tileLayerMask = worldManager->tileLayerMask;
    else
        GameError("[World] The camera has no world controller (\"World Manager\"): taps reach no tile");
    GiveDefaultHeightCurve(MoveInToTileHeightAnimationCurve);
    cameraSetUP();
    setUpTouches();
}

void CameraManager::cameraSetUP()
{
    KestoEngine::Camera* main = KestoEngine::Camera::get_main();
    if (main != nullptr)
        GameLog("ASPECT RATIO +++" + std::to_string(main->get_aspect()));
    homeTarget = Vector3(0.0f, 50.0f, 0.0f);
    KestoEngine::Transform* own = get_transform();
    distance = Vector3::Distance(own->get_position(), homeTarget);
    CameraParent = lintra::New<KestoEngine::GameObject>(&lintra::ClassStorage<KestoEngine::GameObject>());
    CameraParent->ctor(GameText("CameraParent"));
    KestoEngine::Transform* pivot = CameraParent->get_transform();
    pivot->set_position(own->get_position());
    pivot->set_rotation(own->get_rotation());
    own->set_parent(pivot);
    const KestoEngine::Quaternion rotation = KestoEngine::Quaternion::Euler(kOrbitPitch, kOrbitYaw, 0.0f);
    pivot->set_rotation(rotation);
    pivot->set_position(rotation * Vector3(0.0f, 0.0f, -distance) + homeTarget);
    startPos = ghost = pivot->get_position();
    target = homeTarget;
    setupYet = true;
}

void CameraManager::setUpTouches()
{
    for (int32_t slot = 0; slot < MAX_TOUCHES; ++slot)
    {
        tTouchesState->At(slot) = TOUCH_IS_NULL;
        tTouches->At(slot) = Vector2(kFreeSlot, kFreeSlot);
    }
}

void CameraManager::Update()
{
    KestoEngine::Camera* main = KestoEngine::Camera::get_main();
    if (main == nullptr)
    {
        if (!reportedMissing)
            GameError("[World] The world has no main camera: the camera does not move");
        reportedMissing = true;
        return;
    }
    zoomBackTarget = 0.75f * Vector3::Distance(main->ViewportToWorldPoint(Vector3(1.0f, 0.0f, distance)),
                                               main->ViewportToWorldPoint(Vector3(0.0f, 0.0f, distance)));
    // Our build reports a phone, so the desktop mouse arrives only as touch 0 through the
    // shell's emulation; the mouse step serves the desktop players alone.
    if (KestoEngine::Application::get_isEditor() ||
        KestoEngine::Application::get_platform() == KestoEngine::RuntimePlatform::WindowsPlayer)
        mouseStep();
    trackTouches();
    if (WatchingAndMovingAwayFromTile)
        inputInterupt();
    if (!shouldLookAt && !WatchingAndMovingAwayFromTile && !blockTouches)
        inputManager();
    cameraRun();
    const float delta = KestoEngine::Time::get_deltaTime();
    if (paused)
    {
        pausedCatcher += delta;
        if (pausedCatcher > pausedCatcherTimeOut)
        {
            paused = false;
            if (worldManager != nullptr)
                worldManager->resetTileUpgradeOrPlayReversiVariables();
        }
    }
    else
    {
        pausedCatcher = 0.0f;
    }
    if (paused && shouldUnPaused)
    {
        shouldUnPausedTimer += delta;
        if (shouldUnPausedTimer > 0.0f)
        {
            paused = false;
            shouldUnPaused = false;
            if (worldManager != nullptr)
                worldManager->hasBeenUnPaused();
        }
    }
}

void CameraManager::mouseStep()
{
    if (KestoEngine::Input::GetKeyInt(276))
        zoom -= 10.0f;
    if (KestoEngine::Input::GetKeyInt(275))
        zoom += 10.0f;
    zoom = KestoEngine::Mathf::Clamp(zoom, static_cast<float>(zoomBackLimit), static_cast<float>(zoomLimit));
    const Vector3 mouse = KestoEngine::Input::get_mousePosition();
    const Vector2 point(mouse.x, mouse.y);
    if (KestoEngine::Input::GetMouseButtonDown(0) || KestoEngine::Input::GetMouseButtonDown(1))
    {
        tTouchesPrevious->At(0) = tTouches->At(0);
        tTouchesStart->At(0) = point;
        tTouches->At(0) = point;
        tTouchesState->At(0) = TOUCH_IS_STARTED;
    }
    if (tTouchesState->At(0) == TOUCH_IS_MOVING)
    {
        tTouchesPrevious->At(0) = tTouches->At(0);
        tTouches->At(0) = point;
    }
    if (KestoEngine::Input::GetMouseButtonUp(0) || KestoEngine::Input::GetMouseButtonUp(1))
    {
        tTouches->At(0) = point;
        tTouchesState->At(0) = TOUCH_IS_ENDING;
    }
}

void CameraManager::trackTouches()
{
    const int32_t count = KestoEngine::Input::get_touchCount();
    for (int32_t i = 0; i < count; ++i)
    {
        const KestoEngine::Touch touch = KestoEngine::Input::GetTouch(i);
        const int32_t slot = touch.get_fingerId();
        if (slot < 0 || slot >= MAX_TOUCHES)
            continue;
        switch (touch.get_phase())
        {
            case KestoEngine::TouchPhase::Ended:
            case KestoEngine::TouchPhase::Canceled:
                tTouches->At(slot) = touch.get_position();
                tTouchesState->At(slot) = TOUCH_IS_ENDING;
                break;
            case KestoEngine::TouchPhase::Began:
                tTouchesStart->At(slot) = touch.get_position();
                tTouchesPrevious->At(slot) = touch.get_position();
                tTouches->At(slot) = touch.get_position();
                tTouchesState->At(slot) = TOUCH_IS_STARTED;
                break;
            case KestoEngine::TouchPhase::Moved:
                tTouchesPrevious->At(slot) = tTouches->At(slot);
                tTouches->At(slot) = touch.get_position();
                break;
            default:
                break;
        }
    }
}

void CameraManager::inputInterupt()
{
    for (int32_t slot = 0; slot < MAX_TOUCHES; ++slot)
    {
        if (tTouches->At(slot).x <= kFreeSlot || tTouchesState->At(slot) != TOUCH_IS_STARTED)
            continue;
        TriggerBackToUserControll();
        if (!cameraEndAnimation && worldManager != nullptr)
            cameraEndAnimation = worldManager->ShouldWeTriggerEndAnimation();
    }
}

void CameraManager::FreeSlot(int32_t slot)
{
    tTouchesState->At(slot) = TOUCH_IS_NULL;
    tTouches->At(slot) = Vector2(kFreeSlot, kFreeSlot);
}

void CameraManager::TapAt(Vector2 point)
{
    KestoEngine::Camera* main = KestoEngine::Camera::get_main();
    if (main == nullptr)
        return;
    if (IsOverGuiButton(point))
        return;
    KestoEngine::RaycastHit hit;
    if (!KestoEngine::Physics::Raycast(main->ScreenPointToRay(ToVector3(point)), hit,
                                       std::numeric_limits<float>::infinity(), tileLayerMask))
        return;
    GameLog("should requestTileUpgradeOrPlayReversi" + std::to_string(touchCount));
    if (pinchchecker == 0 && worldManager != nullptr)
        worldManager->requestTileUpgradeOrPlayReversi(hit.get_transform()->get_gameObject());
}

void CameraManager::inputManager()
{
    pinch = 0.0f;
    touchCount = 0;
    int32_t last = 0;
    for (int32_t slot = 0; slot < MAX_TOUCHES; ++slot)
    {
        if (tTouches->At(slot).x > kFreeSlot)
        {
            ++touchCount;
            last = slot;
        }
    }
    if (touchCount > 1)
        pinchchecker = 1;
    panOnTouch();
    const float delta = KestoEngine::Time::get_deltaTime();
    const float width = static_cast<float>(KestoEngine::Screen::get_width());
    const float height = static_cast<float>(KestoEngine::Screen::get_height());
    for (int32_t slot = 0; slot < MAX_TOUCHES; ++slot)
    {
        if (tTouches->At(slot).x <= kFreeSlot)
            continue;
        const Vector2 current = tTouches->At(slot);
        const Vector2 start = tTouchesStart->At(slot);
        switch (tTouchesState->At(slot))
        {
            case TOUCH_IS_MOVING:
                if (Vector2::Distance(current, start) > static_cast<float>(FINGER_SIZE / 2))
                {
                    const Vector2 previous = tTouchesPrevious->At(slot);
                    const float count = static_cast<float>(touchCount);
                    movmentSpeedxStore = touchMovmentSpeed.x * (previous.x - current.x) / width / count;
                    movmentSpeedyStore = touchMovmentSpeed.y * (previous.y - current.y) / height / count;
                }
                if (touchCount > 1)
                    pinch += Vector2::Distance(tTouches->At(last), current);
                break;
            case TOUCH_IS_STARTED:
                tTouchesState->At(slot) = TOUCH_IS_MOVING;
                break;
            case TOUCH_IS_ENDING:
                if (Vector2::Distance(current, start) < static_cast<float>(FINGER_SIZE))
                {
                    if (b_ignoreNextTouchEnd)
                        b_ignoreNextTouchEnd = false;
                    else if (touchCount == 1)
                        TapAt(current);
                }
                FreeSlot(slot);
                pinchprevious = pinch;
                continue;
            default:
                break;
        }
        if (tTouches->At(slot).x == start.x && tTouches->At(slot).y == start.y)
            tTouchesTimer->At(slot) += delta;
        else
            tTouchesTimer->At(slot) = 0.0f;
        if (tTouchesTimer->At(slot) > kStillFingerSeconds)
        {
            tTouchesTimer->At(slot) = 0.0f;
            FreeSlot(slot);
        }
    }
    if (pinching <= 3)
        pinchprevious = pinch;
    if (touchCount >= 2)
    {
        ++pinching;
        zoom += ((pinch - pinchprevious) / static_cast<float>(touchCount)) * (zoomSpeed * 5.0f) * 0.25f;
        zoom = KestoEngine::Mathf::Clamp(zoom, static_cast<float>(zoomBackLimit), static_cast<float>(zoomLimit));
        pinchprevious = KestoEngine::Mathf::Lerp(pinchprevious, pinch, delta * 10.1f);
    }
    else
    {
        pinching = 0;
    }
    if (touchCount == 0)
        pinchchecker = 0;
}

void CameraManager::panOnTouch()
{
    float vx = movmentSpeedxStore;
    float vy = movmentSpeedyStore;
    if ((pan.x >= movmentLimitX && vx > 0.0f) || (pan.x <= -movmentLimitX && vx < 0.0f))
    {
        pan.x = vx > 0.0f ? movmentLimitX : -movmentLimitX;
        vx = 0.0f;
    }
    if ((pan.y >= movmentLimitYtop && vy > 0.0f) || (pan.y <= -movmentLimitYbottom && vy < 0.0f))
    {
        pan.y = vy > 0.0f ? movmentLimitYtop : -movmentLimitYbottom;
        vy = 0.0f;
    }
    pan = pan + Vector3(vx, vy, 0.0f);
    movmentSpeedxStore *= 0.9f;
    movmentSpeedyStore *= 0.9f;
}

void CameraManager::panCameraControll()
{
    const float reach = pan.y >= 0.0f ? pan.y / movmentLimitYtop : -pan.y / movmentLimitYbottom;
    const float limitX = movmentLimitX * (1.0f - reach);
    pan.x = KestoEngine::Mathf::Clamp(pan.x, -std::fabs(limitX), std::fabs(limitX));
    const float gain = 0.8f + (1.0f - 0.8f) * zoomRatio;
    const Vector2 shown(pan.x * gain, pan.y * gain);
    homeTarget = Vector3(0.0f, 50.0f, 0.0f);
    const KestoEngine::Quaternion rotation = KestoEngine::Quaternion::Euler(kOrbitPitch, kOrbitYaw - shown.x / 5.0f, 0.0f);
    KestoEngine::Transform* pivot = CameraParent->get_transform();
    pivot->set_rotation(rotation);
    pivot->set_position(rotation * Vector3(0.0f, 0.0f, zoom - distance) + homeTarget);
    get_transform()->set_localPosition(Vector3(2.0f * shown.x, shown.y, 0.0f));
    if (zoom < zoomBackTarget)
        zoom = KestoEngine::Mathf::Lerp(zoom, zoomBackTarget, KestoEngine::Time::get_deltaTime() * moveAwayfromTileSpeed);
}

void CameraManager::cameraRun()
{
    if (!setupYet || CameraParent == nullptr)
        return;
    const float delta = KestoEngine::Time::get_deltaTime();
    zoomRatio = zoom / static_cast<float>(zoomLimit);
    KestoEngine::Transform* pivot = CameraParent->get_transform();
    KestoEngine::Transform* own = get_transform();
    if (WatchingAndMovingAwayFromTile)
    {
        if (!paused)
        {
            const float step = delta * (cameraEndAnimation ? 3.0f : 1.0f) * moveAwayfromTileSpeed;
            zoom = KestoEngine::Mathf::Lerp(zoom, zoomBackTarget, step);
            pan = Vector3::Lerp(pan, Vector3::get_zero(), step);
            panCameraControll();
            if (zoom - zoomBackTarget < 20.0f && !cameraEndAnimation && worldManager != nullptr)
                cameraEndAnimation = worldManager->ShouldWeTriggerEndAnimation();
            if (zoom - zoomBackTarget < 5.0f)
                TriggerBackToUserControll();
        }
        zoom *= 0.9999f;
        panCameraControll();
    }
    else if (shouldLookAt)
    {
        const KestoEngine::Quaternion look = KestoEngine::Quaternion::LookRotation(target - own->get_position());
        pivot->set_rotation(KestoEngine::Quaternion::Lerp(own->get_rotation(), look, 0.05f));
        ghost = Vector3::Lerp(ghost, targetToMoveToo, delta * transformSpeedGameControl);
        const float along = distance > 0.0f ? 1.0f - Vector3::Distance(ghost, targetToMoveToo) / distance : 1.0f;
        const float height = MoveInToTileHeightAnimationCurve != nullptr ? MoveInToTileHeightAnimationCurve->Evaluate(along) : 0.0f;
        pivot->set_position(ghost + Vector3(0.0f, 100.0f * height, 0.0f));
    }
    else
    {
        panCameraControll();
    }
    CameraShake += delta * CameraShakeDegradation * 45.0f;
    own->set_position(own->get_position() + Vector3(0.0f, std::sin(CameraShake) * CameraShakeDegradation * 0.3f, 0.0f));
    CameraShakeDegradation *= 0.92f;
}

void CameraManager::GoToTargetSetup(Vector3 Target)
{
    KestoEngine::Transform* own = get_transform();
    const Vector3 position = own->get_position();
    targetToMoveToo = Target + Vector3::Normalize(position) * 200.0f;
    target = Target + Vector3(0.0f, 20.0f, 0.0f);
    distance = Vector3::Distance(position, targetToMoveToo);
    shouldLookAt = true;
    ghost = position;
    if (CameraParent != nullptr)
        CameraParent->get_transform()->set_position(position);
    pan = Vector3::get_zero();
    own->set_localPosition(Vector3::get_zero());
}

void CameraManager::StartWithTarget(int32_t ID, Vector3 Target, float, bool ispaused)
{
    targetToMoveToo = startPos;
    target = Target;
    shouldLookAt = false;
    WatchingAndMovingAwayFromTile = true;
    ghost = get_transform()->get_position();
    paused = ispaused;
    pan = PanForTile(ID);
    zoom = static_cast<float>(zoomLimit);
    zoomRatio = 1.0f;
    if (CameraParent != nullptr)
        panCameraControll();
}

void CameraManager::unPause(float delay)
{
    shouldUnPaused = true;
    shouldUnPausedTimer = -delay;
}

void CameraManager::shakeCamera()
{
    CameraShakeDegradation = 1.0f;
}

void CameraManager::GotoReset()
{
    shouldLookAt = false;
}

void CameraManager::TriggerBackToUserControll()
{
    shouldLookAt = false;
    WatchingAndMovingAwayFromTile = false;
    if (worldManager != nullptr)
        worldManager->checkForWorldColourUpgrade();
}

float CameraManager::ReturnTileTimeBeforeExecuteToGame()
{
    return TileTimeBeforeExecuteToGame;
}
} // namespace Game
