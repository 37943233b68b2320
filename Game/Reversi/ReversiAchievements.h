#pragma once

#include "Game/Shell/AchievementsManager.h"
#include "ScriptingAPI/Core/EngineObjects.h"

// The Reversi scene's achievement reporter on "AchievementController": it hands each title the
// gameplay controller earns to the surviving "AchievementsManager".
struct ReversiAchievements : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(ReversiAchievements, KestoEngine::MonoBehaviour)

    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, Game::AchievementsManager*, achievementManager)

    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Start)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Update)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, ActivateAchievement, lintra::String* name)
};
