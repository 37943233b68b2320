// libFuzzer driver for what the outside services and the peers relaying through them can send:
// any bytes as a packet from the proxy to a proxied server (relayed messages, init answers),
// from the facilitator and from a stranger to a client using NAT, as a connection tester's
// answer, as a master server's packet to a registering server and to a querying client, as a
// host table and a host-list request, and as a message reaching each of kesto-netservices'
// services. None may fault, and no relayed message from a stranger may add a player.

#include "Tools/Fuzz/FuzzEngineStart.h"
#include "Tools/Fuzz/FuzzPacketFeed.h"
#include "Tools/NetServices/NetService.h"

#include "Kits/NetKit/DatabaseTable.h"
#include "Kits/NetKit/LightweightDatabaseClient.h"

#include "Modules/Network/ConnectionTester.h"
#include "Modules/Network/MasterServerInterface.h"
#include "Modules/Network/NetworkManager.h"
#include "Runtime/Foundation/Memory/MemoryLabel.h"

#include <memory>
#include <vector>

namespace
{
constexpr PeerAddress kProxyAddress{0x7F000001u, 10746};
constexpr PeerAddress kFacilitatorAddress{0x7F000001u, 50005};
constexpr PeerAddress kStranger{0x7F000001u, 4444};

NetworkManager* s_Server = nullptr;
NetworkManager* s_Client = nullptr;
ConnectionTester* s_Tester = nullptr;
MasterServerInterface* s_Registrar = nullptr;
MasterServerInterface* s_Browser = nullptr;
RakPeer* s_ServicePeer = nullptr;
std::vector<std::unique_ptr<NetService>> s_Services;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartEngineForFuzzing();
    s_Server = NewQuietNetworkManager();
    s_Server->InitializeServer(4, 0);
    s_Server->SetUseProxy(true);
    s_Server->SetProxyAddress(kProxyAddress);
    s_Client = NewQuietNetworkManager();
    s_Client->SetUseNat(true);
    s_Client->SetFacilitatorAddress(kFacilitatorAddress);
    s_Tester = new ConnectionTester(*s_Server, PeerAddress(0x7F000001u, 10737));
    s_ServicePeer = new RakPeer();
    for (MasterServerInterface** client : {&s_Registrar, &s_Browser})
    {
        *client = new MasterServerInterface(kMemNetwork, ObjectCreationMode::Default);
        (*client)->SetMessageObserver(&IgnoreNetworkMessage, nullptr);
        (*client)->SetMasterServerAddress(kStranger);
    }
    s_Registrar->SetNetworkManager(s_Server);
    s_Browser->SetNetworkManager(s_Client);
    for (const char* name : {"master", "facilitator", "proxy", "tester"})
        s_Services.push_back(MakeNetService(name, NetServiceOptions{}));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    FeedPacket(*s_Server, kProxyAddress, data, size);
    const size_t players = s_Server->GetPlayers().size();
    FeedPacket(*s_Server, kStranger, data, size);
    // A relayed message speaks for the address in its header: only the proxy may send one.
    if (data[0] == NetworkManager::kProxyRelayed && s_Server->GetPlayers().size() > players)
        __builtin_trap();
    FeedPacket(*s_Client, kFacilitatorAddress, data, size);
    FeedPacket(*s_Client, kStranger, data, size);

    std::vector<uint8_t> bytes(data, data + size);
    RakPacket packet;
    packet.systemAddress = kStranger;
    packet.data = bytes.data();
    packet.length = static_cast<uint32_t>(bytes.size());
    packet.bitSize = packet.length * 8;
    s_Tester->HandlePacket(packet);
    s_Registrar->ProcessPacket(packet);
    s_Browser->ProcessPacket(packet);
    BitStream stream(data, size);
    DatabaseTable table;
    DeserializeTable(stream, table);
    LightweightDatabaseClient::Request request;
    LightweightDatabaseClient::ReadRequest(data, static_cast<uint32_t>(size), request);
    for (const std::unique_ptr<NetService>& service : s_Services)
    {
        std::vector<uint8_t> copy(data, data + size);
        packet.data = copy.data();
        service->OnPacket(*s_ServicePeer, packet);
    }
    return 0;
}
