#include "Game/World/WorldManager.h"

namespace Game
{
// clang-format off
LINTRA_CLASS(WorldManager, "Assembly-CSharp.dll", "", "WorldManager", KestoEngine::MonoBehaviour, lintra::kClassPublic)

LINTRA_END()
// clang-format on

void WorldManager::openPopUpWithID(lintra::String*)
{
}
} // namespace Game
