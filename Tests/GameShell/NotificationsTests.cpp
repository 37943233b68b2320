// The inactivity reminder kept three days ahead of the last scene change, the option that turns
// it off, finding reminders by their text, and the push client's start.
#include "Game/Shell/AndroidLocalNotifications.h"
#include "Game/Shell/CSVReader.h"
#include "Game/Shell/ConfigParams.h"
#include "Game/Shell/GameClock.h"
#include "Game/Shell/NotificationsManager.h"
#include "Game/Shell/PushHandler.h"
#include "Kits/Services/GameThrive.h"
#include "Kits/Host/HostLocalNotifications.h"
#include "Platform/iOS/LocalNotifications.h"
#include "Runtime/Bindings/NotificationBindings.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "ScriptingAPI/Application/PlatformServices.h"
#include "Tests/GameShell/GameShellFixture.h"

#include <string>
#include <vector>

namespace NotificationsTests
{
using Game::NotificationsManager;
using System::DateTime;
using System::DateTimeKind;

namespace
{
// Seconds from the platform's reference date (2001-01-01 UTC) to the date-time in universal time.
double PlatformSeconds(DateTime utc)
{
    return utc.Subtract(DateTime::New(2001, 1, 1, 0, 0, 0, DateTimeKind::Utc)).get_TotalSeconds();
}

// What the application has scheduled, in fire-date order.
std::vector<HostLocalNotification> GetScheduled()
{
    return HostSharedLocalNotifications().GetScheduled();
}

class NotificationsTest : public GameShellTest
{
protected:
    void SetUp() override
    {
        GameShellTest::SetUp();
        KestoEngine::NotificationServices::CancelAllLocalNotifications();
        AddTextResource(Game::CSVReader::kTablePath, "NOTEtwo,Come back to your world,Vuelve a tu mundo\n");
        game = NewGameManager();
        game->LOCALISATION_LANGUAGE = 1;
        game->get_gameObject()->AddComponent<Game::CSVReader>()->Start();
        manager = NewObject("NotificationsManager")->AddComponent<NotificationsManager>();
    }
    void TearDown() override
    {
        KestoEngine::NotificationServices::CancelAllLocalNotifications();
        GameShellTest::TearDown();
    }

