#include "Game/Reversi/ReversiCamera.h"

#include "Game/Reversi/ReversiDFGUI.h"
#include "Game/Reversi/ReversiGameplay.h"
#include "Game/Reversi/ReversiPopupManager.h"
#include "Game/Reversi/ReversiSceneObjects.h"
#include "Game/Shell/GameLog.h"
#include "Kits/GuiKit/dfButton.h"
#include "ScriptingAPI/Application/Input.h"
#include "ScriptingAPI/Application/Screen.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Physics/Physics.h"

// clang-format off
LINTRA_CLASS(ReversiCamera, "Assembly-CSharp.dll", "", "ReversiCamera", KestoEngine::MonoBehaviour, lintra::kClassPublic)
LINTRA_END()
// clang-format on

bool SendTapThroughMainCamera(KestoEngine::Vector2 screenPoint)
{
    static lintra::String* const s_OnMouseDown = Game::GameText("OnMouseDown");
    KestoEngine::Camera* camera = KestoEngine::Camera::get_main();
    if (camera == nullptr)
        return false;
    const KestoEngine::Ray ray = camera->ScreenPointToRay(KestoEngine::Vector3(screenPoint.x, screenPoint.y, 0.0f));
    KestoEngine::RaycastHit hit;
    if (!KestoEngine::Physics::Raycast(ray, hit))
        return false;
    hit.get_transform()->get_gameObject()->SendMessage(s_OnMouseDown, nullptr,
                                                        KestoEngine::SendMessageOptions::RequireReceiver);
    return true;
}

// The gameplay controller names any other controller that is missing, so the camera names only a
// missing gameplay controller; without the HUD or the popup manager no play button is pressed.
void ReversiCamera::Start()
{
    rdfgui_GUIController = FindSceneComponent<ReversiDFGUI>("GUIController");
    rpm_popupController = FindSceneComponent<ReversiPopupManager>("PopupController");
    FindSceneComponent<ReversiGameplay>("GameplayController", "ReversiGameplay");
}

void ReversiCamera::Update()
{
    TouchInput();
    if (b_updateCamera)
        UpdateCamera();
}

// Only the frame in which the first finger comes down counts. A tap that closes a popup reaches
// the board behind it too.
void ReversiCamera::TouchInput()
{
    if (KestoEngine::Input::get_touchCount() < 1)
        return;
    const KestoEngine::Touch touch = KestoEngine::Input::GetTouch(0);
    if (touch.get_phase() != KestoEngine::TouchPhase::Began)
        return;
    if (rdfgui_GUIController != nullptr && rdfgui_GUIController->b_objectivePopupShowing && dfb_objectivePlayButton != nullptr)
        dfb_objectivePlayButton->DoClick();
    if (rpm_popupController != nullptr && rpm_popupController->b_specialPotPopupVisible && dfb_specialPotPlayButton != nullptr)
        dfb_specialPotPlayButton->DoClick();
    SendTapThroughMainCamera(touch.get_position());
}

// Landscape, square and the shapes between 3:2 and the tall phones keep the scene's size.
void ReversiCamera::UpdateCamera()
{
    const float ratio = static_cast<float>(KestoEngine::Screen::get_height()) /
                        static_cast<float>(KestoEngine::Screen::get_width());
    KestoEngine::Camera* camera = KestoEngine::Camera::get_main();
    if (camera == nullptr || !(ratio > 1.0f))
        return;
    if (ratio == 1.5f)
        camera->set_orthographicSize(kThreeByTwoSize);
    else if (ratio >= kTallRatio)
        camera->set_orthographicSize(kTallSize);
}
