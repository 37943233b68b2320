// The achievements manager over the game-services plug-in's stand-in: signed out it flags and
// announces each new title with a popup under the GUI root; it signs in (remembered for the next
// start), reports what was earned 4 s after a sign-in and marks each confirmation on the
// achievement whose report it answers; signed in it reports at once without a popup.
#include "Game/Shell/AchievementTable.h"
#include "Game/Shell/AchievementsManager.h"
#include "Game/Shell/AchievementsOpenButton.h"
#include "Game/Shell/AchievementsLogInButton.h"
#include "Game/Shell/CSVReader.h"
#include "Game/Shell/FBManager.h"
#include "Game/Shell/PopUpController.h"
#include "Kits/ClassLibrary/System/LambdaDelegate.h"
#include "Kits/GuiKit/dfButton.h"
#include "Kits/GuiKit/dfGUIManager.h"
#include "Kits/GuiKit/dfLabel.h"
#include "Kits/GuiKit/dfPanel.h"
#include "Kits/GuiKit/dfSprite.h"
#include "Kits/Services/GameCenterPlugin.h"
#include "Kits/Services/ServiceHub.h"
#include "ScriptingAPI/Application/PlayerPrefs.h"
#include "ScriptingAPI/Core/Transform.h"
#include "Tests/GameShell/GameShellFixture.h"

#include <algorithm>
#include <string>
#include <vector>

namespace AchievementsManagerTests
{
using Game::AchievementsManager;
using Game::kAchievementCount;

namespace
{
constexpr float kScreenWidth = 750.0f;

void ClearAchievementStatics()
{
    AchievementsManager::instance = nullptr;
    AchievementsManager::m_Instance = nullptr;
    AchievementsManager::LoginSuccessEvent = nullptr;
    AchievementsManager::LoginFailEvent = nullptr;
    AchievementsManager::LogoutSuccessEvent = nullptr;
    AchievementsManager::LogoutFailEvent = nullptr;
    AchievementsManager::AddAchievementSuccessEvent = nullptr;
    AchievementsManager::AddAchievementFailEvent = nullptr;
    Kits::GameCenterPlugin::playerAuthenticated = nullptr;
    Kits::GameCenterPlugin::playerFailedToAuthenticate = nullptr;
    Kits::GameCenterPlugin::reportAchievementFailed = nullptr;
    Kits::GameCenterPlugin::reportAchievementFinished = nullptr;
}

int32_t AutoLogin()
{
    return KestoEngine::PlayerPrefs::GetInt(Text(AchievementsManager::kAutoLoginKey), 0);
}

std::string Identifier(int32_t index)
{
    return "test.achievement." + std::to_string(index);
}

class AchievementsTest : public GameShellTest
{
protected:
    void SetUp() override
    {
        GameShellTest::SetUp();
        ClearAchievementStatics();
        KestoEngine::PlayerPrefs::SetInt(Text(AchievementsManager::kAutoLoginKey), 0);
    }

    void TearDown() override
    {
        for (const char* name : {"AchievementType_Harmony", "AchievementType_Cheers"})
            while (KestoEngine::GameObject* left = KestoEngine::GameObject::Find(Text(name)))
                KestoEngine::Object::DestroyImmediate(left);
        ClearAchievementStatics();
        KestoEngine::PlayerPrefs::SetInt(Text(AchievementsManager::kAutoLoginKey), 0);
        GameShellTest::TearDown();
    }

    // The game state (localisation off unless a test turns it on), the GUI root at the phone's
    // width, the two popup prefabs and the started manager, its identifiers those of Identifier.
    AchievementsManager* StartManager(bool scripted, bool withRoot = true)
    {
        UseServices(scripted);
        SetEngineTime(0.0);
        game = NewGameManager();
        game->LOCALISATION_ENABLED = false;
        if (withRoot)
        {
            root = NewObject("UI Root")->AddComponent<dfGUIManager>();
            root->set_FixedWidth(static_cast<int32_t>(kScreenWidth));
            root->set_FixedHeight(1334);
        }
        manager = NewObject(AchievementsManager::kObjectName)->AddComponent<AchievementsManager>();
        manager->AchievementTypePopup = NewPopupPrefab("Popup Prefab", 150.0f);
        manager->AchievementTypePopupForAnal = NewPopupPrefab("Analysis Popup Prefab", 99.0f);
        for (int32_t i = 0; i < kAchievementCount; ++i)
            manager->OurRefIDs->At(i) = Text(Identifier(i).c_str());
        // The engine starts what was added at the frame's end.
        EndFrame();
        return manager;
    }

