#pragma once

#include "Kits/Host/HostBundlePropertyList.h"
#include "Kits/Host/HostLocalNotifications.h"

#include <cstdint>
#include <memory>
#include <vector>

// The engine's layer over the application's local notifications and remote registration.
// A handle holds one "UILocalNotification" (owned), or nothing on a platform without that
// class, where every operation on it does nothing. Main thread.

struct LocalNotificationHandle
{
    std::unique_ptr<HostLocalNotification> notification;
};

void CreateLocalNotification(LocalNotificationHandle& handle);
void DestroyLocalNotification(LocalNotificationHandle& handle);
// Seconds since 1 January 2001, UTC.
void SetLocalNotificationFireDate(LocalNotificationHandle& handle, double seconds);
// Null when the handle is empty or no body is set.
const char* GetLocalNotificationAlertBody(const LocalNotificationHandle& handle);
// Null clears the body.
void SetLocalNotificationAlertBody(LocalNotificationHandle& handle, const char* text);
void ScheduleLocalNotification(const LocalNotificationHandle& handle);
void CancelLocalNotification(const LocalNotificationHandle& handle);
void CancelAllLocalNotifications();
// One new handle per scheduled notification, holding a copy; empty when the application does
// not answer scheduledLocalNotifications.
std::vector<std::unique_ptr<LocalNotificationHandle>> GetScheduledLocalNotifications();

// Types: Badge 1, Sound 2, Alert 4. Clears the stored token and error first; on system 8 and
// later it goes through user-notification settings, before that it is direct.
void RegisterForRemoteNotificationTypes(int32_t types);
// -1 until the first registration.
int32_t GetRegisteredRemoteNotificationTypes();
void ResetRegisteredRemoteNotificationTypes();

// A local notification as the application delegate hands it on: a dictionary with "fireDate"
// (seconds since 1 January 2001) and "alertBody" when set.
HostPropertyListValue LocalNotificationToPropertyList(const HostLocalNotification& notification);

// Warnings of the application's notification service go to the log.
void InstallLocalNotificationWarnings();
