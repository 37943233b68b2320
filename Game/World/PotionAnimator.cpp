#include "Game/World/PotionAnimator.h"

#include "Game/Shell/GameLog.h"

namespace Game
{
// clang-format off
LINTRA_CLASS(PotionAnimator, "Assembly-CSharp.dll", "", "PotionAnimator", KestoEngine::MonoBehaviour, lintra::kClassPublic)
LINTRA_END()
// clang-format on

void PotionAnimator::setUpPotionAnimations(lintra::ArrayOf<dfButton*>*)
{
}

void PotionAnimator::jumpPotion(int32_t potion)
{
    GameLog("[World] potion " + std::to_string(potion) + " jumps");
}

void PotionAnimator::shakePotion(int32_t potion)
{
    GameLog("[World] potion " + std::to_string(potion) + " shakes");
}

void PotionAnimator::jumpPotionLoop(int32_t potion)
{
    GameLog("[World] potion " + std::to_string(potion) + " jumps on");
}
} // namespace Game