    // A popup as the prefab holds it: a panel with its controller, title, icon and share button.
    KestoEngine::GameObject* NewPopupPrefab(const char* name, float height)
    {
        KestoEngine::GameObject* popup = NewObject(name);
        popup->AddComponent<dfPanel>()->set_Size(KestoEngine::Vector2(400.0f, height));
        popup->AddComponent<Game::PopUpController>();
        AddChild(popup, "Title")->AddComponent<dfLabel>();
        AddChild(popup, "Icon")->AddComponent<dfSprite>()->set_Size(KestoEngine::Vector2(96.0f, 96.0f));
        AddChild(popup, "Share")->AddComponent<dfButton>();
        return popup;
    }

    KestoEngine::GameObject* AddChild(KestoEngine::GameObject* parent, const char* name)
    {
        KestoEngine::GameObject* child = NewObject(name);
        child->get_transform()->SetParent(parent->get_transform());
        return child;
    }

    // The hidden sign-in panel with its label, as the start scene holds it.
    dfPanel* NewSignInPanel()
    {
        KestoEngine::GameObject* panel = NewObject(AchievementsManager::kSignInPanelName);
        dfPanel* control = panel->AddComponent<dfPanel>();
        control->set_IsVisible(false);
        AddChild(AddChild(panel, "popup bg"), "AchievementTypeTextUSEDONE")->AddComponent<dfLabel>();
        return control;
    }

    std::string SignInText()
    {
        return Utf8(KestoEngine::GameObject::Find(Text(AchievementsManager::kSignInLabelPath))->GetComponent<dfLabel>()->get_Text());
    }

    void SetFlags(std::initializer_list<int32_t> indices, int32_t value)
    {
        for (int32_t index : indices)
            game->AchievementRefBools->At(index) = value;
    }

    std::vector<int32_t> Flags(std::initializer_list<int32_t> indices)
    {
        std::vector<int32_t> values;
        for (int32_t index : indices)
            values.push_back(game->AchievementRefBools->At(index));
        return values;
    }

    // The identifiers reported so far, in order.
    std::vector<std::string> Reported()
    {
        std::vector<std::string> identifiers;
        const std::string call = "GameCenterPlugin.reportAchievement(";
        for (const std::string& line : Kits::GetServiceCallLog())
            if (line.rfind(call, 0) == 0)
                identifiers.push_back(line.substr(call.size(), line.find(',') - call.size()));
        return identifiers;
    }

    void SetReportOutcomes(std::vector<Kits::ReportOutcome> outcomes)
    {
        Kits::ServiceSettings settings;
        settings.mode = Kits::ServiceMode::Scripted;
        settings.script.reports = std::move(outcomes);
        Kits::SetServiceSettings(settings);
    }

    // Signed in through the sign-in panel's yes, the plug-in's answer delivered.
    void SignIn()
    {
        manager->UserWantsToLogIn();
        RunServiceFrame();
        ASSERT_TRUE(AchievementsManager::checkifLoggedIntoAchievements());
    }

    // Frames of half a second, each running the manager's Update.
    void RunHalfSecondFrames(int32_t frames)
    {
        for (int32_t i = 0; i < frames; ++i)
        {
            m_Time += 0.5;
            SetEngineTime(m_Time);
            manager->Update();
        }
    }

    KestoEngine::GameObject* Popup(const std::string& title)
    {
        return KestoEngine::GameObject::Find(Text(("AchievementType_" + title).c_str()));
    }

