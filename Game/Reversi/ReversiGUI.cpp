#include "Game/Reversi/ReversiGUI.h"

#include "Game/Reversi/ReversiCamera.h"
#include "Game/Reversi/ReversiGameplay.h"
#include "Game/Reversi/ReversiSceneObjects.h"
#include "ScriptingAPI/Application/Input.h"

// clang-format off
LINTRA_CLASS(ReversiGUI, "Assembly-CSharp.dll", "", "ReversiGUI", KestoEngine::MonoBehaviour, lintra::kClassPublic)
LINTRA_END()
// clang-format on

void ReversiGUI::Start()
{
    FindSceneComponent<ReversiGameplay>("GameplayController", "ReversiGameplay");
}

void ReversiGUI::Update()
{
    if (KestoEngine::Input::get_touchCount() < 1)
        return;
    const KestoEngine::Touch touch = KestoEngine::Input::GetTouch(0);
    if (touch.get_phase() == KestoEngine::TouchPhase::Began)
        SendTapThroughMainCamera(touch.get_position());
}

void ReversiGUI::OnGUI()
{
}
