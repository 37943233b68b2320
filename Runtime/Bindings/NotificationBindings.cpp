#include "Runtime/Bindings/NotificationBindings.h"

#include "Platform/iOS/LocalNotifications.h"
#include "Platform/iOS/ReceivedNotifications.h"
#include "Runtime/Bindings/InternalCallRegistry.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "ScriptingAPI/Application/PlatformServices.h"

#include <memory>
#include <vector>

namespace
{
LocalNotificationHandle* HandleOf(KestoEngine::LocalNotification* self)
{
    return self != nullptr ? reinterpret_cast<LocalNotificationHandle*>(self->m_Ptr) : nullptr;
}

void LocalNotification_InitWrapper(KestoEngine::LocalNotification* self)
{
    CheckNotNullOrRaise(self);
    delete HandleOf(self);
    auto* handle = new LocalNotificationHandle();
    CreateLocalNotification(*handle);
    self->m_Ptr = reinterpret_cast<intptr_t>(handle);
}

void LocalNotification_Destroy(KestoEngine::LocalNotification* self)
{
    LocalNotificationHandle* handle = HandleOf(self);
    if (handle == nullptr)
        return;
    self->m_Ptr = 0;
    DestroyLocalNotification(*handle);
    delete handle;
}

void LocalNotification_SetFireDate(KestoEngine::LocalNotification* self, double seconds)
{
    if (LocalNotificationHandle* handle = HandleOf(self))
        SetLocalNotificationFireDate(*handle, seconds);
}

ScriptingString LocalNotification_get_alertBody(KestoEngine::LocalNotification* self)
{
    const LocalNotificationHandle* handle = HandleOf(self);
    const char* body = handle != nullptr ? GetLocalNotificationAlertBody(*handle) : nullptr;
    return body != nullptr ? ScriptingStringNew(body) : nullptr;
}

void LocalNotification_set_alertBody(KestoEngine::LocalNotification* self, ScriptingString text)
{
    LocalNotificationHandle* handle = HandleOf(self);
    if (handle == nullptr)
        return;
    if (ScriptingStringIsNull(text))
        SetLocalNotificationAlertBody(*handle, nullptr);
    else
        SetLocalNotificationAlertBody(*handle, ScriptingStringToUTF8(text).c_str());
}

const LocalNotificationHandle* HandleOrRaise(KestoEngine::LocalNotification* notification)
{
    CheckNotNullOrRaise(notification);
    return HandleOf(notification);
}

void NotificationServices_ScheduleLocalNotification(KestoEngine::LocalNotification* notification)
{
    if (const LocalNotificationHandle* handle = HandleOrRaise(notification))
        ScheduleLocalNotification(*handle);
}

void NotificationServices_CancelLocalNotification(KestoEngine::LocalNotification* notification)
{
    if (const LocalNotificationHandle* handle = HandleOrRaise(notification))
        CancelLocalNotification(*handle);
}

void NotificationServices_CancelAllLocalNotifications()
{
    CancelAllLocalNotifications();
}

lintra::ArrayOf<KestoEngine::LocalNotification*>* NotificationServices_get_scheduledLocalNotifications()
{
    ScriptingClass klass = GetCommonScriptingClasses().localNotification;
    if (klass == nullptr)
        klass = &lintra::ClassStorage<KestoEngine::LocalNotification>();
    std::vector<std::unique_ptr<LocalNotificationHandle>> handles = GetScheduledLocalNotifications();
    const int32_t count = static_cast<int32_t>(handles.size());
    auto* array = static_cast<lintra::ArrayOf<KestoEngine::LocalNotification*>*>(ScriptingArrayNew(klass, count));
    for (int32_t i = 0; i < count; ++i)
    {
        // A new object without its constructor; its finaliser releases the copy it holds.
        auto* wrapper = static_cast<KestoEngine::LocalNotification*>(ScriptingObjectNew(klass));
        wrapper->m_Ptr = reinterpret_cast<intptr_t>(handles[i].release());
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
    RegisterForRemoteNotificationTypes(types);
}
} // namespace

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
