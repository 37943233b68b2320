#include "Game/World/ReversiPotionSpriteController.h"

#include "Game/World/ReversiPotionSpriteUpgrade.h"

namespace Game
{
// clang-format off
LINTRA_CLASS(ReversiPotionSpriteController, "Assembly-CSharp.dll", "", "ReversiPotionSpriteController", KestoEngine::MonoBehaviour, lintra::kClassPublic)
LINTRA_END()
// clang-format on

void ReversiPotionSpriteController::changeSprite(int32_t id)
{
    ShowSpriteOf(*this, Potions, id);
}
} // namespace Game
