#include "Game/Shell/StartManager.h"

#include "Game/Shell/AchievementsManager.h"
#include "Game/Shell/CSVReader.h"
#include "Game/Shell/ConfigParams.h"
#include "Game/Shell/FBManager.h"
#include "Game/Shell/GameLog.h"
#include "Game/Shell/GameManager.h"
#include "Game/Shell/InfoRichText.h"
#include "Game/Shell/PopUpManager.h"
#include "Game/Shell/RatePopupHandler.h"
#include "Game/Shell/ScreenShotLoader.h"
#include "Kits/ClassLibrary/System/Number.h"
#include "Kits/GuiKit/dfButton.h"
#include "Kits/GuiKit/dfGUIManager.h"
#include "Kits/GuiKit/dfLabel.h"
#include "Kits/GuiKit/dfPanel.h"
#include "Kits/GuiKit/dfRichTextLabel.h"
#include "Kits/GuiKit/dfSprite.h"
#include "Kits/Lintra/LintraCast.h"
#include "Kits/Lintra/LintraHeap.h"
#include "ScriptingAPI/Application/Application.h"
#include "ScriptingAPI/Application/Time.h"
#include "ScriptingAPI/Application/Input.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Core/YieldInstructions.h"

namespace Game
{
// clang-format off
LINTRA_CLASS(StartManager, "Assembly-CSharp.dll", "", "StartManager", KestoEngine::MonoBehaviour, lintra::kClassPublic)
    LINTRA_FIELD(gameManager, lintra::kFieldPrivate)
    LINTRA_CTOR(ctor)
LINTRA_END()
// clang-format on

namespace
{
constexpr const char* kSplashLoader = "/loader";
constexpr const char* kSplashCredits = "/creditis";
constexpr const char* kSlideCounterName = "Num Slides Analysed Label";
constexpr const char* kDailyLoginHolder = "DailyLoginHolder_Loaded";
constexpr const char* kRichTextName = "Text (Rich Text)";
// The splash fades by a tenth a step and goes once it is all but invisible.
constexpr float kFadeStep = 0.1f;
constexpr float kGoneOpacity = 0.06f;

KestoEngine::WaitForSeconds* Seconds(float seconds)
{
    auto* wait = lintra::New<KestoEngine::WaitForSeconds>(&lintra::ClassStorage<KestoEngine::WaitForSeconds>());
    wait->ctor(seconds);
    return wait;
}

// A panel prefab's instance, or a logged error when the scene lacks the prefab.
KestoEngine::GameObject* MakePanel(KestoEngine::GameObject* prefab, const char* field)
{
    if (prefab == nullptr)
    {
        GameError(std::string("[StartManager] No ") + field + " to open");
        return nullptr;
    }
    auto* panel = lintra::As<KestoEngine::GameObject>(KestoEngine::Object::Instantiate(prefab));
    StartManager::setRoot(panel);
    return panel;
}

void DestroyIfAlive(KestoEngine::GameObject*& go)
{
    if (go != nullptr)
        KestoEngine::Object::Destroy(go);
    go = nullptr;
}

// The control on the object of that name, or one logged error when the panel lacks it.
template <class Control>
Control* NamedControl(lintra::String* name, const char* kind)
{
    KestoEngine::GameObject* object = KestoEngine::GameObject::Find(name);
    Control* control = object != nullptr ? object->template GetComponent<Control>() : nullptr;
    if (control == nullptr)
        GameError("[StartManager] No " + std::string(kind) + " \"" + GameUtf8(name) + "\" to translate");
    return control;
}

// A translated control of a panel: a label's or a button's text from its token.
struct Translation
{
    const char* object;
    const char* token;
    bool button;
};

// The panel's controls in the player's language; with localisation off the prefab's texts stay.
// The localisation table, when localisation is on.
CSVReader* LocalisationTable()
{
    GameManager* game = GameManager::instance;
    return game != nullptr && game->LOCALISATION_ENABLED ? game->GetComponent<CSVReader>() : nullptr;
}

void Translate(std::initializer_list<Translation> translations)
{
    GameManager* game = GameManager::instance;
    CSVReader* table = LocalisationTable();
    if (table == nullptr)
        return;
    for (const Translation& entry : translations)
    {
        lintra::String* text = table->GetEntryViaToken(GameText(entry.token), game->LOCALISATION_LANGUAGE);
        if (entry.button)
            StartManager::TranslateButton(GameText(entry.object), text);
        else
            StartManager::TranslateLabel(GameText(entry.object), text);
    }
}

// The back button and loading notice every secondary panel has at its foot, found under the
// panel itself: the panel it replaces, with the same names, lives on until the frame's end.
void TranslatePanelFoot(KestoEngine::GameObject* panel)
{
    GameManager* game = GameManager::instance;
    CSVReader* table = LocalisationTable();
    if (table == nullptr)
        return;
    const std::string prefix = GameUtf8(panel->get_name()) + "/";
    KestoEngine::GameObject* back = KestoEngine::GameObject::Find(GameText(prefix + "Back Button"));
    if (dfButton* button = back != nullptr ? back->GetComponent<dfButton>() : nullptr)
        button->set_Text(table->GetEntryViaToken(GameText("ANALYSISthirtyfive"), game->LOCALISATION_LANGUAGE));
    KestoEngine::GameObject* loading = KestoEngine::GameObject::Find(GameText(prefix + "Loading"));
    if (dfLabel* label = loading != nullptr ? loading->GetComponent<dfLabel>() : nullptr)
        label->set_Text(table->GetEntryViaToken(GameText("ANALYSISTUTloading"), game->LOCALISATION_LANGUAGE));
}

// The service object of that name, made from its prefab when no scene before made it.
void MakeServiceObject(KestoEngine::GameObject* prefab, const char* name)
{
    if (KestoEngine::GameObject::Find(GameText(name)) != nullptr)
        return;
    if (prefab == nullptr)
    {
        GameError(std::string("[StartManager] No prefab to make \"") + name + "\" from");
        return;
    }
    auto* object = lintra::As<KestoEngine::GameObject>(KestoEngine::Object::Instantiate(prefab));
    if (object != nullptr)
        object->set_name(GameText(name));
}

System::Collections::IteratorBlock Splash(StartManager* self)
{
    while (!self->SplashStep(KestoEngine::Time::get_deltaTime()))
        co_yield Seconds(StartManager::kSplashStepSeconds);
}

System::Collections::IteratorBlock PlayAfterDelay(StartManager* self)
{
    co_yield Seconds(StartManager::kPlayDelaySeconds);
    self->PlayGame();
}
} // namespace

std::string SlideCounterText(int32_t playerCount, int32_t communityCount)
{
    const int32_t shown = playerCount >= 1 ? playerCount : communityCount;
    if (shown < 1)
        return "\u2026";
    return GameUtf8(System::Int32Members::ToString(shown, GameText("#,#")));
}

void StartManager::ctor()
{
    MonoBehaviour::ctor();
    timer = kSplashSeconds;
}

void StartManager::Start()
{
    gameManager = GameManager::instance;
    KestoEngine::Time::set_timeScale(1.0f);
    if (gameManager != nullptr && gameManager->showCredits)
        open_splash();
    else
        open_Start();
    MakeServiceObject(AchievementsManagerPrefab, AchievementsManager::kObjectName);
    MakeServiceObject(FaceBookManagerPrefab, FBManager::kObjectName);
    popUpManager = GetComponent<PopUpManager>();
    KestoEngine::Input::ResetInputAxes();
    SlideCounterUpdate();
    if (ConfigParams::immediatelyTestRatePopup || RatePopupHandler::ShouldShowRatePopup())
        Invoke(GameText("ShowRatePopupAfterDelay"), kRatePopupDelaySeconds);
    CheckFacebookStatus();
}

void StartManager::open_RatePopup()
{
    // Over the panel open now, which stays.
    RateGO = MakePanel(RatePrefab, "RatePrefab");
}

void StartManager::ShowRatePopupAfterDelay()
{
    open_RatePopup();
}

void StartManager::Update()
{
}

void StartManager::OnApplicationPause(bool paused)
{
    if (!paused)
        CheckFacebookStatus();
}

void StartManager::CheckFacebookStatus()
{
    if (fbManager == nullptr)
        return;
    const bool loggedIn = fbManager->IsLoggedIn();
    if (facebookLoginButton != nullptr)
        facebookLoginButton->set_IsVisible(!loggedIn);
    if (facebookLogoutButton != nullptr)
        facebookLogoutButton->set_IsVisible(loggedIn);
}

void StartManager::setRoot(KestoEngine::GameObject* go)
{
    KestoEngine::GameObject* root = KestoEngine::GameObject::Find(GameText("UI Root"));
    if (go == nullptr || root == nullptr)
        return;
    go->get_transform()->set_parent(root->get_transform());
    dfGUIManager* manager = root->GetComponent<dfGUIManager>();
    if (dfPanel* panel = go->GetComponent<dfPanel>())
    {
        if (manager != nullptr)
            panel->set_Width(manager->GetScreenSize().x);
        panel->set_RelativePosition(KestoEngine::Vector3(0.0f, 0.0f, 0.0f));
    }
}

void StartManager::TranslateLabel(lintra::String* labelName, lintra::String* newText)
{
    if (dfLabel* label = NamedControl<dfLabel>(labelName, "label"))
        label->set_Text(newText);
}

void StartManager::TranslateButton(lintra::String* buttonName, lintra::String* newText)
{
    if (dfButton* button = NamedControl<dfButton>(buttonName, "button"))
        button->set_Text(newText);
}

void StartManager::TranslateInfoPage(KestoEngine::GameObject* page)
{
    if (page == nullptr)
        return;
    if (GameUtf8(page->get_name()) == "HowToPlay(Clone)")
        Translate({{"Title_HowToPlay", "STARTeleven", false},
                   {"Text_Slides", "STARTtwelve", false},
                   {"Text_Reversi", "STARTthirteen", false},
                   {"Text_World", "STARTfourteen", false},
                   {"Close Button", "STARTfifteen", true}});
}

void StartManager::destroyAllGO()
{
    // Never the splash: it goes by its own fade.
    for (KestoEngine::GameObject** panel : {&AccessibilityGO, &AchievementsGO, &CreditsGO, &GameInfoGO, &OptionsGO,
                                            &PrivacyGO, &StartGO, &MOXAGO, &TermsAndConditionsGO, &RateGO})
        DestroyIfAlive(*panel);
}

KestoEngine::GameObject* StartManager::ReplacePanel(KestoEngine::GameObject* prefab, const char* field)
{
    destroyAllGO();
    KestoEngine::GameObject* panel = MakePanel(prefab, field);
    if (panel != nullptr)
        TranslatePanelFoot(panel);
    return panel;
}

void StartManager::open_Accessibility()
{
    AccessibilityGO = ReplacePanel(AccessibilityPrefab, "AccessibilityPrefab");
    if (AccessibilityGO != nullptr)
        Translate({{"Title_Accessibility", "STARTfive", false}, {"Text_Accessibility", "STARTsix", false}});
}

void StartManager::open_Credits()
{
    CreditsGO = ReplacePanel(CreditsPrefab, "CreditsPrefab");
    if (CreditsGO != nullptr)
        Translate({{"Title_Credits", "OPTIONStwo", false}, {"Text_Credits", "STARTseven", false}});
}

void StartManager::open_Options()
{
    OptionsGO = ReplacePanel(OptionsPrefab, "OptionsPrefab");
    if (OptionsGO == nullptr)
        return;
    Translate({{"Title_Options", "OPTIONSone", false},
               {"Music Label", "OPTIONSsix", false},
               {"Sound FX Label", "OPTIONSseven", false},
               {"Notifications Label", "OPTIONSeight", false},
               {"Tracking Label", "OPTIONSnine", false},
               {"Terms And Conditions Button", "OPTIONSfive", true},
               {"Disclaimer Button", "OPTIONSthree", true},
               {"Credits Button", "OPTIONStwo", true},
               {"Accessibility Button", "STARTfive", true},
               {"Campaign Button", "STARTeight", true}});
}

void StartManager::open_Privacy()
{
    PrivacyGO = ReplacePanel(PrivacyPrefab, "PrivacyPrefab");
    if (PrivacyGO != nullptr)
        Translate({{"MD_Title", "INFOthirtynine", false},
                   {"MD_Text", "INFOforty", false},
                   {"FAQ Button", "STARTten", true}});
}

void StartManager::open_TermsAndConditions()
{
    TermsAndConditionsGO = ReplacePanel(TermsAndConditionsPrefab, "TermsAndConditionsPrefab");
    if (TermsAndConditionsGO != nullptr)
        Translate({{"T&C_Title", "INFOtwentythree", false},
                   {"T&C_Text", "INFOthirtyeight", false},
                   {"Privacy_Title", "INFOone", false},
                   {"Privacy_Text", "INFOtwo", false},
                   {"Terms Link Button", "STARTnine", true},
                   {"Privacy Link Button", "STARTnine", true}});
}

void StartManager::open_GameInfo()
{
    GameInfoGO = ReplacePanel(GameInfoPrefab, "GameInfoPrefab");
    if (GameInfoGO == nullptr)
        return;
    Translate({{"Title_GameInfo", "INFOtwentyfour", false}, {"How To Play Button", "STARTeleven", true}});
    if (LocalisationOn() && FillRichText(GameInfoRichText(GameUtf8(GameManager::instance->infoURL))))
        StartCoroutine(LateUpdateGILinkButton());
}

void StartManager::open_MOXA()
{
    MOXAGO = ReplacePanel(MOXAPrefab, "MOXAPrefab");
    if (MOXAGO == nullptr)
        return;
    Translate({{"Title_Campaign", "STARTeight", false}});
    if (LocalisationOn() && FillRichText(CampaignRichText(GameUtf8(GameManager::instance->MoxaURL))))
        StartCoroutine(LateUpdateMOXALinkButton());
}

bool StartManager::LocalisationOn() const
{
    return GameManager::instance != nullptr && GameManager::instance->LOCALISATION_ENABLED;
}

bool StartManager::FillRichText(const std::string& text)
{
    dfRichTextLabel* label = NamedControl<dfRichTextLabel>(GameText(kRichTextName), "rich-text label");
    if (label == nullptr)
        return false;
    label->set_Text(GameText(text));
    return true;
}

System::Collections::IEnumerator* StartManager::LateUpdateGILinkButton()
{
    return PlaceLinkButtonLater(kGameInfoLinkAboveBottom, "StartManager");
}

System::Collections::IEnumerator* StartManager::LateUpdateMOXALinkButton()
{
    return PlaceLinkButtonLater(kCampaignLinkAboveBottom, "StartManager");
}

void StartManager::open_Achievements()
{
    AchievementsManager* manager =
        AchievementsManagerPrefab != nullptr ? AchievementsManagerPrefab->GetComponent<AchievementsManager>() : nullptr;
    if (manager == nullptr)
    {
        GameError("[StartManager] No AchievementsManagerPrefab to sign in with");
        return;
    }
    // Signed in, the platform's own list shows over the panel that stays.
    if (AchievementsManager::checkifLoggedIntoAchievements())
    {
        manager->ShowAchievements();
        return;
    }
    AchievementsGO = ReplacePanel(AchievementsPrefab, "AchievementsPrefab");
    if (AchievementsGO == nullptr)
        return;
    AchievementsGO->set_name(GameText(AchievementsManager::kSignInPanelName));
    manager->setPopupText();
}

void StartManager::open_splash()
{
    SplashGO = MakePanel(SplashPrefab, "SplashPrefab");
    if (SplashGO == nullptr)
        return;
    sdfp = SplashGO->GetComponent<dfPanel>();
    spinner = KestoEngine::GameObject::Find(GameText(GameUtf8(SplashGO->get_name()) + kSplashLoader));
    sdfs = spinner != nullptr ? spinner->GetComponent<dfSprite>() : nullptr;
    creditspanel = KestoEngine::GameObject::Find(GameText(GameUtf8(SplashGO->get_name()) + kSplashCredits));
    cdfs = creditspanel != nullptr ? creditspanel->GetComponent<dfSprite>() : nullptr;
    StartCoroutine(RotateLoadSymbol());
}

System::Collections::IEnumerator* StartManager::RotateLoadSymbol()
{
    return Splash(this);
}

bool StartManager::SplashStep(float deltaTime)
{
    // The daily-login screen lies over the splash: hold everything until it goes.
    if (KestoEngine::GameObject::Find(GameText(kDailyLoginHolder)) != nullptr)
        return false;
    if (spinner != nullptr)
        spinner->get_transform()->Rotate(0.0f, 0.0f, -45.0f);
    timer -= deltaTime;
    if (timer >= 0.0f)
        return false;
    if (sdfp != nullptr)
    {
        sdfp->set_Opacity(sdfp->get_Opacity() - kFadeStep);
        if (sdfp->get_Opacity() >= kGoneOpacity)
            return false;
    }
    KestoEngine::Object::DestroyImmediate(SplashGO);
    SplashGO = nullptr;
    if (gameManager != nullptr)
        gameManager->showCredits = false;
    open_Start();
    return true;
}

void StartManager::open_Start()
{
    destroyAllGO();
    StartGO = MakePanel(StartPrefab, "StartPrefab");
    if (StartGO == nullptr)
        return;
    KestoEngine::GameObject* counter = KestoEngine::GameObject::Find(GameText(kSlideCounterName));
    SlideCounter = counter != nullptr ? counter->GetComponent<dfLabel>() : nullptr;
    if (SlideCounter == nullptr)
    {
        GameError(std::string("[StartManager] The start panel has no \"") + kSlideCounterName + "\"");
        return;
    }
    SlideCounterUpdate();
    Translate({{"Label_SlidesAnalysedTitle", "ANALYSISthirtyone", false},
               {"Label_GameBlurb", "STARTtwo", false},
               {"Play Game Button", "STARTone", true},
               {"Options Button", "STARTthree", true},
               {"Game Info Button", "STARTfour", true}});
}

void StartManager::SlideCounterUpdate()
{
    if (SlideCounter == nullptr || GameManager::instance == nullptr)
        return;
    GameManager* game = GameManager::instance;
    SlideCounter->set_Text(GameText(SlideCounterText(game->GetSlideCount(), game->communitySlidesAnalysed)));
}

void StartManager::startgame()
{
    if (!SHOULDFADESCENES)
    {
        StartCoroutine(CoroutinePlayGame());
        return;
    }
    // The snapshot's component changes the scene itself, a moment after its start.
    auto* fade = ScreeShotFadePrefab != nullptr
                     ? lintra::As<KestoEngine::GameObject>(KestoEngine::Object::Instantiate(ScreeShotFadePrefab))
                     : nullptr;
    ScreenShotLoader* loader = fade != nullptr ? fade->GetComponent<ScreenShotLoader>() : nullptr;
    if (loader == nullptr)
    {
        GameError("[StartManager] No ScreeShotFadePrefab with a ScreenShotLoader to play through");
        StartCoroutine(CoroutinePlayGame());
        return;
    }
    loader->sceneID = ScreenShotLoader::kStoryScene;
}

System::Collections::IEnumerator* StartManager::CoroutinePlayGame()
{
    return PlayAfterDelay(this);
}

void StartManager::PlayGame()
{
    if (gameManager != nullptr)
        gameManager->GoToStory();
}

void StartManager::ResetPrefs()
{
    if (gameManager != nullptr)
        gameManager->ResetPrefs();
}

void StartManager::MaxOutWorld()
{
    if (gameManager == nullptr)
        return;
    // Every tile at its last upgrade, the world's tutorial and reset question behind the player.
    constexpr int32_t kCells = GameManager::kWorldSize * GameManager::kWorldSize;
    constexpr int32_t kTopLevel = 6;
    for (IntArray* grid : {&gameManager->world, &gameManager->newWorld})
    {
        *grid = lintra::NewArrayOf<int32_t>(lintra::ClassOf<int32_t>(), kCells);
        for (int32_t cell = 0; cell < kCells; ++cell)
            (*grid)->At(cell) = kTopLevel;
    }
    gameManager->firstTimeInWorldTileSet = false;
    gameManager->worldTutorialStage = 1;
    gameManager->askedToResetGame = 1;
}

void StartManager::NewDay()
{
    if (gameManager != nullptr)
        gameManager->GoBackADay();
    KestoEngine::Application::Quit();
}
} // namespace Game
