#include "Game/Reversi/ReversiAchievements.h"

#include "Game/Shell/GameLog.h"
#include "ScriptingAPI/Core/GameObject.h"

// clang-format off
LINTRA_CLASS(ReversiAchievements, "Assembly-CSharp.dll", "", "ReversiAchievements", KestoEngine::MonoBehaviour, lintra::kClassPublic)
LINTRA_END()
// clang-format on

void ReversiAchievements::Start()
{
    KestoEngine::GameObject* manager =
        KestoEngine::GameObject::Find(Game::GameText(Game::AchievementsManager::kObjectName));
    if (manager != nullptr)
        achievementManager = manager->GetComponent<Game::AchievementsManager>();
}

void ReversiAchievements::Update()
{
}

void ReversiAchievements::ActivateAchievement(lintra::String* name)
{
    // Without the start scene's manager the title has nowhere to go; the level plays on.
    if (achievementManager == nullptr)
    {
        Game::GameError("[ReversiAchievements] No AchievementsManager to grant \"" + Game::GameUtf8(name) + "\"");
        return;
    }
    achievementManager->ActivateAchievement(name);
}
