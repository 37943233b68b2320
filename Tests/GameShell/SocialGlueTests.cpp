// The social-network glue over the social client's scripted stand-in: connecting greys both
// button holders, a granted permission opens the invitation once and sends the post that waited
// for the login, a declined one revokes, logs out and polls until the client says so; the app
// share's answers and the reward; the share buttons' posts; the reward bird.
#include "Game/Analysis/AnalysisUI.h"
#include "Game/Shell/CSVReader.h"
#include "Game/Shell/FBManager.h"
#include "Game/Shell/FaceBookBirdManager.h"
#include "Game/Shell/FaceBookConnectController.h"
#include "Game/Shell/FaceBookShareButton.h"
#include "Game/Shell/WorldAudio.h"
#include "Kits/ClassLibrary/System/Random.h"
#include "Kits/GuiKit/dfButton.h"
#include "Kits/GuiKit/dfGUIManager.h"
#include "Kits/GuiKit/dfLabel.h"
#include "Kits/GuiKit/dfPanel.h"
#include "Kits/Lintra/LintraCast.h"
#include "Kits/Services/ServiceHub.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "Tests/GameShell/GameShellFixture.h"

#include <algorithm>
#include <string>
#include <vector>

namespace SocialGlueTests
{
using Game::FBManager;
using Game::FaceBookConnectController;
using Kits::FeedOutcome;

namespace
{
constexpr const char* kUserId = "100000000000001";
constexpr const char* kInvitation = "Invitation(Clone)";
constexpr const char* kAward = "Award(Clone)";

struct Holder
{
    FaceBookConnectController* controller = nullptr;
    dfButton* connect = nullptr;
    dfButton* disconnect = nullptr;
};

class SocialTest : public GameShellTest
{
protected:
    void TearDown() override
    {
        for (const char* name : {kInvitation, kAward})
            while (KestoEngine::GameObject* left = KestoEngine::GameObject::Find(Text(name)))
                KestoEngine::Object::DestroyImmediate(left);
        System::SetRandomSeedSource(nullptr);
        GameShellTest::TearDown();
    }

    void UseScript(bool granted, int logoutFrames = 2, std::vector<FeedOutcome> feed = {FeedOutcome::Id})
    {
        UseServices(true);
        Kits::ServiceSettings settings;
        settings.mode = Kits::ServiceMode::Scripted;
        settings.script.permissionGranted = granted;
        settings.script.logoutFrames = logoutFrames;
        settings.script.feed = std::move(feed);
        Kits::SetServiceSettings(settings);
    }

    // The game state (English texts), the GUI root, both holders, the two popup prefabs and the
    // glue, started and with the client's start answered.
    void StartGlue()
    {
        SetEngineTime(0.0);
        game = NewGameManager();
        game->LOCALISATION_ENABLED = false;
        root = NewObject("UI Root")->AddComponent<dfGUIManager>();
        root->set_FixedWidth(750);
        root->set_FixedHeight(1334);
        options = NewHolder(FBManager::kOptionsHolderName);
        start = NewHolder(FBManager::kStartHolderName);
        glue = NewObject(FBManager::kObjectName)->AddComponent<FBManager>();
        glue->AskUserTooSharAppPrefab = NewPopup("Invitation", {"Label_Title", "Label_Body"});
        AddChild(AddChild(glue->AskUserTooSharAppPrefab, "Buttons"), "YES")->AddComponent<dfButton>();
        glue->FaceBookBirdAwardPrefab = NewPopup("Award", {"FBB_Title", "FBB_Text"});
        Frames(3);
        ASSERT_TRUE(LoggedLine("FB.Init completed: Is user logged in? False"));
    }

    KestoEngine::GameObject* AddChild(KestoEngine::GameObject* parent, const char* name)
    {
        KestoEngine::GameObject* child = NewObject(name);
        child->get_transform()->SetParent(parent->get_transform());
        return child;
    }

    KestoEngine::GameObject* NewPopup(const char* name, std::initializer_list<const char*> labels)
    {
        KestoEngine::GameObject* popup = NewObject(name);
        popup->AddComponent<dfPanel>()->set_Size(KestoEngine::Vector2(400.0f, 300.0f));
        for (const char* label : labels)
            AddChild(popup, label)->AddComponent<dfLabel>();
        return popup;
    }

