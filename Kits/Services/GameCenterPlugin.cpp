#include "Kits/Services/GameCenterPlugin.h"

#include "Kits/Services/ServiceHub.h"
#include "ScriptingAPI/Application/Application.h"

#include <cstdio>

namespace Kits
{
ServiceAction* GameCenterPlugin::playerAuthenticated = nullptr;
ServiceTextHandler* GameCenterPlugin::playerFailedToAuthenticate = nullptr;
ServiceTextHandler* GameCenterPlugin::reportAchievementFailed = nullptr;
ServiceAction* GameCenterPlugin::reportAchievementFinished = nullptr;

// clang-format off
LINTRA_CLASS(GameCenterPlugin, "KestoKits.dll", "Kits", "GameCenterPlugin", lintra::Object, lintra::kClassPublic | lintra::kClassSealed)
    LINTRA_STATIC_FIELD(playerAuthenticated, lintra::kFieldPublic)
    LINTRA_STATIC_FIELD(playerFailedToAuthenticate, lintra::kFieldPublic)
    LINTRA_STATIC_FIELD(reportAchievementFailed, lintra::kFieldPublic)
    LINTRA_STATIC_FIELD(reportAchievementFinished, lintra::kFieldPublic)
LINTRA_END()
// clang-format on

namespace
{
constexpr const char* kNotAvailable = "Game Center is not available here";

bool s_Authenticated = false;
size_t s_ReportTurn = 0;

void ResetGameCenterSession()
{
    s_Authenticated = false;
    s_ReportTurn = 0;
}

bool ActsHere(const char* call)
{
    if (KestoEngine::Application::get_platform() == KestoEngine::RuntimePlatform::IPhonePlayer)
        return true;
    LogServiceCall(std::string(call) + " ignored: not the phone platform");
    return false;
}

} // namespace

void GameCenterPlugin::authenticateLocalPlayer(bool showSignIn)
{
    LogServiceCall(std::string("GameCenterPlugin.authenticateLocalPlayer(") + (showSignIn ? "True" : "False") + ")");
    if (!ActsHere("GameCenterPlugin.authenticateLocalPlayer"))
        return;
    if (!AreServicesScripted())
    {
        DeliverLater(1, [] {
            lintra::String* error = ServiceString(kNotAvailable);
            LogServiceCall("GameCenterPlugin event playerFailedToAuthenticate(" + ServiceText(error) + ")");
            if (playerFailedToAuthenticate != nullptr)
                playerFailedToAuthenticate->Invoke(error);
        });
        return;
    }
    DeliverLater(1, [] {
        s_Authenticated = true;
        LogServiceCall("GameCenterPlugin event playerAuthenticated()");
        if (playerAuthenticated != nullptr)
            playerAuthenticated->Invoke();
    });
}

bool GameCenterPlugin::isPlayerAuthenticated()
{
    return s_Authenticated;
}

void GameCenterPlugin::reportAchievement(lintra::String* identifier, float percentComplete)
{
    char percent[32];
    std::snprintf(percent, sizeof percent, "%.1f", static_cast<double>(percentComplete));
    LogServiceCall("GameCenterPlugin.reportAchievement(" + ServiceText(identifier) + ", " + percent + ")");
    if (!ActsHere("GameCenterPlugin.reportAchievement"))
        return;
    bool finishes = false;
    std::string reason = kNotAvailable;
    if (AreServicesScripted() && !s_Authenticated)
        reason = "The local player is not authenticated";
    else if (AreServicesScripted())
    {
        const std::vector<ReportOutcome>& outcomes = GetServiceSettings().script.reports;
        finishes = outcomes[s_ReportTurn++ % outcomes.size()] == ReportOutcome::Finish;
        reason = "The achievement report was refused";
    }
    // Every answer goes one frame after its call, so answers keep the order of their calls.
    if (finishes)
    {
        DeliverLater(1, [identifier] {
            LogServiceCall("GameCenterPlugin event reportAchievementFinished() for " + ServiceText(identifier));
            if (reportAchievementFinished != nullptr)
                reportAchievementFinished->Invoke();
        });
        return;
    }
    lintra::String* error = ServiceString(reason + " (" + ServiceText(identifier) + ")");
    DeliverLater(1, [error] {
        LogServiceCall("GameCenterPlugin event reportAchievementFailed(" + ServiceText(error) + ")");
        if (reportAchievementFailed != nullptr)
            reportAchievementFailed->Invoke(error);
    });
}

void GameCenterPlugin::showAchievements()
{
    LogServiceCall("GameCenterPlugin.showAchievements()");
    if (ActsHere("GameCenterPlugin.showAchievements") && !s_Authenticated)
        LogServiceCall("GameCenterPlugin.showAchievements: no player signed in, nothing shown");
}

void LinkGameCenterPlugin()
{
    AddServiceResetFunction(&ResetGameCenterSession);
}
} // namespace Kits
