// The rate popup's rule, in its order, with the three answers and the clock: the reminder's wait
// counted on the game clock, and the seconds held to the save's 32-bit range past 2038.
#include "Game/Shell/ConfigParams.h"
#include "Game/Shell/GameClock.h"
#include "Game/Shell/GameManager.h"
#include "Game/Shell/RatePopupHandler.h"
#include "Tests/GameShell/GameShellFixture.h"

#include <limits>

namespace RatePopupHandlerTests
{
using Game::RatePopupHandler;
using System::DateTime;
using System::DateTimeKind;

DateTime Utc(int32_t year, int32_t minute)
{
    return DateTime::New(year, 6, 1, 12, minute, 0, DateTimeKind::Utc);
}

class RatePopupTest : public GameShellTest
{
protected:
    void SetUp() override
    {
        GameShellTest::SetUp();
        m_Required = Game::ConfigParams::ratePopupLevelCompletionsRequired;
        m_Minutes = Game::ConfigParams::ratePopupRemindTimeMinutes;
        Game::ConfigParams::ratePopupLevelCompletionsRequired = 5;
        Game::ConfigParams::ratePopupRemindTimeMinutes = 30;
        game = NewGameManager();
        Game::SetGameClockForTesting(Utc(2026, 0));
    }
    void TearDown() override
    {
        Game::SetGameClockForTesting(std::nullopt);
        Game::ConfigParams::ratePopupLevelCompletionsRequired = m_Required;
        Game::ConfigParams::ratePopupRemindTimeMinutes = m_Minutes;
        GameShellTest::TearDown();
    }

    Game::GameManager* game = nullptr;

private:
    int32_t m_Required = 0;
    int32_t m_Minutes = 0;
};

TEST_F(RatePopupTest, TheRuleAsksAfterEnoughWinsAndOnceTheReminderHasWaited)
{
    game->reversiLevelsWon = 4;
    EXPECT_FALSE(RatePopupHandler::ShouldShowRatePopup());
    EXPECT_TRUE(LoggedContaining("[RatePopup] Not enough levels completed."));
    game->reversiLevelsWon = 5;
    EXPECT_TRUE(RatePopupHandler::ShouldShowRatePopup());
    EXPECT_TRUE(LoggedContaining("[RatePopup] minutesSinceRemindPressed: "));

    auto* handler = NewObject("RatePopup")->AddComponent<RatePopupHandler>();
    handler->rateLaterSelected();
    EXPECT_EQ(game->remindMeLaterPressTime, RatePopupHandler::GetDateAsSeconds(Utc(2026, 0)));
    Game::SetGameClockForTesting(Utc(2026, 29));
    EXPECT_FALSE(RatePopupHandler::ShouldShowRatePopup());
    Game::SetGameClockForTesting(Utc(2026, 31));
    EXPECT_TRUE(RatePopupHandler::ShouldShowRatePopup());

    // Rated or declined, never again; the first of the two messages wins.
    game->appRatingSubmitted = true;
    game->rateNoThanksSelected = true;
    EXPECT_FALSE(RatePopupHandler::ShouldShowRatePopup());
    EXPECT_TRUE(LoggedContaining("[RatePopup] Yes already selected previously."));
    EXPECT_FALSE(LoggedContaining("[RatePopup] No Thanks was selected previously."));
}

TEST_F(RatePopupTest, TheAnswersSetTheirFieldsOfTheGameState)
{
    auto* handler = NewObject("RatePopup")->AddComponent<RatePopupHandler>();
    handler->rateNeverSelected();
    EXPECT_TRUE(game->rateNoThanksSelected);
    handler->rateNowSelected();
    EXPECT_TRUE(game->appRatingSubmitted);
    EXPECT_TRUE(LoggedContaining("[RatePopup] rateNowSelected()"));
}

TEST_F(RatePopupTest, SecondsCountFromEightHoursAfterTheEpochAndStopAtThe32BitRange)
{
    struct Case
    {
        DateTime date;
        int64_t expected;
    };
    const Case cases[] = {
        {DateTime::New(1970, 1, 1, 8, 0, 0, DateTimeKind::Utc), 0},
        {DateTime::New(1970, 1, 1, 9, 0, 1, DateTimeKind::Utc), 3601},
        {DateTime::New(1970, 1, 1, 0, 0, 0, DateTimeKind::Utc), -8 * 3600},
        // 2^31 - 1 seconds from the origin fall on 2038-01-19 11:14:07.
        {DateTime::New(2038, 1, 19, 11, 14, 7, DateTimeKind::Utc), std::numeric_limits<int32_t>::max()},
        {DateTime::New(2038, 1, 19, 11, 14, 8, DateTimeKind::Utc), std::numeric_limits<int32_t>::max()},
        {DateTime::New(2100, 1, 1, 0, 0, 0, DateTimeKind::Utc), std::numeric_limits<int32_t>::max()},
        {DateTime::New(1, 1, 1, 0, 0, 0, DateTimeKind::Utc), std::numeric_limits<int32_t>::min()},
    };
    for (const Case& entry : cases)
        EXPECT_EQ(RatePopupHandler::GetDateAsSeconds(entry.date), entry.expected) << entry.date.get_Ticks();
    // A reminder pressed before the range's end still reads as waited long enough after it.
    game->reversiLevelsWon = 5;
    game->remindMeLaterPressTime = RatePopupHandler::GetDateAsSeconds(DateTime::New(2038, 1, 19, 10, 0, 0, DateTimeKind::Utc));
    Game::SetGameClockForTesting(Utc(2040, 0));
    EXPECT_TRUE(RatePopupHandler::ShouldShowRatePopup());
}
} // namespace RatePopupHandlerTests
