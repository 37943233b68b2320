// The connection tester: its answers and refusals, the time-out on the manager's clock, and
// whole tests against kesto-netservices' tester on 127.0.0.1.
#include "Modules/Network/ConnectionTester.h"

#include "Tests/Network/NetServicesProcess.h"
#include "Tests/Network/NetworkTestFixture.h"

namespace
{
class ConnectionTesterTest : public NetworkTest
{
protected:
    static RakPacket Packet(std::vector<uint8_t>& bytes)
    {
        RakPacket packet;
        packet.systemAddress = PeerAddress(0x7F000001u, 10737);
        packet.data = bytes.data();
        packet.length = static_cast<uint32_t>(bytes.size());
        return packet;
    }
};

TEST_F(ConnectionTesterTest, EachTesterAnswerEndsTheTestWithItsResult)
{
    struct Case
    {
        std::vector<uint8_t> bytes;
        int32_t status;
        const char* logged;
    };
    std::vector<Case> cases = {
        {{108, 0}, 2, nullptr},
        {{108, 1}, 7, nullptr},
        {{108, 2}, 8, nullptr},
        {{108, 3}, 5, nullptr},
        {{108, 4}, 6, nullptr},
        {{108, 5}, -2, "Connection Tester returned invalid NAT type."},
        {{108}, -2, "Connection Tester returned invalid NAT type."},
        {{254}, 3, nullptr},
        {{15}, -2, "Failed to connect to connection tester at 127.0.0.1:10737"},
        {{18}, -2, "The connection tester is not accepting new connections, test finished."},
        {{19}, -2, "Disconnected from connection tester."},
        {{20}, -2, "Lost connection to connection tester."},
        {{22}, -2, "The connection tester has banned this connection."},
        // Anything else is logged and the test goes on.
        {{99}, -1, "Received invalid message type 99 from connection tester at 127.0.0.1:10737"},
    };
    NetworkManager& manager = MakeManager();
    manager.SetDebugLevel(1);
    for (Case& c : cases)
    {
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        ConnectionTester tester(manager, PeerAddress(0x7F000001u, 10737));
        tester.Start(ConnectionTester::kNatTypeTest, 0.0);
        ConsoleCapture console;
        tester.HandlePacket(Packet(c.bytes));
        EXPECT_EQ(tester.GetStatus(), c.status);
        EXPECT_EQ(tester.GetState(), c.status == -1 ? ConnectionTester::kNatTypeTest : 0);
        if (c.logged != nullptr)
        {
            EXPECT_TRUE(console.Contains(c.logged)) << console.Text();
        }
        // A finished test lets its peer go.
        EXPECT_EQ(tester.GetPeer().IsActive(), c.status == -1);
    }
}

TEST_F(ConnectionTesterTest, ATestRunsSixtySecondsAndEndsWithAnErrorAtSixtyOne)
{
    NetworkManager& manager = MakeManager();
    manager.SetDebugLevel(1);
    // A port on loopback that nothing answers: the tester never replies.
    manager.SetConnectionTesterAddress(PeerAddress(0x7F000001u, 9));
    now = 100.0;
    EXPECT_EQ(manager.TestConnection(true), -1);
    now = 160.0;
    manager.NetworkUpdate();
    EXPECT_EQ(manager.GetConnectionTesterStatus(), -1);
    EXPECT_EQ(manager.GetConnectionTester()->GetState(), ConnectionTester::kNatTypeTest);
    ConsoleCapture console;
    now = 161.0;
    manager.NetworkUpdate();
    EXPECT_EQ(manager.GetConnectionTesterStatus(), -2);
    EXPECT_EQ(manager.GetConnectionTester()->GetState(), 0);
    EXPECT_TRUE(console.Contains("Timeout during connection test")) << console.Text();
}

TEST_F(ConnectionTesterTest, WithNoTesterAddressNothingIsResolvedAndTheTestFails)
{
    NetworkManager& manager = MakeManager();
    ConsoleCapture console;
    EXPECT_EQ(manager.TestConnection(true), -2);
    EXPECT_EQ(manager.GetConnectionTester(), nullptr);
    EXPECT_TRUE(console.Contains("Cannot resolve connection tester address")) << console.Text();
}

TEST_F(ConnectionTesterTest, TheTesterServiceFindsNoNatOnLoopbackAndReachesARunningServer)
{
    NetServicesProcess service;
    ASSERT_TRUE(service.Start("tester"));
    NetworkManager& server = MakeServer();
    server.SetConnectionTesterAddress(service.Address());

    server.TestConnection(true);
    ASSERT_TRUE(PumpUntil([&] { return server.GetConnectionTesterStatus() != -1; }));
    EXPECT_EQ(server.GetConnectionTesterStatus(), 2) << "no NAT on loopback";

    // The tester connects in to the game port; its coming and going is no player's.
    server.TestConnection(false);
    ASSERT_TRUE(PumpUntil([&] { return server.GetConnectionTesterStatus() != -1; }));
    EXPECT_EQ(server.GetConnectionTesterStatus(), 2);
    PumpFrames(20);
    EXPECT_TRUE(server.GetPlayers().empty());
    EXPECT_EQ(CountMessages("OnPlayerDisconnected", 0), 0);

    // A host with no game port running cannot be reached.
    NetworkManager& idle = MakeManager();
    idle.SetConnectionTesterAddress(service.Address());
    idle.TestConnection(false);
    ASSERT_TRUE(PumpUntil([&] { return idle.GetConnectionTesterStatus() != -1; }));
    EXPECT_EQ(idle.GetConnectionTesterStatus(), 3);
}
} // namespace
