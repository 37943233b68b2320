// What the application delegate hands the engine about notifications: received local and
// remote notifications, the device token and the registration error.
#include "Platform/iOS/ReceivedNotifications.h"
#include "Platform/iOS/ShellInterface.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
HostPropertyListValue Parse(const std::string& json)
{
    HostPropertyListValue value;
    std::string error;
    EXPECT_TRUE(HostParsePropertyListJSON(json.data(), json.size(), value, error)) << error;
    return value;
}

class NotificationInterfaceTest : public ::testing::Test
{
protected:
    void SetUp() override { ResetReceivedNotifications(); }
    void TearDown() override { ResetReceivedNotifications(); }
};

TEST_F(NotificationInterfaceTest, RemotePayloadsAreParsed)
{
    struct Case
    {
        const char* payload;
        const char* alertBody;
        bool showView;
        int32_t badge;
        const char* sound;
        size_t userInfoKeys;
    };
    const Case cases[] = {
        {R"({"aps": {"alert": "Potions are ready", "badge": 3, "sound": "chime.caf"}})", "Potions are ready", true,
         3, "chime.caf", 0},
        {R"({"aps": {"alert": {"body": "Come back", "show-view": false}}, "tile": 12})", "Come back", false, 0, "", 1},
        // A dictionary without "body" leaves the text empty.
        {R"({"aps": {"alert": {"show-view": true}}})", "", true, 0, "", 0},
        // No "aps": an empty record whose user info holds every key.
        {R"({"campaign": "winter", "tile": 4})", "", true, 0, "", 2},
        // Values of the wrong kind are passed over.
        {R"({"aps": {"alert": 5, "badge": "many", "sound": false}})", "", true, 0, "", 0},
    };
    for (const Case& test : cases)
    {
        const HostPropertyListValue payload = Parse(test.payload);
        KestoHandleRemoteNotification(&payload);
        const RemoteNotificationRecord& record = GetReceivedRemoteNotifications().back();
        EXPECT_EQ(record.alertBody, test.alertBody) << test.payload;
        EXPECT_EQ(record.showView, test.showView) << test.payload;
        EXPECT_EQ(record.badge, test.badge) << test.payload;
        EXPECT_EQ(record.soundName, test.sound) << test.payload;
        EXPECT_EQ(record.userInfo ? record.userInfo->members.size() : 0u, test.userInfoKeys) << test.payload;
    }
    EXPECT_EQ(GetReceivedRemoteNotifications().size(), std::size(cases));
    EXPECT_EQ(GetReceivedRemoteNotifications()[1].userInfo->Find("tile")->integer, 12);
}

TEST_F(NotificationInterfaceTest, LocalNotificationsAreCopiedInArrivalOrder)
{
    const HostPropertyListValue first = Parse(R"({"fireDate": 440000000.5, "alertBody": "Daily gift"})");
    const HostPropertyListValue second = Parse(R"({"fireDate": 7})");
    KestoHandleLocalNotification(&first);
    KestoHandleLocalNotification(&second);
    KestoHandleLocalNotification(nullptr);
    const std::vector<ReceivedLocalNotification>& received = GetReceivedLocalNotificationList();
    ASSERT_EQ(received.size(), 2u);
    EXPECT_DOUBLE_EQ(received[0].fireDateSeconds, 440000000.5);
    EXPECT_EQ(received[0].alertBody, "Daily gift");
    EXPECT_DOUBLE_EQ(received[1].fireDateSeconds, 7.0);
    EXPECT_FALSE(received[1].alertBody.has_value());
    ClearReceivedLocalNotifications();
    EXPECT_TRUE(GetReceivedLocalNotificationList().empty());
    ClearReceivedLocalNotifications();
}

TEST_F(NotificationInterfaceTest, SomethingOtherThanADictionaryIsRefusedWithAnError)
{
    ConsoleCapture capture;
    EXPECT_FALSE(AddReceivedRemoteNotification(Parse(R"(["aps"])")));
    EXPECT_FALSE(AddReceivedLocalNotification(Parse(R"("text")")));
    EXPECT_TRUE(GetReceivedRemoteNotifications().empty());
    EXPECT_TRUE(GetReceivedLocalNotificationList().empty());
    EXPECT_TRUE(capture.Contains("Remote notification payload is not a dictionary; ignored"));
    EXPECT_TRUE(capture.Contains("Local notification is not a dictionary; ignored"));
}

TEST_F(NotificationInterfaceTest, TokenAndRegistrationError)
{
    const uint8_t bytes[] = {0xde, 0xad, 0xbe, 0xef};
    const KestoDeviceToken token{bytes, sizeof(bytes)};
    KestoHandleDeviceToken(&token);
    ASSERT_TRUE(GetRemoteNotificationDeviceToken().has_value());
    EXPECT_EQ(*GetRemoteNotificationDeviceToken(), std::vector<uint8_t>(bytes, bytes + 4));

    KestoHandleRegistrationError("The network is down");
    EXPECT_EQ(GetRemoteNotificationError(), "The network is down");
    // An error without a description.
    KestoHandleRegistrationError(nullptr);
    EXPECT_EQ(GetRemoteNotificationError(), "unknown error");

    // A new registration starts without either.
    ClearRemoteNotificationRegistration();
    EXPECT_FALSE(GetRemoteNotificationDeviceToken().has_value());
    EXPECT_EQ(GetRemoteNotificationError(), "");
}
} // namespace
