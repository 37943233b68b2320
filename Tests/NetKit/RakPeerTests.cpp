// The kit's peers on 127.0.0.1: the bound port, named remote calls with their timestamps and
// errors, the proxy relay frame, timestamped messages, the connect exchange's messages and
// addresses in text.
#include "Kits/NetKit/ConnectExchange.h"
#include "Kits/NetKit/NetKitClock.h"
#include "Kits/NetKit/RakPeer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace
{
struct Call
{
    std::string name;
    int32_t value;
    uint64_t timestamp;
    PeerAddress sender;
};

void RecordCall(const RpcCall& call)
{
    int32_t value = 0;
    call.parameters.Read(value);
    static_cast<std::vector<Call>*>(call.context)->push_back({call.name, value, call.timestamp, call.sender});
}

class RakPeerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.Startup(4, 0, 0, 0, "127.0.0.1"));
        ASSERT_TRUE(client.Startup(1, 0, 0, 0, "127.0.0.1"));
        ASSERT_TRUE(client.Connect("127.0.0.1", server.GetOwnAddress().port, nullptr, 0));
        ASSERT_TRUE(PollUntil([&](RakPacket& packet, RakPeer& peer) {
            return &peer == &client && packet.data[0] == ID_CONNECTION_REQUEST_ACCEPTED;
        }));
        serverAddress = server.GetOwnAddress();
        clientAddress = client.GetOwnAddress();
    }

    // Polls both peers until a message answers the test; loopback answers within a few polls,
    // the cap only ends a broken exchange. Messages go to `kept` unless the test takes them.
    bool PollUntil(const std::function<bool(RakPacket&, RakPeer&)>& wanted,
                   const std::function<bool()>& reached = [] { return false; })
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline && !reached())
            for (RakPeer* peer : {&server, &client})
                if (RakPacket* packet = peer->Receive())
                {
                    const bool done = wanted(*packet, *peer);
                    kept.emplace_back(packet->data, packet->data + packet->length);
                    peer->ReleasePacket(packet);
                    if (done)
                        return true;
                }
        return reached();
    }

    RakPeer server;
    RakPeer client;
    PeerAddress serverAddress;
    PeerAddress clientAddress;
    std::vector<std::vector<uint8_t>> kept;
};

TEST_F(RakPeerTest, APortOfZeroIsChosenByTheSystemAndReported)
{
    EXPECT_NE(serverAddress.port, 0);
    EXPECT_EQ(serverAddress.binaryAddress, 0x7F000001u);
    EXPECT_TRUE(server.IsConnected(clientAddress));
    EXPECT_EQ(server.NumberOfConnections(), 1);
    EXPECT_EQ(server.GetGuidFromAddress(clientAddress), client.GetGuid());
    EXPECT_EQ(client.GetExternalAddress(serverAddress), clientAddress);
}

TEST_F(RakPeerTest, NamedCallsRunOnTheTargetWithTheTimestampInItsClock)
{
    std::vector<Call> calls;
    server.RegisterRpc("Echo", &RecordCall, &calls);
    BitStream parameters;
    parameters.Write(int32_t{-77});
    const uint64_t stamp = RakNetClockMilliseconds();
    ASSERT_TRUE(client.CallRpc("Echo", &parameters, HIGH_PRIORITY, RELIABLE_ORDERED, 0, serverAddress, false, &stamp));
    ASSERT_TRUE(client.CallRpc("Echo", &parameters, HIGH_PRIORITY, RELIABLE_ORDERED, 0, serverAddress, false, nullptr));
    ASSERT_TRUE(PollUntil([](RakPacket&, RakPeer&) { return false; }, [&] { return calls.size() == 2; }));
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].name, "Echo");
    EXPECT_EQ(calls[0].value, -77);
    EXPECT_EQ(calls[0].sender, clientAddress);
    // One machine's clock on both sides: the offset is what the exchange measured, a few ms.
    EXPECT_NEAR(static_cast<double>(calls[0].timestamp), static_cast<double>(stamp), 50.0);
    EXPECT_EQ(calls[1].timestamp, 0u);
}

TEST_F(RakPeerTest, ABadCallFrameIsAnsweredWithWhatIsWrong)
{
    BitStream frame;
    frame.Write(uint8_t{ID_RPC});
    frame.WriteBit(false);
    frame.Write(uint8_t{4});
    frame.WriteBytes("Nope", 4);
    frame.Write(uint32_t{0});
    const char* unknown = server.DispatchRpcPacket(frame.GetData(), frame.GetNumberOfBytesUsed(), clientAddress);
    ASSERT_NE(unknown, nullptr);
    EXPECT_NE(std::string(unknown).find("'Nope' from 127.0.0.1"), std::string::npos) << unknown;
    const uint8_t cut[] = {ID_RPC, 0x7F};
    const char* malformed = server.DispatchRpcPacket(cut, sizeof(cut), clientAddress);
    ASSERT_NE(malformed, nullptr);
    EXPECT_NE(std::string(malformed).find("Malformed remote call message"), std::string::npos);
}

