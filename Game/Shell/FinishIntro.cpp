#include "Game/Shell/FinishIntro.h"

#include "Game/Shell/GameLog.h"
#include "Game/Shell/GameManager.h"

namespace Game
{
// clang-format off
LINTRA_CLASS(FinishIntro, "Assembly-CSharp.dll", "", "FinishIntro", KestoEngine::MonoBehaviour, lintra::kClassPublic)
LINTRA_END()
// clang-format on

void FinishIntro::Start()
{
    gameManager = GameManager::instance;
}

void FinishIntro::GoToWorldScene()
{
    if (gameManager != nullptr)
        gameManager->GoToWorldScene();
    else
        GameError("[FinishIntro] No game state to leave the cut scene with");
}
} // namespace Game
