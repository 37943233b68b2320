#pragma once

#include "Kits/ClassLibrary/System/DateTime.h"
#include "ScriptingAPI/Core/EngineObjects.h"

// Keeps one local reminder pending: three days after the player last changed scene or left the
// game, the device shows the localised "NOTEtwo" text. A reminder is found again by its text.
namespace Game
{
struct NotificationsManager : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(NotificationsManager, KestoEngine::MonoBehaviour)

    static constexpr bool VERBOSE_LOGGING = true;
    static constexpr const char* NOTIFICATIONS_TITLE = "Flipwell";
    static constexpr int32_t DAYS = 3;
    static constexpr int32_t SECONDS = 15;
    static constexpr int32_t NOTIFICATION_INACTIVE_SEVERAL_DAYS_ANDROID_ID = 1;
    static constexpr const char* kReminderToken = "NOTEtwo";
    // Alert, badge and sound.
    static constexpr int32_t kRemoteNotificationTypes = 7;

    static NotificationsManager* _instance;
    static NotificationsManager* get_instance() { return _instance; }

    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, bool, enabled)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, lintra::String*, notificationInactiveSeveralDaysMessage)

    void ctor();

    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Awake)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Start)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, ConfigurePushNotifications)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, SetNotificationsEnabled, bool enabled)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, ClearAllNotifications)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, RetrieveLocalisedMessage)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, ClearInactivityNotification)
    // Whether a scheduled notification has the text; with removeIfFound every such one is
    // cancelled, otherwise the first answers at once and none is.
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, bool, FindIosNotificationWithAlertBody, lintra::String* alertBody,
                          bool removeIfFound)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, ScheduleIosNotification, lintra::String* alertBody,
                          System::DateTime dateTime)
    // Moves the one reminder to three days from now (when reminders are on).
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, ScheduleInactivityNotification)
};
} // namespace Game
