#include "Game/World/EndOfGameHUD.h"

#include "Game/Shell/FaceBookShareButton.h"
#include "Game/Shell/GameLog.h"
#include "Game/World/WorldManager.h"
#include "ScriptingAPI/Core/GameObject.h"

namespace Game
{
// clang-format off
LINTRA_CLASS(EndOfGameHUD, "Assembly-CSharp.dll", "", "EndOfGameHUD", KestoEngine::MonoBehaviour, lintra::kClassPublic)
LINTRA_END()
// clang-format on

void EndOfGameHUD::Start()
{
    KestoEngine::GameObject* manager = KestoEngine::GameObject::Find(GameText("World Manager"));
    wm = manager != nullptr ? manager->GetComponent<WorldManager>() : nullptr;
    if (wm == nullptr)
        GameError("The end-of-game panel finds no \"World Manager\" with its WorldManager");
    if (facebookbutton != nullptr)
        facebookbutton->setString(GameText(""));
}

void EndOfGameHUD::goHome()
{
    if (wm != nullptr)
        wm->goHome();
}

void EndOfGameHUD::resetWorld()
{
    if (wm != nullptr)
        wm->openPopUpWithID(GameText("ResetPopUp"));
}
} // namespace Game
