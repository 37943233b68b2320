#pragma once

#include "Kits/NetKit/BitStream.h"
#include "Kits/NetKit/PeerAddress.h"
#include "Kits/NetKit/RakPlugin.h"

// Asks a NAT facilitator both this host and the target are connected to to bring them
// together. The facilitator answers 69 (target not connected) or tells each side where the
// other is (65), which this plug-in hands up as 74 from the other side: byte 1 is 1 on the side
// that asked (it connects), 0 on the target (it accepts).
class NatPunchthroughClient : public RakPlugin
{
public:
    void OnAttach(RakPeer& peer) override { m_Peer = &peer; }
    void OnDetach(RakPeer&) override { m_Peer = nullptr; }
    bool OnReceive(RakPeer& peer, RakPacket& packet) override;
    // False unless attached to a peer connected to the facilitator.
    bool OpenNat(const PeerGuid& target, const PeerAddress& facilitator);

    // The facilitator's side: the meeting message for one side.
    static void WriteConnectAt(BitStream& stream, const PeerGuid& other, const PeerAddress& address, bool initiator);
    // Reads a request (64, target GUID); false when it is not one.
    static bool ReadRequest(const uint8_t* data, uint32_t length, PeerGuid& target);

private:
    RakPeer* m_Peer = nullptr;
};
