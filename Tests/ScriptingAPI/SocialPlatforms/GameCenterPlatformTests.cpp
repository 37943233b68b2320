// The social platform played end to end against the scripted game-services framework: sign-in
// filling the local user, friends, achievements, descriptions and leaderboards answered through
// the stored callbacks at the ends of frames, the answers given at once when nobody is signed
// in, and what the layer's bad calls leave behind.
#include "Kits/ClassLibrary/System/LambdaDelegate.h"
#include "Kits/ClassLibrary/System/String.h"
#include "Kits/Host/HostDevice.h"
#include "Kits/Host/HostGameKit.h"
#include "Kits/Lintra/LintraClassInit.h"
#include "Kits/Lintra/LintraHeap.h"
#include "Platform/iOS/GameCenter/AchievementWrapper.h"
#include "Platform/iOS/GameCenter/GameCenterCallbacks.h"
#include "Platform/iOS/GameCenter/GameCenterPlatformState.h"
#include "Platform/iOS/GameCenter/GameKitClasses.h"
#include "Platform/iOS/GameCenter/LeaderboardWrapper.h"
#include "Platform/iOS/GameCenter/PlayerWrapper.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Textures/Texture2D.h"
#include "ScriptingAPI/SocialPlatforms/GameCenter/GameCenterPlatform.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Tests/Support/ScriptManagerSetup.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace GameCenterPlatformTests
{
using namespace KestoEngine::SocialPlatforms;
using namespace KestoEngine::SocialPlatforms::GameCenter;
using KestoEngine::SocialPlatforms::Impl::Leaderboard;
using KestoEngine::SocialPlatforms::Impl::LocalUser;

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

HostImage Image(int32_t width, int32_t height)
{
    KestoEngine::Texture2D* texture = Impl::NewTexture(width, height);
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

// What the callbacks of a test received, in order: "true", "false" or "<class>[<length>]".
std::vector<std::string> g_Answers;

std::string ArrayText(lintra::Array* array)
{
    if (array == nullptr)
        return "null";
    return std::string(array->klass->element->klass->name) + "[" + std::to_string(array->Length()) + "]";
}

BoolCallback* BoolListener(const char* name)
{
    return System::DelegateFromLambda<BoolCallback>([name](bool result) {
        g_Answers.push_back(std::string(name) + " " + (result ? "true" : "false"));
    });
}

template <class Callback, class Element>
Callback* ArrayListener(const char* name)
{
    return System::DelegateFromLambda<Callback>([name](lintra::ArrayOf<Element*>* result) {
        g_Answers.push_back(std::string(name) + " " + ArrayText(result));
    });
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
    // The platform keeps its loads for the whole run; a test's loads end with the test.
    for (int32_t i = 0; i < GameCenterPlatform::m_GcBoards->get_Count(); ++i)
        GameCenterPlatform::m_GcBoards->get_Item(i)->Dispose();
    GameCenterPlatform::StaticConstructor();
    GameCenterPlatform::CallbackLog().clear();
    g_Answers.clear();
}

class GameCenterPlatformTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_PreviousScriptManager = GetGlobalManagerIfExists(kMonoManagerSlot);
        EnsureScriptManagerOverTestAssemblies();
        ResetGameCenter();
        HostDeviceDescription device;
        device.systemVersion = "8.1";
        SetHostDeviceDescription(device);
        script.localPlayer = Player("G:42", "Ada", false, Image(8, 4));
        script.underage = true;
        script.friendIDs = {"G:ann", "G:bob"};
        script.players = {Player("G:ann", "Ann", true, Image(4, 4)), Player("G:bob", "Bob", true, std::nullopt)};
        platform = GameCenterPlatform::New();
    }
    void TearDown() override
    {
        if (kit != nullptr)
            kit->WaitUntilIdle();
        ResetGameCenter();
        kit.reset();
        ResetHostDeviceDescription();
        DynamicArray<Object*> textures(kMemTempAlloc);
        FindObjectsOfClass(::Texture2D::kClassID, &textures, true);
        for (Object* texture : textures)
            DestroyObjectChecked(texture, true);
        if (m_PreviousScriptManager == nullptr)
        {
            if (::Object* made = GetGlobalManagerIfExists(kMonoManagerSlot))
                DeleteObject(made);
            SetGlobalManager(kMonoManagerSlot, nullptr);
        }
    }

    void InstallKit()
    {
        kit = std::make_shared<HostGameKit>(script);
        HostInstallGameKit(kit);
    }
    void EndFrames(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            if (kit != nullptr)
                kit->WaitUntilIdle();
            GetPlayerLoopHooks().gameCenterStep();
        }
    }
    void SignIn()
    {
        InstallKit();
        platform->Authenticate(platform->get_localUser(), BoolListener("signed in"));
        EndFrames(2);
        ASSERT_EQ(g_Answers, std::vector<std::string>{"signed in true"});
        g_Answers.clear();
        kit->WaitUntilIdle();
    }

    HostGameKitScript script;
    std::shared_ptr<HostGameKit> kit;
    GameCenterPlatform* platform = nullptr;
    ::Object* m_PreviousScriptManager = nullptr;
};