    Game::GameManager* game = nullptr;
    dfGUIManager* root = nullptr;
    AchievementsManager* manager = nullptr;

private:
    double m_Time = 0.0;
};
} // namespace

TEST_F(AchievementsTest, SignedOutANewTitleIsFlaggedAndAnnouncedOnce)
{
    StartManager(false);
    struct Case
    {
        const char* title;
        int32_t index;
        const char* icon;
    };
    const Case cases[] = {
        {"Harmony", 9, "bonuses_android"},          {"Gems Master", 26, "gamemode_android"},
        {"Frosty!", 35, "feats_android"},           {"Cheers", 0, "slides_android"},
        {"Flags Specialist", 28, "world_android"},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.title);
        EXPECT_TRUE(manager->ActivateAchievement(Text(test.title)));
        EXPECT_EQ(game->AchievementRefBools->At(test.index), 1);
        EXPECT_EQ(manager->currentAchievementID, test.index);
        KestoEngine::GameObject* popup = Popup(test.title);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->get_transform()->get_parent(), root->get_transform());
        EXPECT_EQ(popup->GetComponent<dfPanel>()->get_Width(), kScreenWidth);
        EXPECT_EQ(popup->GetComponent<dfPanel>()->get_Height(), 150.0f) << "the prefab of the other scenes";
        // The popup's own controller takes the title, icon and index.
        auto* controller = popup->GetComponent<Game::PopUpController>();
        controller->Start();
        EXPECT_EQ(Utf8(KestoEngine::GameObject::Find(Text((Utf8(popup->get_name()) + "/Title").c_str()))
                           ->GetComponent<dfLabel>()
                           ->get_Text()),
                  test.title);
        EXPECT_EQ(Utf8(controller->MainIcon->get_SpriteName()), test.icon);
        EXPECT_EQ(controller->CurrentID, test.index);
        // Again: already earned, nothing more.
        EXPECT_FALSE(manager->ActivateAchievement(Text(test.title)));
        int32_t popups = 0;
        for (int32_t i = 0; i < root->get_transform()->get_childCount(); ++i)
            popups += Utf8(root->get_transform()->GetChild(i)->get_name()) == "AchievementType_" + std::string(test.title) ? 1 : 0;
        EXPECT_EQ(popups, 1);
    }
    // An unknown title (letter case counts) grants nothing.
    const std::vector<int32_t> before = Values(game->AchievementRefBools);
    EXPECT_FALSE(manager->ActivateAchievement(Text("harmony")));
    EXPECT_FALSE(manager->ActivateAchievement(Text("Awesome Achievement!")));
    EXPECT_EQ(Values(game->AchievementRefBools), before);
    EXPECT_EQ(Popup("harmony"), nullptr);
}

TEST_F(AchievementsTest, ThePopupTextIsTheLocalisedEntryOfTheAchievementsToken)
{
    AddTextResource(Game::CSVReader::kTablePath, "ACHIEVEMENT10,Harmony,Armonía\nACHIEVEMENT1,Cheers,Salud\n");
    StartManager(false);
    game->get_gameObject()->AddComponent<Game::CSVReader>()->Start();
    game->LOCALISATION_ENABLED = true;
    game->LOCALISATION_LANGUAGE = 2;
    EXPECT_EQ(Game::AchievementToken(9), "ACHIEVEMENT10");
    ASSERT_TRUE(manager->ActivateAchievement(Text("Harmony")));
    EXPECT_EQ(Utf8(manager->getAchievementtext()), "Armonía");
    auto* controller = Popup("Harmony")->GetComponent<Game::PopUpController>();
    controller->Start();
    EXPECT_EQ(Utf8(controller->MainText->get_Text()), "Armonía");
    EXPECT_EQ(Utf8(controller->StoredText), "bonuses_android") << "the last text handed on was the icon's";
}

