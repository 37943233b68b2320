#pragma once

#include "Kits/Lintra/LintraCorlib.h"
#include "Kits/Lintra/LintraDeclaredMembers.h"
#include "Kits/Lintra/LintraRegistration.h"

// The other mobile platform's local-notification glue; on this platform every call does nothing
// and no notification can be created through it.
namespace Game
{
struct AndroidLocalNotifications : lintra::Object
{
    LINTRA_OBJECT(AndroidLocalNotifications, lintra::Object)

    LINTRA_DECLARE_STATIC(lintra::kMethodPublic, void, Startup, lintra::String* bundle)
    LINTRA_DECLARE_STATIC(lintra::kMethodPublic, void, InitialiseAndroid, lintra::String* bundle)
    LINTRA_DECLARE_STATIC(lintra::kMethodPublic, void, CancelNotification, int32_t id)
    LINTRA_DECLARE_STATIC(lintra::kMethodPublic, void, CreateNotificationAfterSeconds, int32_t id,
                          lintra::String* titleText, lintra::String* messageText, int32_t seconds)
    LINTRA_DECLARE_STATIC(lintra::kMethodPublic, void, CreateNotificationAfterDays, int32_t id,
                          lintra::String* titleText, lintra::String* messageText, int32_t days)
    LINTRA_DECLARE_STATIC(lintra::kMethodPublic, bool, CanCreateNotifications)
};
} // namespace Game
