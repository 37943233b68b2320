// The NAT facilitator: hosts stay connected to it, and one that asks for another by its GUID is
// told where the other is, and the other where it is (or 69 when the other is not connected).
#include "Tools/NetServices/NetService.h"

#include "Kits/NetKit/NatPunchthroughClient.h"

#include <cstdio>
#include <map>

namespace
{
class FacilitatorService : public NetService
{
public:
    void OnPacket(RakPeer& peer, const RakPacket& packet) override
    {
        switch (packet.data[0])
        {
        case ID_NEW_INCOMING_CONNECTION:
            m_Hosts[packet.guid.g] = packet.systemAddress;
            break;
        case ID_DISCONNECTION_NOTIFICATION:
        case ID_CONNECTION_LOST:
            m_Hosts.erase(packet.guid.g);
            break;
        case ID_NAT_PUNCHTHROUGH_REQUEST:
        {
            PeerGuid target;
            if (!NatPunchthroughClient::ReadRequest(packet.data, packet.length, target))
                return;
            const auto found = m_Hosts.find(target.g);
            if (found == m_Hosts.end())
            {
                BitStream answer;
                answer.Write(static_cast<uint8_t>(ID_NAT_TARGET_NOT_CONNECTED));
                answer.Write(target.g);
                peer.Send(answer, HIGH_PRIORITY, RELIABLE_ORDERED, 0, packet.systemAddress, false);
                std::printf("%s asked for %s, who is not here\n", packet.systemAddress.ToString().c_str(),
                            target.ToString().c_str());
                break;
            }
            BitStream toAsker;
            NatPunchthroughClient::WriteConnectAt(toAsker, target, found->second, true);
            peer.Send(toAsker, HIGH_PRIORITY, RELIABLE_ORDERED, 0, packet.systemAddress, false);
            BitStream toTarget;
            NatPunchthroughClient::WriteConnectAt(toTarget, packet.guid, packet.systemAddress, false);
            peer.Send(toTarget, HIGH_PRIORITY, RELIABLE_ORDERED, 0, found->second, false);
            std::printf("%s meets %s\n", packet.systemAddress.ToString().c_str(), found->second.ToString().c_str());
            break;
        }
        default:
            break;
        }
        std::fflush(stdout);
    }

private:
    std::map<uint64_t, PeerAddress> m_Hosts;
};
} // namespace

std::unique_ptr<NetService> MakeFacilitatorService()
{
    return std::make_unique<FacilitatorService>();
}
