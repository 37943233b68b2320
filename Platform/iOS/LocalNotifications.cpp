#include "Platform/iOS/LocalNotifications.h"

#include "Platform/iOS/ReceivedNotifications.h"
#include "Runtime/Foundation/Log/LogSink.h"

namespace
{
constexpr const char* kLocalNotificationClass = "UILocalNotification";
constexpr const char* kUserNotificationSettingsClass = "UIUserNotificationSettings";

int32_t g_RegisteredTypes = -1;
} // namespace

void CreateLocalNotification(LocalNotificationHandle& handle)
{
    handle.notification.reset();
    if (HostClassExists(kLocalNotificationClass))
        handle.notification = std::make_unique<HostLocalNotification>(HostSharedLocalNotifications().NewNotification());
}

void DestroyLocalNotification(LocalNotificationHandle& handle)
{
    handle.notification.reset();
}

void SetLocalNotificationFireDate(LocalNotificationHandle& handle, double seconds)
{
    if (handle.notification)
        handle.notification->fireDate = seconds;
}

const char* GetLocalNotificationAlertBody(const LocalNotificationHandle& handle)
{
    if (!handle.notification || !handle.notification->alertBody)
        return nullptr;
    return handle.notification->alertBody->c_str();
}

void SetLocalNotificationAlertBody(LocalNotificationHandle& handle, const char* text)
{
    if (!handle.notification)
        return;
    if (text == nullptr)
        handle.notification->alertBody.reset();
    else
        handle.notification->alertBody = text;
}

void ScheduleLocalNotification(const LocalNotificationHandle& handle)
{
    if (handle.notification)
        HostSharedLocalNotifications().Schedule(*handle.notification);
}

void CancelLocalNotification(const LocalNotificationHandle& handle)
{
    if (handle.notification)
        HostSharedLocalNotifications().Cancel(handle.notification->identifier);
}

void CancelAllLocalNotifications()
{
    HostLocalNotificationService& service = HostSharedLocalNotifications();
    if (service.RespondsToScheduledLocalNotifications())
        service.CancelAll();
}

std::vector<std::unique_ptr<LocalNotificationHandle>> GetScheduledLocalNotifications()
{
    std::vector<std::unique_ptr<LocalNotificationHandle>> handles;
    HostLocalNotificationService& service = HostSharedLocalNotifications();
    if (!service.RespondsToScheduledLocalNotifications())
        return handles;
    for (HostLocalNotification& scheduled : service.GetScheduled())
    {
        auto handle = std::make_unique<LocalNotificationHandle>();
        handle->notification = std::make_unique<HostLocalNotification>(std::move(scheduled));
        handles.push_back(std::move(handle));
    }
    return handles;
}

void RegisterForRemoteNotificationTypes(int32_t types)
{
    ClearRemoteNotificationRegistration();
    HostLocalNotificationService& service = HostSharedLocalNotifications();
    g_RegisteredTypes = types;
    if (service.RespondsToRegisterForRemoteNotifications() && HostClassExists(kUserNotificationSettingsClass))
    {
        service.RegisterUserNotificationSettings(types);
        service.RegisterForRemoteNotifications();
        return;
    }
    service.RegisterForRemoteNotificationTypes(types);
}

int32_t GetRegisteredRemoteNotificationTypes()
{
    return g_RegisteredTypes;
}

void ResetRegisteredRemoteNotificationTypes()
{
    g_RegisteredTypes = -1;
}

HostPropertyListValue LocalNotificationToPropertyList(const HostLocalNotification& notification)
{
    HostPropertyListValue dictionary;
    HostPropertyListValue fireDate;
    fireDate.kind = HostPropertyListValue::Kind::Real;
    fireDate.real = notification.fireDate;
    dictionary.members["fireDate"] = fireDate;
    if (notification.alertBody)
        dictionary.members["alertBody"] = HostPropertyListValue::MakeString(*notification.alertBody);
    return dictionary;
}

void InstallLocalNotificationWarnings()
{
    HostSharedLocalNotifications().SetWarningHandler([](const std::string& message) {
        ReportLogMessage(message.c_str(), 0, __FILE__, __LINE__, kLogModeWarning, 0);
    });
}
