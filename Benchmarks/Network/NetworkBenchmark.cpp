// Round trips of a 32-byte reliable ordered message between two kit peers on 127.0.0.1, each
// side polling in a loop, against the same exchange over two raw ENet hosts in the same run:
// the kit must stay within 1.5 times the raw exchange. A burst of 1,000 packets through the
// manager's frame: "allocations" counts engine allocations and blocks the kit's transport took
// from the system per burst once a first burst has sized the buffers: 0.
#include "Kits/NetKit/NetKitMemory.h"
#include "Kits/NetKit/RakPeer.h"
#include "Modules/Network/NetworkManager.h"

#include "Runtime/Foundation/Memory/MemoryHub.h"

#include <benchmark/benchmark.h>
#include <enet/enet.h>

#include <cstring>

namespace
{
constexpr uint32_t kMessageSize = 32;
constexpr int kBurst = 1000;

// Polls the peer until a message of the program arrives; null after many empty polls.
RakPacket* WaitForMessage(RakPeer& peer)
{
    for (int poll = 0; poll < 10000000; ++poll)
        if (RakPacket* packet = peer.Receive())
        {
            if (packet->data[0] >= ID_USER_PACKET_ENUM)
                return packet;
            peer.ReleasePacket(packet);
        }
    return nullptr;
}

struct ConnectedPeers
{
    RakPeer server;
    RakPeer client;
    PeerAddress serverAddress;
    PeerAddress clientAddress;
    bool connected = false;

