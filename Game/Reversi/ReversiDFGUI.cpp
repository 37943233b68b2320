#include "Game/Reversi/ReversiDFGUI.h"

#include "Game/Reversi/ReversiGameplay.h"
#include "Game/Reversi/ReversiSceneObjects.h"

// clang-format off
LINTRA_CLASS(ReversiDFGUI, "Assembly-CSharp.dll", "", "ReversiDFGUI", KestoEngine::MonoBehaviour, lintra::kClassPublic)
LINTRA_END()
// clang-format on

void ReversiDFGUI::Start()
{
    rg_gameplayController = FindSceneComponent<ReversiGameplay>("GameplayController");
    StartGame();
}

// A level that did not start (a controller or its level missing) is not played.
void ReversiDFGUI::StartGame()
{
    b_objectivePopupShowing = false;
    if (rg_gameplayController == nullptr || !rg_gameplayController->IsLevelReady())
        return;
    rg_gameplayController->SetGameState(ReversiGameplay::kStatePlayerTurn);
    rg_gameplayController->CheckForMoves();
    rg_gameplayController->CheckForPopups();
}

void ReversiDFGUI::SetPotionOne()
{
    if (rg_gameplayController != nullptr)
        rg_gameplayController->SetActivePotion(0);
}

// The creature tutorials' panels are not built yet: they count as shown and closed at once.
void ReversiDFGUI::ShowRockQuibTutorial()
{
    ++i_rockQuibTutorialsShown;
}

void ReversiDFGUI::ShowSecondRockQuibTutorial()
{
    ++i_rockQuibTutorialsShown;
}
