// The master-server client: registration's refusals and pacing, updates only of a changed row,
// the master server's answers (host lists well and badly formed, messages, lost connections),
// and whole registrations, queries and a redirection against kesto-netservices' master server.
#include "Modules/Network/MasterServerInterface.h"

#include "Tests/Network/NetServicesProcess.h"
#include "Tests/Network/NetworkTestFixture.h"

#include "Kits/NetKit/DatabaseTable.h"
#include "Kits/NetKit/InvertedAddress.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

namespace
{
// One interface, 10.0.0.7, in place of the machine's.
sockaddr_in s_Address{};
ifaddrs s_Interface{};
int ListOne(ifaddrs** result)
{
    s_Address.sin_family = AF_INET;
    inet_pton(AF_INET, "10.0.0.7", &s_Address.sin_addr);
    s_Interface.ifa_name = const_cast<char*>("eth0");
    s_Interface.ifa_flags = IFF_UP;
    s_Interface.ifa_addr = reinterpret_cast<sockaddr*>(&s_Address);
    *result = &s_Interface;
    return 0;
}
void ReleaseNone(ifaddrs*) {}
const InterfaceListSource kOneInterface{&ListOne, &ReleaseNone};

class MasterServerTest : public NetworkTest
{
protected:
    void SetUp() override
    {
        NetworkTest::SetUp();
        SetInterfaceListSource(&kOneInterface);
    }
    void TearDown() override
    {
        SetGlobalManager(kMasterServerInterfaceSlot, nullptr);
        for (MasterServerInterface* client : clients)
            DeleteObject(client);
        SetInterfaceListSource(nullptr);
        NetworkTest::TearDown();
    }
    MasterServerInterface& MakeMasterClient(NetworkManager& network, const PeerAddress& master)
    {
        auto* client = static_cast<MasterServerInterface*>(ClassRegistry::CreateObject(
            MasterServerInterface::kClassID, 0, kMemManager, ObjectCreationMode::Default));
        client->SetNetworkManager(&network);
        client->SetMessageObserver(&Observe, this);
        client->SetMasterServerAddress(master);
        // The first is the player's: the network manager hands it the master server's packets.
        if (clients.empty())
            SetGlobalManager(kMasterServerInterfaceSlot, client);
        clients.push_back(client);
        return *client;
    }
    // Every manager's frame and every master-server client's, until the condition holds.
    bool Pump(const std::function<bool()>& condition)
    {
        return PumpUntil([&] {
            for (MasterServerInterface* client : clients)
                client->NetworkUpdate();
            return condition();
        });
    }
    static RakPacket Packet(std::vector<uint8_t>& bytes, const PeerAddress& from)
    {
        RakPacket packet;
        packet.systemAddress = from;
        packet.data = bytes.data();
        packet.length = static_cast<uint32_t>(bytes.size());
        return packet;
    }
    // A query answer holding the rows.
    static std::vector<uint8_t> HostListAnswer(const std::vector<DatabaseRow>& rows)
    {
        DatabaseTable table;
        table.rows = rows;
        BitStream stream;
        stream.Write(static_cast<uint8_t>(ID_DATABASE_QUERY_REPLY));
        SerializeTable(table, stream);
        return {stream.GetData(), stream.GetData() + stream.GetNumberOfBytesUsed()};
    }
    static DatabaseRow WellFormedRow()
    {
        DatabaseRow row;
        row.cells.resize(13);
        row.cells[4].SetNumber(0);
        row.cells[5].SetString("Room");
        row.cells[6].SetNumber(2.9);
        row.cells[7].SetNumber(8);
        row.cells[8].SetNumber(1);
        char addresses[32] = "10.0.0.7";
        std::memcpy(addresses + 16, "10.0.0.8", 9);
        row.cells[9].SetBinary(addresses, 32);
        row.cells[10].SetNumber(25000);
        row.cells[12].SetString("77");
        return row;
    }
    int EventCount(int32_t value) const { return CountMessages("OnMasterServerEvent", value); }

