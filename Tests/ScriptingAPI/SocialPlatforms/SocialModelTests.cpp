// The social model's defaults and texts, and the conversions of the Game Center records:
// 64-bit scores from two 32-bit halves, dates from seconds since 1970.
#include "Kits/ClassLibrary/System/String.h"
#include "ScriptingAPI/SocialPlatforms/GameCenter/GameCenterData.h"
#include "ScriptingAPI/SocialPlatforms/Leaderboard.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <string>

namespace SocialModelTests
{
using namespace KestoEngine::SocialPlatforms;
using namespace KestoEngine::SocialPlatforms::GameCenter;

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

TEST(SocialModel, ScoresJoinTheirHalvesWithTheLowHalfUnsigned)
{
    struct Case
    {
        int32_t low;
        int32_t high;
        int64_t value;
    };
    const Case cases[] = {
        {705032704, 1, 5000000000},
        {-1, 0, 4294967295},
        {-1294967296, 0, 3000000000},
        {0, -1, -4294967296},
        {-1, -1, -1},
    };
    for (const Case& test : cases)
    {
        GcScoreData data{Text("board"), test.low, test.high, 0, Text("5"), Text("G:1"), 3};
        Impl::Score* score = data.ToScore();
        EXPECT_EQ(score->get_value(), test.value) << test.low << " " << test.high;
        EXPECT_EQ(Utf8(score->get_leaderboardID()), "board");
        EXPECT_EQ(Utf8(score->get_userID()), "G:1");
        EXPECT_EQ(score->get_rank(), 3);
    }
}

TEST(SocialModel, RecordDatesCountSecondsFrom1970)
{
    struct Case
    {
        int32_t seconds;
        const char* text;
    };
    const Case cases[] = {
        {0, "01/01/1970 00:00:00"},
        {86400, "01/02/1970 00:00:00"},
        {1000000000, "09/09/2001 01:46:40"},
        {-86400, "12/31/1969 00:00:00"},
    };
    for (const Case& test : cases)
    {
        GcAchievementData achievement{Text("a"), 50.0, 1, 0, test.seconds};
        EXPECT_EQ(achievement.ToAchievement()->get_lastReportedDate().ToText(), test.text);
        GcScoreData score{Text("b"), 1, 0, test.seconds, Text("1"), Text("G:1"), 1};
        EXPECT_EQ(score.ToScore()->get_date().ToText(), test.text);
        EXPECT_EQ(score.ToScore()->get_date().get_Kind(), System::DateTimeKind::Unspecified);
    }
}

TEST(SocialModel, TextsAndDefaultsOfTheModel)
{
    EXPECT_EQ(Utf8(Impl::Leaderboard::New()->ToString()),
              "ID: 'Invalid' Title: 'Invalid' Loading: 'False' Range: [1,10] MaxRange: '0' Scores: '0' UserScope: "
              "'Global' TimeScope: 'AllTime' UserFilter: '0");

    GcAchievementData achievement{Text("first"), 50.5, 1, 0, 1000000000};
    EXPECT_EQ(Utf8(achievement.ToAchievement()->ToString()), "first - 50.5 - True - False - 09/09/2001 01:46:40");

    GcAchievementDescriptionData description{Text("first"), Text("First"), nullptr, Text("Done"), Text("Not yet"), 1, 10};
    Impl::AchievementDescription* converted = description.ToAchievementDescription();
    EXPECT_EQ(Utf8(converted->ToString()), "first - First - Done - Not yet - 10 - True");
    EXPECT_TRUE(converted->get_hidden());

    GcScoreData score{Text("board"), 42, 0, 86400, Text("42"), Text("G:1"), 2};
    EXPECT_EQ(Utf8(score.ToScore()->ToString()),
              "Rank: '2' Value: '42' Category: 'board' PlayerID: 'G:1' Date: '01/02/1970 00:00:00");

    GcUserProfileData friendly{Text("Ann"), Text("G:ann"), 1, nullptr};
    GcUserProfileData stranger{Text("Bob"), Text("G:bob"), 2, nullptr};
    EXPECT_EQ(Utf8(friendly.ToUserProfile()->ToString()), "G:ann - Ann - True - Offline");
    EXPECT_EQ(Utf8(stranger.ToUserProfile()->ToString()), "G:bob - Bob - False - Offline") << "only 1 is a friend";

    auto* defaults = lintra::New<Impl::Achievement>(&lintra::ClassStorage<Impl::Achievement>());
    defaults->ctor();
    EXPECT_EQ(Utf8(defaults->ToString()), "unknown - 0 - False - False - 01/01/0001 00:00:00");

    Impl::Score* fresh = Impl::Score::New(Text("board"), 7);
    EXPECT_EQ(Utf8(fresh->get_userID()), "0");
    EXPECT_EQ(Utf8(fresh->get_formattedValue()), "");
    EXPECT_EQ(fresh->get_rank(), -1);
}

TEST(SocialModel, AddingAProfileOutsideTheArrayIsLoggedAndChangesNothing)
{
    auto* profiles = lintra::NewArrayOf<Impl::UserProfile*>(lintra::ClassOf<Impl::UserProfile*>(), 2);
    GcUserProfileData data{Text("Ann"), Text("G:ann"), 1, nullptr};
    for (const int32_t number : {-1, 2, 100})
    {
        ConsoleCapture console;
        data.AddToArray(profiles, number);
        EXPECT_TRUE(console.Contains("Index number out of bounds when setting user data")) << number;
    }
    EXPECT_EQ(profiles->Elements()[0], nullptr);
    EXPECT_EQ(profiles->Elements()[1], nullptr);
    data.AddToArray(profiles, 1);
    ASSERT_NE(profiles->Elements()[1], nullptr);
    EXPECT_EQ(Utf8(profiles->Elements()[1]->get_id()), "G:ann");
}
} // namespace
} // namespace SocialModelTests
