// Connections through the manager's packet loop: the handshake and player table, refusals and
// endings with their texts and script messages, the stopped queue and the send pass's clock.
#include "Tests/Network/NetworkTestFixture.h"

#include "Kits/NetKit/RakPeer.h"

#include <cstring>

namespace
{
TEST_F(NetworkTest, TheHandshakeNumbersClientsAndGivesThemTheirBatches)
{
    NetworkManager& server = MakeServer();
    NetworkManager& first = MakeClient(server);
    NetworkManager& second = MakeClient(server);
    ASSERT_TRUE(PumpUntil([&] { return server.GetConnectionCount() == 2; }));

    EXPECT_EQ(first.GetOwnPlayerID(), 1);
    EXPECT_EQ(second.GetOwnPlayerID(), 2);
    EXPECT_EQ(CountMessages("OnPlayerConnected", 1), 1);
    EXPECT_EQ(CountMessages("OnPlayerConnected", 2), 1);
    EXPECT_EQ(CountMessages("OnConnectedToServer", 0), 2);
    // Minimum 100 with batches of 50: two each; the server took the first two itself.
    EXPECT_EQ(first.GetViewIDAllocator().GetOwnBatches(), (std::vector<uint32_t>{2, 3}));
    EXPECT_EQ(second.GetViewIDAllocator().GetOwnBatches(), (std::vector<uint32_t>{4, 5}));
    EXPECT_EQ(first.GetSendGroupMask(), -1);
    ASSERT_EQ(first.GetPlayers().size(), 1u);
    EXPECT_EQ(first.GetPlayers()[0].playerID, 0);
    EXPECT_EQ(server.GetPlayerID(server.GetPlayerAddress(2)), 2);
    EXPECT_EQ(server.GetUsedInitIndices(), (std::vector<bool>{true, true}));
    // Another client's batch belongs to the server as a client sees it.
    EXPECT_EQ(first.GetViewIDOwner(NetworkViewID::Allocated(4 * 50 + 7)), 0);
    EXPECT_EQ(first.GetViewIDOwner(NetworkViewID::Allocated(2 * 50 + 7)), 1);
    EXPECT_EQ(server.GetViewIDOwner(NetworkViewID::Allocated(4 * 50 + 7)), 2);
}

TEST_F(NetworkTest, ALeavingClientIsReportedAndItsInitIndexGoesToTheNext)
{
    NetworkManager& server = MakeServer();
    NetworkManager& first = MakeClient(server);
    MakeClient(server);
    ASSERT_TRUE(PumpUntil([&] { return server.GetConnectionCount() == 2; }));

    first.Disconnect(100, true);
    EXPECT_EQ(CountMessages("OnDisconnectedFromServer", 19), 1);
    ASSERT_TRUE(PumpUntil([&] { return server.GetConnectionCount() == 1; }));
    EXPECT_EQ(CountMessages("OnPlayerDisconnected", 1), 1);
    EXPECT_EQ(server.GetUsedInitIndices(), (std::vector<bool>{false, true}));

    MakeClient(server);
    ASSERT_TRUE(PumpUntil([&] { return server.GetConnectionCount() == 2; }));
    EXPECT_EQ(server.GetPlayers().back().playerID, 3);
    EXPECT_EQ(server.GetPlayers().back().initIndex, 0);
}

TEST_F(NetworkTest, ALostServerEndsTheClientsSession)
{
    NetworkManager& server = MakeServer();
    NetworkManager& client = MakeClient(server);
    client.GetPeer()->SetTimeoutTime(100, kUnassignedPeerAddress);
    ConsoleCapture console;
    // The server goes without a word: the client finds out by silence.
    server.GetPeer()->CloseConnection(client.GetOwnAddress(), false);
    ASSERT_TRUE(PumpUntil([&] { return !client.IsClient(); }));
    EXPECT_EQ(CountMessages("OnDisconnectedFromServer", 20), 1);
    EXPECT_TRUE(console.Contains("The server has disconnected from the client. Most likely the server has shut down."));
    EXPECT_TRUE(client.GetPlayers().empty());
}

struct RefusalCase
{
    const char* name;
    int32_t code;
    const char* text;
};

TEST_F(NetworkTest, RefusedConnectionsReachTheScriptsWithTheirCodes)
{
    const RefusalCase cases[] = {
        {"wrong password", 23,
         "The remote system is using a password and has refused our connection because we did not set the correct "
         "password."},
        {"full", 18, "The system we attempted to connect to is not accepting new connections."},
        {"nobody listening", 15, "failed. Are you sure the server can be connected to?"},
        {"already connected", 16, "because this system is already connected."},
    };
    for (const RefusalCase& refusal : cases)
    {
        SCOPED_TRACE(refusal.name);
        for (NetworkManager* manager : managers)
            DeleteObject(manager);
        managers.clear();
        messages.clear();
        NetworkManager& server = MakeServer(refusal.code == 18 ? 1 : 8);
        uint16_t port = server.GetPort();
        const char* password = "";
        if (refusal.code == 23)
        {
            server.SetIncomingPassword("open sesame");
            password = "guess";
        }
        if (refusal.code == 18)
            MakeClient(server);
        NetworkManager& client = refusal.code == 16 ? MakeClient(server) : MakeManager();
        if (refusal.code == 15)
            server.Disconnect(0, true);
        ConsoleCapture console;
        if (!client.GetPeer()->IsActive())
        {
            ASSERT_TRUE(client.GetPeer()->Startup(1, 0, 0, 0));
        }
        // Two tries 20 ms apart keep the silent case short.
        ASSERT_TRUE(client.GetPeer()->Connect("127.0.0.1", port, password, static_cast<int>(std::strlen(password)), 0,
                                              2, 20));
        ASSERT_TRUE(PumpUntil([&] { return CountMessages("OnFailedToConnect", refusal.code) == 1; }));
        EXPECT_TRUE(console.Contains(refusal.text)) << console.Text();
    }
}

TEST_F(NetworkTest, AStoppedQueueReadsNothingUntilItRunsAgain)
{
    NetworkManager& server = MakeServer();
    NetworkManager& client = MakeManager();
    server.SetMessageQueueRunning(false);
    ASSERT_EQ(client.ConnectToServer("127.0.0.1", server.GetPort(), ""), 0);
    PumpFrames(200);
    EXPECT_EQ(server.GetConnectionCount(), 0);
    EXPECT_FALSE(client.IsClient());
    server.SetMessageQueueRunning(true);
    ASSERT_TRUE(PumpUntil([&] { return client.IsClient(); }));
    EXPECT_EQ(server.GetConnectionCount(), 1);
}
} // namespace

