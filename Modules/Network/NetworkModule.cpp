#include "Modules/Network/NetworkModule.h"

#include "Modules/Network/NetworkScriptBindings.h"

#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Player/PlayerInitEngine.h"
#include "Runtime/Player/PlayerLoop.h"

namespace
{
void NetworkFrame()
{
    if (NetworkManager* manager = GetNetworkManagerIfExists())
        manager->NetworkUpdate();
    if (MasterServerInterface* masterServer = GetMasterServerInterfaceIfExists())
        masterServer->NetworkUpdate();
}

// A script's new ping waits for the worker; with no network manager it never finishes.
void StartPing(PingRecord& record)
{
    if (NetworkManager* manager = GetNetworkManagerIfExists())
        manager->GetPingQueue().Enqueue(record);
}

void NetworkQuit()
{
    if (NetworkManager* manager = GetNetworkManagerIfExists())
        manager->ApplicationQuit();
}
} // namespace

void InstallNetworkModule()
{
    AddClassCallbacksOfAll<NetworkManager, NetworkView, MasterServerInterface>();
    RegisterNetworkScriptBindings();
    GetPlayerLoopHooks().networkUpdate = &NetworkFrame;
    GetPlayerStartupHooks().networkQuit = &NetworkQuit;
    SetPingStarter(&StartPing);
}
