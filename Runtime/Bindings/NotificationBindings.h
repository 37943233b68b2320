#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// KestoEngine.LocalNotification and NotificationServices over an in-memory schedule: the
// system's notification centre is not part of this shell, so scheduled notifications are kept
// here in the order they were scheduled and never delivered. What the application receives is
// kept by the platform layer (Platform/iOS/ReceivedNotifications.h) until scripts clear it.
void RegisterNotificationBindings();

// One platform local notification.
struct LocalNotificationRecord
{
    // Shared by the copies of one notification, so a listed copy cancels the original.
    uint64_t identifier = 0;
    double fireDateSeconds = 0.0;
    std::optional<std::string> alertBody;
};

// What the schedule holds (copies), for tests and the shell.
const std::vector<LocalNotificationRecord>& GetScheduledLocalNotifications();
int32_t GetRemoteNotificationTypes();