namespace
{
BitStream ClientInitAnswer(int32_t playerID, int32_t batchCount, int32_t batchesWritten)
{
    BitStream stream;
    stream.Write(NetworkManager::kClientInit);
    for (int32_t value : {1, 0, playerID, 50, batchCount})
        stream.Write(value);
    for (int32_t batch = 0; batch < batchesWritten; ++batch)
        stream.Write(static_cast<int32_t>(10 + batch));
    return stream;
}

TEST_F(NetworkTest, AClientTakesItsNumberOnlyFromItsServerAndOnlyWhole)
{
    NetworkManager& server = MakeServer();
    NetworkManager& client = MakeClient(server);
    const PeerAddress serverAddress = client.GetServerAddress();
    struct AnswerCase
    {
        const char* name;
        PeerAddress sender;
        int32_t batchCount;
        int32_t batchesWritten;
        const char* logged;
    };
    const AnswerCase cases[] = {
        {"a third peer", PeerAddress(0x7F000001u, 1), 1, 1, "Unhandled message 129 from 127.0.0.1:1"},
        {"more batches than bits", serverAddress, 1000, 2, "Malformed client initialization from"},
        {"a negative count", serverAddress, -1, 0, "Malformed client initialization from"},
    };
    for (const AnswerCase& answer : cases)
    {
        SCOPED_TRACE(answer.name);
        ConsoleCapture console;
        CraftedPacket packet(answer.sender, ClientInitAnswer(7, answer.batchCount, answer.batchesWritten));
        client.HandlePacket(packet.packet);
        EXPECT_TRUE(console.Contains(answer.logged)) << console.Text();
        EXPECT_EQ(client.GetOwnPlayerID(), 1);
        EXPECT_EQ(client.GetViewIDAllocator().GetOwnBatches(), (std::vector<uint32_t>{2, 3}));
    }
    // The same answer from the server is taken.
    CraftedPacket fromServer(serverAddress, ClientInitAnswer(7, 1, 1));
    client.HandlePacket(fromServer.packet);
    EXPECT_EQ(client.GetOwnPlayerID(), 7);
}

TEST_F(NetworkTest, AShortTimestampedPacketIsUnhandled)
{
    NetworkManager& manager = MakeManager();
    BitStream stream;
    for (uint8_t byte : {uint8_t{27}, uint8_t{0}, uint8_t{1}})
        stream.Write(byte);
    CraftedPacket packet(PeerAddress(0x7F000001u, 5), stream);
    ConsoleCapture console;
    manager.HandlePacket(packet.packet);
    EXPECT_TRUE(console.Contains("Unhandled message 27 from 127.0.0.1:5"));
}

TEST_F(NetworkTest, TheSendPassKeepsTheRateAndNeedsAPlayer)
{
    NetworkManager& server = MakeServer();
    now = 1.0;
    server.NetworkUpdate();
    EXPECT_EQ(server.GetLastSendTime(), -1.0f);
    MakeClient(server);
    now = 2.0;
    server.NetworkUpdate();
    EXPECT_EQ(server.GetLastSendTime(), 2.0f);
    now = 2.05;
    server.NetworkUpdate();
    EXPECT_EQ(server.GetLastSendTime(), 2.0f);
    now = 2.07;
    server.NetworkUpdate();
    EXPECT_FLOAT_EQ(server.GetLastSendTime(), 2.07f);
    server.SetSendRate(0.0f);
    now = 100.0;
    server.NetworkUpdate();
    EXPECT_FLOAT_EQ(server.GetLastSendTime(), 2.07f);
}
} // namespace
