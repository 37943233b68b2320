#pragma once

#include "Modules/Network/MasterServerInterface.h"
#include "Modules/Network/NetworkManager.h"
#include "Modules/Network/NetworkView.h"
#include "Runtime/Objects/ClassType.h"

template <>
struct ClassType<NetworkManager::kClassID>
{
    using type = NetworkManager;
};

template <>
struct ClassType<MasterServerInterface::kClassID>
{
    using type = MasterServerInterface;
};

template <>
struct ClassType<NetworkView::kClassID>
{
    using type = NetworkView;
};

// Registers the network manager and fills the player's network hooks: the frame operation
// after the scripts' Update and the quit operation in the quit confirmation.
void InstallNetworkModule();
