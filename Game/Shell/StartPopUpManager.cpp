#include "Game/Shell/StartPopUpManager.h"

#include "Game/Shell/GameLog.h"
#include "Game/Shell/StartManager.h"

namespace Game
{
// clang-format off
LINTRA_CLASS(StartPopUpManager, "Assembly-CSharp.dll", "", "StartPopUpManager", PopUpManager, lintra::kClassPublic)
    LINTRA_METHOD(Start, lintra::kMethodPrivate)
    LINTRA_VIRTUAL(popUpDissmissedByUserALT, lintra::kMethodPublic)
    LINTRA_VIRTUAL(popUpDissmissedByUser, lintra::kMethodPublic)
LINTRA_END()
// clang-format on

void StartPopUpManager::Start()
{
    startmanager = GetComponent<StartManager>();
}

void StartPopUpManager::popUpDissmissedByUserALT(lintra::String*, int32_t ID)
{
    if (startmanager == nullptr)
    {
        GameError("[StartPopUpManager] No StartManager beside the popup catalogue");
        return;
    }
    if (ID == kPlay)
    {
        GameLog("StartCoroutine to play game");
        startmanager->startgame();
    }
    else if (ID == kResetPrefs)
        startmanager->ResetPrefs();
    else if (ID == kNewDay)
        startmanager->NewDay();
}

void StartPopUpManager::popUpDissmissedByUser(lintra::String* name, int32_t)
{
    GameLog("override popUp Dissmissed By User:: " + GameUtf8(name));
}
} // namespace Game
