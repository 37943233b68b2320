// The connection tester: what NAT a host is behind (from the address it says it is bound at and
// the one its request comes from), and whether its game port can be reached (by connecting to it).
#include "Tools/NetServices/NetService.h"

#include "Kits/NetKit/NatTypeDetector.h"

#include <vector>

namespace
{
constexpr uint8_t kReachabilityRequest = 253;
constexpr uint8_t kNotReachable = 254;
constexpr uint32_t kProbeAttempts = 4;
constexpr uint32_t kProbeIntervalMs = 250;

class TesterService : public NetService
{
public:
    void OnPacket(RakPeer& peer, const RakPacket& packet) override
    {
        switch (packet.data[0])
        {
        case ID_NAT_TYPE_DETECTION_REQUEST:
        {
            PeerAddress claimed;
            if (!NatTypeDetector::ReadRequest(packet.data, packet.length, claimed))
                return;
            const uint8_t answer[] = {ID_NAT_TYPE_DETECTION_RESULT,
                                      NatTypeDetector::Classify(claimed, packet.systemAddress)};
            peer.Send(answer, sizeof(answer), HIGH_PRIORITY, RELIABLE, 0, packet.systemAddress, false);
            break;
        }
        case kReachabilityRequest:
        {
            BitStream request(packet.data, packet.length);
            request.IgnoreBits(8);
            int32_t port = 0;
            // A host without a game port running cannot be reached.
            if (!request.Read(port) || port <= 0 || port > 0xFFFF)
            {
                Answer(peer, packet.systemAddress);
                return;
            }
            const PeerAddress target(packet.systemAddress.binaryAddress, static_cast<uint16_t>(port));
            const std::string host = target.ToString(false);
            if (peer.Connect(host.c_str(), target.port, nullptr, 0, 0, kProbeAttempts, kProbeIntervalMs))
                m_Probes.push_back({target, packet.systemAddress});
            else
                Answer(peer, packet.systemAddress);
            break;
        }
        case ID_CONNECTION_REQUEST_ACCEPTED:
            // The host's port is reachable: it has seen the connection come in, which is its answer.
            if (TakeProbe(packet.systemAddress) != nullptr)
                peer.CloseConnection(packet.systemAddress, true);
            break;
        case ID_CONNECTION_ATTEMPT_FAILED:
        case ID_NO_FREE_INCOMING_CONNECTIONS:
        case ID_INVALID_PASSWORD:
        case ID_CONNECTION_BANNED:
            if (const Probe* probe = TakeProbe(packet.systemAddress))
                Answer(peer, probe->requester);
            break;
        default:
            break;
        }
    }

private:
    struct Probe
    {
        PeerAddress target;
        PeerAddress requester;
    };
    const Probe* TakeProbe(const PeerAddress& target)
    {
        for (size_t i = 0; i < m_Probes.size(); ++i)
            if (m_Probes[i].target == target)
            {
                m_Taken = m_Probes[i];
                m_Probes.erase(m_Probes.begin() + static_cast<ptrdiff_t>(i));
                return &m_Taken;
            }
        return nullptr;
    }
    static void Answer(RakPeer& peer, const PeerAddress& requester)
    {
        const uint8_t answer[] = {kNotReachable};
        peer.Send(answer, sizeof(answer), HIGH_PRIORITY, RELIABLE, 0, requester, false);
    }

    std::vector<Probe> m_Probes;
    Probe m_Taken;
};
} // namespace

std::unique_ptr<NetService> MakeTesterService()
{
    return std::make_unique<TesterService>();
}
