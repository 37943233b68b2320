#include "Game/World/WorldManager.h"

#include "Game/Shell/GameLog.h"

// The operations the end of the world calls on the controller. The end-of-world bookkeeping and
// the panel come with the tile upgrades; until then each logs that it was reached.
namespace Game
{
void WorldManager::TriggerEndofWorldAchievement()
{
    GameLog("[World] End of the world: the achievement and the completed world's count");
}

void WorldManager::openEndWorldUI()
{
    GameLog("[World] End of the world: the end panel");
}
} // namespace Game
