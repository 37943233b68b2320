#pragma once

#include <cstdint>

namespace KestoEngine
{
// What "OnMasterServerEvent" tells the scripts: a registration refused (no game type, no game
// name, no server running), a registration confirmed, or a host list received.
enum class MasterServerEvent : int32_t
{
    RegistrationFailedGameType = 0,
    RegistrationFailedGameName = 1,
    RegistrationFailedNoServer = 2,
    RegistrationSucceeded = 3,
    HostListReceived = 4,
};

void LinkMasterServerEventClasses();
} // namespace KestoEngine