TEST_F(AchievementsTest, TheAnalysisScenesUseTheirOwnPopupSizedToTheSlidePanel)
{
    StartManager(false);
    SetLoadedLevelName("Analysis_Tutorial");
    ASSERT_TRUE(manager->ActivateAchievement(Text("Cheers")));
    KestoEngine::GameObject* popup = Popup("Cheers");
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->GetComponent<dfPanel>()->get_Height(), 99.0f) << "the analysis prefab";
    NewObject("panelMainBg")->AddComponent<dfPanel>()->set_Size(KestoEngine::Vector2(600.0f, 800.0f));
    auto* controller = popup->GetComponent<Game::PopUpController>();
    controller->Update();
    EXPECT_EQ(popup->GetComponent<dfPanel>()->get_Size(), KestoEngine::Vector2(600.0f, 100.0f));
    dfSprite* icon = controller->GetComponentInChildren<dfSprite>();
    EXPECT_EQ(icon->get_Width(), icon->get_Height());

    // Elsewhere it is only as wide as the screen.
    SetLoadedLevelName("World");
    controller->Update();
    EXPECT_EQ(popup->GetComponent<dfPanel>()->get_Size(), KestoEngine::Vector2(kScreenWidth, 100.0f));
}

TEST_F(AchievementsTest, WithoutTheGuiRootThePopupIsOneLoggedError)
{
    StartManager(false, false);
    EXPECT_TRUE(manager->ActivateAchievement(Text("Harmony")));
    EXPECT_EQ(game->AchievementRefBools->At(9), 1);
    int32_t errors = 0;
    for (const std::string& line : Logged())
        errors += line == "[AchievementsManager] No \"UI Root\" to place the popup \"AchievementType_Harmony\" under" ? 1 : 0;
    EXPECT_EQ(errors, 1);
}

TEST_F(AchievementsTest, AScriptedSignInReportsWhatWasEarnedFourSecondsLater)
{
    StartManager(true);
    SetReportOutcomes({Kits::ReportOutcome::Finish, Kits::ReportOutcome::Fail, Kits::ReportOutcome::Finish});
    SetFlags({0, 9, 26}, 1);
    SignIn();
    EXPECT_EQ(AutoLogin(), 1);
    EXPECT_TRUE(LoggedLine("[GooglePlay] OnLoginSuccessEvent()"));
    // Nothing for 4 s; then all three in one frame.
    RunHalfSecondFrames(8);
    EXPECT_TRUE(Reported().empty());
    RunHalfSecondFrames(1);
    EXPECT_EQ(Reported(), (std::vector<std::string>{Identifier(0), Identifier(9), Identifier(26)}));
    // Each answer is its own report's: the failed one keeps its 1.
    RunServiceFrame();
    EXPECT_EQ(Flags({0, 9, 26}), (std::vector<int32_t>{2, 1, 2}));
    EXPECT_TRUE(LoggedLine(">>>>>>>>>>>>>>>OnAddAchievementFailEvent Error - GC failed to add achievement: "
                           "The achievement report was refused (" + Identifier(9) + ")"));
    EXPECT_FALSE(manager->CheckOnLoad);

    // Signed in, a confirmed title goes back to 1 and is reported at once, without a popup.
    Kits::ClearServiceCallLog();
    const int32_t shown = manager->currentAchievementID;
    EXPECT_TRUE(manager->ActivateAchievement(Text("Cheers")));
    EXPECT_EQ(Flags({0}), std::vector<int32_t>{1});
    EXPECT_EQ(Reported(), std::vector<std::string>{Identifier(0)});
    EXPECT_EQ(Popup("Cheers"), nullptr);
    EXPECT_EQ(manager->currentAchievementID, shown);
    RunServiceFrame();
    EXPECT_EQ(Flags({0}), std::vector<int32_t>{2});

    // Signing out forgets the automatic sign-in; the plug-in is not asked.
    AchievementsManager::logOutOffAchievements();
    EXPECT_EQ(AutoLogin(), 0);
    EXPECT_FALSE(AchievementsManager::checkifLoggedIntoAchievements());
}

