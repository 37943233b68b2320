#include "Game/Shell/ShareAppPopupManager.h"

#include "Game/Shell/FBManager.h"
#include "Game/Shell/GameLog.h"
#include "ScriptingAPI/Core/GameObject.h"

namespace Game
{
// clang-format off
LINTRA_CLASS(ShareAppPopupManager, "Assembly-CSharp.dll", "", "ShareAppPopupManager", KestoEngine::MonoBehaviour, lintra::kClassPublic)
LINTRA_END()
// clang-format on

void ShareAppPopupManager::Start()
{
}

void ShareAppPopupManager::Update()
{
}

void ShareAppPopupManager::popUpDissmissedByUserYES()
{
    GameLog("YES popUp Dissmissed By User");
    KestoEngine::GameObject* social = KestoEngine::GameObject::Find(GameText("FBManager"));
    FBManager* manager = social != nullptr ? social->GetComponent<FBManager>() : nullptr;
    if (manager != nullptr)
        manager->shareAppOnFaceBook();
    else
        GameError("[ShareAppPopupManager] No \"FBManager\" to share the app through");
}

void ShareAppPopupManager::popUpDissmissedByUserNO()
{
    GameLog("NO popUp Dissmissed By User");
}
} // namespace Game
