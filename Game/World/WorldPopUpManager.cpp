#include "Game/World/WorldPopUpManager.h"

#include "Game/Shell/CSVReader.h"
#include "Game/Shell/GameAudio.h"
#include "Game/Shell/GameLog.h"
#include "Game/Shell/GameManager.h"
#include "Game/Shell/PopUpChild.h"
#include "Game/World/WorldManager.h"
#include "Kits/ClassLibrary/System/Collections/IteratorBlock.h"
#include "Kits/GuiKit/dfGUIManager.h"
#include "Kits/GuiKit/dfLabel.h"
#include "Kits/GuiKit/dfPanel.h"
#include "Kits/GuiKit/dfSprite.h"
#include "ScriptingAPI/Application/Time.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Core/YieldInstructions.h"

#include <initializer_list>

namespace Game
{
// clang-format off
LINTRA_CLASS(WorldPopUpManager, "Assembly-CSharp.dll", "", "WorldPopUpManager", PopUpManager, lintra::kClassPublic)
    LINTRA_CTOR(ctor)
    LINTRA_METHOD(Start, lintra::kMethodPrivate)
    LINTRA_METHOD(Update, lintra::kMethodPrivate)
    LINTRA_VIRTUAL(openPopUp, lintra::kMethodPublic)
    LINTRA_VIRTUAL(closePopUpWithID, lintra::kMethodPublic)
    LINTRA_VIRTUAL(popUpDissmissedByUser, lintra::kMethodPublic)
    LINTRA_VIRTUAL(popUpEnded, lintra::kMethodPublic)
    LINTRA_VIRTUAL(popUpCustomTrigger, lintra::kMethodPublic)
LINTRA_END()
// clang-format on

namespace
{
constexpr const char* kAlertTitles[WorldPopUpManager::kAlertCount] = {"oh no!", "WOW", "3 in a row", "Keep Upgrading!"};
constexpr const char* kAlertTexts[WorldPopUpManager::kAlertCount] = {
    "Your analysis wasn't good, so now you lose a potion",
    "You've reached the maximum amount of this potion.",
    "You got three matching colours. \nHave an extra upgrade!",
    "Restore the Quib's world by upgrading all the squares to red."};
constexpr const char* kAwardTitles[WorldPopUpManager::kAwardCount] = {"Here You Go!", "p1", "p2", "p3", "Well Analysed!"};
constexpr const char* kAwardTexts[WorldPopUpManager::kAwardCount] = {
    "Here's a gift from the quibs to help you today.",
    "Use Freeze on an Quib to ensure they cannot be changed again.",
    "Use Recover on any Quib that has already been turned to stone.",
    "Use Splash on an Quib to energize every surrounding Quib.",
    "Great Work! Your analysis has matched others around the world. Every time this happens you'll get more "
    "potions to use."};
constexpr const char* kTutorialTitles[WorldPopUpManager::kTutorialCount] = {
    "", "You're out of potions!", "Potion Bonus Available!", "You're off the Grid", "Waiting for Match Results..."};
constexpr const char* kTutorialTexts[WorldPopUpManager::kTutorialCount] = {
    "Tap on the square below to use a potion and upgrade the land.",
    "Tap to get more by analysing another slide, or wait a few minutes for a refill.",
    "Tap to collect.",
    "Connect to a WiFi or data network for a chance to get potions.",
    "Bonus potions appear here if you match."};

// Which entries the player's language replaces, by token (the alerts and the potion awards 1 to 3
// stay in English).
struct LocalisedEntry
{
    lintra::ArrayOf<lintra::String*>* WorldPopUpManager::*texts;
    int32_t index;
    const char* token;
};
constexpr LocalisedEntry kLocalisedEntries[] = {
    {&WorldPopUpManager::PotionAwardTitle, 0, "WORLDfifteen"},
    {&WorldPopUpManager::PotionAwardTitle, 4, "WORLDsixteen"},
    {&WorldPopUpManager::PotionAwardText, 0, "WORLDseventeen"},
    {&WorldPopUpManager::PotionAwardText, 4, "WORLDtwentythree"},
    {&WorldPopUpManager::TutorialTitle, 1, "WORLDtwentyfour"},
    {&WorldPopUpManager::TutorialTitle, 2, "WORLDtwentyfive"},
    {&WorldPopUpManager::TutorialTitle, 3, "WORLDtwentysix"},
    {&WorldPopUpManager::TutorialTitle, 4, "WORLDtwentyseven"},
    {&WorldPopUpManager::TutorialText, 0, "WORLDtwentyeight"},
    {&WorldPopUpManager::TutorialText, 1, "WORLDtwentynine"},
    {&WorldPopUpManager::TutorialText, 2, "WORLDthirty"},
    {&WorldPopUpManager::TutorialText, 3, "WORLDthirtyone"},
    {&WorldPopUpManager::TutorialText, 4, "WORLDthirtytwo"},
};

template <size_t N>
lintra::ArrayOf<lintra::String*>* Texts(const char* const (&texts)[N])
{
    auto* array = lintra::NewArrayOf<lintra::String*>(lintra::ClassOf<lintra::String*>(), static_cast<int32_t>(N));
    for (size_t i = 0; i < N; ++i)
        array->At(static_cast<int32_t>(i)) = GameText(texts[i]);
    return array;
}

// The player's table when the game state has localisation on; none otherwise.
CSVReader* LocalisationTable()
{
    GameManager* game = GameManager::instance;
    return game != nullptr && game->LOCALISATION_ENABLED ? game->GetComponent<CSVReader>() : nullptr;
}

lintra::String* Entry(CSVReader* table, const char* token)
{
    return table->GetEntryViaToken(GameText(token), GameManager::instance->LOCALISATION_LANGUAGE);
}

bool Exists(KestoEngine::Object* object)
{
    return KestoEngine::Object::op_Implicit(object);
}

KestoEngine::GameObject* FindObject(const std::string& path)
{
    return KestoEngine::GameObject::Find(GameText(path));
}

lintra::String* At(lintra::ArrayOf<lintra::String*>* texts, int32_t index)
{
    return texts != nullptr && index >= 0 && index < texts->Length() ? texts->At(index) : GameText("");
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// HideNoPotsPopup: the out-of-potions tutorial slides out by itself after a while.
System::Collections::IteratorBlock SlideOutNoPotionsLater()
{
    co_yield AudioDelay(WorldPopUpManager::kNoPotionsShownSeconds);
    if (KestoEngine::GameObject* popup = FindObject("noPotionsLeftPopUp"))
        if (PopUpChild* child = popup->GetComponent<PopUpChild>())
            child->playTweenWithName(GameText("SlideOut"));
}
} // namespace

void WorldPopUpManager::ctor()
{
    KestoEngine::MonoBehaviour::ctor();
    timetowait = 2.0f;
    nameofpopuptoshow = GameText("");
    AlertTitle = Texts(kAlertTitles);
    AlertText = Texts(kAlertTexts);
    PotionAwardTitle = Texts(kAwardTitles);
    PotionAwardText = Texts(kAwardTexts);
    TutorialTitle = Texts(kTutorialTitles);
    TutorialText = Texts(kTutorialTexts);
}

void WorldPopUpManager::Start()
{
    if (worldManager == nullptr)
        if (KestoEngine::GameObject* object = FindObject("World Manager"))
            worldManager = object->GetComponent<WorldManager>();
    CSVReader* table = LocalisationTable();
    if (table == nullptr)
        return;
    for (const LocalisedEntry& entry : kLocalisedEntries)
    {
        lintra::ArrayOf<lintra::String*>* texts = this->*entry.texts;
        if (texts != nullptr && entry.index < texts->Length())
            texts->At(entry.index) = Entry(table, entry.token);
    }
}

void WorldPopUpManager::Update()
{
    if (!WaitToshow)
        return;
    timetowait -= KestoEngine::Time::get_deltaTime();
    if (timetowait >= 0.0f)
        return;
    lintra::String* id = nameofpopuptoshow;
    nameofpopuptoshow = GameText("");
    WaitToshow = false;
    // Through the world controller, so that the delayed popup blocks the world as any other does.
    if (worldManager != nullptr)
        worldManager->openPopUpWithID(id);
    else
        openPopUp(id);
}

bool WorldPopUpManager::openPopUp(lintra::String* idText)
{
    const std::string id = GameUtf8(idText);
    const std::string gate = id.substr(0, 8);
    GameLog("TRY a popup with ID gatecheckName" + gate);
    bool result = false;
    if (id.size() >= 8 && (gate == "GiftPopU" || gate == "balloont"))
    {
        const std::string stem = id.substr(0, id.size() - 2);
        const char last = id.back();
        const int32_t index = last - '0';
        if (stem == "balloontapped")
            result = openPopUp_ReversiPotion(index, idText, GameText("balloon"));
        // A gift reads its texts by the digit: no digit, or one past the award texts, opens nothing.
        else if (stem == "GiftPopUP" && IsDigit(last) && index < kAwardCount)
            result = openPopUp_ReversiPotion(index, idText, GameText("TextGift"));
        else if (stem == "GiftPopUP")
            GameError("[World] The gift popup \"" + id + "\" names no award");
    }
    const size_t separator = id.find('_');
    if (separator != std::string::npos && id.substr(0, separator) == "AlertPopUp")
    {
        const size_t end = id.find('_', separator + 1);
        const std::string kind = id.substr(separator + 1, end == std::string::npos ? std::string::npos : end - separator - 1);
        if (kind == "blackBalloon")
            result = openPopUpAlert(0, GameText("AlertPopUp_blackBalloon"), AlertPopupPrefab);
        else if (kind == "MaxPotionsReached")
            result = openPopUpAlert(1, GameText("AlertPopUp_MaxPotionsReached"), AlertPopupPrefab);
        else if (kind == "5GiftyPotions")
            result = openPopUp_ReversiPotion(0, GameText("AlertPopUp_5GiftyPotions"), GameText("TextGift"));
        else if (kind == "WellAnalysed")
            result = openPopUp_ReversiPotion(4, GameText("AlertPopUp_WellAnalysed"), GameText("TextAnalysed"));
        else if (kind == "matchThree")
            result = openPopUpAlert(2, GameText("AlertPopUp_matchThree"), AlertPopupPrefabMatchThree);
        else if (kind == "UpGradeTile")
            result = openPopUpAlert(3, GameText("AlertPopUp_UpGradeTile"), AlertPopupPrefabMatchThree);
    }
    // Tutorials leave the world's touches free.
    if (id == "noPotionsLeftPopUp" || id == "TutorialA")
    {
        openPopUpTutorial(0, idText);
        result = false;
    }
    if (id == "TutorialPotionAwards" || id == "OfflineExplanation" || id == "SlideComparisonExplanation")
    {
        openPopUpTutorial(1, idText);
        result = false;
    }
    if (id == "ResetPopUp" || id == "ResetPopUpSure")
        result = openEndofGamePopUp(idText);
    if (id == "BlackOut")
        result = blackoutPopUp(idText);
    if (id == "RestartAward")
        result = restartawardpopUp(idText);
    for (KestoEngine::GameObject* popup : {AlertPopUp, AwardPopUp})
        if (Exists(popup))
            setRootAndScale(popup);
    for (KestoEngine::GameObject* popup : {GameResetPopUPSure, GameResetPopUP, BlackOutPopUP, RestartAwardPopUP})
        if (Exists(popup))
            setRoot(popup);
    return result;
}

KestoEngine::GameObject* WorldPopUpManager::MakePopUp(KestoEngine::GameObject* prefab, const std::string& id,
                                                      const char* field)
{
    if (prefab == nullptr)
    {
        GameError(std::string("[World] The popup prefab ") + field + " is missing: \"" + id + "\" does not open");
        return nullptr;
    }
    auto* popup = lintra::As<KestoEngine::GameObject>(KestoEngine::Object::Instantiate(prefab));
    popup->set_name(GameText(id));
    return popup;
}

bool WorldPopUpManager::openPopUp_ReversiPotion(int32_t d, lintra::String* name, lintra::String* type)
{
    if (Exists(AwardPopUp))
        return false;
    const std::string id = GameUtf8(name);
    KestoEngine::GameObject* popup = MakePopUp(AwardPopupPrefab, id, "AwardPopupPrefab");
    if (popup == nullptr)
        return false;
    AwardPopUp = popup;
    const std::string kind = GameUtf8(type);
    if (kind == "TextGift" || kind == "TextAnalysed")
    {
        const bool gift = kind == "TextGift";
        ShowPanel(id + "/quibsAnalysed", !gift);
        ShowPanel(id + "/TextAnalysed", !gift);
        ShowPanel(id + "/quibsGift", gift);
        ShowPanel(id + "/TextGift", gift);
        SetText(id + "/" + kind + "/Label_Title", At(PotionAwardTitle, d));
        SetText(id + "/" + kind + "/Label_Body", At(PotionAwardText, d));
    }
    GameLog("=============================UI Root/" + id + "/quibsAnalysed");
    return true;
}

bool WorldPopUpManager::openPopUpAlert(int32_t n, lintra::String* name, KestoEngine::GameObject* gop)
{
    if (Exists(AlertPopUp))
        return false;
    const std::string id = GameUtf8(name);
    KestoEngine::GameObject* popup = MakePopUp(gop, id, gop == AlertPopupPrefabMatchThree ? "AlertPopupPrefabMatchThree" : "AlertPopupPrefab");
    if (popup == nullptr)
        return false;
    AlertPopUp = popup;
    SetText(id + "/Body_Text", At(AlertText, n));
    SetText(id + "/Title_Text", At(AlertTitle, n));
    SetPanelZOrder(popup, kAlertZOrder);
    if (id == "AlertPopUp_UpGradeTile")
    {
        ShowPanel(id + "/PanelHolder3inarow", false);
        ShowPanel(id + "/PanelHolderupgrade", true);
    }
    return true;
}

bool WorldPopUpManager::openPopUpTutorial(int32_t n, lintra::String* name)
{
    if (Exists(MainTutorialPopUP))
        return false;
    const std::string id = GameUtf8(name);
    KestoEngine::GameObject* prefab =
        TutorialPopUps != nullptr && n >= 0 && n < TutorialPopUps->Length() ? TutorialPopUps->At(n) : nullptr;
    KestoEngine::GameObject* popup = MakePopUp(prefab, id, n == 0 ? "TutorialPopUps[0]" : "TutorialPopUps[1]");
    if (popup == nullptr)
        return false;
    MainTutorialPopUP = popup;
    MainTutorialPopUPscript = popup->GetComponent<PopUpChild>();
    setRoot(popup);
    GameLog("+++++++++++++" + id);
    const bool first = id == "TutorialA";
    if (first || id == "noPotionsLeftPopUp")
    {
        ShowPanel(id + "/BackPannel/texta", first);
        ShowPanel(id + "/BackPannel/textb", !first);
        ShowSprite(id + "/BackPannel/arrowBottel", first);
        ShowSprite(id + "/BackPannel/arrowPlus", !first);
        ShowPanel(id + "/quibsa panel", first);
        ShowPanel(id + "/quibsb panel", !first);
        if (first)
        {
            SetText(id + "/BackPannel/texta/Text", At(TutorialText, 0));
        }
        else
        {
            SetText(id + "/BackPannel/textb/Title", At(TutorialTitle, 1));
            SetText(id + "/BackPannel/textb/Text", At(TutorialText, 1));
            StartCoroutine(SlideOutNoPotionsLater());
        }
        return true;
    }
    const int32_t entry = id == "TutorialPotionAwards" ? 2 : id == "OfflineExplanation" ? 3 : 4;
    SetText(id + "/BackPannel/texta/Title", At(TutorialTitle, entry));
    SetText(id + "/BackPannel/texta/Text", At(TutorialText, entry));
    return true;
}

bool WorldPopUpManager::openEndofGamePopUp(lintra::String* name)
{
    const std::string id = GameUtf8(name);
    CSVReader* table = LocalisationTable();
    if (id == "ResetPopUpSure")
    {
        if (Exists(GameResetPopUPSure))
            return false;
        KestoEngine::GameObject* popup = MakePopUp(GameResetPopUPSureprefab, id, "GameResetPopUPSureprefab");
        if (popup == nullptr)
            return false;
        GameResetPopUPSure = popup;
        SetPanelZOrder(popup, kSureZOrder);
        if (table != nullptr)
        {
            SetText("ResetPopUpSure/Label_Title", Entry(table, "WORLDthirtythree"));
            SetText("ResetPopUpSure/Label_Body", GameText(GameUtf8(Entry(table, "WORLDthirtyfour")) + "\n\n" +
                                                          GameUtf8(Entry(table, "WORLDthirtyfive"))));
        }
        return true;
    }
    if (Exists(GameResetPopUP))
        return false;
    KestoEngine::GameObject* popup = MakePopUp(GameResetPopUPprefab, id, "GameResetPopUPprefab");
    if (popup == nullptr)
        return false;
    GameResetPopUP = popup;
    SetPanelZOrder(popup, kResetZOrder);
    if (table != nullptr)
    {
        SetText("ResetPopUp/Label_Title", Entry(table, "WORLDfiftyeight"));
        SetText("ResetPopUp/Label_Body", Entry(table, "WORLDfiftynine"));
    }
    return true;
}

bool WorldPopUpManager::blackoutPopUp(lintra::String* name)
{
    if (Exists(BlackOutPopUP))
        return false;
    KestoEngine::GameObject* popup = MakePopUp(BlackOutPopUPprefab, GameUtf8(name), "BlackOutPopUPprefab");
    if (popup == nullptr)
        return false;
    BlackOutPopUP = popup;
    SetPanelZOrder(popup, kBlackOutZOrder);
    MainTutorialPopUPscript = popup->GetComponent<PopUpChild>();
    return true;
}

bool WorldPopUpManager::restartawardpopUp(lintra::String* name)
{
    if (Exists(RestartAwardPopUP))
        return false;
    KestoEngine::GameObject* popup = MakePopUp(RestartAwardPopUPprefab, GameUtf8(name), "RestartAwardPopUPprefab");
    if (popup == nullptr)
        return false;
    RestartAwardPopUP = popup;
    MainTutorialPopUPscript = popup->GetComponent<PopUpChild>();
    return true;
}

void WorldPopUpManager::setRootAndScale(KestoEngine::GameObject* go)
{
    if (!Exists(go))
        return;
    setRoot(go);
    KestoEngine::GameObject* root = FindObject("UI Root");
    dfGUIManager* manager = root != nullptr ? root->GetComponent<dfGUIManager>() : nullptr;
    dfPanel* panel = go->GetComponent<dfPanel>();
    if (manager != nullptr && panel != nullptr)
        panel->set_Width(manager->GetScreenSize().x);
}

void WorldPopUpManager::setRoot(KestoEngine::GameObject* go)
{
    KestoEngine::GameObject* root = FindObject("UI Root");
    if (!Exists(go) || root == nullptr)
        return;
    go->get_transform()->set_parent(root->get_transform());
}

void WorldPopUpManager::SetTextOfObject(lintra::String* name, lintra::String* text)
{
    if (KestoEngine::GameObject* object = KestoEngine::GameObject::Find(name))
        if (dfLabel* label = object->GetComponent<dfLabel>())
            label->set_Text(text);
}

void WorldPopUpManager::ToggelObjectVisability(lintra::String* name, bool b)
{
    if (KestoEngine::GameObject* object = KestoEngine::GameObject::Find(name))
        if (dfPanel* panel = object->GetComponent<dfPanel>())
            panel->set_IsVisible(b);
}

void WorldPopUpManager::ToggeldfSpriteVisability(lintra::String* name, bool b)
{
    if (KestoEngine::GameObject* object = KestoEngine::GameObject::Find(name))
        if (dfSprite* sprite = object->GetComponent<dfSprite>())
            sprite->set_IsVisible(b);
}

void WorldPopUpManager::SetText(const std::string& path, lintra::String* text)
{
    SetTextOfObject(GameText(path), text);
}

void WorldPopUpManager::ShowPanel(const std::string& path, bool shown)
{
    ToggelObjectVisability(GameText(path), shown);
}

void WorldPopUpManager::ShowSprite(const std::string& path, bool shown)
{
    ToggeldfSpriteVisability(GameText(path), shown);
}

void WorldPopUpManager::SetPanelZOrder(KestoEngine::GameObject* popup, int32_t order)
{
    if (dfPanel* panel = popup->GetComponent<dfPanel>())
        panel->set_ZOrder(order);
}

void WorldPopUpManager::closePopUpWithID(lintra::String* id)
{
    const std::string name = GameUtf8(id);
    if ((name == "TutorialA" || name == "TutorialPotionAwards") && FindObject(name) != nullptr &&
        MainTutorialPopUPscript != nullptr)
        MainTutorialPopUPscript->playTweenWithName(GameText("SlideOut"));
}

void WorldPopUpManager::popUpDissmissedByUser(lintra::String* name, int32_t TrueFalseOrNill)
{
    GameLog("WORLD popUp Dissmissed By User");
    if (worldManager == nullptr)
    {
        GameError("[World] The popup catalogue has no world controller to pass \"" + GameUtf8(name) + "\"'s answer to");
        return;
    }
    if (TrueFalseOrNill == kDismissed)
        worldManager->popupDissmissed(name);
    else if (TrueFalseOrNill == kYes)
        worldManager->popupDissmissedOptions(name, true);
    else if (TrueFalseOrNill == kNo)
        worldManager->popupDissmissedOptions(name, false);
}

void WorldPopUpManager::popUpEnded(lintra::String* name)
{
    GameLog("popUpEnded");
    if (GameUtf8(name) == "AlertPopUp_matchThree")
    {
        WaitToshow = true;
        nameofpopuptoshow = GameText("AlertPopUp_UpGradeTile");
        timetowait = kUpgradeAlertDelay;
    }
}

void WorldPopUpManager::popUpCustomTrigger(lintra::String* name)
{
    if (worldManager != nullptr)
        worldManager->popUpCustomTrigger(name);
}
} // namespace Game
