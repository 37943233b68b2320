#pragma once

#include "Kits/NetKit/PeerAddress.h"
#include "Kits/NetKit/RakPlugin.h"

#include <cstdint>

// Asks a connection tester what kind of NAT stands between this host and it. The tester
// compares the address the host says it is bound at with the address it sees the request come
// from and answers 108 with the type, which the program reads as any message.
class NatTypeDetector : public RakPlugin
{
public:
    void OnAttach(RakPeer& peer) override { m_Peer = &peer; }
    void OnDetach(RakPeer&) override { m_Peer = nullptr; }
    // False when not attached or the request could not be queued.
    bool Start(const PeerAddress& tester);

    // The tester's side: the type for a host bound at `claimed` and seen at `seen`. Equal: no
    // NAT (0); only the port rewritten: a mapping per destination (symmetric, 4); the address
    // rewritten but the port kept: a plain mapping (full cone, 1).
    static uint8_t Classify(const PeerAddress& claimed, const PeerAddress& seen);
    // Reads a request (107, address 32 bits, port 16 bits); false when it is not one.
    static bool ReadRequest(const uint8_t* data, uint32_t length, PeerAddress& claimed);

private:
    RakPeer* m_Peer = nullptr;
};
