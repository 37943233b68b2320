#include "Game/Shell/StoryPopUpManager.h"

#include "Game/Shell/GameLog.h"
#include "Game/Shell/StoryManager.h"

namespace Game
{
// clang-format off
LINTRA_CLASS(StoryPopUpManager, "Assembly-CSharp.dll", "", "StoryPopUpManager", PopUpManager, lintra::kClassPublic)
    LINTRA_METHOD(Start, lintra::kMethodPrivate)
    LINTRA_VIRTUAL(popUpDissmissedByUser, lintra::kMethodPublic)
    LINTRA_VIRTUAL(closePopUpWithID, lintra::kMethodPublic)
LINTRA_END()
// clang-format on

void StoryPopUpManager::Start()
{
    intromanager = KestoEngine::GameObject::Find(GameText(StoryManager::kObjectName));
    sm = intromanager != nullptr ? intromanager->GetComponent<StoryManager>() : nullptr;
    if (sm == nullptr)
        GameError(std::string("[StoryPopUpManager] No StoryManager on \"") + StoryManager::kObjectName + "\"");
}

void StoryPopUpManager::popUpDissmissedByUser(lintra::String* name, int32_t TrueFalseOrNill)
{
    GameLog("override popUp Dissmissed By User:: " + GameUtf8(name));
    if (TrueFalseOrNill == kDismissed && sm != nullptr)
        sm->nextPanel();
}

void StoryPopUpManager::closePopUpWithID(lintra::String* id)
{
    if (GameUtf8(id) == "popup name")
        GameLog("somthing to close");
}
} // namespace Game
