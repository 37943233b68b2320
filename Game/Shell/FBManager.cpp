#include "Game/Shell/FBManager.h"

#include "Game/Shell/GameLog.h"
#include "Kits/Services/FB.h"

#include <string>

namespace Game
{
// clang-format off
LINTRA_CLASS(FBManager, "Assembly-CSharp.dll", "", "FBManager", KestoEngine::MonoBehaviour, lintra::kClassPublic)
    LINTRA_STATIC_FIELD(instance, lintra::kFieldPublic)
LINTRA_END()
// clang-format on

FBManager* FBManager::instance = nullptr;

bool FBManager::isLoggedIn()
{
    return Kits::FB::get_IsLoggedIn();
}

void FBManager::ConnectToggle()
{
    GameLog("[FBManager] ConnectToggle: connecting to the social network is not built yet");
}

void FBManager::sendAchievementToWall(lintra::String* s, int32_t id)
{
    GameLog("[FBManager] sendAchievementToWall(" + GameUtf8(s) + ", " + std::to_string(id) +
            "): posting is not built yet");
}

void FBManager::shareAppOnFaceBook()
{
    GameLog("[FBManager] shareAppOnFaceBook: posting is not built yet");
}
} // namespace Game
