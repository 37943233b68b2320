#include "Classes/KestoNetworkStart.h"

#include "Classes/KestoShellOptions.h"
#include "Modules/Network/NetworkManager.h"
#include "Runtime/Foundation/Log/FormatString.h"
#include "Runtime/Foundation/Log/LogSink.h"

namespace
{
// Clients a player started as a server takes.
constexpr int32_t kServerConnections = 32;

void Report(const std::string& message, int mode)
{
    ReportLogMessage(message.c_str(), 0, "", 0, mode | kLogModeNoStackTrace, 0);
}
} // namespace

void StartKestoNetworking(const KestoShellOptions& options)
{
    if (options.serverPort < 0 && options.connectHost.empty())
        return;
    NetworkManager* manager = GetNetworkManagerIfExists();
    if (manager == nullptr)
    {
        Report("The network manager is missing from the player's data: no network session", kLogModeError);
        return;
    }
    if (options.serverPort >= 0)
    {
        if (manager->InitializeServer(kServerConnections, static_cast<uint16_t>(options.serverPort)) == 0)
            Report(FormatString("Network server listening on port %u", manager->GetPort()), kLogModeLog);
        return;
    }
    manager->ConnectToServer(options.connectHost.c_str(), static_cast<uint16_t>(options.connectPort), "");
}
