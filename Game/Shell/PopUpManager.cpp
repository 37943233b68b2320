#include "Game/Shell/PopUpManager.h"

#include "Game/Shell/GameLog.h"

namespace Game
{
// clang-format off
LINTRA_CLASS(PopUpManager, "Assembly-CSharp.dll", "", "PopUpManager", KestoEngine::MonoBehaviour, lintra::kClassPublic)
LINTRA_END()
// clang-format on

bool PopUpManager::openPopUp(lintra::String*)
{
    return false;
}

void PopUpManager::closePopUpWithID(lintra::String*)
{
}

void PopUpManager::popUpDissmissedByUser(lintra::String*, int32_t)
{
    GameLog("popUp Dissmissed By User");
}

void PopUpManager::popUpEnded(lintra::String*)
{
    GameLog("popUpEnded");
}

void PopUpManager::popUpCustomTrigger(lintra::String*)
{
}

void PopUpManager::popUpDissmissedByUserALT(lintra::String*, int32_t)
{
}

void PopUpManager::Start()
{
}
} // namespace Game
