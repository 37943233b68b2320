#include "Game/World/ComboAnimationManager.h"

namespace Game
{
// clang-format off
LINTRA_CLASS(ComboAnimationManager, "Assembly-CSharp.dll", "", "ComboAnimationManager", KestoEngine::MonoBehaviour, lintra::kClassPublic)
LINTRA_END()
// clang-format on

void ComboAnimationManager::CoCoCoComboAnimator()
{
}

bool ComboAnimationManager::isUpgraded(int32_t tile, int32_t level)
{
    GameManager* game = GameManager::instance;
    if (game == nullptr || game->world == nullptr || tile < 0 || tile >= game->world->Length())
        return false;
    return GameManager::Cell(game->world, tile % GameManager::kWorldSize, tile / GameManager::kWorldSize) >= level;
}
} // namespace Game
