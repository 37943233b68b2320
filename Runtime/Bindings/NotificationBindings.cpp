#include "Runtime/Bindings/NotificationBindings.h"

#include "Platform/iOS/ReceivedNotifications.h"
#include "Runtime/Bindings/InternalCallRegistry.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "ScriptingAPI/Application/PlatformServices.h"

#include <algorithm>

namespace
{
std::vector<LocalNotificationRecord> s_Scheduled;
uint64_t s_NextIdentifier = 1;
int32_t s_RemoteTypes = 0;

LocalNotificationRecord* RecordOf(KestoEngine::LocalNotification* self)
{
    return self != nullptr ? reinterpret_cast<LocalNotificationRecord*>(self->m_Ptr) : nullptr;
}

void LocalNotification_InitWrapper(KestoEngine::LocalNotification* self)
{
    CheckNotNullOrRaise(self);
    delete RecordOf(self);
    auto* record = new LocalNotificationRecord();
    record->identifier = s_NextIdentifier++;
    self->m_Ptr = reinterpret_cast<intptr_t>(record);
}

void LocalNotification_Destroy(KestoEngine::LocalNotification* self)
{
    LocalNotificationRecord* record = RecordOf(self);
    if (record == nullptr)
        return;
    self->m_Ptr = 0;
    delete record;
}

void LocalNotification_SetFireDate(KestoEngine::LocalNotification* self, double seconds)
{
    if (LocalNotificationRecord* record = RecordOf(self))
        record->fireDateSeconds = seconds;
}

ScriptingString LocalNotification_get_alertBody(KestoEngine::LocalNotification* self)
{
    const LocalNotificationRecord* record = RecordOf(self);
    if (record == nullptr || !record->alertBody)
        return nullptr;
    return ScriptingStringNew(record->alertBody->c_str());
}

void LocalNotification_set_alertBody(KestoEngine::LocalNotification* self, ScriptingString text)
{
    LocalNotificationRecord* record = RecordOf(self);
    if (record == nullptr)
        return;
    if (ScriptingStringIsNull(text))
        record->alertBody.reset();
    else
        record->alertBody = ScriptingStringToUTF8(text);
}

LocalNotificationRecord* NotificationOrRaise(KestoEngine::LocalNotification* notification)
{
    CheckNotNullOrRaise(notification);
    return RecordOf(notification);
}

void EraseFromSchedule(uint64_t identifier)
{
    std::erase_if(s_Scheduled, [identifier](const LocalNotificationRecord& r) { return r.identifier == identifier; });
}

void NotificationServices_ScheduleLocalNotification(KestoEngine::LocalNotification* notification)
{
    const LocalNotificationRecord* record = NotificationOrRaise(notification);
    if (record == nullptr)
        return;
    // Scheduling again replaces the earlier entry, as the system does for the same notification.
    EraseFromSchedule(record->identifier);
    s_Scheduled.push_back(*record);
}

void NotificationServices_CancelLocalNotification(KestoEngine::LocalNotification* notification)
{
    if (const LocalNotificationRecord* record = NotificationOrRaise(notification))
        EraseFromSchedule(record->identifier);
}

void NotificationServices_CancelAllLocalNotifications()
{
    s_Scheduled.clear();
}

lintra::ArrayOf<KestoEngine::LocalNotification*>* NotificationServices_get_scheduledLocalNotifications()
{
    ScriptingClass klass = GetCommonScriptingClasses().localNotification;
    if (klass == nullptr)
        klass = &lintra::ClassStorage<KestoEngine::LocalNotification>();
    const int32_t count = static_cast<int32_t>(s_Scheduled.size());
    auto* array = static_cast<lintra::ArrayOf<KestoEngine::LocalNotification*>*>(ScriptingArrayNew(klass, count));
    for (int32_t i = 0; i < count; ++i)
    {
        // A new object without its constructor, holding a copy of the scheduled notification.
        auto* wrapper = static_cast<KestoEngine::LocalNotification*>(ScriptingObjectNew(klass));
        wrapper->m_Ptr = reinterpret_cast<intptr_t>(new LocalNotificationRecord(s_Scheduled[i]));
        ScriptingArraySetObject(array, i, wrapper);
    }
    return array;
}

void NotificationServices_ClearLocalNotifications()
{
    ClearReceivedLocalNotifications();
}

void NotificationServices_RegisterForRemoteNotificationTypes(int32_t types)
{
    // A new registration starts without the token or error of an earlier one.
    ClearRemoteNotificationRegistration();
    s_RemoteTypes = types;
}
} // namespace

const std::vector<LocalNotificationRecord>& GetScheduledLocalNotifications()
{
    return s_Scheduled;
}

int32_t GetRemoteNotificationTypes()
{
    return s_RemoteTypes;
}

void RegisterNotificationBindings()
{
    RegisterInternalCall("KestoEngine.LocalNotification::InitWrapper", &LocalNotification_InitWrapper);
    RegisterInternalCall("KestoEngine.LocalNotification::Destroy", &LocalNotification_Destroy);
    RegisterInternalCall("KestoEngine.LocalNotification::SetFireDate", &LocalNotification_SetFireDate);
    RegisterInternalCall("KestoEngine.LocalNotification::get_alertBody", &LocalNotification_get_alertBody);
    RegisterInternalCall("KestoEngine.LocalNotification::set_alertBody", &LocalNotification_set_alertBody);
    RegisterInternalCall("KestoEngine.NotificationServices::ScheduleLocalNotification",
                         &NotificationServices_ScheduleLocalNotification);
    RegisterInternalCall("KestoEngine.NotificationServices::CancelLocalNotification",
                         &NotificationServices_CancelLocalNotification);
    RegisterInternalCall("KestoEngine.NotificationServices::CancelAllLocalNotifications",
                         &NotificationServices_CancelAllLocalNotifications);
    RegisterInternalCall("KestoEngine.NotificationServices::get_scheduledLocalNotifications",
                         &NotificationServices_get_scheduledLocalNotifications);
    RegisterInternalCall("KestoEngine.NotificationServices::ClearLocalNotifications",
                         &NotificationServices_ClearLocalNotifications);
    RegisterInternalCall("KestoEngine.NotificationServices::RegisterForRemoteNotificationTypes",
                         &NotificationServices_RegisterForRemoteNotificationTypes);
}
