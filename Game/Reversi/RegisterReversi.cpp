#include "Game/Reversi/RegisterReversi.h"

#include "Game/Reversi/FinishReversi.h"
#include "Game/Reversi/ReversiAI.h"
#include "Game/Reversi/ReversiAchievements.h"
#include "Game/Reversi/ReversiAnimation.h"
#include "Game/Reversi/ReversiAudio.h"
#include "Game/Reversi/ReversiBoard.h"
#include "Game/Reversi/ReversiDFGUI.h"
#include "Game/Reversi/ReversiGameplay.h"
#include "Game/Reversi/ReversiLevelLoader.h"
#include "Game/Reversi/ReversiLight.h"
#include "Game/Reversi/ReversiPopupManager.h"
#include "Game/Reversi/ReversiResourceLoader.h"
#include "Game/Reversi/ReversiTile2D.h"

void RegisterReversi()
{
    static void* volatile const s_Units[] = {
        reinterpret_cast<void*>(static_cast<ReversiBoard* (*)()>(&ReversiBoard::New)),
        reinterpret_cast<void*>(&ReversiAI::New),
        reinterpret_cast<void*>(&ReversiLevelLoader::New),
        reinterpret_cast<void*>(&FinishReversi::IsStoryDue),
    };
    // Naming one member of each registering file links it, and with it the class's metadata.
    static void (ReversiGameplay::* volatile const s_Gameplay)() = &ReversiGameplay::CheckForMoves;
    static void (ReversiGameplay::* volatile const s_Potions)() = &ReversiGameplay::UpdateTileSprites;
    static System::Collections::IEnumerator* (ReversiGameplay::* volatile const s_Turns)() = &ReversiGameplay::GCThread;
    static void (ReversiResourceLoader::* volatile const s_Resources)() = &ReversiResourceLoader::UseActivePotion;
    static void (ReversiTile2D::* volatile const s_Tile)(bool) = &ReversiTile2D::SetTileLock;
    static void (ReversiAnimation::* volatile const s_Animation)() = &ReversiAnimation::StartMoveAnimation;
    static void (ReversiDFGUI::* volatile const s_Hud)() = &ReversiDFGUI::SetPotionOne;
    static void (ReversiAudio::* volatile const s_Audio)() = &ReversiAudio::StartEndMusic;
    static void (ReversiAchievements::* volatile const s_Achievements)(lintra::String*) =
        &ReversiAchievements::ActivateAchievement;
    static void (ReversiLight::* volatile const s_Light)() = &ReversiLight::ResetLight;
    static void (ReversiPopupManager::* volatile const s_Popups)() = &ReversiPopupManager::CloseSpecialPotionPopup;
    (void)s_Units;
    (void)s_Gameplay;
    (void)s_Potions;
    (void)s_Turns;
    (void)s_Resources;
    (void)s_Tile;
    (void)s_Animation;
    (void)s_Hud;
    (void)s_Audio;
    (void)s_Achievements;
    (void)s_Light;
    (void)s_Popups;
}
