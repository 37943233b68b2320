// Game Center through the scripts' internal calls over a scripted game-services framework whose
// completions run on its own thread: authentication with the player's photo, friends with
// their photos, achievements through the cache, leaderboards delivered to their owner, failed
// loads logged, the standard views on the root controller, and the end-of-frame queue that
// hands the scripts one answer per frame.
#include "Kits/ClassLibrary/System/String.h"
#include "Kits/Host/HostDevice.h"
#include "Kits/Host/HostGameKit.h"
#include "Kits/Lintra/LintraHeap.h"
#include "Platform/iOS/GameCenter/AchievementWrapper.h"
#include "Platform/iOS/GameCenter/GameCenterCallbacks.h"
#include "Platform/iOS/GameCenter/GameCenterPlatformState.h"
#include "Platform/iOS/GameCenter/GameKitClasses.h"
#include "Platform/iOS/GameCenter/LeaderboardWrapper.h"
#include "Platform/iOS/GameCenter/PlayerWrapper.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Kits/ClassLibrary/System/LambdaDelegate.h"
#include "Kits/Lintra/LintraClassInit.h"
#include "ScriptingAPI/SocialPlatforms/GameCenter/GameCenterPlatform.h"
#include "ScriptingAPI/Graphics/Texture2D.h"
#include "Tests/Bindings/AppApiTestSupport.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Textures/Texture2D.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Tests/Support/ScriptManagerSetup.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace GameCenterApiTests
{
using namespace KestoEngine::SocialPlatforms::GameCenter;
using KestoEngine::SocialPlatforms::IAchievement;
using KestoEngine::SocialPlatforms::Impl::Achievement;
using KestoEngine::SocialPlatforms::Impl::Leaderboard;
using KestoEngine::SocialPlatforms::Impl::Score;
using KestoEngine::SocialPlatforms::Impl::UserProfile;
using Log = std::vector<std::string>;

namespace
{
lintra::String* Text(const char* text)
{
    return System::StringMembers::FromUTF8(text);
}

std::string Utf8(lintra::String* text)
{
    return text != nullptr ? System::StringMembers::ToUTF8(text) : std::string("(null)");
}

// A PNG of the given size, encoded by the engine's own texture.
HostImage Image(int32_t width, int32_t height)
{
    auto* texture = lintra::New<KestoEngine::Texture2D>(&lintra::ClassStorage<KestoEngine::Texture2D>());
    texture->ctor(width, height);
    lintra::ArrayOf<uint8_t>* png = texture->EncodeToPNG();
    HostImage image;
    image.width = static_cast<float>(width);
    image.height = static_cast<float>(height);
    image.png.assign(png->Elements(), png->Elements() + png->Length());
    return image;
}

HostGKPlayer Player(const char* id, const char* alias, bool isFriend, std::optional<HostImage> photo)
{
    HostGKPlayer player;
    player.playerID = id;
    player.alias = alias;
    player.isFriend = isFriend;
    player.photo = std::move(photo);
    return player;
}

void ResetGameCenter()
{
    ClearGameCenterCallbacks();
    ResetAchievementWrapper();
    ResetLeaderboardWrapper();
    PlayerWrapper::ResetCounters();
    ResetGameCenterPlatformState();
    ResetGameKitClasses();
    HostInstallGameKit(nullptr);
    lintra::EnsureClassInitialized(&lintra::ClassStorage<GameCenterPlatform>());
    GameCenterPlatform::StaticConstructor();
    GameCenterPlatform::CallbackLog().clear();
}

// What the achievements callback received last.
lintra::ArrayOf<IAchievement*>* g_LoadedAchievements = nullptr;

void ListenForAchievements()
{
    g_LoadedAchievements = nullptr;
    GameCenterPlatform::s_AchievementLoaderCallback = System::DelegateFromLambda<AchievementsCallback>(
        [](lintra::ArrayOf<IAchievement*>* loaded) { g_LoadedAchievements = loaded; });
}

class GameCenterApi : public AppApiTest
{
protected:
    void SetUp() override
    {
        AppApiTest::SetUp();
        m_PreviousScriptManager = GetGlobalManagerIfExists(kMonoManagerSlot);
        EnsureScriptManagerOverTestAssemblies();
        ResetGameCenter();
        HostDeviceDescription device;
        device.systemVersion = "8.1";
        SetHostDeviceDescription(device);
        script.localPlayer = Player("G:local", "Me", false, Image(8, 4));
        script.friendIDs = {"G:ann", "G:bob"};
        script.players = {Player("G:ann", "Ann", true, Image(4, 4)), Player("G:bob", "Bob", true, std::nullopt)};
    }
    void TearDown() override
    {
        if (kit != nullptr)
            kit->WaitUntilIdle();
        ResetGameCenter();
        kit.reset();
        SetGameCenterShellHooks(GameCenterShellHooks());
        ResetHostDeviceDescription();
        // The photos and placeholders made; their wrappers keep only handles.
        DynamicArray<Object*> textures(kMemTempAlloc);
        FindObjectsOfClass(::Texture2D::kClassID, &textures, true);
        for (Object* texture : textures)
            DestroyObjectChecked(texture, true);
        // A script manager made here goes with the test, as later tests replace the slot's.
        if (m_PreviousScriptManager == nullptr)
        {
            if (::Object* made = GetGlobalManagerIfExists(kMonoManagerSlot))
                DeleteObject(made);
            SetGlobalManager(kMonoManagerSlot, nullptr);
        }
        AppApiTest::TearDown();
    }

    void InstallKit()
    {
        kit = std::make_shared<HostGameKit>(script);
        HostInstallGameKit(kit);
    }

    // Ends one frame once the framework has answered what it was asked.
    void EndFrame()
    {
        if (kit != nullptr)
            kit->WaitUntilIdle();
        GetPlayerLoopHooks().gameCenterStep();
    }
    void EndFrames(int count)
    {
        for (int i = 0; i < count; ++i)
            EndFrame();
    }
    Log& Callbacks() { return GameCenterPlatform::CallbackLog(); }

    void Authenticate()
    {
        GameCenterPlatform::Internal_Authenticate();
        EndFrames(2);
        ASSERT_EQ(Callbacks(), Log{"AuthenticateCallbackWrapper(1)"});
        Callbacks().clear();
    }

    HostGameKitScript script;
    std::shared_ptr<HostGameKit> kit;
    ::Object* m_PreviousScriptManager = nullptr;
};

TEST_F(GameCenterApi, WithoutTheFrameworkAuthenticationIsRefusedWithinTheCall)
{
    GameCenterPlatform::Internal_Authenticate();
    EXPECT_EQ(Callbacks(), Log{"AuthenticateCallbackWrapper(0)"});
    EXPECT_FALSE(GameCenterPlatform::Internal_Authenticated());
    EXPECT_EQ(Utf8(GameCenterPlatform::Internal_UserID()), "");
    GameCenterPlatform::Internal_LoadFriends();
    EXPECT_EQ(Callbacks().back(), "FriendsCallbackWrapper(0)");
    // The image is a new placeholder, kept.
    KestoEngine::Texture2D* image = GameCenterPlatform::Internal_UserImage();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->get_width(), 76);
    EXPECT_EQ(GetQueuedGameCenterCallbackCount(), 0u);
}

TEST_F(GameCenterApi, AuthenticationLoadsThePhotoThenAnswersAtAFramesEnd)
{
    InstallKit();
    GameCenterPlatform::Internal_Authenticate();
    EXPECT_TRUE(Callbacks().empty()) << "the framework answers later";
    EndFrames(2);
    EXPECT_EQ(Callbacks(), Log{"AuthenticateCallbackWrapper(1)"});
    EXPECT_EQ(kit->GetCalls(), (std::vector<std::string>{"authenticate", "loadPhoto G:local"}));
    EXPECT_TRUE(GameCenterPlatform::Internal_Authenticated());
    EXPECT_EQ(Utf8(GameCenterPlatform::Internal_UserName()), "Me");
    EXPECT_EQ(Utf8(GameCenterPlatform::Internal_UserID()), "G:local");
    KestoEngine::Texture2D* photo = GameCenterPlatform::Internal_UserImage();
    ASSERT_NE(photo, nullptr);
    EXPECT_EQ(photo->get_width(), 8);
    EXPECT_EQ(photo->get_height(), 4);

    // Already authenticated: answered within the call.
    GameCenterPlatform::Internal_Authenticate();
    EXPECT_EQ(Callbacks().back(), "AuthenticateCallbackWrapper(1)");
    EXPECT_EQ(Callbacks().size(), 2u);
}

TEST_F(GameCenterApi, QueuedAnswersReachScriptsOnePerFrameOldestFirstAndAThrowingOneIsLogged)
{
    QueueGameCenterCallback("ScoreCallbackWrapper", 1);
    // A negative size makes the managed array throw.
    QueueGameCenterCallback("ClearFriends", -1);
    QueueGameCenterCallback("ProgressCallbackWrapper", 0);
    QueueGameCenterCallback("TriggerUsersCallbackWrapper");
    ConsoleCapture console;
    const Log expected = {"ScoreCallbackWrapper(1)", "ClearFriends(-1)", "ProgressCallbackWrapper(0)",
                          "TriggerUsersCallbackWrapper()"};
    for (size_t frame = 1; frame <= expected.size(); ++frame)
    {
        EndFrame();
        EXPECT_EQ(Callbacks(), Log(expected.begin(), expected.begin() + static_cast<ptrdiff_t>(frame)));
    }
    EXPECT_TRUE(console.Contains("OverflowException")) << console.Text();
    EndFrame();
    EXPECT_EQ(Callbacks().size(), expected.size());
}

TEST_F(GameCenterApi, FriendsArriveOneByOneWithAnImagePerPhotoThenTheTrigger)
{
    InstallKit();
    Authenticate();
    GameCenterPlatform::Internal_LoadFriends();
    EndFrames(3);
    EXPECT_EQ(Callbacks(), (Log{"ClearFriends(2)", "SetFriends(0)", "SetFriends(1)", "SetFriendImage(0)",
                                "SetFriendImage(1)", "TriggerFriendsCallbackWrapper(1)"}));
    ASSERT_NE(GameCenterPlatform::s_friends, nullptr);
    ASSERT_EQ(GameCenterPlatform::s_friends->Length(), 2);
    UserProfile* ann = GameCenterPlatform::s_friends->Elements()[0];
    EXPECT_EQ(Utf8(ann->get_userName()), "Ann");
    EXPECT_EQ(Utf8(ann->get_id()), "G:ann");
    EXPECT_TRUE(ann->get_isFriend());
    ASSERT_NE(ann->get_image(), nullptr);
    EXPECT_EQ(ann->get_image()->get_width(), 4);
    // A photo that fails to load gives the placeholder.
    ASSERT_NE(GameCenterPlatform::s_friends->Elements()[1]->get_image(), nullptr);
    EXPECT_EQ(GameCenterPlatform::s_friends->Elements()[1]->get_image()->get_width(), 76);
}

TEST_F(GameCenterApi, AProgressReportAnswersFromTheCacheAndAgainAfterTheReload)
{
    struct Case
    {
        double cached;
        Log answers;
        size_t reported;
    };
    const Case cases[] = {
        {20.0, {"ProgressCallbackWrapper(1)", "ProgressCallbackWrapper(0)"}, 1},
        {60.0, {"ProgressCallbackWrapper(0)", "ProgressCallbackWrapper(0)"}, 0},
        {100.0, {"ProgressCallbackWrapper(0)", "ProgressCallbackWrapper(0)"}, 0},
    };
    for (const Case& test : cases)
    {
        ResetGameCenter();
        HostGKAchievement achievement;
        achievement.identifier = "sample.first";
        achievement.percentComplete = test.cached;
        script.achievements = {achievement};
        InstallKit();
        ListenForAchievements();
        GameCenterPlatform::Internal_LoadAchievements();
        EndFrame();
        ASSERT_EQ(Callbacks(), Log{"AchievementCallbackWrapper(1)"});
        ASSERT_NE(g_LoadedAchievements, nullptr);
        ASSERT_EQ(g_LoadedAchievements->Length(), 1);
        EXPECT_DOUBLE_EQ(static_cast<Achievement*>(g_LoadedAchievements->Elements()[0])->get_percentCompleted(),
                         test.cached);
        Callbacks().clear();

        GameCenterPlatform::Internal_ReportProgress(Text("sample.first"), 50.0);
        EndFrames(4);
        EXPECT_EQ(Callbacks(), test.answers) << test.cached;
        EXPECT_EQ(kit->GetReportedAchievements().size(), test.reported) << test.cached;
        kit->WaitUntilIdle();
    }
}

TEST_F(GameCenterApi, ALeaderboardReceivesItsScoresThenTheAnswerAndAFailureOnlyTheAnswer)
{
    HostGKScore mine;
    mine.category = "board";
    mine.playerID = "G:local";
    mine.value = (int64_t{1} << 32) + 2;
    mine.formattedValue = "4294967298";
    mine.rank = 2;
    HostGKScore best = mine;
    best.playerID = "G:ann";
    best.rank = 1;
    HostGKScore third = mine;
    third.playerID = "G:bob";
    third.rank = 3;
    script.scores["board"] = {best, mine, third};
    script.titles["board"] = "Best players";
    struct Case
    {
        bool fails;
        const char* answer;
    };
    for (const Case test : {Case{false, "LeaderboardCallbackWrapper(1)"}, Case{true, "LeaderboardCallbackWrapper(0)"}})
    {
        ResetGameCenter();
        script.errors.clear();
        if (test.fails)
            script.errors["loadScores"] = "offline";
        InstallKit();
        ConsoleCapture console;
        Leaderboard* generic = Leaderboard::New();
        GcLeaderboard* board = GcLeaderboard::New(generic);
        kit->HoldCompletions(true);
        board->Internal_LoadScores(Text("board"), 1, 2, 0, 2);
        EXPECT_TRUE(board->Loading());
        EndFrame();
        EXPECT_FALSE(board->Loading());
        EXPECT_EQ(Callbacks(), Log{test.answer});
        EXPECT_EQ(console.Contains("Failed to load scores offline\n"), test.fails);
        if (test.fails)
        {
            EXPECT_EQ(generic->m_Scores->Length(), 0) << "nothing is called on the owner";
            EXPECT_EQ(Utf8(generic->m_Title), "Invalid");
        }
        else
        {
            ASSERT_NE(generic->m_Scores, nullptr);
            ASSERT_EQ(generic->m_Scores->Length(), 2);
            EXPECT_EQ(Utf8(static_cast<Score*>(generic->m_Scores->Elements()[0])->get_userID()), "G:ann");
            auto* local = static_cast<Score*>(generic->m_LocalUserScore);
            EXPECT_EQ(Utf8(local->get_userID()), "G:local");
            EXPECT_EQ(local->get_value(), (int64_t{1} << 32) + 2);
            EXPECT_EQ(generic->m_MaxRange, 3u);
            EXPECT_EQ(Utf8(generic->m_Title), "Best players");
        }
        board->Dispose();
        board->Dispose();
        EXPECT_EQ(board->m_InternalLeaderboard, 0);
    }
}

TEST_F(GameCenterApi, FailedLoadsAreLoggedAndStillAnswered)
{
    script.errors = {{"loadAchievementDescriptions", "no network"}, {"loadAchievements", "no network"}};
    InstallKit();
    ConsoleCapture console;
    GameCenterPlatform::Internal_LoadAchievementDescriptions();
    GameCenterPlatform::Internal_LoadAchievements();
    GameCenterPlatform::Internal_LoadScores(Text("board"));
    EndFrames(3);
    EXPECT_TRUE(console.Contains("Failed to load achievement descriptions no network\n"));
    EXPECT_TRUE(console.Contains("Failed to load achievements no network\n"));
    EXPECT_EQ(Callbacks(), (Log{"AchievementCallbackWrapper(0)", "ScoreLoaderCallbackWrapper(0)",
                                "ClearAchievementDescriptions(0)", "TriggerAchievementDescriptionCallback()"}));
}

TEST_F(GameCenterApi, DescriptionsArriveWithTheirImagesAndOneTriggerAfterTheLast)
{
    HostGKAchievementDescription first;
    first.identifier = "sample.first";
    first.title = "First";
    first.maximumPoints = 10;
    first.image = Image(2, 2);
    HostGKAchievementDescription second = first;
    second.identifier = "sample.second";
    second.image.reset();
    script.descriptions = {first, second};
    InstallKit();
    GameCenterPlatform::Internal_LoadAchievementDescriptions();
    EndFrames(2);
    EXPECT_EQ(Callbacks(), (Log{"ClearAchievementDescriptions(2)", "SetAchievementDescription(0)",
                                "SetAchievementDescription(1)", "SetAchievementDescriptionImage(0)",
                                "TriggerAchievementDescriptionCallback()"}));
    auto* data = GameCenterPlatform::s_adCache->Elements()[0];
    EXPECT_EQ(Utf8(data->get_title()), "First");
    EXPECT_EQ(data->get_points(), 10);
    ASSERT_NE(data->get_image(), nullptr);
    EXPECT_EQ(data->get_image()->get_width(), 2);
}

TEST_F(GameCenterApi, TheStandardViewsArePresentedOnTheRootControllerAndDismissedWhenDone)
{
    InstallKit();
    static HostViewController* s_Root = nullptr;
    static bool s_System50 = true;
    HostViewController root;
    s_Root = &root;
    GameCenterShellHooks hooks;
    hooks.rootViewController = [] { return s_Root; };
    hooks.isSystem50OrLater = [] { return s_System50; };
    SetGameCenterShellHooks(hooks);
    for (const bool system50 : {true, false})
    {
        s_System50 = system50;
        GameCenterPlatform::Internal_ShowAchievementsUI();
        HostGKAchievementViewController* view = GetAchievementWrapper().GetAchievementsView();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(root.GetPresentedViewController(), view);
        view->Finish();
        EXPECT_EQ(root.GetPresentedViewController(), nullptr);
        EXPECT_EQ(GetAchievementWrapper().GetAchievementsView(), nullptr);

        GameCenterPlatform::Internal_ShowSpecificLeaderboardUI(Text("board"), 1);
        HostGKLeaderboardViewController* board = GetLeaderboardWrapper().GetLeaderboardController();
        ASSERT_NE(board, nullptr);
        EXPECT_EQ(board->category, "board");
        EXPECT_EQ(board->timeScope, 1);
        EXPECT_EQ(root.GetPresentedViewController(), board);
        board->Finish();
        EXPECT_EQ(root.GetPresentedViewController(), nullptr);
        EXPECT_EQ(GetLeaderboardWrapper().GetLeaderboardController(), nullptr);
    }
    s_Root = nullptr;
}
} // namespace
} // namespace GameCenterApiTests
