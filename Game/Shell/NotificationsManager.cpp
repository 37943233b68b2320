#include "Game/Shell/NotificationsManager.h"

#include "Game/Shell/AndroidLocalNotifications.h"
#include "Game/Shell/CSVReader.h"
#include "Game/Shell/ConfigParams.h"
#include "Game/Shell/GameClock.h"
#include "Game/Shell/GameLog.h"
#include "Game/Shell/GameManager.h"
#include "Kits/ClassLibrary/System/String.h"
#include "Kits/Lintra/LintraHeap.h"
#include "ScriptingAPI/Application/PlatformServices.h"
#include "ScriptingAPI/Core/GameObject.h"

namespace Game
{
// clang-format off
LINTRA_CLASS(NotificationsManager, "Assembly-CSharp.dll", "", "NotificationsManager", KestoEngine::MonoBehaviour, lintra::kClassPublic)
    LINTRA_STATIC_FIELD(_instance, lintra::kFieldPrivate)
    LINTRA_CTOR(ctor)
LINTRA_END()
// clang-format on

NotificationsManager* NotificationsManager::_instance = nullptr;

namespace
{
void NotificationsLog(const std::string& line)
{
    if (NotificationsManager::VERBOSE_LOGGING)
        GameLog(line);
}
} // namespace

void NotificationsManager::ctor()
{
    MonoBehaviour::ctor();
    notificationInactiveSeveralDaysMessage = System::StringMembers::Empty();
}

void NotificationsManager::Awake()
{
    if (_instance != nullptr && _instance != this)
    {
        KestoEngine::Object::Destroy(get_gameObject());
        return;
    }
    _instance = this;
    KestoEngine::Object::DontDestroyOnLoad(get_gameObject());
}

void NotificationsManager::Start()
{
    ConfigurePushNotifications();
    AndroidLocalNotifications::Startup(GameText(ConfigParams::APP_BUNDLE_ID));
}

void NotificationsManager::ConfigurePushNotifications()
{
    KestoEngine::NotificationServices::RegisterForRemoteNotificationTypes(
        static_cast<KestoEngine::RemoteNotificationType>(kRemoteNotificationTypes));
}

void NotificationsManager::SetNotificationsEnabled(bool value)
{
    enabled = value;
    NotificationsLog(std::string("[Notifications] SetNotificationsEnabled(") + BoolText(value) + ")");
    if (!value)
        ClearAllNotifications();
}

void NotificationsManager::ClearAllNotifications()
{
    NotificationsLog("[Notifications] Clearing all notifications.");
    KestoEngine::NotificationServices::CancelAllLocalNotifications();
    KestoEngine::NotificationServices::ClearLocalNotifications();
}

void NotificationsManager::RetrieveLocalisedMessage()
{
    GameManager* game = GameManager::instance;
    if (game == nullptr || !game->LOCALISATION_ENABLED)
        return;
    if (CSVReader* table = game->GetComponent<CSVReader>())
        notificationInactiveSeveralDaysMessage =
            table->GetEntryViaToken(GameText(kReminderToken), game->LOCALISATION_LANGUAGE);
}

void NotificationsManager::ClearInactivityNotification()
{
    NotificationsLog("[Notifications] ClearInactivityNotification");
    FindIosNotificationWithAlertBody(notificationInactiveSeveralDaysMessage, true);
}

bool NotificationsManager::FindIosNotificationWithAlertBody(lintra::String* alertBody, bool removeIfFound)
{
    lintra::ArrayOf<KestoEngine::LocalNotification*>* scheduled =
        KestoEngine::NotificationServices::get_scheduledLocalNotifications();
    bool found = false;
    for (intptr_t i = 0; i < scheduled->Length(); ++i)
    {
        KestoEngine::LocalNotification* notification = scheduled->Elements()[i];
        if (!System::StringMembers::Equals(notification->get_alertBody(), alertBody))
            continue;
        if (!removeIfFound)
            return true;
        KestoEngine::NotificationServices::CancelLocalNotification(notification);
        found = true;
    }
    return found;
}

void NotificationsManager::ScheduleIosNotification(lintra::String* alertBody, System::DateTime dateTime)
{
    auto* notification = lintra::New<KestoEngine::LocalNotification>(&lintra::ClassStorage<KestoEngine::LocalNotification>());
    notification->ctor();
    notification->set_fireDate(dateTime);
    notification->set_alertBody(alertBody);
    KestoEngine::NotificationServices::ScheduleLocalNotification(notification);
}

void NotificationsManager::ScheduleInactivityNotification()
{
    if (!enabled)
        return;
    RetrieveLocalisedMessage();
    ClearInactivityNotification();
    const System::DateTime fireDate = GameLocalNow().AddDays(DAYS);
    NotificationsLog("[Notifications] ScheduleInactivityNotification, date: " + fireDate.ToText());
    ScheduleIosNotification(notificationInactiveSeveralDaysMessage, fireDate);
}
} // namespace Game
