#include "Game/World/RegisterWorld.h"

#include "Game/World/AspectRatio.h"
#include "Game/World/CameraDrag.h"
#include "Game/World/CameraManager.h"
#include "Game/World/Balloon.h"
#include "Game/World/CloudRunner.h"
#include "Game/World/ComBoAnimAtionHelperObject.h"
#include "Game/World/ComboAnimationManager.h"
#include "Game/World/EndOfGameHUD.h"
#include "Game/World/FadeInController.h"
#include "Game/World/GradientBackground.h"
#include "Game/World/HotAirBalloon.h"
#include "Game/World/ParticleAutoKiller.h"
#include "Game/World/RainbowFade.h"
#include "Game/World/ScrollingUVs.h"
#include "Game/World/PinchZoom.h"
#include "Game/World/PotionTapped.h"
#include "Game/World/PotionAnimator.h"
#include "Game/World/PotionButton.h"
#include "Game/World/PotionTimer.h"
#include "Game/World/RankManager.h"
#include "Game/World/ReversiPotionSpriteController.h"
#include "Game/World/ReversiPotionSpriteUpgrade.h"
#include "Game/World/TestForEndOfGame.h"
#include "Game/World/Tile.h"
#include "Game/World/UIWorldBlocker.h"
#include "Game/World/WorldManager.h"
#include "Game/World/WorldPopUpManager.h"
#include "Game/World/DailyLoginPopUpManager.h"
#include "Game/World/DropletAwardController.h"
#include "Game/World/InternetChecker.h"
#include "Game/World/WorldReversiLevelLoader.h"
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
    lintra::KeepLinked(&Balloon::killWithDelayAndAnimation, &CloudRunner::ctor, &ComBoAnimAtionHelperObject::ctor,
                       &EndOfGameHUD::resetWorld, &FadeInController::MaxAlhpa, &GradientBackground::ctor,
                       &ParticleAutoKiller::Start, &RainbowFade::MaxAlhpa, &ScrollingUVs::ctor);
    // The potion buttons' handler, the end panel's reopening and the level objective reader are
    // reached only from the scene's names.
    lintra::KeepLinked(&PotionTapped::tapped, &TestForEndOfGame::Update, &WorldReversiLevelLoader::LoadLevel);
    // The daily-login overlay's controller and the world's hot air balloon come from scenes only.
    lintra::KeepLinked(&DailyLoginManager::SetUpUI, &HotAirBalloon::ChangeBalloonAtRunTime);
    // The potion HUD's refill countdown, buttons and floating potions, made from the scene's data.
    lintra::KeepLinked(&PotionTimer::updateLable, &PotionButton::ctor, &ReversiPotionSpriteController::changeSprite,
                       &ReversiPotionSpriteUpgrade::changeSprite);
    // The droplet's controller and the connectivity probe are reached from the scene's names.
    lintra::KeepLinked(&DropletAwardController::ctor, &InternetChecker::CheckInternet, &WorldManager::TapDroplets);
}
} // namespace Game
