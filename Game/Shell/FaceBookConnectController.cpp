#include "Game/Shell/FaceBookConnectController.h"

#include "Game/Shell/CSVReader.h"
#include "Game/Shell/FBManager.h"
#include "Game/Shell/GameLog.h"
#include "Game/Shell/GameManager.h"
#include "Kits/ClassLibrary/System/String.h"
#include "Kits/GuiKit/dfLabel.h"
#include "ScriptingAPI/Core/GameObject.h"

namespace Game
{
// clang-format off
LINTRA_CLASS(FaceBookConnectController, "Assembly-CSharp.dll", "", "FaceBookConnectController", KestoEngine::MonoBehaviour, lintra::kClassPublic)
LINTRA_END()
// clang-format on

namespace
{
// The label inside a button, or the button's own text when it has none.
void SetButtonText(dfButton* button, lintra::String* text)
{
    if (button == nullptr)
        return;
    if (dfLabel* label = button->GetComponentInChildren<dfLabel>())
        label->set_Text(text);
    else
        button->set_Text(text);
}

void SetUsable(dfButton* button, bool usable)
{
    if (button == nullptr)
        return;
    button->set_IsInteractive(usable);
    button->set_Opacity(usable ? 1.0f : FaceBookConnectController::kBusyOpacity);
}

void SetShown(dfButton* button, bool shown)
{
    if (button == nullptr)
        return;
    if (shown)
        button->Show();
    else
        button->Hide();
}
} // namespace

FBManager* FaceBookConnectController::Manager()
{
    if (fbm == nullptr)
    {
        KestoEngine::GameObject* social = KestoEngine::GameObject::Find(GameText(FBManager::kObjectName));
        fbm = social != nullptr ? social->GetComponent<FBManager>() : nullptr;
    }
    return fbm;
}

void FaceBookConnectController::Start()
{
    if (Manager() == nullptr)
        GameWarning("[FaceBookConnectController] No \"FBManager\" for \"" + GameUtf8(get_gameObject()->get_name()) + "\"");
    upDateButton();
    GameManager* game = GameManager::instance;
    if (game != nullptr && game->LOCALISATION_ENABLED)
    {
        SetButtonText(connect, LocalisedText("OPTIONSten", "Connect"));
        SetButtonText(disconnect, LocalisedText("OPTIONSthirteen", "Disconnect"));
    }
}

void FaceBookConnectController::upDateButton()
{
    SetUsable(connect, true);
    SetUsable(disconnect, true);
    const bool loggedIn = Manager() != nullptr && fbm->isLoggedIn();
    SetShown(connect, !loggedIn);
    SetShown(disconnect, loggedIn);
    if (GameUtf8(get_gameObject()->get_name()) == FBManager::kStartHolderName)
        SetShown(disconnect, false);
}

void FaceBookConnectController::SetNull()
{
    SetUsable(connect, false);
    SetUsable(disconnect, false);
}

void FaceBookConnectController::buttonClicked()
{
    if (Manager() != nullptr)
        fbm->ConnectToggle();
    else
        GameError("[FaceBookConnectController] No \"FBManager\" to connect through");
}
} // namespace Game
