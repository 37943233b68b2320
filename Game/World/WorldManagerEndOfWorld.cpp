#include "Game/World/WorldManager.h"

#include "Game/Shell/GameLog.h"

// The operations the end of the world and its panel call on the controller. The end-of-world
// bookkeeping, the panel and the way home come with the tile upgrades and the world menus; until
// then each logs that it was reached.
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

void WorldManager::goHome()
{
    GameLog("[World] Home");
}
} // namespace Game