TEST_F(RakPeerTest, ACallThroughAProxyGoesBehindTheRelayHeader)
{
    const PeerAddress realTarget(0x0A000002u, 4321);
    ASSERT_TRUE(client.CallRpcViaProxy("Echo", nullptr, HIGH_PRIORITY, RELIABLE_ORDERED, 0, serverAddress, realTarget,
                                       nullptr));
    std::vector<uint8_t> relayed;
    ASSERT_TRUE(PollUntil([&](RakPacket& packet, RakPeer& peer) {
        if (&peer != &server || packet.data[0] != ID_PROXY_RELAY)
            return false;
        relayed.assign(packet.data, packet.data + packet.length);
        return true;
    }));
    ASSERT_GE(relayed.size(), 8u);
    BitStream header(relayed.data(), relayed.size());
    header.IgnoreBits(8);
    uint32_t inverted = 0;
    uint16_t port = 0;
    ASSERT_TRUE(header.Read(inverted) && header.Read(port));
    EXPECT_EQ(~inverted, realTarget.binaryAddress);
    EXPECT_EQ(port, 4321);
    EXPECT_EQ(relayed[7], ID_RPC);
}

TEST_F(RakPeerTest, ATimestampedMessageArrivesInTheReceiversClock)
{
    BitStream message;
    message.Write(uint8_t{ID_TIMESTAMP});
    const uint64_t stamp = RakNetClockMilliseconds();
    message.Write(stamp);
    message.Write(uint8_t{200});
    ASSERT_TRUE(client.Send(message, HIGH_PRIORITY, RELIABLE_ORDERED, 0, serverAddress, false));
    uint64_t received = 0;
    ASSERT_TRUE(PollUntil([&](RakPacket& packet, RakPeer& peer) {
        if (&peer != &server || packet.data[0] != ID_TIMESTAMP || packet.length != 10)
            return false;
        BitStream read(packet.data, packet.length);
        read.IgnoreBits(8);
        read.Read(received);
        return packet.data[9] == 200;
    }));
    EXPECT_NEAR(static_cast<double>(received), static_cast<double>(stamp), 50.0);
}

TEST(ConnectExchange, MessagesRoundTripAndBrokenOnesAreRefused)
{
    connect_exchange::Request request;
    request.guid.g = 0x1122334455667788ull;
    request.clock = 9000;
    request.passwordLength = 3;
    std::memcpy(request.password, "abc", 3);
    uint8_t bytes[connect_exchange::kMaxRequestSize];
    const size_t length = connect_exchange::WriteRequest(request, bytes);
    connect_exchange::Request back;
    ASSERT_TRUE(connect_exchange::ReadRequest(bytes, length, back));
    EXPECT_EQ(back.guid, request.guid);
    EXPECT_EQ(back.clock, 9000u);
    EXPECT_TRUE(connect_exchange::PasswordsMatch(back.password, back.passwordLength, request.password, 3));
    EXPECT_FALSE(connect_exchange::PasswordsMatch(back.password, back.passwordLength, request.password, 2));
    // Cut short, past its password, or of another version: refused.
    EXPECT_FALSE(connect_exchange::ReadRequest(bytes, length - 1, back));
    bytes[connect_exchange::kRequestHeaderSize - 1] = 200;
    EXPECT_FALSE(connect_exchange::ReadRequest(bytes, length, back));
    bytes[3] = connect_exchange::kVersion + 1;
    EXPECT_FALSE(connect_exchange::ReadRequest(bytes, length, back));

    connect_exchange::Answer answer;
    answer.code = ID_INVALID_PASSWORD;
    answer.seenAddress = PeerAddress(0x7F000001u, 777);
    uint8_t answerBytes[connect_exchange::kAnswerSize];
    ASSERT_EQ(connect_exchange::WriteAnswer(answer, answerBytes), connect_exchange::kAnswerSize);
    connect_exchange::Answer answerBack;
    ASSERT_TRUE(connect_exchange::ReadAnswer(answerBytes, connect_exchange::kAnswerSize, answerBack));
    EXPECT_EQ(answerBack.code, ID_INVALID_PASSWORD);
    EXPECT_EQ(answerBack.seenAddress, answer.seenAddress);
    answerBytes[5] = 99;
    EXPECT_FALSE(connect_exchange::ReadAnswer(answerBytes, connect_exchange::kAnswerSize, answerBack));
}

TEST(PeerAddress, TextFormsParseAndPrint)
{
    struct TextCase
    {
        const char* text;
        bool parsed;
        const char* printed;
    };
    const TextCase cases[] = {
        {"127.0.0.1:25000", true, "127.0.0.1:25000"},
        {"10.1.2.3|80", true, "10.1.2.3:80"},
        {"192.168.0.9", true, "192.168.0.9:65535"},
        {"127.0.0.1:", false, nullptr},
        {"127.0.0.1:70000", false, nullptr},
        {"localhost:80", false, nullptr},
        {"1.2.3.4.5", false, nullptr},
    };
    for (const TextCase& entry : cases)
    {
        SCOPED_TRACE(entry.text);
        PeerAddress address;
        EXPECT_EQ(address.SetFromString(entry.text), entry.parsed);
        if (entry.parsed)
        {
            EXPECT_EQ(address.ToString(), entry.printed);
        }
        else
        {
            EXPECT_FALSE(address.IsAssigned());
        }
    }
    EXPECT_EQ(kUnassignedPeerAddress.ToString(), "UNASSIGNED_SYSTEM_ADDRESS");
}
} // namespace
