#include "Game/Shell/PopUpController.h"

#include "Game/Shell/FBManager.h"
#include "Game/Shell/GameLog.h"
#include "Kits/ClassLibrary/System/String.h"
#include "Kits/GuiKit/dfButton.h"
#include "Kits/GuiKit/dfGUIManager.h"
#include "ScriptingAPI/Application/Application.h"
#include "ScriptingAPI/Core/GameObject.h"

#include <string>

namespace Game
{
// clang-format off
LINTRA_CLASS(PopUpController, "Assembly-CSharp.dll", "", "PopUpController", KestoEngine::MonoBehaviour, lintra::kClassPublic)
LINTRA_END()
// clang-format on

namespace
{
KestoEngine::GameObject* Named(const char* name)
{
    return KestoEngine::GameObject::Find(GameText(name));
}

void Missing(const char* operation, const std::string& what)
{
    GameError(std::string("[PopUpController] ") + operation + ": no " + what);
}

// The social-network glue on its scene object, or an error naming the operation that needed it.
FBManager* SocialGlue(const char* operation)
{
    KestoEngine::GameObject* social = Named("FBManager");
    FBManager* manager = social != nullptr ? social->GetComponent<FBManager>() : nullptr;
    if (manager == nullptr)
        Missing(operation, "\"FBManager\"");
    return manager;
}
} // namespace

KestoEngine::GameObject* PopUpController::Child(const char* suffix, const char* operation)
{
    const std::string path = GameUtf8(get_gameObject()->get_name()) + suffix;
    KestoEngine::GameObject* child = KestoEngine::GameObject::Find(GameText(path));
    if (child == nullptr)
        Missing(operation, "\"" + path + "\"");
    return child;
}

void PopUpController::Start()
{
    AchievementsGO = Named(AchievementsManager::kObjectName);
    if (AchievementsGO == nullptr)
        return;
    am = AchievementsGO->GetComponent<AchievementsManager>();
    if (am == nullptr)
    {
        Missing("Start", "AchievementsManager on \"AchievementsManager\"");
        return;
    }
    setText(am->getAchievementtext());
    setImage(am->currentAchievementImageType);
    CurrentID = am->currentAchievementID;
}

void PopUpController::setText(lintra::String* s)
{
    StoredText = s;
    KestoEngine::GameObject* title = Child("/Title", "setText");
    MainText = title != nullptr ? title->GetComponent<dfLabel>() : nullptr;
    if (MainText != nullptr)
        MainText->set_Text(s);
}

void PopUpController::setImage(lintra::String* s)
{
    StoredText = s;
    KestoEngine::GameObject* icon = Child("/Icon", "setImage");
    MainIcon = icon != nullptr ? icon->GetComponent<dfSprite>() : nullptr;
    if (MainIcon != nullptr)
        MainIcon->set_SpriteName(s);
}

void PopUpController::Update()
{
    dfPanel* panel = GetComponent<dfPanel>();
    KestoEngine::GameObject* root = Named("UI Root");
    dfGUIManager* manager = root != nullptr ? root->GetComponent<dfGUIManager>() : nullptr;
    if (panel == nullptr || manager == nullptr)
    {
        Missing("Update", panel == nullptr ? "dfPanel on the popup" : "\"UI Root\" with its GUI manager");
        return;
    }
    panel->set_Width(manager->GetScreenSize().x);
    const std::string scene = GameUtf8(KestoEngine::Application::get_loadedLevelName());
    if (scene != "Analysis" && scene != "Analysis_Tutorial")
        return;
    KestoEngine::GameObject* container = Named("panelMainBg");
    dfPanel* containerPanel = container != nullptr ? container->GetComponent<dfPanel>() : nullptr;
    if (containerPanel == nullptr)
    {
        Missing("Update", "\"panelMainBg\" panel");
        return;
    }
    ResizeAnalysisAchievement(panel, containerPanel);
}

void PopUpController::ResizeAnalysisAchievement(dfPanel* achievementPanel, dfPanel* containerPanel)
{
    const KestoEngine::Vector2 container = containerPanel->get_Size();
    achievementPanel->set_Size(KestoEngine::Vector2(container.x, container.y * kAnalysisHeightShare));
    // The icon stays square.
    if (dfSprite* icon = GetComponentInChildren<dfSprite>())
        icon->set_Width(icon->get_Height());
}

void PopUpController::kill()
{
    KestoEngine::Object::Destroy(get_gameObject());
}

void PopUpController::shouldShareShow()
{
    FBManager* manager = SocialGlue("shouldShareShow");
    if (manager == nullptr)
        return;
    KestoEngine::GameObject* share =
        KestoEngine::GameObject::Find(GameText(GameUtf8(get_gameObject()->get_name()) + "/Share"));
    dfButton* button = share != nullptr ? share->GetComponent<dfButton>() : nullptr;
    if (button == nullptr)
        return;
    if (manager->isLoggedIn())
        button->Show();
    else
        button->Hide();
}

void PopUpController::shareToFaceBook()
{
    FBManager* manager = SocialGlue("shareToFaceBook");
    if (manager == nullptr)
        return;
    if (!manager->isLoggedIn())
    {
        manager->ConnectToggle();
        return;
    }
    if (am == nullptr)
    {
        Missing("shareToFaceBook", "AchievementsManager");
        return;
    }
    manager->sendAchievementToWall(am->getAchievementStringtoPost(CurrentID), CurrentID);
}
} // namespace Game
