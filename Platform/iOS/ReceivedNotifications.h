#pragma once

#include "Kits/Host/HostBundlePropertyList.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// What the application delegate receives about notifications, kept for scripts: local
// notifications that arrived (copies, in arrival order), remote notifications parsed from their
// payload, the device token and the registration error. On this platform a local notification
// is a property-list dictionary ("fireDate": seconds since 1 January 2001, "alertBody": text),
// and a remote payload a property-list dictionary as the push service sends it. Main thread.

struct ReceivedLocalNotification
{
    double fireDateSeconds = 0.0;
    std::optional<std::string> alertBody;
};

struct RemoteNotificationRecord
{
    std::string alertBody;
    bool showView = true;
    int32_t badge = 0;
    std::string soundName;
    // Every top-level key but "aps", with its value; none when there is no such key.
    std::optional<HostPropertyListValue> userInfo;
};

// False (with an error logged, nothing appended) when the value is no dictionary.
bool AddReceivedLocalNotification(const HostPropertyListValue& notification);
bool AddReceivedRemoteNotification(const HostPropertyListValue& payload);
const std::vector<ReceivedLocalNotification>& GetReceivedLocalNotificationList();
const std::vector<RemoteNotificationRecord>& GetReceivedRemoteNotifications();
void ClearReceivedLocalNotifications();

void SetRemoteNotificationDeviceToken(const uint8_t* bytes, size_t size);
const std::optional<std::vector<uint8_t>>& GetRemoteNotificationDeviceToken();
// Null stores "unknown error".
void SetRemoteNotificationError(const char* description);
const std::string& GetRemoteNotificationError();
// Before a new registration: no token and no error.
void ClearRemoteNotificationRegistration();

// Forgets everything received (tests, a player that starts over).
void ResetReceivedNotifications();
