// NAT punch-through and the proxy: the manager's handling of the facilitator's and the proxy's
// messages (crafted where a service would have to misbehave), and whole sessions through
// kesto-netservices' facilitator and proxy on 127.0.0.1.
#include "Tests/Network/NetServicesProcess.h"
#include "Kits/NetKit/InvertedAddress.h"
#include "Tests/Network/NetworkTestFixture.h"

namespace
{
const PeerAddress kStranger(0x7F000001u, 4444);

class NatProxyTest : public NetworkTest
{
protected:
    void Deliver(NetworkManager& manager, const PeerAddress& sender, const std::vector<uint8_t>& bytes)
    {
        BitStream stream;
        stream.WriteBytes(bytes.data(), bytes.size());
        CraftedPacket crafted(sender, stream);
        manager.HandlePacket(crafted.packet);
    }
    // 135 with the real peer's inverted address, then the message.
    static std::vector<uint8_t> Relayed(const PeerAddress& real, std::vector<uint8_t> message)
    {
        BitStream stream;
        stream.Write(NetworkManager::kProxyRelayed);
        WriteInvertedAddress(stream, real);
        stream.WriteBytes(message.data(), message.size());
        return {stream.GetData(), stream.GetData() + stream.GetNumberOfBytesUsed()};
    }
};

TEST_F(NatProxyTest, AProxyWithNoRelayPortsLeavesTheServerUninitialisedAndOneWithPortsRelaysForIt)
{
    struct Case
    {
        std::vector<std::string> options;
        int32_t event;
    };
    const Case cases[] = {{{"--no-relay-ports"}, -1}, {{}, -2}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.event);
        NetServicesProcess proxy;
        ASSERT_TRUE(proxy.Start("proxy", c.options));
        messages.clear();
        NetworkManager& server = MakeManager();
        server.SetUseProxy(true);
        server.SetProxyAddress(proxy.Address());
        ASSERT_EQ(server.InitializeServer(4, 0), 0);
        ASSERT_TRUE(PumpUntil([&] { return CountMessages("OnServerInitialized", c.event) == 1; }));
        EXPECT_EQ(server.GetRelayPort(), c.event == -2 ? proxy.Address().port : 0);
        server.Disconnect(0, true);
    }
}

TEST_F(NatProxyTest, AProxiedClientReachesTheServerUnderItsOwnAddress)
{
    NetServicesProcess proxy;
    ASSERT_TRUE(proxy.Start("proxy"));
    NetworkManager& server = MakeManager();
    server.SetUseProxy(true);
    server.SetProxyAddress(proxy.Address());
    ASSERT_EQ(server.InitializeServer(4, 0), 0);
    ASSERT_TRUE(PumpUntil([&] { return CountMessages("OnServerInitialized", -2) == 1; }));

    NetworkManager& client = MakeManager();
    client.SetUseProxy(true);
    client.SetProxyAddress(proxy.Address());
    ASSERT_EQ(client.ConnectToServer("127.0.0.1", server.GetPort(), ""), 0);
    ASSERT_TRUE(PumpUntil([&] { return client.IsClient() && server.GetPlayers().size() == 1; }))
        << proxy.Output();
    const NetworkPlayerRecord& record = server.GetPlayers()[0];
    EXPECT_TRUE(record.proxied);
    EXPECT_EQ(record.address, client.GetOwnAddress()) << record.address.ToString();
    EXPECT_EQ(client.GetServerAddress(), proxy.Address());
    EXPECT_EQ(CountMessages("OnPlayerConnected", record.playerID), 1);
    EXPECT_EQ(CountMessages("OnConnectedToServer", 0), 1);

    // The client's goodbye comes relayed, and the server lets the player go.
    client.Disconnect(100, true);
    ASSERT_TRUE(PumpUntil([&] { return server.GetPlayers().empty(); }));
    EXPECT_EQ(CountMessages("OnPlayerDisconnected", 1), 1);
}

TEST_F(NatProxyTest, RelayedMessagesAreTakenOnlyFromTheConfiguredProxy)
{
    const PeerAddress proxyAddress(0x7F000001u, 10746);
    const PeerAddress realClient(0x0A000005u, 5000);
    const std::vector<uint8_t> init = Relayed(realClient, {131, 0, 0, 0, 1, 0, 0, 0, 1});
    struct Case
    {
        bool useProxy;
        PeerAddress sender;
        bool taken;
    };
    const Case cases[] = {{true, kStranger, false}, {false, proxyAddress, false}, {true, proxyAddress, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.sender.ToString() + (c.useProxy ? " with proxy" : " without proxy"));
        NetworkManager& server = MakeServer();
        server.SetUseProxy(c.useProxy);
        server.SetProxyAddress(proxyAddress);
        ConsoleCapture console;
        Deliver(server, c.sender, init);
        ASSERT_EQ(server.GetPlayers().size(), c.taken ? 1u : 0u) << console.Text();
        if (!c.taken)
        {
            EXPECT_TRUE(console.Contains("Unhandled message 135 from " + c.sender.ToString())) << console.Text();
            continue;
        }
        EXPECT_EQ(server.GetPlayers()[0].address, realClient);
        // A second request for the same client numbers nobody new; unknown inner messages are named.
        Deliver(server, proxyAddress, init);
        Deliver(server, proxyAddress, Relayed(realClient, {200}));
        Deliver(server, proxyAddress, {135, 1, 2});
        EXPECT_EQ(server.GetPlayers().size(), 1u);
        EXPECT_TRUE(console.Contains("Unhandled relayed message 200 from 10.0.0.5:5000")) << console.Text();
        EXPECT_TRUE(console.Contains("Malformed relayed message")) << console.Text();
        Deliver(server, proxyAddress, Relayed(realClient, {19}));
        EXPECT_TRUE(server.GetPlayers().empty());
    }
    // An init answer 136 only counts from the proxy.
    NetworkManager& server = MakeServer();
    server.SetUseProxy(true);
    server.SetProxyAddress(proxyAddress);
    messages.clear();
    Deliver(server, kStranger, {136, 0, 0, 0, 1, 0x27, 0x10});
    EXPECT_EQ(server.GetRelayPort(), 0);
    EXPECT_TRUE(messages.empty());
}