TEST_F(GameCenterPlatformTest, SigningInCallsBackOnceAfterTheAnswerWithTheLocalUserFilled)
{
    InstallKit();
    LocalUser* user = platform->get_localUser();
    EXPECT_EQ(Utf8(user->ToString()), "0 - Uninitialized - False - Offline");
    EXPECT_FALSE(user->get_authenticated());
    platform->Authenticate(user, BoolListener("signed in"));
    EXPECT_TRUE(g_Answers.empty()) << "the framework answers later";
    EndFrames(4);
    EXPECT_EQ(g_Answers, std::vector<std::string>{"signed in true"});
    EXPECT_EQ(platform->get_localUser(), user);
    EXPECT_TRUE(user->get_authenticated());
    EXPECT_TRUE(user->get_underage());
    EXPECT_EQ(Utf8(user->get_userName()), "Ada");
    EXPECT_EQ(Utf8(user->get_id()), "G:42");
    ASSERT_NE(user->get_image(), nullptr);
    EXPECT_EQ(user->get_image()->get_width(), 8);
    EXPECT_EQ(Utf8(user->ToString()), "G:42 - Ada - False - Offline");
}

TEST_F(GameCenterPlatformTest, FriendsReachTheLocalUserBeforeTheCallbackAndAnUnchangedCountKeepsTheArray)
{
    SignIn();
    static int32_t s_FriendsSeen = -1;
    s_FriendsSeen = -1;
    platform->LoadFriends(platform->get_localUser(), System::DelegateFromLambda<BoolCallback>([](bool result) {
        s_FriendsSeen = GameCenterPlatform::m_LocalUser->get_friends()->Length();
        g_Answers.push_back(result ? "friends true" : "friends false");
    }));
    EndFrames(3);
    EXPECT_EQ(g_Answers, std::vector<std::string>{"friends true"});
    EXPECT_EQ(s_FriendsSeen, 2);
    lintra::ArrayOf<IUserProfile*>* friends = platform->get_localUser()->get_friends();
    ASSERT_EQ(friends->Length(), 2);
    EXPECT_EQ(Utf8(friends->Elements()[0]->ToString()), "G:ann - Ann - True - Offline");

    UserProfileArray* cached = GameCenterPlatform::s_friends;
    GameCenterPlatform::ClearFriends(2);
    EXPECT_EQ(GameCenterPlatform::s_friends, cached);
    GameCenterPlatform::ClearFriends(3);
    EXPECT_NE(GameCenterPlatform::s_friends, cached);
    EXPECT_EQ(GameCenterPlatform::s_friends->Length(), 3);
}

