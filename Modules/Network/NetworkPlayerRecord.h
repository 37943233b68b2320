#pragma once

#include "Kits/NetKit/PeerAddress.h"

#include <cstdint>
#include <string>

// One connected peer as the manager knows it: a server keeps one per client, a client one for
// the server.
struct NetworkPlayerRecord
{
    int32_t playerID = -1;
    // Index into every view's per-player bits of initial state and scope.
    int32_t initIndex = 0;
    // For a proxied client its real address.
    PeerAddress address;
    int32_t receiveGroupMask = -1;
    int32_t sendGroupMask = -1;
    bool disconnected = false;
    bool proxied = false;
    std::string guid;
};