    Holder NewHolder(const char* name)
    {
        Holder holder;
        KestoEngine::GameObject* object = NewObject(name);
        holder.connect = AddChild(object, "Connect")->AddComponent<dfButton>();
        holder.disconnect = AddChild(object, "Disconnect")->AddComponent<dfButton>();
        holder.controller = object->AddComponent<FaceBookConnectController>();
        holder.controller->connect = holder.connect;
        holder.controller->disconnect = holder.disconnect;
        return holder;
    }

    // One frame of a tenth of a second: the services' answers due, then the scripts' waits.
    void Frame()
    {
        m_Time += 0.1;
        SetEngineTime(m_Time);
        RunServiceFrame();
        EndFrame();
    }

    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            Frame();
    }

    // Frames until the call log holds `call`, at most `limit`.
    bool FramesUntilCall(const std::string& call, int limit = 60)
    {
        for (int i = 0; i < limit && Calls(call).empty(); ++i)
            Frame();
        return !Calls(call).empty();
    }

    static std::vector<std::string> Calls(const std::string& prefix)
    {
        std::vector<std::string> found;
        for (const std::string& line : Kits::GetServiceCallLog())
            if (line.rfind(prefix, 0) == 0 && line.find(" answers ") == std::string::npos)
                found.push_back(line);
        return found;
    }

    // The description of every post sent so far.
    static std::vector<std::string> Posts()
    {
        std::vector<std::string> posts;
        for (const std::string& call : Calls("FB.Feed("))
        {
            const size_t start = call.find("description=") + 12;
            posts.push_back(call.substr(start, call.find(", picture=") - start));
        }
        return posts;
    }

    // How many popups (panels) of that name the scene holds.
    static int Count(const char* name)
    {
        int count = 0;
        lintra::ArrayOf<KestoEngine::Object*>* panels =
            KestoEngine::Object::FindObjectsOfType(KestoEngine::TypeObjectOf<dfPanel>());
        for (int32_t i = 0; i < panels->Length(); ++i)
            count += Utf8(lintra::As<dfPanel>(panels->At(i))->get_gameObject()->get_name()) == name ? 1 : 0;
        return count;
    }

    static std::string LabelText(const std::string& path)
    {
        KestoEngine::GameObject* object = KestoEngine::GameObject::Find(Text(path.c_str()));
        return object != nullptr ? Utf8(object->GetComponent<dfLabel>()->get_Text()) : "<none>";
    }

    static void ExpectLook(const Holder& holder, bool connectShown, bool disconnectShown, float opacity)
    {
        EXPECT_EQ(holder.connect->get_IsVisible(), connectShown);
        EXPECT_EQ(holder.disconnect->get_IsVisible(), disconnectShown);
        for (dfButton* button : {holder.connect, holder.disconnect})
        {
            EXPECT_FLOAT_EQ(button->get_Opacity(), opacity);
            EXPECT_EQ(button->get_IsInteractive(), opacity == 1.0f);
        }
    }

    std::string LevelPost(const std::string& level)
    {
        return "I just completed Level " + level +
               " in Flipwell, a fun new puzzle game from Halvory that aids in the vital work of VAEL. \nJoin them and "
               "help fight cancer directly!";
    }

