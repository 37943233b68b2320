#include "Modules/Network/NetworkModule.h"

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
    GetPlayerLoopHooks().networkUpdate = &NetworkFrame;
    GetPlayerStartupHooks().networkQuit = &NetworkQuit;
}
