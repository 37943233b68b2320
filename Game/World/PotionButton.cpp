#include "Game/World/PotionButton.h"

namespace Game
{
// clang-format off
LINTRA_CLASS(PotionButton, "Assembly-CSharp.dll", "", "PotionButton", dfButton, lintra::kClassPublic)
    LINTRA_CTOR(ctor)
LINTRA_END()
// clang-format on

void PotionButton::ctor()
{
    dfButton::ctor();
}
} // namespace Game