TEST_F(GameCenterPlatformTest, NotSignedInEveryCheckedRequestAnswersAtOnceWithoutAskingTheFramework)
{
    InstallKit();
    auto* ids = lintra::NewArrayOf<lintra::String*>(lintra::ClassOf<lintra::String*>(), 1);
    ids->Elements()[0] = Text("G:ann");
    struct Case
    {
        const char* name;
        std::function<void()> call;
        std::string answer;
    };
    const Case cases[] = {
        {"ReportProgress", [&] { platform->ReportProgress(Text("first"), 50.0, BoolListener("progress")); },
         "progress false"},
        {"ReportScore", [&] { platform->ReportScore(10, Text("board"), BoolListener("score")); }, "score false"},
        {"LoadScores(board)", [&] { platform->LoadScores(Leaderboard::New(), BoolListener("board")); }, "board false"},
        {"LoadAchievements",
         [&] { platform->LoadAchievements(ArrayListener<AchievementsCallback, IAchievement>("achievements")); },
         "achievements Achievement[0]"},
        {"LoadAchievementDescriptions",
         [&] {
             platform->LoadAchievementDescriptions(
                 ArrayListener<DescriptionsCallback, IAchievementDescription>("descriptions"));
         },
         "descriptions AchievementDescription[0]"},
        {"LoadScores(category)",
         [&] { platform->LoadScores(Text("board"), ArrayListener<ScoresCallback, IScore>("scores")); },
         "scores Score[0]"},
        {"LoadUsers", [&] { platform->LoadUsers(ids, ArrayListener<UsersCallback, IUserProfile>("users")); },
         "users UserProfile[0]"},
    };
    for (const Case& test : cases)
    {
        g_Answers.clear();
        ConsoleCapture console;
        test.call();
        EXPECT_EQ(g_Answers, std::vector<std::string>{test.answer}) << test.name;
        EXPECT_TRUE(console.Contains("Must authenticate first")) << test.name;
    }
    ConsoleCapture console;
    EXPECT_FALSE(platform->GetLoading(Leaderboard::New()));
    EXPECT_TRUE(console.Contains("Must authenticate first"));
    kit->WaitUntilIdle();
    EXPECT_TRUE(kit->GetCalls().empty());
    EndFrames(2);
    EXPECT_EQ(GameCenterPlatform::s_ProgressCallback, nullptr) << "nothing was stored";
}

TEST_F(GameCenterPlatformTest, ALeaderboardLoadFillsItsBoardThenAnswersAndAFilterAsksForThosePlayers)
{
    HostGKScore mine;
    mine.category = "board";
    mine.playerID = "G:42";
    mine.value = 5000000000;
    mine.formattedValue = "5000000000";
    mine.rank = 2;
    HostGKScore best = mine;
    best.playerID = "G:ann";
    best.rank = 1;
    script.scores["board"] = {best, mine};
    script.titles["board"] = "Best players";
    SignIn();

    struct Case
    {
        bool filtered;
        int32_t rangeLocation;
        int32_t rangeLength;
        int32_t playerScope;
        size_t playerIDs;
        int32_t scores;
    };
    // A filter asks for its players with the range 1..10 and the global scope.
    for (const Case test : {Case{false, 1, 20, 1, 0, 2}, Case{true, 1, 10, 0, 1, 1}})
    {
        g_Answers.clear();
        Leaderboard* board = platform->CreateLeaderboard();
        board->set_id(Text("board"));
        board->set_range(Range{1, 20});
        board->set_timeScope(TimeScope::Week);
        board->set_userScope(UserScope::FriendsOnly);
        if (test.filtered)
        {
            auto* ids = lintra::NewArrayOf<lintra::String*>(lintra::ClassOf<lintra::String*>(), 1);
            ids->Elements()[0] = Text("G:ann");
            board->SetUserFilter(ids);
        }
        kit->HoldCompletions(true);
        platform->LoadScores(board, BoolListener("board"));
        EXPECT_TRUE(platform->GetLoading(board));
        EXPECT_FALSE(platform->GetLoading(Leaderboard::New())) << "a board never loaded";
        GcLeaderboard* load = GameCenterPlatform::m_GcBoards->get_Item(GameCenterPlatform::m_GcBoards->get_Count() - 1);
        ASSERT_NE(load->m_InternalLeaderboard, 0);
        const auto* handle = reinterpret_cast<const GcLeaderboardHandle*>(load->m_InternalLeaderboard);
        EXPECT_EQ(handle->leaderboard->rangeLocation, test.rangeLocation);
        EXPECT_EQ(handle->leaderboard->rangeLength, test.rangeLength);
        EXPECT_EQ(handle->leaderboard->timeScope, 1);
        EXPECT_EQ(handle->leaderboard->playerScope, test.playerScope);
        EXPECT_EQ(handle->leaderboard->playerIDs.size(), test.playerIDs);
        EndFrames(2);
        EXPECT_FALSE(platform->GetLoading(board));
        EXPECT_EQ(g_Answers, std::vector<std::string>{"board true"});
        EXPECT_EQ(Utf8(board->get_title()), "Best players");
        ASSERT_EQ(board->get_scores()->Length(), test.scores);
        EXPECT_EQ(Utf8(board->get_scores()->Elements()[0]->ToString()).substr(0, 54),
                  "Rank: '1' Value: '5000000000' Category: 'board' Player");
        EXPECT_EQ(static_cast<Impl::Score*>(board->get_localUserScore())->get_value(), 5000000000);
        EXPECT_EQ(board->get_maxRange(), 2u);
    }
}

