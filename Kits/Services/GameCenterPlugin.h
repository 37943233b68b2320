#pragma once

#include "Kits/Lintra/LintraCorlib.h"
#include "Kits/Lintra/LintraDeclaredMembers.h"
#include "Kits/Lintra/LintraRegistration.h"
#include "Kits/Services/ServiceDelegates.h"

// The game-services plug-in's stand-in. It acts only when Application.platform is the phone
// player's (8), as the plug-in does. Offline, authentication fails a frame later saying the
// service is not available here, and so does every report; scripted, authentication succeeds
// and reports finish or fail, in the order sent, by the scripted outcomes.
namespace Kits
{
struct GameCenterPlugin : lintra::Object
{
    LINTRA_OBJECT(GameCenterPlugin, lintra::Object)

    LINTRA_DECLARE_STATIC(lintra::kMethodPublic, void, authenticateLocalPlayer, bool showSignIn)
    LINTRA_DECLARE_STATIC(lintra::kMethodPublic, bool, isPlayerAuthenticated)
    LINTRA_DECLARE_STATIC(lintra::kMethodPublic, void, reportAchievement, lintra::String* identifier, float percentComplete)
    LINTRA_DECLARE_STATIC(lintra::kMethodPublic, void, showAchievements)

    static ServiceAction* playerAuthenticated;
    static ServiceTextHandler* playerFailedToAuthenticate;
    static ServiceTextHandler* reportAchievementFailed;
    static ServiceAction* reportAchievementFinished;
};

void LinkGameCenterPlugin();
} // namespace Kits
