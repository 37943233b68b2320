// The proxy: servers ask for relaying (136), clients name the server they want (132), and from
// then on everything a client sends reaches its server behind header 135 with the client's
// address, and what the server sends behind 134 reaches that client.
#include "Tools/NetServices/NetService.h"

#include <cstdio>
#include <map>
#include <set>
#include <vector>

namespace
{
constexpr uint8_t kClientInitThroughProxy = 132;
constexpr uint8_t kProxiedStateMarker = 133;
constexpr uint8_t kToClient = 134;
constexpr uint8_t kFromClient = 135;
constexpr uint8_t kServerInit = 136;
constexpr uint8_t kInitRequest = 131;
constexpr int32_t kProxyVersion = 1;
constexpr uint64_t kMaxPasswordLength = 255;

struct AddressLess
{
    bool operator()(const PeerAddress& a, const PeerAddress& b) const
    {
        return a.binaryAddress != b.binaryAddress ? a.binaryAddress < b.binaryAddress : a.port < b.port;
    }
};

class ProxyService : public NetService
{
public:
    explicit ProxyService(const NetServiceOptions& options) : m_GiveRelayPort(options.proxyGivesRelayPort) {}

    void OnPacket(RakPeer& peer, const RakPacket& packet) override
    {
        const PeerAddress& from = packet.systemAddress;
        switch (packet.data[0])
        {
        case kServerInit:
            AnswerServerInit(peer, from);
            break;
        case kClientInitThroughProxy:
            RegisterClient(peer, packet);
            break;
        case kToClient:
            DeliverToClient(peer, packet);
            break;
        case ID_DISCONNECTION_NOTIFICATION:
        case ID_CONNECTION_LOST:
            if (m_Servers.erase(from) != 0)
                std::printf("server %s left\n", from.ToString().c_str());
            else if (const auto client = m_Clients.find(from); client != m_Clients.end())
            {
                const uint8_t goodbye = ID_DISCONNECTION_NOTIFICATION;
                Relay(peer, client->second, from, &goodbye, 1);
                m_Clients.erase(client);
            }
            break;
        default:
            if (const auto client = m_Clients.find(from); client != m_Clients.end() && packet.data[0] >= ID_RPC)
            {
                // A client's state goes out behind the marker that tells the proxy it is relayed.
                const uint32_t skip = packet.data[0] == kProxiedStateMarker ? 1 : 0;
                Relay(peer, client->second, from, packet.data + skip, packet.length - skip);
            }
            break;
        }
        std::fflush(stdout);
    }

private:
    void AnswerServerInit(RakPeer& peer, const PeerAddress& server)
    {
        BitStream answer;
        answer.Write(kServerInit);
        answer.Write(kProxyVersion);
        answer.Write(static_cast<uint16_t>(m_GiveRelayPort ? peer.GetOwnAddress().port : 0));
        if (m_GiveRelayPort)
            m_Servers.insert(server);
        peer.Send(answer, HIGH_PRIORITY, RELIABLE_ORDERED, 0, server, false);
        std::printf("server %s asked for relaying\n", server.ToString().c_str());
    }

    void RegisterClient(RakPeer& peer, const RakPacket& packet)
    {
        BitStream request(packet.data, packet.length);
        request.IgnoreBits(8);
        int32_t version = 0;
        PeerAddress server;
        bool hasPassword = false;
        if (!request.Read(version) || !ReadInvertedAddress(request, server) || !request.ReadBit(hasPassword))
            return;
        if (hasPassword)
        {
            uint64_t length = 0;
            if (!request.Read(length) || length > kMaxPasswordLength || !request.IgnoreBytes(static_cast<uint32_t>(length)))
                return;
        }
        if (m_Servers.count(server) == 0)
        {
            std::printf("client %s named %s, which is no relayed server\n", packet.systemAddress.ToString().c_str(),
                        server.ToString().c_str());
            peer.CloseConnection(packet.systemAddress, true);
            return;
        }
        m_Clients[packet.systemAddress] = server;
        BitStream init;
        init.Write(kInitRequest);
        init.Write(kProxyVersion);
        init.Write(version);
        Relay(peer, server, packet.systemAddress, init.GetData(), init.GetNumberOfBytesUsed());
        std::printf("client %s relayed to %s\n", packet.systemAddress.ToString().c_str(), server.ToString().c_str());
    }

    void DeliverToClient(RakPeer& peer, const RakPacket& packet)
    {
        BitStream header(packet.data, packet.length);
        header.IgnoreBits(8);
        PeerAddress client;
        constexpr uint32_t kHeaderSize = 7;
        if (packet.length <= kHeaderSize || !ReadInvertedAddress(header, client))
            return;
        const auto found = m_Clients.find(client);
        // A server reaches only the clients that chose it.
        if (found == m_Clients.end() || found->second != packet.systemAddress)
            return;
        peer.Send(packet.data + kHeaderSize, packet.length - kHeaderSize, HIGH_PRIORITY, RELIABLE_ORDERED, 0, client,
                  false);
    }

    static void Relay(RakPeer& peer, const PeerAddress& server, const PeerAddress& client, const uint8_t* data,
                      uint32_t length)
    {
        BitStream relayed;
        relayed.Write(kFromClient);
        WriteInvertedAddress(relayed, client);
        relayed.WriteBytes(data, length);
        peer.Send(relayed, HIGH_PRIORITY, RELIABLE_ORDERED, 0, server, false);
    }

    bool m_GiveRelayPort;
    std::set<PeerAddress, AddressLess> m_Servers;
    std::map<PeerAddress, PeerAddress, AddressLess> m_Clients;
};
} // namespace

std::unique_ptr<NetService> MakeProxyService(const NetServiceOptions& options)
{
    return std::make_unique<ProxyService>(options);
}