// However many confirmations come and in whatever order the flags stand, each marks the
// achievement whose report it answers and nothing outside the table.
TEST_F(AchievementsTest, ConfirmationsMarkTheirOwnAchievementsAndStayInTheTable)
{
    StartManager(true);
    SetReportOutcomes({Kits::ReportOutcome::Fail, Kits::ReportOutcome::Finish});
    SetFlags({3, 30}, 1);
    SignIn();
    RunHalfSecondFrames(9);
    RunServiceFrame();
    EXPECT_EQ(Flags({1, 3, 30}), (std::vector<int32_t>{0, 1, 2}));

    // More answers than the table has achievements.
    for (int32_t i = 0; i < kAchievementCount + 4; ++i)
        manager->ActivateAchievement(Text("Heroic!"));
    RunServiceFrame();
    EXPECT_EQ(Flags({3, 6, 30}), (std::vector<int32_t>{1, 2, 2}));
    const std::vector<int32_t> flags = Values(game->AchievementRefBools);
    EXPECT_EQ(std::count(flags.begin(), flags.end(), 2), 2);
    EXPECT_GT(manager->CheckonLoadNumber, kAchievementCount);
    for (const std::string& line : Logged())
        EXPECT_EQ(line.find("Exception"), std::string::npos) << line;
}

TEST_F(AchievementsTest, FailuresReachTheFailEventsWithTheirReasons)
{
    StartManager(false);
    std::vector<std::string> loginFails;
    std::vector<std::string> reportFails;
    AchievementsManager::add_LoginFailEvent(System::DelegateFromLambda<Kits::ServiceTextHandler>(
        [&](lintra::String* text) { loginFails.push_back(Utf8(text)); }));
    AchievementsManager::add_AddAchievementFailEvent(System::DelegateFromLambda<Kits::ServiceTextHandler>(
        [&](lintra::String* text) { reportFails.push_back(Utf8(text)); }));

    // Signed out, a report goes nowhere.
    manager->AddAchievement(Text(Identifier(4).c_str()));
    EXPECT_EQ(reportFails, std::vector<std::string>{"Error - not logged in or manager busy"});
    EXPECT_TRUE(Reported().empty());
    // Offline the sign-in fails a frame later; a second request meanwhile is refused at once.
    AchievementsManager::logInToAchievements();
    manager->Login();
    EXPECT_EQ(loginFails, std::vector<std::string>{"Error - Already logged in or manager busy"});
    RunServiceFrame();
    EXPECT_EQ(loginFails, (std::vector<std::string>{"Error - Already logged in or manager busy",
                                                    "Error - GC login failed: Game Center is not available here"}));
    EXPECT_TRUE(LoggedLine("[GooglePlay] OnLoginFailEvent(): Error - GC login failed: Game Center is not available here"));
    EXPECT_EQ(AutoLogin(), 0);
    // The manager is free again: the next request reaches the plug-in.
    Kits::ClearServiceCallLog();
    manager->Login();
    EXPECT_EQ(Kits::GetServiceCallLog(), std::vector<std::string>{"GameCenterPlugin.authenticateLocalPlayer(True)"});
}

TEST_F(AchievementsTest, TheAchievementsButtonOpensTheSignInPanelOrThePlatformsList)
{
    dfPanel* panel = NewSignInPanel();
    StartManager(true);
    // Start filled the panel's text: without localisation the built-in words and service name.
    EXPECT_EQ(SignInText(), "Do you want to connect to \nGame Center to log your achievements?");
    NewObject("Achievements Button")->AddComponent<Game::AchievementsOpenButton>()->click();
    EXPECT_TRUE(panel->get_IsVisible());
    EXPECT_EQ(manager->SignInToAchievementsPopup, panel);

    // With localisation, the three entries joined by spaces.
    AddTextResource(Game::CSVReader::kTablePath, "ACHIEVEMENTthirtynine,Connect to\nACHIEVEMENTfortytwo,the service\n"
                                                 "ACHIEVEMENTforty,now?\n");
    game->get_gameObject()->AddComponent<Game::CSVReader>()->Start();
    game->LOCALISATION_ENABLED = true;
    manager->UserDontWantToLogIn();
    EXPECT_EQ(SignInText(), "Connect to the service now?");

    // Signed in, the button shows the platform's list and leaves the panel as it is.
    panel->Hide();
    SignIn();
    Kits::ClearServiceCallLog();
    NewObject("Log In Button")->AddComponent<Game::AchievementsLogInButton>()->click();
    EXPECT_TRUE(LoggedLine("[GooglePlay] OnLoginFailEvent(): Error - Already logged in or manager busy"));
    manager->AchievementButtonClicked();
    EXPECT_EQ(Kits::GetServiceCallLog(), std::vector<std::string>{"GameCenterPlugin.showAchievements()"});
    EXPECT_FALSE(panel->get_IsVisible());
    // Yes while signed in signs out.
    manager->UserWantsToLogIn();
    EXPECT_FALSE(AchievementsManager::checkifLoggedIntoAchievements());
}