    Game::GameManager* game = nullptr;
    dfGUIManager* root = nullptr;
    Holder options;
    Holder start;
    FBManager* glue = nullptr;
    double m_Time = 0.0;
};

TEST_F(SocialTest, ConnectingGreysBothHoldersAndAGrantedPermissionOpensTheInvitationOnce)
{
    UseScript(true);
    StartGlue();
    ExpectLook(options, true, false, 1.0f);
    ExpectLook(start, true, false, 1.0f);
    EXPECT_TRUE(glue->IsLoggedIn());
    EXPECT_FALSE(glue->isLoggedIn());
    EXPECT_EQ(Utf8(glue->getUserID()), "Empty");

    start.controller->buttonClicked();
    ExpectLook(options, true, false, 0.5f);
    ExpectLook(start, true, false, 0.5f);
    EXPECT_EQ(Calls("FB.Login("), std::vector<std::string>{"FB.Login(publish_actions)"});

    ASSERT_TRUE(FramesUntilCall("FB.API(/me/permissions, GET"));
    Frames(3);
    // Logged in: the options offer disconnecting, the start screen never does.
    ExpectLook(options, false, true, 1.0f);
    ExpectLook(start, false, false, 1.0f);
    EXPECT_EQ(Utf8(glue->getUserID()), kUserId);
    EXPECT_EQ(Count(kInvitation), 1);
    EXPECT_EQ(LabelText(std::string(kInvitation) + "/Label_Title"), "Share?");
    EXPECT_EQ(LabelText(std::string(kInvitation) + "/Label_Body"),
              "Tell your friends about Flipwell and we'll give you a Special Reward!");
    EXPECT_EQ(Utf8(KestoEngine::GameObject::Find(Text("Invitation(Clone)/Buttons/YES"))->GetComponent<dfButton>()->get_Text()),
              "Share");
    EXPECT_FLOAT_EQ(KestoEngine::GameObject::Find(Text(kInvitation))->GetComponent<dfPanel>()->get_Width(), 750.0f);
    // Shown once per installation: saved at once.
    EXPECT_TRUE(game->userSharedAppInfo);
    EXPECT_NE(SaveFileText().find("userSharedAppInfo : True"), std::string::npos);
    EXPECT_TRUE(LoggedLine(std::string("[KISSmetrics] SetIdentity(") + kUserId +
                           ") ignored: the identity stays the stored random one"));
    EXPECT_TRUE(Posts().empty());

    // A second granted check neither opens it again nor posts.
    glue->gotThePermissions(Kits::FBResult::New(nullptr, Text(R"({"data":[]})")));
    Frames(2);
    EXPECT_EQ(Count(kInvitation), 1);
    EXPECT_EQ(Calls("FB.API(").size(), 1u);
}

TEST_F(SocialTest, ADeclinedPermissionRevokesLogsOutAndPollsEveryHalfSecond)
{
    // The client reports the logout 1.2 s after it is asked: polls at 0.5 and 1.0 s still see the
    // login, the one at 1.5 s refreshes the buttons.
    UseScript(false, 12);
    StartGlue();
    options.controller->buttonClicked();
    ASSERT_TRUE(FramesUntilCall("FB.Logout()"));
    EXPECT_EQ(Calls("FB.API(/me/permissions, DELETE").size(), 1u);
    const double loggedOutAt = m_Time;
    ExpectLook(options, false, true, 1.0f);
    double refreshedAt = -1.0;
    for (int i = 0; i < 30 && refreshedAt < 0.0; ++i)
    {
        Frame();
        if (options.connect->get_IsVisible())
            refreshedAt = m_Time;
    }
    EXPECT_NEAR(refreshedAt - loggedOutAt, 1.5, 0.05);
    ExpectLook(options, true, false, 1.0f);
    EXPECT_FALSE(glue->isLoggedIn());
    EXPECT_EQ(Count(kInvitation), 0);
    EXPECT_FALSE(game->userSharedAppInfo);
    EXPECT_TRUE(Posts().empty());
}

// A share button pressed logged out in the Reversi scene keeps a level post, logs in and, after
// the permission check, posts it only when the permission was granted.
class WaitingPostTest : public SocialTest, public ::testing::WithParamInterface<bool>
{
};

TEST_P(WaitingPostTest, APostAskedForLoggedOutWaitsForAGrantedCheck)
{
    const bool granted = GetParam();
    UseScript(granted);
    StartGlue();
    SetLoadedLevelName("Reversi-NewUI");
    KestoEngine::GameObject* object = NewObject("ShareButton");
    dfButton* button = object->AddComponent<dfButton>();
    auto* share = object->AddComponent<Game::FaceBookShareButton>();
    share->setString(Text("12"));
    Frame();
    EXPECT_TRUE(button->get_IsVisible());
    share->ShareToFaceBook();
    EXPECT_FLOAT_EQ(button->get_Opacity(), 0.3f);
    EXPECT_FALSE(button->get_IsInteractive());
    Frames(12);
    if (!granted)
    {
        EXPECT_TRUE(Posts().empty());
        EXPECT_FALSE(glue->isLoggedIn());
        return;
    }
    // The invitation first, then the post that waited; logged in, the next press posts at once
    // and the waiting post is not sent again.
    EXPECT_EQ(Count(kInvitation), 1);
    EXPECT_EQ(Posts(), std::vector<std::string>{LevelPost("12")});
    share->ShareToFaceBook();
    Frames(2);
    EXPECT_EQ(Posts(), (std::vector<std::string>{LevelPost("12"), LevelPost("12")}));
}

INSTANTIATE_TEST_SUITE_P(Permission, WaitingPostTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Granted" : "Declined"; });

TEST_F(SocialTest, TheSlidePostCountsTheSlidesInTheLanguageOfTheTable)
{
    UseScript(true);
    StartGlue();
    Frame();
    for (int32_t slides : {1, 3, 0})
    {
        game->slidesAnalysed = slides;
        glue->sendSlideProgressToWall(slides);
        Frames(3);
    }
    const std::string closing = " slides in Flipwell, a fun new puzzle game from Halvory that aids in the vital work of "
                                "VAEL. \nJoin me and help fight cancer directly!";
    EXPECT_EQ(Posts(), (std::vector<std::string>{"I just analysed my first slide in Flipwell, a fun new puzzle game from "
                                                 "Halvory that aids in the vital work of VAEL. \nJoin me and help fight "
                                                 "cancer directly!",
                                                 "I have now analysed 3" + closing, "I have now analysed 0" + closing}));
    EXPECT_EQ(std::count(Logged().begin(), Logged().end(), "[Facebook] Slide count share post sent successfully."), 3);

    // Localised, the count stands between the table's two texts with one space on each side.
    AddTextResource("Localisation/csv141022", "TOKEN,English,Spanish,French,German\n"
                                              "FACEBOOKfifteen,x,x,x,Ich habe jetzt\n"
                                              "FACEBOOKsixteen,x,x,x,Proben analysiert!\n");
    game->get_gameObject()->AddComponent<Game::CSVReader>()->Start();
    game->LOCALISATION_ENABLED = true;
    game->LOCALISATION_LANGUAGE = 4;
    FBManager::instance = nullptr;
    FBManager* german = NewObject("German glue")->AddComponent<FBManager>();
    Frame();
    game->slidesAnalysed = 3;
    german->sendSlideProgressToWall(0);
    Frames(3);
    EXPECT_EQ(Posts().back(), "Ich habe jetzt 3 Proben analysiert!");
}

TEST_F(SocialTest, TheAppShareRewardsOnlyAPostSentAndOnlyOnce)
{
    UseScript(true, 2, {FeedOutcome::Cancelled, FeedOutcome::Text, FeedOutcome::Id, FeedOutcome::Id});
    StartGlue();
    game->userSharedAppInfo = true;
    const std::vector<std::string> lines = {
        "[Facebook] App share post cancelled.", "[Facebook] Result text: Post not sent: the dialog closed",
        "[Facebook] App share post sent successfully.", "[Facebook] App share post sent successfully."};
    for (size_t turn = 0; turn < lines.size(); ++turn)
    {
        SCOPED_TRACE(lines[turn]);
        ClearLog();
        glue->shareAppOnFaceBook();
        Frames(3);
        EXPECT_TRUE(LoggedLine("[Facebook] Doing FB.Feed for app share"));
        EXPECT_TRUE(LoggedLine(lines[turn]));
        EXPECT_EQ(game->GotTheBird, turn >= 2);
        EXPECT_EQ(Count(kAward), turn >= 2 ? 1 : 0);
    }
    EXPECT_FLOAT_EQ(KestoEngine::GameObject::Find(Text(kAward))->GetComponent<dfPanel>()->get_Width(), 750.0f);

    // Answers that carry an error or are no JSON object grant nothing.
    game->GotTheBird = false;
    for (const char* error : {"The social network is not reachable here (offline)"})
    {
        ClearLog();
        glue->ShareAppCallback(Kits::FBResult::New(Text(error), Text("")));
        EXPECT_TRUE(LoggedLine(std::string("[Facebook] Error sending app share post: ") + error));
    }
    for (const char* text : {"", "[]", "\"id\"", "{\"cancelled\":true}", "{\"id\":"})
        glue->ShareAppCallback(Kits::FBResult::New(nullptr, Text(text)));
    EXPECT_FALSE(game->GotTheBird);
}

TEST_F(SocialTest, AnAnswerThatIsNotThePermissionListChangesNothing)
{
    UseScript(true);
    StartGlue();
    for (const char* text : {"", "not json", "{\"data\":\"granted\"}", "{\"error\":{\"code\":190}}", "[{\"data\":[]}]"})
    {
        SCOPED_TRACE(text);
        glue->gotThePermissions(Kits::FBResult::New(nullptr, Text(text)));
        glue->gotThePermissions(nullptr);
        Frames(2);
        EXPECT_EQ(Count(kInvitation), 0);
        EXPECT_TRUE(Calls("FB.API(").empty());
    }
    // A list without the permission counts as granted; the entry naming it decides.
    glue->gotThePermissions(Kits::FBResult::New(
        nullptr, Text(R"({"data":[{"permission":"user_friends","status":"declined"},{"permission":"publish_actions"}]})")));
    Frames(2);
    EXPECT_EQ(Calls("FB.API(/me/permissions, DELETE").size(), 1u);
    EXPECT_EQ(Count(kInvitation), 0);
    glue->gotThePermissions(Kits::FBResult::New(nullptr, Text(R"({"data":[{"permission":"user_friends","status":"declined"}]})")));
    EXPECT_EQ(Count(kInvitation), 1);
}

TEST_F(SocialTest, InTheAnalysisSceneTheInvitationIsTheSharePanel)
{
    UseScript(true);
    StartGlue();
    SetLoadedLevelName("Analysis");
    KestoEngine::GameObject* panel = NewObject("SharePanel");
    AddChild(AddChild(panel, "Panel_Popup"), "Label_Title")->AddComponent<dfLabel>();
    AddChild(KestoEngine::GameObject::Find(Text("SharePanel/Panel_Popup")), "Label_Body")->AddComponent<dfLabel>();
    panel->SetActive(false);
    // No analysis controller yet: the step is skipped and nothing counts as shown.
    glue->gotThePermissions(Kits::FBResult::New(nullptr, Text(R"({"data":[]})")));
    EXPECT_FALSE(game->userSharedAppInfo);
    NewObject(Game::AnalysisUI::kObjectName)->AddComponent<Game::AnalysisUI>()->AnalysisSharePanel = panel;
    glue->gotThePermissions(Kits::FBResult::New(nullptr, Text(R"({"data":[]})")));
    EXPECT_TRUE(panel->get_activeSelf());
    EXPECT_TRUE(game->userSharedAppInfo);
    EXPECT_EQ(LabelText("SharePanel/Panel_Popup/Label_Title"), "Share?");
    EXPECT_EQ(Count(kInvitation), 0);
}

TEST_F(SocialTest, TheBirdIsHiddenUntilTheRewardThenCallsAfterFourSecondsAndEveryThreeToSix)
{
    UseScript(true);
    SetEngineTime(0.0);
    game = NewGameManager();
    System::SetRandomSeedSource([] { return 7; });
    NewObject("AudioController")->AddComponent<Game::WorldAudio>();
    KestoEngine::GameObject* bird = NewObject("Bird");
    auto* renderer = lintra::As<KestoEngine::Renderer>(bird->AddComponent(Text("MeshRenderer")));
    ASSERT_NE(renderer, nullptr);
    auto* manager = bird->AddComponent<Game::FaceBookBirdManager>();
    EndFrame();
    auto calls = [&] {
        return std::count_if(Logged().begin(), Logged().end(),
                             [](const std::string& line) { return line.find("ac_birdCall") != std::string::npos; });
    };
    std::vector<double> callTimes;
    for (int frame = 0; frame < 20; ++frame)
    {
        m_Time += 0.5;
        SetEngineTime(m_Time);
        manager->Update();
        EXPECT_FALSE(renderer->get_enabled());
    }
    EXPECT_EQ(calls(), 0);
    game->GotTheBird = true;
    const double rewardedAt = m_Time;
    for (int frame = 0; frame < 120; ++frame)
    {
        const auto before = calls();
        m_Time += 0.5;
        SetEngineTime(m_Time);
        manager->Update();
        EXPECT_TRUE(renderer->get_enabled());
        if (calls() > before)
            callTimes.push_back(m_Time - rewardedAt);
    }
    ASSERT_GE(callTimes.size(), 10u);
    EXPECT_DOUBLE_EQ(callTimes[0], 4.5);
    for (size_t i = 1; i < callTimes.size(); ++i)
    {
        EXPECT_GE(callTimes[i] - callTimes[i - 1], 3.0);
        EXPECT_LE(callTimes[i] - callTimes[i - 1], 6.5);
    }
}
} // namespace
} // namespace SocialGlueTests
