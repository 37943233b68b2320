// libFuzzer driver for what a peer can send: any bytes as a packet through the network
// manager's dispatch, on a server and on a client that has a server to hear from; as a named
// remote call frame and as the kit's connect-exchange request and answer; as the bits of a
// view ID and of the bit stream's fields and strings. None may fault, and a client init answer
// that is refused must leave the client's number alone.

#include "Tools/Fuzz/FuzzEngineStart.h"
#include "Tools/Fuzz/FuzzPacketFeed.h"

#include "Kits/NetKit/BitStream.h"
#include "Kits/NetKit/ConnectExchange.h"
#include "Kits/NetKit/StringCompressor.h"
#include "Modules/Network/NetworkManager.h"
#include "Runtime/Foundation/Memory/MemoryLabel.h"

#include <vector>

namespace
{
constexpr PeerAddress kServerAddress{0x7F000001u, 40000};

NetworkManager* s_Server = nullptr;
NetworkManager* s_Client = nullptr;


} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartEngineForFuzzing();
    s_Server = NewQuietNetworkManager();
    s_Server->InitializeServer(4, 0);
    s_Client = NewQuietNetworkManager();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    FeedPacket(*s_Server, kServerAddress, data, size);
    // Accepted by a server: the client now hears from it (its init request cannot go out).
    const uint8_t accepted = ID_CONNECTION_REQUEST_ACCEPTED;
    FeedPacket(*s_Client, kServerAddress, &accepted, 1);
    const int32_t playerID = s_Client->GetOwnPlayerID();
    FeedPacket(*s_Client, kServerAddress, data, size);
    FeedPacket(*s_Client, PeerAddress(0x7F000001u, 1), data, size);
    if (data[0] == NetworkManager::kClientInit && size < 1 + 5 * 4 && s_Client->GetOwnPlayerID() != playerID)
        __builtin_trap();
    s_Server->GetPeer()->DispatchRpcPacket(data, static_cast<uint32_t>(size), kServerAddress);

    connect_exchange::Request request;
    connect_exchange::ReadRequest(data, size, request);
    connect_exchange::Answer answer;
    connect_exchange::ReadAnswer(data, size, answer);

    BitStream stream(data, size);
    NetworkViewID id;
    while (id.Read(stream))
    {
        BitStream written;
        if (!id.Write(written))
            __builtin_trap();
    }
    stream.ResetReadPointer();
    char text[64];
    StringCompressor::DecodeString(text, sizeof(text), stream);
    uint8_t bits[8];
    stream.ReadBits(bits, data[0] % 65);
    uint64_t value = 0;
    stream.ReadValueBits(value, data[0] % 65);
    return 0;
}