    const PeerAddress kNowhere{0x7F000001u, 9};
    std::vector<MasterServerInterface*> clients;
};

TEST_F(MasterServerTest, ARegistrationMissingItsTypeNameOrServerReportsOnlyTheFirstProblem)
{
    struct Case
    {
        const char* type;
        const char* name;
        bool running;
        int32_t event;
        const char* error;
    };
    const Case cases[] = {
        {"", "", true, 0, "Empty game type given during host registration, aborting"},
        {"", "Room", true, 0, "Empty game type given during host registration, aborting"},
        {"kesto", "", true, 1, "Empty game name given during host registration, aborting"},
        {"kesto", "Room", false, 2, "It's not possible to register a host until it is running."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.error);
        NetworkManager& network = c.running ? MakeServer() : MakeManager();
        MasterServerInterface& master = MakeMasterClient(network, kNowhere);
        messages.clear();
        ConsoleCapture console;
        master.RegisterHost(c.type, c.name, "");
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(EventCount(c.event), 1);
        EXPECT_TRUE(console.Contains(c.error)) << console.Text();
        if (c.event == 0)
        {
            EXPECT_FALSE(console.Contains("Empty game name")) << console.Text();
        }
        EXPECT_FALSE(master.IsRegistered());
    }
}

TEST_F(MasterServerTest, AServerRegistersUpdatesOnlyWhatChangedAndAClientFindsIt)
{
    NetServicesProcess service;
    ASSERT_TRUE(service.Start("master"));
    NetworkManager& server = MakeServer(8);
    MasterServerInterface& registrar = MakeMasterClient(server, service.Address());
    now = 100.0;
    registrar.RegisterHost("kesto-test", "Reversi room", "first to 40");
    // Registering again within two seconds sends nothing more.
    registrar.RegisterHost("kesto-test", "Reversi room", "first to 40");
    ASSERT_TRUE(Pump([&] { return registrar.GetIdentifier() != -1; })) << service.Output();
    EXPECT_EQ(EventCount(MasterServerInterface::kRegistrationSucceeded), 1);
    EXPECT_TRUE(registrar.IsRegistered());
    EXPECT_EQ(registrar.GetLastUpdateTime(), 100.0);
    now = 101.0;
    registrar.RegisterHost("kesto-test", "Reversi room", "first to 40");
    EXPECT_EQ(registrar.GetLastUpdateTime(), 100.0);

    // Nothing changed: the update sends nothing and the last update time stays.
    now = 120.0;
    registrar.SendHostUpdate();
    EXPECT_EQ(registrar.GetLastUpdateTime(), 100.0);
    // The frame sends the row again once the update rate has passed and something changed.
    server.SetIncomingPassword("secret");
    registrar.NetworkUpdate();
    EXPECT_EQ(registrar.GetLastUpdateTime(), 120.0);

    NetworkManager& player = MakeManager();
    MasterServerInterface& browser = MakeMasterClient(player, service.Address());
    browser.QueryHostList("kesto-test");
    ASSERT_TRUE(Pump([&] { return EventCount(MasterServerInterface::kHostListReceived) == 1; })) << service.Output();
    ASSERT_EQ(browser.GetHostList().size(), 1u);
    const HostData& host = browser.GetHostList()[0];
    EXPECT_EQ(host.gameType, "kesto-test");
    EXPECT_EQ(host.gameName, "Reversi room");
    EXPECT_EQ(host.comment, "first to 40");
    EXPECT_EQ(host.port, server.GetPort());
    EXPECT_EQ(host.connectedPlayers, 1) << "the host counts itself";
    EXPECT_EQ(host.playerLimit, 9);
    EXPECT_TRUE(host.passwordProtected);
    EXPECT_EQ(host.IP, std::vector<std::string>{"10.0.0.7"});
    EXPECT_FALSE(host.guid.empty());

    // The server leaving the session takes its row away.
    server.Disconnect(100, true);
    EXPECT_EQ(registrar.GetIdentifier(), -1);
    messages.clear();
    browser.QueryHostList("kesto-test");
    ASSERT_TRUE(Pump([&] { return EventCount(MasterServerInterface::kHostListReceived) == 1; }));
    EXPECT_TRUE(browser.GetHostList().empty());
}

TEST_F(MasterServerTest, AOneCharacterGameNameIsRegisteredButNeverUpdated)
{
    NetServicesProcess service;
    ASSERT_TRUE(service.Start("master"));
    NetworkManager& server = MakeServer(8);
    MasterServerInterface& registrar = MakeMasterClient(server, service.Address());
    now = 50.0;
    registrar.RegisterHost("kesto-test", "R", "");
    ASSERT_TRUE(Pump([&] { return registrar.IsRegistered(); }));
    const double registered = registrar.GetLastUpdateTime();
    server.SetIncomingPassword("changed");
    now = 200.0;
    registrar.NetworkUpdate();
    EXPECT_EQ(registrar.GetLastUpdateTime(), registered);
}

TEST_F(MasterServerTest, HostListsAreReadRowByRowAndAnUnreadableOneIsStillAnAnswer)
{
    NetworkManager& player = MakeManager();
    MasterServerInterface& browser = MakeMasterClient(player, kNowhere);
    DatabaseRow shortRow = WellFormedRow();
    shortRow.cells.resize(12);
    DatabaseRow oddAddresses = WellFormedRow();
    oddAddresses.cells[9].SetBinary("10.0.0.7\0\0\0\0\0\0\0\0abcd", 20);
    DatabaseRow noPort = WellFormedRow();
    noPort.cells[10].SetNumber(0);
    std::vector<uint8_t> answer = HostListAnswer({WellFormedRow(), shortRow, oddAddresses, noPort});
    ConsoleCapture console;
    browser.ProcessPacket(Packet(answer, kNowhere));
    EXPECT_EQ(EventCount(MasterServerInterface::kHostListReceived), 1);
    ASSERT_EQ(browser.GetHostList().size(), 2u);
    const HostData& host = browser.GetHostList()[0];
    EXPECT_EQ(host.gameName, "Room");
    EXPECT_EQ(host.connectedPlayers, 2) << "numbers are truncated";
    EXPECT_TRUE(host.passwordProtected);
    EXPECT_EQ(host.IP, (std::vector<std::string>{"10.0.0.7", "10.0.0.8"}));
    EXPECT_EQ(host.port, 25000);
    EXPECT_EQ(host.comment, "");
    EXPECT_EQ(host.guid, "77");
    EXPECT_TRUE(browser.GetHostList()[1].IP.empty());
    EXPECT_TRUE(console.Contains("Malformed data inside IP information packet. Size was 20.000000")) << console.Text();
    const std::string text = console.Text();
    const std::string malformed = "Received malformed data in the host list from the master server";
    EXPECT_EQ(std::count_if(console.Prints().begin(), console.Prints().end(),
                            [&](const auto& print) { return print.text.find(malformed) != std::string::npos; }),
              2)
        << text;

    // Bytes that are no table: the list is emptied and the scripts still hear of it.
    messages.clear();
    std::vector<uint8_t> garbage = {ID_DATABASE_QUERY_REPLY, 0xFF, 0xFF, 0x01};
    browser.ProcessPacket(Packet(garbage, kNowhere));
    EXPECT_EQ(EventCount(MasterServerInterface::kHostListReceived), 1);
    EXPECT_TRUE(browser.GetHostList().empty());
}

TEST_F(MasterServerTest, AMessageIsReadOnlyWhenItsLengthFitsThePacket)
{
    NetworkManager& player = MakeManager();
    MasterServerInterface& browser = MakeMasterClient(player, kNowhere);
    struct Case
    {
        std::vector<uint8_t> bytes;
        bool logged;
        bool malformed;
    };
    std::vector<Case> cases = {
        {{202, 0, 0, 0, 5, 'h', 'e', 'l', 'l', 'o'}, true, false},
        {{202, 0, 0, 1, 0, 'h', 'i'}, false, true},
        {{202, 0xFF, 0xFF, 0xFF, 0xFE, 'h', 'i'}, false, true},
        {{202, 0, 0, 0, 0}, false, false},
    };
    for (Case& c : cases)
    {
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        ConsoleCapture console;
        browser.ProcessPacket(Packet(c.bytes, kNowhere));
        EXPECT_EQ(console.Contains("Message from master server: hello"), c.logged) << console.Text();
        EXPECT_EQ(console.Contains("Malformed message from master server"), c.malformed)
            << console.Text();
    }
}

TEST_F(MasterServerTest, LosingTheMasterServerWithoutAServerEndsTheSession)
{
    NetworkManager& player = MakeManager();
    player.SetDebugLevel(1);
    MasterServerInterface& browser = MakeMasterClient(player, kNowhere);
    std::vector<uint8_t> lost = {ID_CONNECTION_LOST};
    ConsoleCapture console;
    browser.ProcessPacket(Packet(lost, kNowhere));
    EXPECT_EQ(CountMessages("OnDisconnectedFromMasterServer", 20), 1);
    EXPECT_TRUE(console.Contains("Connection with master server lost")) << console.Text();
    EXPECT_FALSE(console.Contains("Attempting to connect to master server")) << console.Text();
    EXPECT_FALSE(player.GetPeer()->IsActive());
    EXPECT_FALSE(browser.GetPeer().IsActive());
}

TEST_F(MasterServerTest, ARedirectedServerLeavesTheOldMasterServerAndRegistersAtTheNewOne)
{
    NetServicesProcess oldMaster;
    NetServicesProcess newMaster;
    ASSERT_TRUE(oldMaster.Start("master"));
    ASSERT_TRUE(newMaster.Start("master"));
    NetworkManager& server = MakeServer(8);
    MasterServerInterface& registrar = MakeMasterClient(server, oldMaster.Address());
    registrar.RegisterHost("kesto-test", "Reversi room", "");
    ASSERT_TRUE(Pump([&] { return registrar.GetIdentifier() != -1; }));
    ASSERT_TRUE(server.GetPeer()->IsConnected(oldMaster.Address()));

    BitStream redirect;
    redirect.Write(static_cast<uint8_t>(201));
    WriteInvertedAddress(redirect, newMaster.Address());
    const PeerAddress facilitator(0x7F000001u, 50123);
    WriteInvertedAddress(redirect, facilitator);
    std::vector<uint8_t> bytes(redirect.GetData(), redirect.GetData() + redirect.GetNumberOfBytesUsed());
    messages.clear();
    now += 5.0;
    registrar.ProcessPacket(Packet(bytes, oldMaster.Address()));
    EXPECT_EQ(registrar.GetMasterServerAddress(), newMaster.Address());
    EXPECT_EQ(server.GetFacilitatorAddress(), facilitator);
    ASSERT_TRUE(Pump([&] { return EventCount(MasterServerInterface::kRegistrationSucceeded) == 1; }))
        << newMaster.Output();
    EXPECT_FALSE(server.GetPeer()->IsConnected(oldMaster.Address()));
    EXPECT_NE(newMaster.Output().find("added row"), std::string::npos);
    EXPECT_TRUE(server.IsServer()) << "the old master server's goodbye is no player's";
}
} // namespace

