// The engine's local notifications over the application's service: handles hold copies, a
// listed copy cancels the original, a platform without the class leaves handles empty, and
// remote registration takes the system's path after clearing the last outcome.
#include "Kits/Host/HostDevice.h"
#include "Kits/Host/HostDisplayLink.h"
#include "Kits/Host/HostLocalNotifications.h"
#include "Kits/Host/HostRunLoop.h"
#include "Platform/iOS/LocalNotifications.h"
#include "Platform/iOS/ReceivedNotifications.h"
#include "Platform/iOS/ShellInterface.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
class PlatformLocalNotifications : public ::testing::Test
{
protected:
    PlatformLocalNotifications() : service(loop, std::string())
    {
        HostSetSharedLocalNotifications(&service);
        ResetReceivedNotifications();
        ResetRegisteredRemoteNotificationTypes();
    }
    ~PlatformLocalNotifications() override
    {
        HostSetSharedLocalNotifications(nullptr);
        HostResetClassAvailability();
        ResetHostDeviceDescription();
        ResetReceivedNotifications();
        ResetRegisteredRemoteNotificationTypes();
    }

    HostManualClock clock;
    HostRunLoop loop{clock};
    HostLocalNotificationService service;
};

TEST_F(PlatformLocalNotifications, HandlesScheduleCopiesAndAListedCopyCancelsTheOriginal)
{
    LocalNotificationHandle wake;
    CreateLocalNotification(wake);
    ASSERT_TRUE(wake.notification);
    EXPECT_EQ(GetLocalNotificationAlertBody(wake), nullptr);
    SetLocalNotificationAlertBody(wake, "Wake up");
    SetLocalNotificationFireDate(wake, 500.0);
    LocalNotificationHandle later;
    CreateLocalNotification(later);
    SetLocalNotificationFireDate(later, 900.0);
    ScheduleLocalNotification(later);
    ScheduleLocalNotification(wake);

    auto listed = GetScheduledLocalNotifications();
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_STREQ(GetLocalNotificationAlertBody(*listed[0]), "Wake up");
    EXPECT_EQ(GetLocalNotificationAlertBody(*listed[1]), nullptr);
    // Changing the copy leaves the scheduled one alone; cancelling it cancels the original.
    SetLocalNotificationAlertBody(*listed[0], nullptr);
    CancelLocalNotification(*listed[0]);
    ASSERT_EQ(service.GetScheduled().size(), 1u);
    EXPECT_EQ(service.GetScheduled()[0].identifier, later.notification->identifier);

    // Without scheduledLocalNotifications the list is empty and cancel-all does nothing.
    service.SetRespondsToScheduledLocalNotifications(false);
    EXPECT_TRUE(GetScheduledLocalNotifications().empty());
    CancelAllLocalNotifications();
    EXPECT_EQ(service.GetScheduled().size(), 1u);
    service.SetRespondsToScheduledLocalNotifications(true);
    CancelAllLocalNotifications();
    EXPECT_TRUE(service.GetScheduled().empty());
    DestroyLocalNotification(wake);
    EXPECT_FALSE(wake.notification);
}

TEST_F(PlatformLocalNotifications, WithoutTheClassEveryHandleIsEmpty)
{
    HostSetClassAvailable("UILocalNotification", false);
    LocalNotificationHandle handle;
    CreateLocalNotification(handle);
    EXPECT_FALSE(handle.notification);
    SetLocalNotificationAlertBody(handle, "ignored");
    SetLocalNotificationFireDate(handle, 1.0);
    ScheduleLocalNotification(handle);
    CancelLocalNotification(handle);
    EXPECT_EQ(GetLocalNotificationAlertBody(handle), nullptr);
    EXPECT_TRUE(service.GetScheduled().empty());
}

TEST_F(PlatformLocalNotifications, RegistrationFollowsTheSystemAndClearsTheLastOutcomeFirst)
{
    struct Case
    {
        const char* version;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {"8.1", {"registerUserNotificationSettings:7", "registerForRemoteNotifications"}},
        {"7.1", {"registerForRemoteNotificationTypes:7"}},
    };
    const uint8_t oldToken[] = {9, 9};
    for (const Case& test : cases)
    {
        HostLocalNotificationService fresh(loop, std::string());
        HostSetSharedLocalNotifications(&fresh);
        fresh.SetRemoteRegistrationHandlers(
            [](const std::vector<uint8_t>& token) {
                const KestoDeviceToken data{token.data(), token.size()};
                KestoHandleDeviceToken(&data);
            },
            [](const char* description) { KestoHandleRegistrationError(description); });
        HostDeviceDescription device;
        device.systemVersion = test.version;
        SetHostDeviceDescription(device);
        SetRemoteNotificationDeviceToken(oldToken, sizeof(oldToken));
        SetRemoteNotificationError("old failure");
        EXPECT_EQ(GetRegisteredRemoteNotificationTypes(), -1);

        fresh.SetRemoteRegistrationError("");
        RegisterForRemoteNotificationTypes(7);
        EXPECT_EQ(fresh.GetRegistrationCalls(), test.calls) << test.version;
        EXPECT_EQ(GetRegisteredRemoteNotificationTypes(), 7);
        EXPECT_FALSE(GetRemoteNotificationDeviceToken().has_value());
        EXPECT_TRUE(GetRemoteNotificationError().empty());
        loop.RunTurns(1);
        EXPECT_EQ(GetRemoteNotificationError(), "unknown error") << "a failure without a description";

        fresh.SetRemoteRegistrationToken({1, 2, 3});
        RegisterForRemoteNotificationTypes(7);
        loop.RunTurns(1);
        ASSERT_TRUE(GetRemoteNotificationDeviceToken().has_value());
        EXPECT_EQ(GetRemoteNotificationDeviceToken()->size(), 3u);
        HostSetSharedLocalNotifications(&service);
        ResetRegisteredRemoteNotificationTypes();
    }
}
} // namespace
