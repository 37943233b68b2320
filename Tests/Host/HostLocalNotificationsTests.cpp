// The application's local notifications: a schedule of copies kept in a file that outlives the
// service, delivery of due notifications as the run loop's clock passes their date, a damaged
// file set aside, and remote registration answered on a later turn.
#include "Kits/Host/HostDisplayLink.h"
#include "Kits/Host/HostLocalNotifications.h"
#include "Kits/Host/HostRunLoop.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
class HostLocalNotificationsTest : public ::testing::Test
{
protected:
    HostLocalNotificationsTest()
        : folder(std::filesystem::temp_directory_path() / ("kesto-notifications-" + std::to_string(getpid())))
    {
        std::filesystem::create_directories(folder);
        path = (folder / "Library" / HostLocalNotificationService::kScheduleFileName).string();
    }
    ~HostLocalNotificationsTest() override { std::filesystem::remove_all(folder); }

    std::unique_ptr<HostLocalNotificationService> NewService()
    {
        auto service = std::make_unique<HostLocalNotificationService>(loop, path);
        service->SetReferenceTimeAtClockZero(1000.0);
        service->SetWarningHandler([this](const std::string& text) { warnings.push_back(text); });
        return service;
    }

    HostLocalNotification Notification(HostLocalNotificationService& service, double fireDate, const char* body)
    {
        HostLocalNotification notification = service.NewNotification();
        notification.fireDate = fireDate;
        notification.alertBody = body;
        return notification;
    }

    std::filesystem::path folder;
    std::string path;
    HostManualClock clock;
    HostRunLoop loop{clock};
    std::vector<std::string> warnings;
};

TEST_F(HostLocalNotificationsTest, DueNotificationsAreDeliveredInDateOrderAsTheClockPasses)
{
    auto service = NewService();
    std::vector<std::string> delivered;
    std::vector<double> times;
    service->SetDeliveryHandler([&](const HostLocalNotification& n) {
        delivered.push_back(*n.alertBody);
        times.push_back(clock.Now());
    });
    service->Schedule(Notification(*service, 1003.0, "third"));
    service->Schedule(Notification(*service, 1002.0, "second"));
    const HostLocalNotification first = Notification(*service, 1001.0, "first");
    service->Schedule(first);
    // Scheduling again replaces it.
    service->Schedule(first);
    ASSERT_EQ(service->GetScheduled().size(), 3u);

    loop.RunTurns(1);
    EXPECT_TRUE(delivered.empty());
    // The loop sleeps until the next date and delivers each when its time has come.
    loop.RunTurns(6);
    EXPECT_EQ(delivered, (std::vector<std::string>{"first", "second", "third"}));
    ASSERT_EQ(times.size(), 3u);
    EXPECT_DOUBLE_EQ(times[0], 1.0);
    EXPECT_DOUBLE_EQ(times[2], 3.0);
    EXPECT_TRUE(service->GetScheduled().empty());
}

TEST_F(HostLocalNotificationsTest, TheScheduleOutlivesTheServiceAndCopiesNameTheOriginal)
{
    uint64_t kept = 0;
    {
        auto service = NewService();
        const HostLocalNotification cancelled = Notification(*service, 2000.0, "cancelled");
        const HostLocalNotification keep = Notification(*service, 3000.0, "kept");
        kept = keep.identifier;
        service->Schedule(cancelled);
        service->Schedule(keep);
        HostLocalNotification copy = service->GetScheduled()[0];
        copy.alertBody = "changed in the copy";
        service->Cancel(copy.identifier);
    }
    auto restarted = NewService();
    const std::vector<HostLocalNotification> scheduled = restarted->GetScheduled();
    ASSERT_EQ(scheduled.size(), 1u);
    EXPECT_EQ(scheduled[0].identifier, kept);
    EXPECT_EQ(scheduled[0].alertBody, "kept");
    EXPECT_DOUBLE_EQ(scheduled[0].fireDate, 3000.0);
    EXPECT_GT(restarted->NewNotification().identifier, kept) << "identifiers are not handed out twice";
    restarted->CancelAll();
    EXPECT_TRUE(NewService()->GetScheduled().empty());
    EXPECT_TRUE(warnings.empty());
}

TEST_F(HostLocalNotificationsTest, ADamagedScheduleIsSetAsideAndTheScheduleStartsEmpty)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path) << "{\"nextIdentifier\": 2, \"notifications\": [{\"identifier\": 1}]}";
    auto service = NewService();
    EXPECT_TRUE(service->GetScheduled().empty());
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("damaged"), std::string::npos) << warnings[0];
    EXPECT_TRUE(std::filesystem::exists(path + ".damaged"));
    service->Schedule(Notification(*service, 5.0, "new"));
    EXPECT_EQ(NewService()->GetScheduled().size(), 1u);
}

TEST_F(HostLocalNotificationsTest, ClassesAreLookedUpByName)
{
    EXPECT_TRUE(HostClassExists("UILocalNotification"));
    EXPECT_TRUE(HostClassExists("UIUserNotificationSettings"));
    EXPECT_FALSE(HostClassExists("GKLocalPlayer"));
    HostSetClassAvailable("UILocalNotification", false);
    EXPECT_FALSE(HostClassExists("UILocalNotification"));
    HostResetClassAvailability();
    EXPECT_TRUE(HostClassExists("UILocalNotification"));
}

TEST_F(HostLocalNotificationsTest, RegistrationIsAnsweredOnTheNextTurn)
{
    auto service = NewService();
    std::vector<std::string> answers;
    service->SetRemoteRegistrationHandlers(
        [&](const std::vector<uint8_t>& token) { answers.push_back("token " + std::to_string(token.size())); },
        [&](const char* description) { answers.push_back(description != nullptr ? description : "(none)"); });
    struct Case
    {
        std::function<void()> configure;
        const char* answer;
    };
    const Case cases[] = {
        {[&] { service->SetRemoteRegistrationToken({1, 2, 3}); }, "token 3"},
        {[&] { service->SetRemoteRegistrationError("offline"); }, "offline"},
        {[&] { service->SetRemoteRegistrationError(""); }, "(none)"},
    };
    for (const Case& test : cases)
    {
        answers.clear();
        test.configure();
        service->RegisterForRemoteNotificationTypes(7);
        EXPECT_TRUE(answers.empty());
        loop.RunTurns(1);
        EXPECT_EQ(answers, std::vector<std::string>{test.answer});
    }
    EXPECT_EQ(service->GetRegistrationCalls().back(), "registerForRemoteNotificationTypes:7");
}
} // namespace
