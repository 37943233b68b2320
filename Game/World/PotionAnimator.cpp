#include "Game/World/PotionAnimator.h"

namespace Game
{
// clang-format off
LINTRA_CLASS(PotionAnimator, "Assembly-CSharp.dll", "", "PotionAnimator", KestoEngine::MonoBehaviour, lintra::kClassPublic)
LINTRA_END()
// clang-format on

void PotionAnimator::setUpPotionAnimations(lintra::ArrayOf<dfButton*>*)
{
}
} // namespace Game
