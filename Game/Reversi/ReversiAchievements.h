#pragma once

#include "ScriptingAPI/Core/EngineObjects.h"
#include "Kits/Lintra/LintraList.h"

// The Reversi scene's achievement reporter on "AchievementController". The game-services
// client behind it comes with the achievements' own work; so far every name reported is logged
// as "[ReversiAchievements] <name>" and kept in order.
struct ReversiAchievements : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(ReversiAchievements, KestoEngine::MonoBehaviour)

    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, lintra::List<lintra::String*>*, sL_reportedAchievements)

    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, ActivateAchievement, lintra::String* name)
};
