// The daily-login check under a fixed clock and time zone, the Reversi level reservations and
// the potion counts.
#include "Game/Shell/GameClock.h"
#include "Tests/GameShell/GameShellFixture.h"

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

using Game::GameManager;
using System::DateTime;
using System::DateTimeKind;

namespace
{
// Five hours behind universal time, no daylight saving: local midnight is not the day's change.
class TimeZoneForTest
{
public:
    explicit TimeZoneForTest(const char* zone)
    {
        if (const char* old = std::getenv("TZ"))
            m_Old = old;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~TimeZoneForTest()
    {
        if (m_Old)
            setenv("TZ", m_Old->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    std::optional<std::string> m_Old;
};

DateTime Utc(int32_t day, int32_t hour, int32_t minute)
{
    return DateTime::New(2026, 5, day, hour, minute, 0, DateTimeKind::Utc);
}
} // namespace

TEST_F(GameShellTest, TheDailyCheckCountsCalendarDaysInUniversalTime)
{
    TimeZoneForTest zone("EST5");
    GameManager* game = NewGameManager();
    game->currentSceneName = Text("World");
    game->dailyLoginCount = 2;
    game->totalDailyLoginCount = 4;
    game->totalDailyPLAYCount = 4;
    game->CurrentDailyPlayCount = 3;
    game->currentWorldColourID = 2;
    game->potions->Elements()[0] = 14;
    game->firstPlayDateTime = Utc(1, 12, 0).ToLocalTime();

    // 22:00 and 01:30 UTC are 17:00 and 20:30 of one local day, yet a day apart in universal time.
    game->lastPlayTime = Utc(10, 22, 0).ToLocalTime();
    Game::SetGameClockForTesting(Utc(11, 1, 30));
    game->CheckDailyLogin();
    EXPECT_EQ(game->dailyLoginCount, 3);
    EXPECT_EQ(game->totalDailyLoginCount, 5);
    EXPECT_EQ(game->totalDailyPLAYCount, 5);
    EXPECT_EQ(game->CurrentDailyPlayCount, 0);
    EXPECT_FALSE(game->isFirstDay);
    EXPECT_TRUE(game->get_qualifiesForDailyPotionsOnReturn());
    EXPECT_EQ(game->lastPlayTime, Utc(11, 1, 30).ToLocalTime());
    EXPECT_EQ(game->daysSinceFirstPlay, 10);
    EXPECT_EQ(Utf8(game->triggerWorldPopupWithThisID), "AlertPopUp_5GiftyPotions");
    EXPECT_TRUE(LoggedLine("[CheckDailyLogin] Should go to daily login scene - rewards are still available"));
    EXPECT_FALSE(LoggedLine("[CheckDailyLogin] Days since last play greater than 1."));

    // Three days away.
    ClearLog();
    Game::SetGameClockForTesting(Utc(14, 9, 0));
    game->CheckDailyLogin();
    EXPECT_EQ(game->dailyLoginCount, 0);
    EXPECT_EQ(game->totalDailyLoginCount, 5);
    EXPECT_EQ(game->lastPlayTime, Utc(14, 9, 0).ToLocalTime());
    EXPECT_TRUE(LoggedLine("[CheckDailyLogin] Days since last play greater than 1."));
    EXPECT_TRUE(LoggedLine("[ReturnToLastViewedScene] currentSceneName is World"));
    EXPECT_TRUE(LoggedLine("[CheckDailyLogin] dailyLoginCount: 2, totalDailyLoginCount: 5, daysSinceLastPlay: 3") ||
                LoggedLine("[CheckDailyLogin] dailyLoginCount: 3, totalDailyLoginCount: 5, daysSinceLastPlay: 3"));

    // A clock set back takes no branch: nothing but the play count moves.
    ClearLog();
    const int32_t plays = game->CurrentPlayCountFOREVER;
    game->CurrentDailyPlayCount = 2;
    Game::SetGameClockForTesting(Utc(12, 9, 0));
    game->CheckDailyLogin();
    EXPECT_EQ(game->dailyLoginCount, 0);
    EXPECT_EQ(game->CurrentDailyPlayCount, 2);
    EXPECT_EQ(game->lastPlayTime, Utc(14, 9, 0).ToLocalTime());
    EXPECT_EQ(game->CurrentPlayCountFOREVER, plays + 1);
    EXPECT_TRUE(LoggedLine("[CheckDailyLogin] dayDifference: -2"));
    EXPECT_FALSE(LoggedLine("[CheckDailyLogin] Days since last play greater than 1."));
}

TEST_F(GameShellTest, TheFirstEverStartCountsAsTheSameDay)
{
    TimeZoneForTest zone("EST5");
    Game::SetGameClockForTesting(Utc(20, 23, 50));
    GameManager* game = NewGameManager();
    game->CheckDailyLogin();
    EXPECT_EQ(game->dailyLoginCount, 0);
    EXPECT_EQ(game->totalDailyLoginCount, 0);
    EXPECT_EQ(game->totalDailyPLAYCount, 1);
    EXPECT_EQ(game->CurrentDailyPlayCount, 1);
    EXPECT_EQ(game->CurrentPlayCountFOREVER, 1);
    EXPECT_TRUE(game->isFirstDay);
    EXPECT_EQ(Utf8(game->triggerWorldPopupWithThisID), "");
}

TEST_F(GameShellTest, TheGiftPotionsOpenOnTheWorldMapOrWaitForIt)
{
    Game::SetGameClockForTesting(Utc(20, 12, 0));
    GameManager* game = NewGameManager();
    game->lastPlayTime = Utc(19, 12, 0).ToLocalTime();
    game->potions->Elements()[0] = 14;
    game->set_qualifiesForDailyPotionsOnReturn(true);
    game->CheckDailyPotionsExternal();
    EXPECT_TRUE(LoggedLine("[CheckDailyLogin] Storing popup to open later.."));
    EXPECT_EQ(Utf8(game->triggerWorldPopupWithThisID), "AlertPopUp_5GiftyPotions");
    EXPECT_FALSE(game->get_qualifiesForDailyPotionsOnReturn());

    // Full lives: nothing queued.
    game->triggerWorldPopupWithThisID = Text("");
    game->potions->Elements()[0] = 15;
    game->CurrentDailyPlayCount = 0;
    game->checkDailyPotions(1);
    EXPECT_EQ(Utf8(game->triggerWorldPopupWithThisID), "");
}

TEST_F(GameShellTest, DropletsMakePotionsAndLivesStayWithinTheirBounds)
{
    GameManager* game = NewGameManager();
    struct Case
    {
        int32_t droplets;
        std::vector<int32_t> potion;
    };
    for (const Case& c : {Case{11, {3, 4}}, Case{4, {1, 2}}, Case{7, {2, 2}}, Case{8, {2, 4}}, Case{9, {3, 0}},
                          Case{0, {0, 0}}})
        EXPECT_EQ(Values(game->converdropletsIntoPotionNumber(c.droplets)), c.potion) << c.droplets;

    struct Bound
    {
        int32_t before;
        bool add;
        int32_t after;
    };
    for (const Bound& b : {Bound{2, false, 0}, Bound{5, false, 2}, Bound{98, true, 99}, Bound{96, true, 99},
                           Bound{90, true, 93}})
    {
        game->potions->Elements()[0] = b.before;
        b.add ? game->AddLivesPotions() : game->MinusLivesPotions();
        EXPECT_EQ(game->potions->Elements()[0], b.after) << b.before;
    }
    game->potions->Elements()[0] = 10;
    EXPECT_EQ(game->ReturnLivesPotion(), 3);

    game->MinusReversiSpecialPotions(1);
    EXPECT_EQ(game->potions->Elements()[2], 0);
    EXPECT_EQ(game->reversiSpecialPotionsActivated->Elements()[1], 1);
}

TEST_F(GameShellTest, ATileKeepsItsReversiLevelAndLevelNineGrantsAPotionOnce)
{
    GameManager* game = NewGameManager();
    game->activeTile->Elements()[0] = 1;
    game->activeTile->Elements()[1] = 2;
    game->reversiLevelProgress = 5;
    game->CalculateReversiLevel();
    EXPECT_EQ(game->GetReversiServedLevel(), 5);
    EXPECT_EQ(game->GetreversiLevelProgress(), 6);
    EXPECT_EQ(GameManager::Cell(game->reversiReservedLevelTiles, 1, 2), 5);
    // Played again after a loss: the same level, no advance.
    game->CalculateReversiLevel();
    EXPECT_EQ(game->GetReversiServedLevel(), 5);
    EXPECT_EQ(game->GetreversiLevelProgress(), 6);
    EXPECT_EQ(Values(game->getNextReversiLevelIDForTile(1, 2)), (std::vector<int32_t>{5, 1}));
    EXPECT_EQ(Values(game->getNextReversiLevelIDForTile(0, 0)), (std::vector<int32_t>{6, 0}));

    // A tile already at the top level gets the current number without advancing it.
    game->activeTile->Elements()[0] = 4;
    GameManager::Cell(game->world, 4, 2) = 6;
    game->CalculateReversiLevel();
    EXPECT_EQ(game->GetReversiServedLevel(), 6);
    EXPECT_EQ(game->GetreversiLevelProgress(), 6);
    game->ClearReversiReservedTile();
    EXPECT_EQ(GameManager::Cell(game->reversiReservedLevelTiles, 4, 2), 6);
    game->activeTile->Elements()[0] = 1;
    game->ClearReversiReservedTile();
    EXPECT_EQ(GameManager::Cell(game->reversiReservedLevelTiles, 1, 2), 0);

    game->activeTile->Elements()[0] = 0;
    game->activeTile->Elements()[1] = 0;
    game->reversiLevelProgress = 9;
    game->CalculateReversiLevel();
    EXPECT_EQ(game->GetReversiServedLevel(), 9);
    EXPECT_EQ(game->potions->Elements()[1], 3);
    EXPECT_EQ(game->reversiSpecialPotions->Elements()[0], 1);
    EXPECT_EQ(game->reversiSpecialPotionsActivated->Elements()[0], 1);
    EXPECT_EQ(game->shouldActivateReversiSpecialPotionsThisTime->Elements()[0], 1);
    game->CalculateReversiLevel();
    EXPECT_EQ(game->potions->Elements()[1], 3);
    EXPECT_EQ(game->reversiSpecialPotions->Elements()[0], 1);
}

TEST_F(GameShellTest, WithNoActiveTileTheTileStateIsABareTilesWithAWarning)
{
    GameManager* game = NewGameManager();
    EXPECT_EQ(game->GetActiveTile(), -1);
    EXPECT_EQ(game->GetReversiActiveTileState(), 0);
    EXPECT_TRUE(LoggedContaining("[GetReversiActiveTileState] No active tile (-1, -1)"));
    const int32_t progress = game->reversiLevelProgress;
    game->CalculateReversiLevel();
    EXPECT_EQ(game->reversiLevelProgress, progress);

    game->activeTile->Elements()[0] = 2;
    game->activeTile->Elements()[1] = 3;
    GameManager::Cell(game->world, 2, 3) = 4;
    EXPECT_EQ(game->GetReversiActiveTileState(), 5);
}
