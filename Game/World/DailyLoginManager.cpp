#include "Game/World/DailyLoginManager.h"

#include "Game/Shell/CSVReader.h"
#include "Game/Shell/GameLog.h"
#include "Game/Shell/GameManager.h"
#include "Game/Shell/TexturePerformanceSwaper.h"
#include "Game/World/CameraManager.h"
#include "Game/World/HotAirBalloon.h"
#include "Game/World/WorldManager.h"
#include "Kits/GuiKit/dfGUIManager.h"
#include "Kits/GuiKit/dfLabel.h"
#include "Kits/GuiKit/dfPanel.h"
#include "Kits/Json/JsonNode.h"
#include "Kits/Lintra/LintraStackTrace.h"
#include "ScriptingAPI/Application/Application.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Resources.h"
#include "ScriptingAPI/Core/TextAsset.h"
#include "ScriptingAPI/Core/Transform.h"

#include <string>
#include <vector>

namespace Game
{
// clang-format off
LINTRA_CLASS(DailyLoginManager, "Assembly-CSharp.dll", "", "DailyLoginManager", KestoEngine::MonoBehaviour, lintra::kClassPublic)
LINTRA_END()
// clang-format on

namespace
{
constexpr const char* kControlsRoot = "/DailyLoginHolder_Loaded/Daily Login Manager/UI Root/";
constexpr const char* kOverlayGuiRoot = "/DailyLoginHolder_Loaded/Daily Login Manager/UI Root";
constexpr const char* kHostGuiRoot = "/UI Root";

// Days in a row each reward step needs: the two-entry list stretched to the number of steps by
// repeating its last entry.
std::vector<int32_t> RewardSchedule(int32_t steps)
{
    std::vector<int32_t> schedule = {2, 2};
    while (static_cast<int32_t>(schedule.size()) < steps)
        schedule.push_back(schedule.back());
    return schedule;
}

bool InWorld()
{
    return GameUtf8(KestoEngine::Application::get_loadedLevelName()) == "World";
}

KestoEngine::GameObject* Control(const char* path)
{
    return KestoEngine::GameObject::Find(GameText(std::string(kControlsRoot) + path));
}

template <class Component>
Component* ControlComponent(KestoEngine::GameObject* object)
{
    return object != nullptr ? object->GetComponent<Component>() : nullptr;
}

// The material of a reward step's balloon: one material for each two steps.
int32_t MaterialOfStep(int32_t step)
{
    return step >= 1 && step <= 8 ? (step - 1) / 2 : -1;
}
} // namespace

KestoEngine::GameObject* DailyLoginManager::Holder()
{
    KestoEngine::Transform* parent = get_transform()->get_parent();
    return parent != nullptr ? parent->get_gameObject() : get_gameObject();
}

void DailyLoginManager::Start()
{
    LINTRA_FRAME_AT(&DailyLoginManager::Start, "DailyLoginManager.cs", 1);
    gameManager = GameManager::instance;
    // One overlay at a time: a later one would take the same holder name, hide the world's GUI a
    // second time and count the day again, so it goes before touching anything.
    KestoEngine::GameObject* holder = Holder();
    KestoEngine::GameObject* showing = KestoEngine::GameObject::Find(GameText(kLoadedHolderName));
    if (showing != nullptr && showing != holder)
    {
        GameWarning("[DailyLogin] An overlay is already showing: this one removes itself");
        KestoEngine::Object::Destroy(holder);
        return;
    }
    // The holder is our parent, whatever its name (a second overlay's holder has the same one).
    holder->set_name(GameText(kLoadedHolderName));
    // Our GUI in, the host's out, the world camera held.
    if (UIRootinThisScene != nullptr)
    {
        auto* root = lintra::As<KestoEngine::GameObject>(KestoEngine::Object::Instantiate(UIRootinThisScene));
        root->get_transform()->set_parent(get_transform());
        root->set_name(GameText("UI Root"));
    }
    blockTouches(true);
    UIRootinScene = KestoEngine::GameObject::Find(GameText(kHostGuiRoot));
    if (UIRootinScene != nullptr)
        UIRootinScene->SetActive(false);
    // The controls, by their paths under our GUI.
    bodyTextGO = Control("Screen/Text");
    bodyText = ControlComponent<dfLabel>(bodyTextGO);
    screenTitle = ControlComponent<dfLabel>(Control("Screen/Title"));
    screenGO = Control("Screen");
    screen = ControlComponent<dfPanel>(screenGO);
    rewardPopupGO = Control("Reward Popup");
    rewardPopup = ControlComponent<dfPanel>(rewardPopupGO);
    rewardPopupText = ControlComponent<dfLabel>(Control("Reward Popup/Text"));
    rewardPopupTitle = ControlComponent<dfLabel>(Control("Reward Popup/Title"));
    SetMessagePieces();
    // The reward popup waits for the first OK.
    if (rewardPopup != nullptr)
        rewardPopup->Hide();
    SetUpUI();
}

void DailyLoginManager::SetMessagePieces()
{
    struct Piece
    {
        lintra::String* DailyLoginManager::*field;
        const char* english;
        const char* token;
    };
    static constexpr Piece kPieces[] = {
        {&DailyLoginManager::startString, "You’ve come back to help us revive our world", "WORLDone"},
        {&DailyLoginManager::endString1, "in a row. Here’s a thank you from the Quibs.", "WORLDtwo"},
        {&DailyLoginManager::endString2, "in a row. Come back", "WORLDfour"},
        {&DailyLoginManager::endString3, "more", "WORLDfive"},
        {&DailyLoginManager::endString4, "in a row to earn a new upgrade!", "WORLDsix"},
        {&DailyLoginManager::dayString, "day", "WORLDseven"},
        {&DailyLoginManager::daysString, "days", "WORLDsevenB"},
    };
    CSVReader* table = gameManager != nullptr && gameManager->LOCALISATION_ENABLED
                           ? gameManager->GetComponent<CSVReader>()
                           : nullptr;
    auto entry = [&](const char* token) {
        return table->GetEntryViaToken(GameText(token), gameManager->LOCALISATION_LANGUAGE);
    };
    for (const Piece& piece : kPieces)
        this->*piece.field = table != nullptr ? entry(piece.token) : GameText(piece.english);
    if (table == nullptr)
        return;
    for (dfLabel* title : {screenTitle, rewardPopupTitle})
        if (title != nullptr)
            title->set_Text(entry("WORLDfiftyseven"));
    if (rewardPopupText != nullptr)
        rewardPopupText->set_Text(entry("WORLDthirtyeight"));
}

std::string DailyLoginManager::DayMessage(int32_t daysInARow, int32_t needed) const
{
    auto word = [&](int32_t n) { return GameUtf8(n == 1 ? dayString : daysString); };
    const std::string days = std::to_string(daysInARow) + " " + word(daysInARow);
    if (daysInARow >= needed)
        return GameUtf8(startString) + " " + days + " " + GameUtf8(endString1);
    const int32_t more = needed - daysInARow;
    return GameUtf8(startString) + " " + days + " " + GameUtf8(endString2) + " " + std::to_string(more) + " " +
           GameUtf8(endString3) + " " + word(more) + " " + GameUtf8(endString4);
}

void DailyLoginManager::SetUpUI()
{
    LINTRA_FRAME_AT(&DailyLoginManager::SetUpUI, "DailyLoginManager.cs", 2);
    auto* asset = lintra::As<KestoEngine::TextAsset>(
        KestoEngine::Resources::Load(GameText(kRewardResource), KestoEngine::TypeObjectOf<KestoEngine::TextAsset>()));
    Json::JsonNode* rewardData = asset != nullptr && asset->get_text() != nullptr
                                     ? Json::JsonNode::Parse(asset->get_text())
                                     : nullptr;
    if (rewardData == nullptr || rewardData->get_Error() != nullptr)
    {
        GameLog("Error reading Daily rewards data file.");
        return;
    }
    GameLog("rewardData[rewards].Count = " + std::to_string(rewardData->get_Item(GameText("rewards"))->get_Count()));
    if (gameManager == nullptr)
        return;
    const std::vector<int32_t> schedule = RewardSchedule(gameManager->rewardDataListCount);
    GameLog("gameManager.dailyRewardStep = " + std::to_string(gameManager->dailyRewardStep));
    const int32_t step = gameManager->dailyRewardStep;
    if (step < 0 || step >= gameManager->rewardDataListCount || step >= static_cast<int32_t>(schedule.size()))
        return;
    const int32_t needed = schedule[static_cast<size_t>(step)];
    const int32_t daysInARow = gameManager->dailyLoginCount;
    showRewardPopup = daysInARow >= needed;
    if (bodyText != nullptr)
        bodyText->set_Text(GameText(DayMessage(daysInARow, needed)));
    if (!showRewardPopup)
        return;
    gameManager->dailyRewardStep += 1;
    gameManager->dailyLoginCount = 0;
    UpdateHotAirBalloonInWorldScene();
    loadBalloons();
}

void DailyLoginManager::loadBalloons()
{
    if (KestoEngine::GameObject* shown = KestoEngine::GameObject::Find(GameText(kPopupBalloonName)))
    {
        KestoEngine::Object::DestroyImmediate(shown);
        return;
    }
    const int32_t step = gameManager != nullptr ? gameManager->dailyRewardStep : 0;
    const int32_t material = MaterialOfStep(step);
    if (material >= 0 && mats != nullptr && material < mats->Length())
        if (TexturePerformanceSwaper* swaper = GetComponent<TexturePerformanceSwaper>())
            swaper->manualSwitchTexture(mats->At(material));
    if (balloons == nullptr || step < 1 || step > balloons->Length() || balloons->At(step - 1) == nullptr)
        return;
    auto* balloon = lintra::As<KestoEngine::GameObject>(KestoEngine::Object::Instantiate(balloons->At(step - 1)));
    const KestoEngine::Vector2 screenSize = setBalloonRoot(balloon);
    if (dfPanel* panel = balloon->GetComponent<dfPanel>())
        panel->set_Width(screenSize.x);
    balloon->set_name(GameText(kPopupBalloonName));
}

KestoEngine::Vector2 DailyLoginManager::setBalloonRoot(KestoEngine::GameObject* go)
{
    if (go == nullptr)
        return KestoEngine::Vector2(0.0f, 0.0f);
    KestoEngine::GameObject* popup = KestoEngine::GameObject::Find(GameText("UI Root/Reward Popup"));
    if (popup == nullptr)
    {
        GameError("[DailyLogin] The overlay has no \"UI Root/Reward Popup\" for the balloon");
        return KestoEngine::Vector2(0.0f, 0.0f);
    }
    go->get_transform()->set_parent(popup->get_transform());
    KestoEngine::GameObject* root = KestoEngine::GameObject::Find(GameText(kOverlayGuiRoot));
    dfGUIManager* manager = root != nullptr ? root->GetComponent<dfGUIManager>() : nullptr;
    return manager != nullptr ? manager->GetScreenSize() : KestoEngine::Vector2(0.0f, 0.0f);
}

void DailyLoginManager::HandleScreenOkayClick()
{
    LINTRA_FRAME_AT(&DailyLoginManager::HandleScreenOkayClick, "DailyLoginManager.cs", 3);
    if (showRewardPopup)
    {
        if (screen != nullptr)
            screen->Hide();
        if (rewardPopup != nullptr)
            rewardPopup->Show();
        UpdateHotAirBalloonInWorldScene();
        showRewardPopup = false;
        return;
    }
    if (UIRootinScene != nullptr)
        UIRootinScene->SetActive(true);
    blockTouches(false);
    UpdateHotAirBalloonInWorldScene();
    if (gameManager != nullptr)
        gameManager->CheckDailyPotionsExternal();
    KestoEngine::Object::Destroy(Holder());
}

void DailyLoginManager::blockTouches(bool b)
{
    if (!InWorld())
        return;
    KestoEngine::GameObject* object = KestoEngine::GameObject::Find(GameText("World Manager"));
    WorldManager* world = object != nullptr ? object->GetComponent<WorldManager>() : nullptr;
    if (world != nullptr && world->camMan != nullptr)
        world->camMan->blockTouches = b;
}

void DailyLoginManager::UpdateHotAirBalloonInWorldScene()
{
    if (!InWorld())
        return;
    KestoEngine::GameObject* path = KestoEngine::GameObject::Find(GameText(kWorldBalloonPath));
    if (HotAirBalloon* balloon = path != nullptr ? path->GetComponent<HotAirBalloon>() : nullptr)
        balloon->ChangeBalloonAtRunTime();
}
} // namespace Game
