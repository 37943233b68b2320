#pragma once

#include "ScriptingAPI/Core/EngineObjects.h"

// Local notifications (the notifications issue fills it). Declared with what the game state calls;
// without a live instance nothing is scheduled.
namespace Game
{
struct NotificationsManager : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(NotificationsManager, KestoEngine::MonoBehaviour)
    static NotificationsManager* instance;
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, ScheduleInactivityNotification)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, SetNotificationsEnabled, bool enabled)
};
} // namespace Game
