#include "Game/Shell/NotificationsManager.h"

namespace Game
{
// clang-format off
LINTRA_CLASS(NotificationsManager, "Assembly-CSharp.dll", "", "NotificationsManager", KestoEngine::MonoBehaviour, lintra::kClassPublic)
    LINTRA_STATIC_FIELD(instance, lintra::kFieldPublic)
LINTRA_END()
// clang-format on

NotificationsManager* NotificationsManager::instance = nullptr;

void NotificationsManager::ScheduleInactivityNotification()
{
}

void NotificationsManager::SetNotificationsEnabled(bool)
{
}
} // namespace Game
