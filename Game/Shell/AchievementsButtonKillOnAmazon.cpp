#include "Game/Shell/AchievementsButtonKillOnAmazon.h"

namespace Game
{
// clang-format off
LINTRA_CLASS(AchievementsButtonKillOnAmazon, "Assembly-CSharp.dll", "", "AchievementsButtonKillOnAmazon", KestoEngine::MonoBehaviour, lintra::kClassPublic)
LINTRA_END()
// clang-format on

void AchievementsButtonKillOnAmazon::Start()
{
}
} // namespace Game
