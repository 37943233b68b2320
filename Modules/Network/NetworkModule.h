#pragma once

#include "Modules/Network/NetworkManager.h"
#include "Runtime/Objects/ClassType.h"

template <>
struct ClassType<NetworkManager::kClassID>
{
    using type = NetworkManager;
};

// Registers the network manager and fills the player's network hooks: the frame operation
// after the scripts' Update and the quit operation in the quit confirmation.
void InstallNetworkModule();
