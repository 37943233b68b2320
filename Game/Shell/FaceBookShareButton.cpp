#include "Game/Shell/FaceBookShareButton.h"

#include "Game/Shell/FBManager.h"
#include "Game/Shell/GameLog.h"
#include "Kits/ClassLibrary/System/String.h"
#include "ScriptingAPI/Application/Application.h"
#include "ScriptingAPI/Core/GameObject.h"

#include <string>

namespace Game
{
// clang-format off
LINTRA_CLASS(FaceBookShareButton, "Assembly-CSharp.dll", "", "FaceBookShareButton", KestoEngine::MonoBehaviour, lintra::kClassPublic)
    LINTRA_CTOR(ctor)
LINTRA_END()
// clang-format on

namespace
{
bool IsAnalysisScene(const std::string& scene)
{
    return scene == "Analysis" || scene == "Analysis_Tutorial";
}
} // namespace

void FaceBookShareButton::ctor()
{
    MonoBehaviour::ctor();
    stringtoSend = System::StringMembers::Empty();
}

void FaceBookShareButton::Start()
{
    KestoEngine::GameObject* social = KestoEngine::GameObject::Find(GameText(FBManager::kObjectName));
    fbm = social != nullptr ? social->GetComponent<FBManager>() : nullptr;
    button = GetComponent<dfButton>();
    if (button == nullptr)
        return;
    const bool loggedIn = fbm != nullptr && fbm->isLoggedIn();
    if (loggedIn || GameUtf8(KestoEngine::Application::get_loadedLevelName()) != "Analysis")
        button->Show();
    else
        button->Hide();
}

void FaceBookShareButton::setString(lintra::String* s)
{
    stringtoSend = s;
}

void FaceBookShareButton::setType(int32_t i)
{
    idToSend = i;
}

void FaceBookShareButton::setIsAchievement(bool b)
{
    achievementShare = b;
}

void FaceBookShareButton::ShareToFaceBook()
{
    if (button != nullptr)
    {
        button->set_IsInteractive(false);
        button->set_Opacity(kPressedOpacity);
    }
    if (fbm == nullptr)
    {
        GameError("[FaceBookShareButton] No \"FBManager\" to share through");
        return;
    }
    const std::string scene = GameUtf8(KestoEngine::Application::get_loadedLevelName());
    const std::string name = GameUtf8(get_gameObject()->get_name());
    const bool endOfWorld = UseNameToID && (name == "endofworld" || name == "test");
    if (fbm->isLoggedIn())
    {
        if (scene == "Reversi-NewUI")
            fbm->sendLevelProgressToWall(stringtoSend, idToSend);
        if (IsAnalysisScene(scene))
            fbm->sendSlideProgressToWall(idToSend);
        if (achievementShare)
            fbm->sendAchievementToWall(stringtoSend, idToSend);
        if (endOfWorld)
            fbm->sendEndofWorldToWall(stringtoSend, idToSend);
        return;
    }
    // The last kind that applies waits for the login.
    const char* kind = "";
    if (scene == "Reversi-NewUI")
        kind = "Reversi";
    if (IsAnalysisScene(scene))
        kind = "Analysis";
    if (achievementShare)
        kind = "Achievement";
    if (UseNameToID)
        kind = "GOnameID";
    fbm->ConnectToggleAndWaitAndSendPost(GameText(kind), stringtoSend, idToSend);
}
} // namespace Game
