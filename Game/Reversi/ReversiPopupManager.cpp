#include "Game/Reversi/ReversiPopupManager.h"

#include "Game/Shell/GameLog.h"

#include <string>

// clang-format off
LINTRA_CLASS(ReversiPopupManager, "Assembly-CSharp.dll", "", "ReversiPopupManager", KestoEngine::MonoBehaviour, lintra::kClassPublic)
LINTRA_END()
// clang-format on

void ReversiPopupManager::Awake()
{
    i_specialPotionShown = -1;
}

void ReversiPopupManager::ShowSpecialPotionPopup(int32_t potion)
{
    i_specialPotionShown = potion;
    b_specialPotPopupVisible = true;
    Game::GameLog("[ReversiPopupManager] special potion popup " + std::to_string(potion));
}

void ReversiPopupManager::CloseSpecialPotionPopup()
{
    b_specialPotPopupVisible = false;
}
