#include "Kits/NetKit/NatPunchthroughClient.h"

#include "Kits/NetKit/RakPeer.h"

bool NatPunchthroughClient::OpenNat(const PeerGuid& target, const PeerAddress& facilitator)
{
    if (m_Peer == nullptr || !m_Peer->IsConnected(facilitator))
        return false;
    BitStream request;
    request.Write(static_cast<uint8_t>(ID_NAT_PUNCHTHROUGH_REQUEST));
    request.Write(target.g);
    return m_Peer->Send(request, HIGH_PRIORITY, RELIABLE_ORDERED, 0, facilitator, false);
}

bool NatPunchthroughClient::OnReceive(RakPeer&, RakPacket& packet)
{
    if (packet.length == 0 || packet.data[0] != ID_NAT_CONNECT_AT)
        return false;
    BitStream stream(packet.data, packet.length);
    stream.IgnoreBits(8);
    PeerGuid other;
    PeerAddress address;
    uint8_t initiator = 0;
    if (!stream.Read(other.g) || !stream.Read(address.binaryAddress) || !stream.Read(address.port) ||
        !stream.Read(initiator))
        return true;
    // Both sides are on addresses the facilitator saw, so there is no mapping left to open:
    // the meeting is handed up as done, from the other side.
    packet.data[0] = ID_NAT_PUNCHTHROUGH_SUCCEEDED;
    packet.data[1] = initiator != 0 ? 1 : 0;
    packet.length = 2;
    packet.bitSize = 16;
    packet.systemAddress = address;
    packet.guid = other;
    return false;
}

void NatPunchthroughClient::WriteConnectAt(BitStream& stream, const PeerGuid& other, const PeerAddress& address,
                                           bool initiator)
{
    stream.Write(static_cast<uint8_t>(ID_NAT_CONNECT_AT));
    stream.Write(other.g);
    stream.Write(address.binaryAddress);
    stream.Write(address.port);
    stream.Write(static_cast<uint8_t>(initiator ? 1 : 0));
}

bool NatPunchthroughClient::ReadRequest(const uint8_t* data, uint32_t length, PeerGuid& target)
{
    BitStream stream(data, length);
    uint8_t identifier = 0;
    return stream.Read(identifier) && identifier == ID_NAT_PUNCHTHROUGH_REQUEST && stream.Read(target.g);
}
