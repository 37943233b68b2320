#include "Classes/KestoNetworkStart.h"

#include "Classes/KestoShellOptions.h"
#include "Modules/Network/MasterServerInterface.h"
#include "Modules/Network/NetworkManager.h"
#include "Runtime/Player/PlayerLoop.h"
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

// The master server's news in the player's log, then to the scripts as always.
void ReportMasterServerMessage(const MessageDefinition& message, const MessagePayload& payload, void* user)
{
    const auto* masterServer = static_cast<const MasterServerInterface*>(user);
    Report(FormatString("Master server: %s %d (%zu hosts listed)", message.name, payload.value.intValue,
                        masterServer->GetHostList().size()),
           kLogModeLog);
    SendMessageToEveryone(message, payload);
}

void StartMasterServer(const KestoShellOptions& options, NetworkManager& manager)
{
    if (options.masterServerHost.empty() || (options.registerGameType.empty() && options.queryGameType.empty()))
        return;
    MasterServerInterface* masterServer = GetMasterServerInterfaceIfExists();
    PeerAddress address;
    if (masterServer == nullptr || !address.SetFromString(options.masterServerHost.c_str()))
    {
        Report(FormatString("No master server at \"%s\"", options.masterServerHost.c_str()), kLogModeError);
        return;
    }
    address.port = static_cast<uint16_t>(options.masterServerPort);
    masterServer->SetMasterServerAddress(address);
    masterServer->SetMessageObserver(&ReportMasterServerMessage, masterServer);
    if (!options.registerGameType.empty() && manager.IsServer())
        masterServer->RegisterHost(options.registerGameType, options.registerGameName, "");
    if (!options.queryGameType.empty())
        masterServer->QueryHostList(options.queryGameType);
}
} // namespace

void StartKestoNetworking(const KestoShellOptions& options)
{
    if (options.serverPort < 0 && options.connectHost.empty() && options.queryGameType.empty())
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
    }
    else if (!options.connectHost.empty())
        manager->ConnectToServer(options.connectHost.c_str(), static_cast<uint16_t>(options.connectPort), "");
    StartMasterServer(options, *manager);
}
