#include "Game/World/RegisterWorld.h"

#include "Game/World/AspectRatio.h"
#include "Game/World/CameraDrag.h"
#include "Game/World/CameraManager.h"
#include "Game/World/ComboAnimationManager.h"
#include "Game/World/PinchZoom.h"
#include "Game/World/PotionAnimator.h"
#include "Game/World/RankManager.h"
#include "Game/World/Tile.h"
#include "Game/World/UIWorldBlocker.h"
#include "Game/World/WorldManager.h"
#include "Game/World/WorldPopUpManager.h"
#include "Game/World/DailyLoginPopUpManager.h"
#include "Game/World/popupWordsManager.h"
#include "Kits/Lintra/LintraKeepLinked.h"

namespace Game
{
void RegisterWorld()
{
    lintra::KeepLinked(&WorldManager::InitialiseTiles, &Tile::getRealCenter, &CameraManager::PanForTile,
                       &CameraDrag::ctor, &PinchZoom::ctor, &AspectRatio::BoxFor, &UIWorldBlocker::ctor,
                       &WorldPopUpManager::openPopUp_ReversiPotion, &ComboAnimationManager::isUpgraded,
                       &PotionAnimator::setUpPotionAnimations);
    lintra::KeepLinked(&RankManager::Start, &popupWordsManager::Start, &DailyLoginPopUpManager::Start,
                       &WorldManager::resetWorld);
}
} // namespace Game
