#include "Game/World/RegisterWorld.h"

#include "Game/World/AspectRatio.h"
#include "Game/World/CameraDrag.h"
#include "Game/World/CameraManager.h"
#include "Game/World/ComboAnimationManager.h"
#include "Game/World/PinchZoom.h"
#include "Game/World/PotionTapped.h"
#include "Game/World/PotionAnimator.h"
#include "Game/World/RankManager.h"
#include "Game/World/TestForEndOfGame.h"
#include "Game/World/Tile.h"
#include "Game/World/UIWorldBlocker.h"
#include "Game/World/WorldManager.h"
#include "Game/World/WorldPopUpManager.h"
#include "Game/World/WorldReversiLevelLoader.h"
#include "Game/World/popupWordsManager.h"
#include "Kits/Lintra/LintraKeepLinked.h"

namespace Game
{
void RegisterWorld()
{
    lintra::KeepLinked(&WorldManager::InitialiseTiles, &Tile::getRealCenter, &CameraManager::PanForTile,
                       &CameraDrag::ctor, &PinchZoom::ctor, &AspectRatio::BoxFor, &UIWorldBlocker::ctor,
                       &WorldPopUpManager::openPopUpWithID, &ComboAnimationManager::isUpgraded,
                       &PotionAnimator::setUpPotionAnimations);
    lintra::KeepLinked(&RankManager::Start, &popupWordsManager::Start);
    // The potion buttons' handler, the end panel's reopening and the level objective reader are
    // reached only from the scene's names.
    lintra::KeepLinked(&PotionTapped::tapped, &TestForEndOfGame::Update, &WorldReversiLevelLoader::LoadLevel);
}
} // namespace Game