    ConnectedPeers()
    {
        server.Startup(4, 0, 0, 0, "127.0.0.1");
        client.Startup(1, 0, 0, 0, "127.0.0.1");
        serverAddress = server.GetOwnAddress();
        clientAddress = client.GetOwnAddress();
        client.Connect("127.0.0.1", serverAddress.port, nullptr, 0);
        bool accepted = false, incoming = false;
        for (int poll = 0; poll < 10000000 && !(accepted && incoming); ++poll)
        {
            if (RakPacket* packet = client.Receive())
            {
                accepted |= packet->data[0] == ID_CONNECTION_REQUEST_ACCEPTED;
                client.ReleasePacket(packet);
            }
            if (RakPacket* packet = server.Receive())
            {
                incoming |= packet->data[0] == ID_NEW_INCOMING_CONNECTION;
                server.ReleasePacket(packet);
            }
        }
        connected = accepted && incoming;
    }
};

void KitRoundTrip(benchmark::State& state)
{
    ConnectedPeers peers;
    if (!peers.connected)
    {
        state.SkipWithError("the kit peers did not connect");
        return;
    }
    uint8_t message[kMessageSize] = {ID_USER_PACKET_ENUM};
    for (auto _ : state)
    {
        peers.client.Send(message, kMessageSize, HIGH_PRIORITY, RELIABLE_ORDERED, 0, peers.serverAddress, false);
        RakPacket* request = WaitForMessage(peers.server);
        if (request == nullptr)
        {
            state.SkipWithError("no request");
            return;
        }
        peers.server.Send(request->data, request->length, HIGH_PRIORITY, RELIABLE_ORDERED, 0, request->systemAddress,
                          false);
        peers.server.ReleasePacket(request);
        RakPacket* answer = WaitForMessage(peers.client);
        if (answer == nullptr)
        {
            state.SkipWithError("no answer");
            return;
        }
        peers.client.ReleasePacket(answer);
    }
}
BENCHMARK(KitRoundTrip)->Unit(benchmark::kMicrosecond);

// Polls the host until a packet arrives, answering its connection events.
ENetPacket* WaitForENetPacket(ENetHost& host)
{
    ENetEvent event;
    for (int poll = 0; poll < 10000000; ++poll)
        if (enet_host_service(&host, &event, 0) > 0 && event.type == ENET_EVENT_TYPE_RECEIVE)
            return event.packet;
    return nullptr;
}

void RawENetRoundTrip(benchmark::State& state)
{
    NetKitInitializeTransport();
    ENetAddress address{};
    enet_address_set_host_ip(&address, "127.0.0.1");
    address.port = 0;
    ENetHost* server = enet_host_create(&address, 4, 4, 0, 0);
    ENetHost* client = enet_host_create(&address, 1, 4, 0, 0);
    ENetAddress bound{};
    enet_socket_get_address(server->socket, &bound);
    ENetPeer* toServer = enet_host_connect(client, &bound, 4, 0);
    ENetPeer* toClient = nullptr;
    ENetEvent event;
    bool clientUp = false;
    for (int poll = 0; poll < 10000000 && !(clientUp && toClient != nullptr); ++poll)
    {
        if (enet_host_service(client, &event, 0) > 0 && event.type == ENET_EVENT_TYPE_CONNECT)
            clientUp = true;
        if (enet_host_service(server, &event, 0) > 0 && event.type == ENET_EVENT_TYPE_CONNECT)
            toClient = event.peer;
    }
    uint8_t message[kMessageSize] = {ID_USER_PACKET_ENUM};
    for (auto _ : state)
    {
        enet_peer_send(toServer, 2, enet_packet_create(message, kMessageSize, ENET_PACKET_FLAG_RELIABLE));
        enet_host_flush(client);
        ENetPacket* request = WaitForENetPacket(*server);
        if (request == nullptr)
        {
            state.SkipWithError("no request");
            break;
        }
        enet_peer_send(toClient, 2, enet_packet_create(request->data, request->dataLength, ENET_PACKET_FLAG_RELIABLE));
        enet_host_flush(server);
        enet_packet_destroy(request);
        ENetPacket* answer = WaitForENetPacket(*client);
        if (answer == nullptr)
        {
            state.SkipWithError("no answer");
            break;
        }
        enet_packet_destroy(answer);
    }
    enet_host_destroy(client);
    enet_host_destroy(server);
}
BENCHMARK(RawENetRoundTrip)->Unit(benchmark::kMicrosecond);

int64_t s_BurstAllocations = 0;
void CountBurstAllocation(size_t, MemoryLabel)
{
    ++s_BurstAllocations;
}

// A server manager and a bare kit peer connected to it (without the engine's handshake, so the
// manager keeps no player record for it); false when either did not start.
bool ConnectRawPeer(NetworkManager& manager, RakPeer& sender)
{
    if (manager.InitializeServer(4, 0) != 0 || !sender.Startup(1, 0, 0, 0, "127.0.0.1"))
        return false;
    sender.Connect("127.0.0.1", manager.GetPort(), nullptr, 0);
    bool accepted = false;
    for (int poll = 0; poll < 10000000 && !accepted; ++poll)
    {
        manager.NetworkUpdate();
        if (RakPacket* packet = sender.Receive())
        {
            accepted = packet->data[0] == ID_CONNECTION_REQUEST_ACCEPTED;
            sender.ReleasePacket(packet);
        }
    }
    return accepted;
}

void NetworkUpdateBurst(benchmark::State& state)
{
    NetworkManager manager(kMemNetwork, ObjectCreationMode::Default);
    RakPeer sender;
    if (!ConnectRawPeer(manager, sender))
    {
        state.SkipWithError("the peers did not start");
        return;
    }
    // State updates for a view of a group the sender (with no player record) may not send:
    // read into the manager's stream, the view found, and dropped.
    uint8_t update[24] = {NetworkManager::kStateUpdate, 0x40, 0x05};
    NetworkViewEntry entry;
    BitStream idBits(update + 1, 2);
    entry.viewID.Read(idBits);
    manager.AddView(entry);
    const PeerAddress server = manager.GetOwnAddress();
    bool whole = true;
    auto burst = [&] {
        const uint64_t target = manager.GetHandledPacketCount() + kBurst;
        for (int i = 0; i < kBurst; ++i)
            sender.Send(update, sizeof(update), LOW_PRIORITY, RELIABLE_ORDERED, 0, server, false);
        // Flushed by the sender's services; the manager reads until the whole burst is in.
        for (int poll = 0; poll < 10000000 && manager.GetHandledPacketCount() < target; ++poll)
        {
            sender.Receive();
            manager.NetworkUpdate();
        }
        whole = whole && manager.GetHandledPacketCount() == target;
    };
    burst();
    int64_t allocations = 0;
    for (auto _ : state)
    {
        s_BurstAllocations = 0;
        const uint64_t transportBefore = NetKitSystemAllocationCount();
        SetAllocationObserver(&CountBurstAllocation);
        burst();
        SetAllocationObserver(nullptr);
        allocations = s_BurstAllocations + static_cast<int64_t>(NetKitSystemAllocationCount() - transportBefore);
    }
    if (!whole)
        state.SkipWithError("a burst did not arrive whole");
    state.counters["allocations"] = static_cast<double>(allocations);
    manager.RemoveView(entry);
}
BENCHMARK(NetworkUpdateBurst)->Unit(benchmark::kMillisecond)->Iterations(5);
} // namespace
