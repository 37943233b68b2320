#include "Game/Shell/AndroidLocalNotifications.h"

namespace Game
{
// clang-format off
LINTRA_CLASS(AndroidLocalNotifications, "Assembly-CSharp.dll", "", "AndroidLocalNotifications", lintra::Object, lintra::kClassPublic)
LINTRA_END()
// clang-format on

void AndroidLocalNotifications::Startup(lintra::String*) {}
void AndroidLocalNotifications::InitialiseAndroid(lintra::String*) {}
void AndroidLocalNotifications::CancelNotification(int32_t) {}
void AndroidLocalNotifications::CreateNotificationAfterSeconds(int32_t, lintra::String*, lintra::String*, int32_t) {}
void AndroidLocalNotifications::CreateNotificationAfterDays(int32_t, lintra::String*, lintra::String*, int32_t) {}

bool AndroidLocalNotifications::CanCreateNotifications()
{
    return false;
}
} // namespace Game
