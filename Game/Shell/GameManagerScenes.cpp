// Scene changes through the loading scene: each records where the player came from and goes,
// moves the inactivity reminder, tells the classification client and loads "LoadScene", whose
// GlobalLoad then loads nextLevelToLoad.
#include "Game/Analysis/CelManager.h"
#include "Game/Shell/GameLog.h"
#include "Game/Shell/GameManager.h"
#include "Game/Shell/NotificationsManager.h"
#include "Kits/Lintra/LintraStackTrace.h"
#include "ScriptingAPI/Application/Application.h"

#include <string>

namespace Game
{
void GameManager::GoThroughLoadScene(const char* target, bool remindAndNotify)
{
    if (remindAndNotify && NotificationsManager::get_instance() != nullptr)
        NotificationsManager::get_instance()->ScheduleInactivityNotification();
    set_previousSceneName(KestoEngine::Application::get_loadedLevelName());
    currentSceneName = GameText(target);
    nextLevelToLoad = currentSceneName;
    if (remindAndNotify && CelManager::instance != nullptr)
        CelManager::instance->NotifySceneChanged(currentSceneName);
    KestoEngine::Application::LoadLevel(GameText(kLoadSceneName));
}

void GameManager::GoToStartScene()
{
    LINTRA_FRAME_AT(&GameManager::GoToStartScene, "GameManager.cs", 30);
    GoThroughLoadScene("Start", true);
}

void GameManager::GoToWorldScene()
{
    LINTRA_FRAME_AT(&GameManager::GoToWorldScene, "GameManager.cs", 31);
    GoThroughLoadScene("World", true);
    GameLog("[CheckDailyLogin] Checking Daily Login on GoToWorldScene");
    CheckDailyLogin();
}

void GameManager::GoToHelpScene()
{
    LINTRA_FRAME_AT(&GameManager::GoToHelpScene, "GameManager.cs", 32);
    GoThroughLoadScene("Help", false);
}

void GameManager::GoToCutSceneScene()
{
    LINTRA_FRAME_AT(&GameManager::GoToCutSceneScene, "GameManager.cs", 33);
    GoThroughLoadScene("CutScenes", true);
}

void GameManager::GoToAnalysisScene(bool viaGameFlow)
{
    LINTRA_FRAME_AT(&GameManager::GoToAnalysisScene, "GameManager.cs", 34);
    GameLog(std::string("GoToAnalysisScene(), viaGameFlow=") + BoolText(viaGameFlow));
    analysisEnteredViaGameFlow = viaGameFlow;
    GoThroughLoadScene("Analysis", true);
}

void GameManager::GoToReversiScene()
{
    LINTRA_FRAME_AT(&GameManager::GoToReversiScene, "GameManager.cs", 35);
    GoThroughLoadScene("Reversi-NewUI", true);
}

void GameManager::GoToStory()
{
    LINTRA_FRAME_AT(&GameManager::GoToStory, "GameManager.cs", 36);
    introCutSceneViewed = true;
    GoThroughLoadScene("Intro", true);
}
} // namespace Game
