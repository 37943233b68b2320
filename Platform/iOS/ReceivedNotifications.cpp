#include "Platform/iOS/ReceivedNotifications.h"

#include "Platform/iOS/ShellInterface.h"
#include "Runtime/Foundation/Log/LogSink.h"

#include <algorithm>
#include <limits>

namespace
{
using Kind = HostPropertyListValue::Kind;

struct NotificationState
{
    std::vector<ReceivedLocalNotification> local;
    std::vector<RemoteNotificationRecord> remote;
    std::optional<std::vector<uint8_t>> deviceToken;
    std::string registrationError;
};

NotificationState g_Notifications;

bool IsDictionary(const HostPropertyListValue& value, const char* what)
{
    if (value.kind == Kind::Dictionary)
        return true;
    const std::string message = std::string(what) + " is not a dictionary; ignored";
    ReportLogMessage(message.c_str(), 0, __FILE__, __LINE__, kLogModeError, 0);
    return false;
}

void ReadAps(const HostPropertyListValue& aps, RemoteNotificationRecord& record)
{
    if (aps.kind != Kind::Dictionary)
        return;
    if (const HostPropertyListValue* alert = aps.Find("alert"))
    {
        if (alert->kind == Kind::Dictionary)
        {
            const HostPropertyListValue* body = alert->Find("body");
            if (body != nullptr && body->kind == Kind::String)
                record.alertBody = body->text;
            const HostPropertyListValue* showView = alert->Find("show-view");
            if (showView != nullptr && showView->kind == Kind::Boolean)
                record.showView = showView->boolean;
        }
        else if (alert->kind == Kind::String)
        {
            record.alertBody = alert->text;
        }
    }
    const HostPropertyListValue* badge = aps.Find("badge");
    if (badge != nullptr && badge->kind == Kind::Integer)
        record.badge = static_cast<int32_t>(
            std::clamp<int64_t>(badge->integer, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
    const HostPropertyListValue* sound = aps.Find("sound");
    if (sound != nullptr && sound->kind == Kind::String)
        record.soundName = sound->text;
}
} // namespace

bool AddReceivedLocalNotification(const HostPropertyListValue& notification)
{
    if (!IsDictionary(notification, "Local notification"))
        return false;
    ReceivedLocalNotification copy;
    const HostPropertyListValue* fireDate = notification.Find("fireDate");
    if (fireDate != nullptr && fireDate->kind == Kind::Real)
        copy.fireDateSeconds = fireDate->real;
    else if (fireDate != nullptr && fireDate->kind == Kind::Integer)
        copy.fireDateSeconds = static_cast<double>(fireDate->integer);
    const HostPropertyListValue* body = notification.Find("alertBody");
    if (body != nullptr && body->kind == Kind::String)
        copy.alertBody = body->text;
    g_Notifications.local.push_back(std::move(copy));
    return true;
}

bool AddReceivedRemoteNotification(const HostPropertyListValue& payload)
{
    if (!IsDictionary(payload, "Remote notification payload"))
        return false;
    RemoteNotificationRecord record;
    for (const auto& [key, value] : payload.members)
    {
        if (key == "aps")
        {
            ReadAps(value, record);
            continue;
        }
        if (!record.userInfo)
            record.userInfo = HostPropertyListValue();
        record.userInfo->members[key] = value;
    }
    g_Notifications.remote.push_back(std::move(record));
    return true;
}

const std::vector<ReceivedLocalNotification>& GetReceivedLocalNotificationList()
{
    return g_Notifications.local;
}

const std::vector<RemoteNotificationRecord>& GetReceivedRemoteNotifications()
{
    return g_Notifications.remote;
}

void ClearReceivedLocalNotifications()
{
    g_Notifications.local.clear();
}

void SetRemoteNotificationDeviceToken(const uint8_t* bytes, size_t size)
{
    g_Notifications.deviceToken = bytes != nullptr ? std::vector<uint8_t>(bytes, bytes + size) : std::vector<uint8_t>();
}

const std::optional<std::vector<uint8_t>>& GetRemoteNotificationDeviceToken()
{
    return g_Notifications.deviceToken;
}

void SetRemoteNotificationError(const char* description)
{
    g_Notifications.registrationError = description != nullptr && description[0] != '\0' ? description : "unknown error";
}

const std::string& GetRemoteNotificationError()
{
    return g_Notifications.registrationError;
}

void ClearRemoteNotificationRegistration()
{
    g_Notifications.deviceToken.reset();
    g_Notifications.registrationError.clear();
}

void ResetReceivedNotifications()
{
    g_Notifications = NotificationState();
}

extern "C" {
void KestoHandleLocalNotification(const void* notification)
{
    if (notification != nullptr)
        AddReceivedLocalNotification(*static_cast<const HostPropertyListValue*>(notification));
}

void KestoHandleRemoteNotification(const void* payload)
{
    if (payload != nullptr)
        AddReceivedRemoteNotification(*static_cast<const HostPropertyListValue*>(payload));
}

void KestoHandleDeviceToken(const void* token)
{
    if (token == nullptr)
        return;
    const KestoDeviceToken& data = *static_cast<const KestoDeviceToken*>(token);
    SetRemoteNotificationDeviceToken(data.bytes, data.size);
}

void KestoHandleRegistrationError(const void* error)
{
    SetRemoteNotificationError(static_cast<const char*>(error));
}
}
