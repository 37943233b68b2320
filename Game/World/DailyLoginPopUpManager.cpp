#include "Game/World/DailyLoginPopUpManager.h"

#include "Game/Shell/GameLog.h"
#include "Game/World/DailyLoginManager.h"
#include "ScriptingAPI/Core/GameObject.h"

namespace Game
{
// clang-format off
LINTRA_CLASS(DailyLoginPopUpManager, "Assembly-CSharp.dll", "", "DailyLoginPopUpManager", PopUpManager, lintra::kClassPublic)
    LINTRA_METHOD(Start, lintra::kMethodPrivate)
    LINTRA_VIRTUAL(popUpDissmissedByUser, lintra::kMethodPublic)
    LINTRA_VIRTUAL(closePopUpWithID, lintra::kMethodPublic)
LINTRA_END()
// clang-format on

void DailyLoginPopUpManager::Start()
{
    KestoEngine::GameObject* object = KestoEngine::GameObject::Find(GameText("Daily Login Manager"));
    dlm = object != nullptr ? object->GetComponent<DailyLoginManager>() : nullptr;
    DailyManagerLoaded = dlm != nullptr;
    if (dlm == nullptr)
        GameError("[DailyLogin] The object \"Daily Login Manager\" with its DailyLoginManager is missing");
}

void DailyLoginPopUpManager::popUpDissmissedByUser(lintra::String* name, int32_t TrueFalseOrNill)
{
    GameLog("override popUp Dissmissed By User:: " + GameUtf8(name));
    if (TrueFalseOrNill == kDismissed && dlm != nullptr)
        dlm->HandleScreenOkayClick();
}

void DailyLoginPopUpManager::closePopUpWithID(lintra::String* id)
{
    if (GameUtf8(id) == "popup name")
        GameLog("somthing to close");
}
} // namespace Game