TEST_F(NatProxyTest, LosingTheFacilitatorReconnectsAServerAndEndsAClientsSession)
{
    const PeerAddress facilitator(0x7F000001u, 50005);
    NetworkManager& server = MakeServer();
    server.SetDebugLevel(1);
    server.SetFacilitatorAddress(facilitator);
    {
        ConsoleCapture console;
        Deliver(server, facilitator, {ID_CONNECTION_LOST});
        EXPECT_TRUE(console.Contains("Connection lost to NAT facilitator, reconnecting.")) << console.Text();
        EXPECT_TRUE(server.IsServer());
        EXPECT_EQ(CountMessages("OnDisconnectedFromServer", ID_CONNECTION_LOST), 0);
    }
    NetworkManager& serverHost = MakeServer();
    NetworkManager& client = MakeClient(serverHost);
    client.SetFacilitatorAddress(facilitator);
    Deliver(client, facilitator, {ID_CONNECTION_LOST});
    EXPECT_EQ(CountMessages("OnDisconnectedFromServer", ID_CONNECTION_LOST), 1);
    EXPECT_FALSE(client.IsClient());
}

TEST_F(NatProxyTest, NatFailuresReachTheScriptsWithTheirCodes)
{
    NetworkManager& client = MakeManager();
    struct Case
    {
        std::vector<uint8_t> bytes;
        int32_t event; // 0: none
        const char* logged;
    };
    const Case cases[] = {
        {{69, 0, 0, 0, 0, 0, 0, 0, 7}, 69, "NAT target 7 not connected to NAT facilitator 127.0.0.1:4444"},
        {{71, 0, 0, 0, 0, 0, 0, 0, 7}, 71, "Connection to target 7 lost"},
        {{73, 0x80}, 73, "Initiating NAT punchthrough attempt to target"},
        {{73, 0x00}, 0, "Receiving NAT punchthrough attempt from target"},
        {{73}, 0, "Receiving NAT punchthrough attempt from target"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.logged);
        messages.clear();
        ConsoleCapture console;
        Deliver(client, kStranger, c.bytes);
        EXPECT_TRUE(console.Contains(c.logged)) << console.Text();
        EXPECT_EQ(messages.size(), c.event != 0 ? 1u : 0u);
        if (c.event != 0)
        {
            EXPECT_EQ(CountMessages("OnFailedToConnect", c.event), 1);
        }
    }
}

TEST_F(NatProxyTest, AClientMeetsAServerByItsGuidThroughTheFacilitator)
{
    NetServicesProcess facilitator;
    ASSERT_TRUE(facilitator.Start("facilitator"));
    NetworkManager& server = MakeManager();
    server.SetUseNat(true);
    server.SetFacilitatorAddress(facilitator.Address());
    ASSERT_EQ(server.InitializeServer(4, 0), 0);
    ASSERT_TRUE(PumpUntil([&] { return server.GetPeer()->IsConnected(facilitator.Address()); }));

    NetworkManager& client = MakeManager();
    client.SetDebugLevel(1);
    client.SetFacilitatorAddress(facilitator.Address());
    ConsoleCapture console;
    ASSERT_EQ(client.ConnectToServerByGuid(server.GetPeer()->GetGuid(), ""), 0);
    ASSERT_TRUE(PumpUntil([&] { return client.IsClient() && server.GetPlayers().size() == 1; }))
        << facilitator.Output();
    EXPECT_TRUE(console.Contains("Successfully performed NAT punchthrough to " +
                                 PeerAddress(0x7F000001u, server.GetPort()).ToString()))
        << console.Text();
    // The facilitator's connection is no player.
    EXPECT_EQ(server.GetPlayers()[0].address, client.GetOwnAddress());

    NetworkManager& lost = MakeManager();
    lost.SetFacilitatorAddress(facilitator.Address());
    messages.clear();
    ASSERT_EQ(lost.ConnectToServerByGuid(PeerGuid{12345}, ""), 0);
    ASSERT_TRUE(PumpUntil([&] { return CountMessages("OnFailedToConnect", 69) == 1; }));
}
} // namespace
