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
}

void NetworkQuit()
{
    if (NetworkManager* manager = GetNetworkManagerIfExists())
        manager->ApplicationQuit();
}
} // namespace

void InstallNetworkModule()
{
    AddClassCallbacksOfAll<NetworkManager, NetworkView>();
    RegisterNetworkScriptBindings();
    GetPlayerLoopHooks().networkUpdate = &NetworkFrame;
    GetPlayerStartupHooks().networkQuit = &NetworkQuit;
}
