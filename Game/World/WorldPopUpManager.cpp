#include "Game/World/WorldPopUpManager.h"
#include "Game/Shell/GameLog.h"
namespace Game
{
// clang-format off
LINTRA_CLASS(WorldPopUpManager, "Assembly-CSharp.dll", "", "WorldPopUpManager", KestoEngine::MonoBehaviour, lintra::kClassPublic)
LINTRA_END()
// clang-format on

void WorldPopUpManager::openPopUpWithID(lintra::String* popupID)
{
    GameLog("[World] popup " + GameUtf8(popupID));
}
} // namespace Game
