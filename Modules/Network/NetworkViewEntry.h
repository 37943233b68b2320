#pragma once

#include "Modules/Network/NetworkViewID.h"

#include "Kits/NetKit/PeerAddress.h"

#include <cstdint>
#include <vector>

class NetworkManager;
class NetworkView;

// What the manager keeps of a network view: its ID, the host that owns it, its group and its
// per-player bits (indexed by init index). A view registers its entry with the manager while
// it is active; synchronised entries take part in the send pass.
struct NetworkViewEntry
{
    NetworkViewID viewID;
    PeerAddress owner;
    int32_t group = 0;
    bool synchronized = false;
    // Bit i: the player under init index i has had the initial state; is in scope.
    std::vector<bool> initialStateSent;
    std::vector<bool> inScope;
    int32_t instanceID = 0;
    // The component the entry belongs to; null for an entry the manager's tests make alone.
    NetworkView* view = nullptr;
    // The manager the entry is registered with while it is.
    NetworkManager* manager = nullptr;
};