TEST_F(AchievementsTest, TheRememberedSignInRunsAtStartAndALaterCopyGoes)
{
    KestoEngine::PlayerPrefs::SetInt(Text(AchievementsManager::kAutoLoginKey), 1);
    StartManager(true);
    EXPECT_EQ(Kits::GetServiceCallLog(), std::vector<std::string>{"GameCenterPlugin.authenticateLocalPlayer(True)"});

    // The start scene again: its copy destroys itself and takes over nothing.
    KestoEngine::GameObject* copy = NewObject(AchievementsManager::kObjectName);
    copy->AddComponent<AchievementsManager>();
    EndFrame();
    EXPECT_EQ(AchievementsManager::instance, manager);
    EXPECT_EQ(AchievementsManager::m_Instance, manager);
    RunServiceFrame();
    int32_t handled = 0;
    for (const std::string& line : Logged())
        handled += line == "AchievementsManager: GCOnPlayerAuthenticated" ? 1 : 0;
    EXPECT_EQ(handled, 1);
}

TEST_F(AchievementsTest, LookUpsGoByPositionInTheLists)
{
    StartManager(false);
    EXPECT_EQ(Utf8(manager->NameToID(Text("Like Magic"))), Identifier(37));
    EXPECT_EQ(Utf8(manager->IDToName(Text(Identifier(15).c_str()))), "Energize Beginner");
    EXPECT_EQ(manager->NameToInt(Text("What Are The Quibs?")), 13);
    EXPECT_EQ(manager->NameToInt(Text("Nothing")), 0);
    EXPECT_EQ(Utf8(manager->NameToID(Text("Nothing"))), "");
    EXPECT_EQ(Utf8(manager->IDToName(Text("none"))), "");
    EXPECT_EQ(Utf8(manager->getAchievementStringtoPost(31)), "Champion Of The Quibs");
    EXPECT_EQ(Utf8(manager->getAchievementStringtoPost(38)), "");
    EXPECT_TRUE(LoggedLine("[AchievementsManager] getAchievementStringtoPost: no achievement 38"));
}

TEST_F(AchievementsTest, SharingAPopupAsksTheSocialGlue)
{
    StartManager(false);
    ASSERT_TRUE(manager->ActivateAchievement(Text("Harmony")));
    auto* controller = Popup("Harmony")->GetComponent<Game::PopUpController>();
    controller->Start();
    // No social glue in the scene: one error, nothing else.
    controller->shareToFaceBook();
    EXPECT_TRUE(LoggedLine("[PopUpController] shareToFaceBook: no \"FBManager\""));
    // Not logged in to the network: share connects first, and the share button is hidden.
    NewObject("FBManager")->AddComponent<Game::FBManager>();
    controller->shareToFaceBook();
    const std::vector<std::string>& calls = Kits::GetServiceCallLog();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "FB.Login(publish_actions)"), calls.end());
    controller->shouldShareShow();
    EXPECT_FALSE(KestoEngine::GameObject::Find(Text("AchievementType_Harmony/Share"))->GetComponent<dfButton>()->get_IsVisible());
    controller->kill();
    EndFrame();
    EXPECT_EQ(Popup("Harmony"), nullptr);
}
} // namespace AchievementsManagerTests
