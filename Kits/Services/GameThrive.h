#pragma once

#include "Kits/Lintra/LintraCorlib.h"
#include "Kits/Lintra/LintraDeclaredMembers.h"
#include "Kits/Lintra/LintraRegistration.h"
#include "Kits/Services/ServiceDelegates.h"

// The push client's stand-in: Init records its arguments (account values masked in the log);
// scripted, one notification arrives a frame later with the game in front.
namespace Kits
{
struct GameThrive : lintra::Object
{
    LINTRA_OBJECT(GameThrive, lintra::Object)

    LINTRA_DECLARE_STATIC(lintra::kMethodPublic, void, Init, lintra::String* appId, lintra::String* googleProjectNumber,
                          NotificationReceived* callback)
};

// What the last Init was given (for the glue's tests).
struct PushInitRecord
{
    bool initialised = false;
    std::string appId;
    std::string projectNumber;
    bool hasCallback = false;
};
const PushInitRecord& GetPushInitRecord();

void LinkGameThrive();
} // namespace Kits
