#pragma once

#include "Kits/NetKit/PeerAddress.h"

#include <cstdint>

// One message handed up by a peer: who sent it and its bytes, the first of them the message
// identifier. It stays valid until RakPeer::ReleasePacket.
struct RakPacket
{
    PeerAddress systemAddress;
    PeerGuid guid;
    uint32_t length = 0;
    uint32_t bitSize = 0;
    uint8_t* data = nullptr;
};
