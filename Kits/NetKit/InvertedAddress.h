#pragma once

#include "Kits/NetKit/BitStream.h"
#include "Kits/NetKit/PeerAddress.h"

// The form in which relay headers, proxied init requests and redirections name a peer: its IPv4
// address with all 32 bits inverted, then its port (16 bits), big-endian.
inline void WriteInvertedAddress(BitStream& stream, const PeerAddress& address)
{
    stream.Write(~address.binaryAddress);
    stream.Write(address.port);
}

inline bool ReadInvertedAddress(BitStream& stream, PeerAddress& address)
{
    uint32_t inverted = 0;
    uint16_t port = 0;
    if (!stream.Read(inverted) || !stream.Read(port))
        return false;
    address = PeerAddress(~inverted, port);
    return true;
}