TEST_F(GameCenterPlatformTest, ASecondRequestBeforeTheAnswerReplacesTheFirstCallback)
{
    HostGKAchievement achievement;
    achievement.identifier = "first";
    achievement.percentComplete = 25.0;
    script.achievements = {achievement};
    SignIn();
    kit->HoldCompletions(true);
    platform->LoadAchievements(ArrayListener<AchievementsCallback, IAchievement>("earlier"));
    platform->LoadAchievements(ArrayListener<AchievementsCallback, IAchievement>("later"));
    EndFrames(4);
    // Each of the two loads answers, and each answer goes to the newer callback alone.
    EXPECT_EQ(g_Answers, (std::vector<std::string>{"later Achievement[1]", "later Achievement[1]"}));
}

TEST_F(GameCenterPlatformTest, ADescriptionsLoadOfTheSameCountRefillsTheArrayAnEarlierCallerHolds)
{
    HostGKAchievementDescription first;
    first.identifier = "first";
    first.title = "First";
    first.maximumPoints = 10;
    script.descriptions = {first};
    SignIn();
    static lintra::ArrayOf<IAchievementDescription*>* s_Received[2] = {};
    static int32_t s_Calls = 0;
    s_Calls = 0;
    auto* listener = System::DelegateFromLambda<DescriptionsCallback>(
        [](lintra::ArrayOf<IAchievementDescription*>* loaded) { s_Received[s_Calls++ % 2] = loaded; });
    platform->LoadAchievementDescriptions(listener);
    EndFrames(2);
    ASSERT_EQ(s_Calls, 1);
    IAchievementDescription* before = s_Received[0]->Elements()[0];
    platform->LoadAchievementDescriptions(listener);
    EndFrames(2);
    ASSERT_EQ(s_Calls, 2);
    EXPECT_EQ(s_Received[1], s_Received[0]) << "the same array";
    EXPECT_NE(s_Received[0]->Elements()[0], before) << "refilled";
    EXPECT_EQ(Utf8(s_Received[0]->Elements()[0]->ToString()).substr(0, 15), "first - First -");
}

