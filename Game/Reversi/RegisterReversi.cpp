#include "Game/Reversi/RegisterReversi.h"

#include "Game/Reversi/FinishReversi.h"
#include "Game/Reversi/OldBoard.h"
#include "Game/Reversi/ReversiAI.h"
#include "Game/Reversi/ReversiAchievements.h"
#include "Game/Reversi/ReversiAnimation.h"
#include "Game/Reversi/ReversiAudio.h"
#include "Game/Reversi/ReversiBoard.h"
#include "Game/Reversi/ReversiCamera.h"
#include "Game/Reversi/ReversiColourPulse.h"
#include "Game/Reversi/ReversiDFGUI.h"
#include "Game/Reversi/ReversiGUI.h"
#include "Game/Reversi/ReversiGameplay.h"
#include "Game/Reversi/ReversiGem.h"
#include "Game/Reversi/ReversiGemRotate.h"
#include "Game/Reversi/ReversiLevelLoader.h"
#include "Game/Reversi/ReversiLight.h"
#include "Game/Reversi/ReversiLineSpawn.h"
#include "Game/Reversi/ReversiPopupManager.h"
#include "Game/Reversi/ReversiResourceLoader.h"
#include "Game/Reversi/ReversiTile.h"
#include "Game/Reversi/ReversiTile2D.h"
#include "Kits/Lintra/LintraKeepLinked.h"

void RegisterReversi()
{
    // Naming one member of each registering file links it, and with it the class's metadata.
    lintra::KeepLinked(static_cast<ReversiBoard* (*)()>(&ReversiBoard::New),
                       &ReversiAI::New,
                       &ReversiLevelLoader::New,
                       &FinishReversi::IsStoryDue,
                       &ReversiGameplay::CheckForMoves,
                       &ReversiGameplay::UpdateTileSprites,
                       &ReversiGameplay::GCThread,
                       &ReversiResourceLoader::UseActivePotion,
                       &ReversiTile2D::SetTileLock,
                       &ReversiColourPulse::UpdateMaterial,
                       &ReversiCamera::TouchInput,
                       &ReversiGUI::Update,
                       &ReversiTile::UpdateModel,
                       &LinkOldBoard,
                       &ReversiAnimation::StartMoveAnimation,
                       &ReversiAnimation::StartEndUpgradeAnimation,
                       &ReversiGem::GemMoveAnimation,
                       &ReversiGemRotate::Update,
                       &ReversiLineSpawn::Update,
                       &ReversiDFGUI::SetPotionOne,
                       &ReversiDFGUI::FadeScorePanelCover,
                       &ReversiAudio::StartEndMusic,
                       &ReversiAchievements::ActivateAchievement,
                       &ReversiLight::ResetLight,
                       &ReversiPopupManager::HideSpecialPotionPopup);
}
