#include "Game/Reversi/ReversiAchievements.h"

#include "Game/Shell/GameLog.h"

// clang-format off
LINTRA_CLASS(ReversiAchievements, "Assembly-CSharp.dll", "", "ReversiAchievements", KestoEngine::MonoBehaviour, lintra::kClassPublic)
LINTRA_END()
// clang-format on

void ReversiAchievements::ActivateAchievement(lintra::String* name)
{
    if (sL_reportedAchievements == nullptr)
        sL_reportedAchievements = lintra::List<lintra::String*>::New();
    sL_reportedAchievements->Add(name);
    Game::GameLog("[ReversiAchievements] " + Game::GameUtf8(name));
}