TEST_F(GameCenterPlatformTest, BadCallsFromTheLayerAreLoggedAndChangeNothing)
{
    auto* texture = Impl::NewTexture(2, 2);
    GameCenterPlatform::ClearFriends(3);
    GcUserProfileData ann{Text("Ann"), Text("G:ann"), 1, nullptr};
    GameCenterPlatform::SetFriends(ann, 0);
    GameCenterPlatform::ClearAchievementDescriptions(1);
    GcAchievementDescriptionData description{Text("first"), Text("First"), nullptr, Text("a"), Text("b"), 0, 5};
    GameCenterPlatform::SetAchievementDescription(description, 0);
    struct Case
    {
        const char* name;
        std::function<void()> call;
        const char* message;
    };
    const Case cases[] = {
        {"SetFriendImage(5)", [&] { GameCenterPlatform::SetFriendImage(texture, 5); },
         "User number out of bounds when setting image"},
        {"SetUserImage(-1)", [&] { GameCenterPlatform::SetUserImage(texture, -1); },
         "User number out of bounds when setting image"},
        {"SetFriends(3)", [&] { GameCenterPlatform::SetFriends(ann, 3); },
         "Index number out of bounds when setting user data"},
        {"SetAchievementDescription(1)", [&] { GameCenterPlatform::SetAchievementDescription(description, 1); },
         "Achievement description number out of bounds when setting description"},
        {"SetAchievementDescriptionImage(-1)", [&] { GameCenterPlatform::SetAchievementDescriptionImage(texture, -1); },
         "Achievement description number out of bounds when setting image"},
    };
    UserProfileArray* friends = GameCenterPlatform::s_friends;
    Impl::UserProfile* first = friends->Elements()[0];
    Impl::AchievementDescription* cachedDescription = GameCenterPlatform::s_adCache->Elements()[0];
    for (const Case& test : cases)
    {
        ConsoleCapture console;
        test.call();
        EXPECT_TRUE(console.Contains(test.message)) << test.name << ": " << console.Text();
    }
    EXPECT_EQ(GameCenterPlatform::s_friends, friends);
    EXPECT_EQ(friends->Elements()[0], first);
    EXPECT_EQ(first->get_image(), nullptr);
    EXPECT_EQ(friends->Elements()[1], nullptr);
    EXPECT_EQ(friends->Elements()[2], nullptr);
    EXPECT_EQ(GameCenterPlatform::s_adCache->Length(), 1);
    EXPECT_EQ(GameCenterPlatform::s_adCache->Elements()[0], cachedDescription);

    // A missing photo gets a new 76 x 76 stand-in.
    ConsoleCapture console;
    GameCenterPlatform::SetFriendImage(nullptr, 0);
    EXPECT_TRUE(console.Contains("Invalid texture when setting user image"));
    ASSERT_NE(first->get_image(), nullptr);
    EXPECT_EQ(first->get_image()->get_width(), 76);
    EXPECT_EQ(first->get_image()->get_height(), 76);

    // Without stored callbacks the answers do nothing.
    GameCenterPlatform::TriggerFriendsCallbackWrapper(1);
    GameCenterPlatform::TriggerUsersCallbackWrapper();
    GameCenterPlatform::TriggerAchievementDescriptionCallback();
    GameCenterPlatform::AchievementCallbackWrapper(nullptr);
    GameCenterPlatform::ScoreLoaderCallbackWrapper(nullptr);
    GameCenterPlatform::ProgressCallbackWrapper(1);
    GameCenterPlatform::ScoreCallbackWrapper(1);
    GameCenterPlatform::LeaderboardCallbackWrapper(1);
    GameCenterPlatform::TriggerResetAchievementCallback(1);
    GameCenterPlatform::AuthenticateCallbackWrapper(1);
    EXPECT_TRUE(g_Answers.empty());
}

TEST_F(GameCenterPlatformTest, EmptyResultsAreLoggedAndStillDelivered)
{
    GameCenterPlatform::s_AchievementDescriptionLoaderCallback =
        ArrayListener<DescriptionsCallback, IAchievementDescription>("descriptions");
    GameCenterPlatform::s_AchievementLoaderCallback = ArrayListener<AchievementsCallback, IAchievement>("achievements");
    GameCenterPlatform::s_ScoreLoaderCallback = ArrayListener<ScoresCallback, IScore>("scores");
    ConsoleCapture console;
    GameCenterPlatform::ClearAchievementDescriptions(0);
    GameCenterPlatform::TriggerAchievementDescriptionCallback();
    GameCenterPlatform::AchievementCallbackWrapper(
        lintra::NewArrayOf<GcAchievementData>(lintra::ClassOf<GcAchievementData>(), 0));
    GameCenterPlatform::ScoreLoaderCallbackWrapper(lintra::NewArrayOf<GcScoreData>(lintra::ClassOf<GcScoreData>(), 0));
    EXPECT_TRUE(console.Contains("No achivevement descriptions returned"));
    EXPECT_TRUE(console.Contains("No achivevements returned"));
    EXPECT_EQ(g_Answers, (std::vector<std::string>{"descriptions AchievementDescription[0]",
                                                   "achievements Achievement[0]", "scores Score[0]"}));
}
} // namespace
} // namespace GameCenterPlatformTests