    Game::GameManager* game = nullptr;
    NotificationsManager* manager = nullptr;
};
} // namespace

TEST_F(NotificationsTest, TwoSceneChangesLeaveOneReminderThreeDaysAfterTheSecond)
{
    game->set_notificationsOn(true);
    EXPECT_TRUE(LoggedLine("[Notifications] SetNotificationsEnabled(True)"));
    Game::SetGameClockForTesting(DateTime::New(2026, 5, 10, 9, 0, 0, DateTimeKind::Utc));
    game->GoToWorldScene();
    const DateTime second = DateTime::New(2026, 5, 10, 9, 0, 40, DateTimeKind::Utc);
    Game::SetGameClockForTesting(second);
    game->GoToStartScene();

    const std::vector<HostLocalNotification> scheduled = GetScheduled();
    ASSERT_EQ(scheduled.size(), 1u);
    EXPECT_EQ(scheduled[0].alertBody, "Come back to your world");
    EXPECT_DOUBLE_EQ(scheduled[0].fireDate, PlatformSeconds(second.AddDays(3)));
    EXPECT_TRUE(LoggedLine("[Notifications] ScheduleInactivityNotification, date: " +
                           second.ToLocalTime().AddDays(3).ToText()));

    // In the player's language; the reminder of the old text goes when found by it.
    game->LOCALISATION_LANGUAGE = 2;
    game->GoToHelpScene();
    EXPECT_EQ(GetScheduled().size(), 1u) << "the help screen leaves the reminder alone";
    game->GoToStartScene();
    ASSERT_EQ(GetScheduled().size(), 2u) << "a reminder is found again only by its text";
    EXPECT_EQ(GetScheduled()[1].alertBody, "Vuelve a tu mundo");

    ClearLog();
    game->set_notificationsOn(false);
    EXPECT_TRUE(LoggedLine("[Notifications] Clearing all notifications."));
    EXPECT_TRUE(GetScheduled().empty());
    game->GoToStartScene();
    EXPECT_TRUE(GetScheduled().empty()) << "with the option off nothing is scheduled";
}

TEST_F(NotificationsTest, FindingByTextCancelsOnlyWhenAsked)
{
    const DateTime when = DateTime::New(2026, 6, 1, 0, 0, 0, DateTimeKind::Utc);
    manager->ScheduleIosNotification(Text("Come back"), when);
    manager->ScheduleIosNotification(Text("Something else"), when);
    manager->ScheduleIosNotification(Text("Come back"), when.AddDays(1));

    EXPECT_TRUE(manager->FindIosNotificationWithAlertBody(Text("Come back"), false));
    EXPECT_EQ(GetScheduled().size(), 3u);
    EXPECT_FALSE(manager->FindIosNotificationWithAlertBody(Text("Nothing"), true));
    EXPECT_TRUE(manager->FindIosNotificationWithAlertBody(Text("Come back"), true));
    ASSERT_EQ(GetScheduled().size(), 1u);
    EXPECT_EQ(GetScheduled()[0].alertBody, "Something else");
}

// With localisation off (or no table) the reminder keeps its text, empty at first, and is
// still scheduled.
TEST_F(NotificationsTest, WithoutLocalisationTheReminderKeepsItsText)
{
    game->LOCALISATION_ENABLED = false;
    manager->SetNotificationsEnabled(true);
    manager->ScheduleInactivityNotification();
    ASSERT_EQ(GetScheduled().size(), 1u);
    EXPECT_EQ(GetScheduled()[0].alertBody, "");
}

TEST_F(NotificationsTest, StartRegistersForRemoteNotificationsAndTheOtherPlatformStaysInert)
{
    manager->Start();
    EXPECT_EQ(GetRegisteredRemoteNotificationTypes(), 7);
    EXPECT_FALSE(Game::AndroidLocalNotifications::CanCreateNotifications());
}

// A second manager in a later scene gives way to the first.
TEST_F(NotificationsTest, TheFirstManagerStays)
{
    EXPECT_EQ(NotificationsManager::get_instance(), manager);
    KestoEngine::GameObject* copy = NewObject("NotificationsManager copy");
    const int32_t copyID = copy->GetInstanceID();
    copy->AddComponent<NotificationsManager>();
    EndFrame();
    EXPECT_EQ(NotificationsManager::get_instance(), manager);
    EXPECT_EQ(FindObjectByInstanceID(copyID), nullptr);
}

TEST_F(GameShellTest, PushStartsWithTheLiveAccountAndLogsWhatArrives)
{
    UseServices(true);
    auto* push = NewObject("PushHandler")->AddComponent<Game::PushHandler>();
    push->Start();
    const std::vector<std::string> expected = {
        "Using GameThrive Live config.",
        std::string("GameThrive App ID set to: ") + Game::ConfigParams::LIVE_GAMETHRIVE_APP_ID,
        std::string("GameThrive Google Project ID set to: ") + Game::ConfigParams::LIVE_GOOGLE_PROJECT_ID,
    };
    std::vector<std::string> lines;
    for (const std::string& line : Logged())
        if (line.rfind("[Services]", 0) != 0)
            lines.push_back(line);
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(Kits::GetPushInitRecord().appId, Game::ConfigParams::LIVE_GAMETHRIVE_APP_ID);
    EXPECT_TRUE(Kits::GetPushInitRecord().hasCallback);
    RunServiceFrame();
    EXPECT_TRUE(LoggedLine("HandleNotification: Your world map misses you"));
}
} // namespace NotificationsTests
