#include "Kits/Services/GameThrive.h"

#include "Kits/Services/ServiceHub.h"

namespace Kits
{
// clang-format off
LINTRA_CLASS(GameThrive, "KestoKits.dll", "Kits", "GameThrive", lintra::Object, lintra::kClassPublic | lintra::kClassSealed)
LINTRA_END()
// clang-format on

namespace
{
PushInitRecord s_Record;

void ResetPushRecord()
{
    s_Record = PushInitRecord();
}
} // namespace

const PushInitRecord& GetPushInitRecord()
{
    return s_Record;
}

void GameThrive::Init(lintra::String* appId, lintra::String* googleProjectNumber, NotificationReceived* callback)
{
    s_Record.initialised = true;
    s_Record.appId = ServiceText(appId);
    s_Record.projectNumber = ServiceText(googleProjectNumber);
    s_Record.hasCallback = callback != nullptr;
    LogServiceCall("GameThrive.Init(" + s_Record.appId + ", " + s_Record.projectNumber + ", " +
                   (callback != nullptr ? "callback" : "null") + ")");
    if (GetServiceSettings().mode != ServiceMode::Scripted || callback == nullptr)
        return;
    DeliverLater(1, [callback] {
        lintra::String* message = ServiceString("Your world map misses you");
        LogServiceCall("GameThrive notification(" + ServiceText(message) + ", null, True)");
        callback->Invoke(message, nullptr, true);
    });
}

void LinkGameThrive()
{
    AddServiceResetFunction(&ResetPushRecord);
}
} // namespace Kits
