#include "Game/World/RankManager.h"

namespace Game
{
// clang-format off
LINTRA_CLASS(RankManager, "Assembly-CSharp.dll", "", "RankManager", KestoEngine::MonoBehaviour, lintra::kClassPublic)
LINTRA_END()
// clang-format on

void RankManager::Start()
{
}

} // namespace Game
