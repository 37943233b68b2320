#pragma once

#include "Kits/NetKit/BitStream.h"
#include "Kits/NetKit/ConnectExchange.h"
#include "Kits/NetKit/MessageIdentifiers.h"
#include "Kits/NetKit/PeerAddress.h"
#include "Kits/NetKit/RakPacket.h"

#include <cstdint>
#include <string>
#include <vector>

struct _ENetHost;
struct _ENetPeer;
class RakPeer;
class RakPlugin;

// What a named remote call's handler is given: the call's parameter bits (read from the
// start), who called, the caller's timestamp turned into this host's clock (0 when the call
// carried none), the name and what the handler was registered with.
struct RpcCall
{
    BitStream& parameters;
    PeerAddress sender;
    uint64_t timestamp;
    const char* name;
    RakPeer& peer;
    void* context;
};
using RpcHandler = void (*)(const RpcCall& call);

// One host's end of the network: a UDP socket with any number of connections to other peers,
// over ENet. Connections are made by the kit's own exchange (passwords, capacity, identities;
// see ConnectExchange.h) once ENet has a session, and reported as messages with the kit's
// identifiers: 14 accepted and 17 incoming, refusals 16, 18 and 23, 15 for an attempt that
// got no answer, 19 for a peer that said goodbye, 20 for one that went silent. Everything runs
// on the caller's thread: receiving also sends what is queued. Reliabilities map onto ENet
// channels (unreliable sequenced, reliable, reliable ordered; the exchange has a fourth).
class RakPeer
{
public:
    static constexpr uint32_t kDefaultConnectAttempts = 12;
    static constexpr uint32_t kDefaultConnectIntervalMs = 500;
    static constexpr uint32_t kPeriodicPingIntervalMs = 5000;

    static RakPeer* Create();
    RakPeer();
    ~RakPeer();
    RakPeer(const RakPeer&) = delete;
    RakPeer& operator=(const RakPeer&) = delete;

    // Opens the socket on localPort (0: the system chooses) of bindAddress (null: every
    // interface) for up to maxConnections peers. The sleep and priority of the interface this
    // replaces have no meaning here: there is no thread. False when already active or the
    // socket cannot be had.
    bool Startup(uint16_t maxConnections, int threadSleepMs, uint16_t localPort, int threadPriority,
                 const char* bindAddress = nullptr);
    // Starts connecting; the outcome comes as a message. The attempt is retried `attempts`
    // times `intervalMs` apart before 15. False when not active, the host does not resolve, an
    // attempt to it is under way or no slot is free.
    bool Connect(const char* host, uint16_t port, const char* password, int passwordLength,
                 uint32_t connectionSocketIndex = 0, uint32_t attempts = kDefaultConnectAttempts,
                 uint32_t intervalMs = kDefaultConnectIntervalMs);
    // Ends every connection; with a block time the peers are told (19) and up to that many
    // milliseconds are spent letting them hear it, without one they find out by silence (20).
    void Shutdown(uint32_t blockDurationMs, uint8_t orderingChannel = 0, PacketPriority priority = LOW_PRIORITY);
    // Ends one connection, telling the peer (19) or not (it finds out by silence, 20).
    void CloseConnection(const PeerAddress& target, bool sendDisconnectionNotification, uint8_t orderingChannel = 0,
                         PacketPriority priority = LOW_PRIORITY);
    bool IsActive() const { return m_Host != nullptr; }
    bool IsConnected(const PeerAddress& target) const;
    // Accepted connections now; the number Startup allowed.
    uint16_t NumberOfConnections() const;
    uint16_t GetMaximumIncomingConnections() const { return m_MaxConnections; }
    void SetMaximumIncomingConnections(uint16_t count) { m_MaxConnections = count; }

    // At most 255 bytes are kept; null or length 0: no password.
    void SetIncomingPassword(const char* password, int length);
    // Copies the password into output (up to *length bytes) and sets *length to its size.
    void GetIncomingPassword(char* output, int* length) const;
    int GetIncomingPasswordLength() const { return m_PasswordLength; }
    // Traffic is not encrypted here, so there is no security to turn off.
    void DisableSecurity() {}
    void SetPeriodicPing(bool on) { m_PeriodicPing = on; }
    // How long a silent peer is kept before it counts as lost (also when connecting): for the
    // connection with that address, or for all and those to come when it is unassigned.
    void SetTimeoutTime(uint32_t milliseconds, const PeerAddress& target);
    // The last measured round trip to a connected peer, or -1.
    int GetLastPing(const PeerAddress& target) const;

    // Queues the bytes for the target, or for everyone but it with broadcast (everyone when it
    // is unassigned). False when nobody was addressed or the transport refused.
    bool Send(const BitStream& stream, PacketPriority priority, PacketReliability reliability, uint8_t orderingChannel,
              const PeerAddress& target, bool broadcast);
    bool Send(const uint8_t* data, uint32_t length, PacketPriority priority, PacketReliability reliability,
              uint8_t orderingChannel, const PeerAddress& target, bool broadcast);

    // The next message, or null; a message starting with 27 carries this host's clock.
    RakPacket* ReceiveRaw();
    // As ReceiveRaw, but named remote calls (11) are run here and not handed up.
    RakPacket* Receive();
    void ReleasePacket(RakPacket* packet);

    // A later registration of the same name replaces the earlier one.
    void RegisterRpc(const char* name, RpcHandler handler, void* context = nullptr);
    void UnregisterRpc(const char* name);
    // Calls the named handler on the target (or everyone but it, with broadcast). With a
    // timestamp the receiver gets it in its own clock. False when nothing was sent.
    bool CallRpc(const char* name, const BitStream* parameters, PacketPriority priority, PacketReliability reliability,
                 uint8_t orderingChannel, const PeerAddress& target, bool broadcast, const uint64_t* timestamp);
    // The same call sent to a proxy, which relays it to realTarget (message 134 ahead of it).
    bool CallRpcViaProxy(const char* name, const BitStream* parameters, PacketPriority priority,
                         PacketReliability reliability, uint8_t orderingChannel, const PeerAddress& proxy,
                         const PeerAddress& realTarget, const uint64_t* timestamp);
    // Runs the call a message 11 carries; null when it ran, else what is wrong with it (the
    // text lives until the next dispatch).
    const char* DispatchRpcPacket(const uint8_t* data, uint32_t length, const PeerAddress& sender);

    // The bound address and port (127.0.0.1 when bound to every interface); unassigned when
    // not active.
    PeerAddress GetOwnAddress() const;
    PeerGuid GetGuid() const { return m_Guid; }
    PeerGuid GetGuidFromAddress(const PeerAddress& address) const;
    // The address the peer at `address` sees this host at (its answer in the exchange).
    PeerAddress GetExternalAddress(const PeerAddress& address) const;

    void AttachPlugin(RakPlugin* plugin);
    void DetachPlugin(RakPlugin* plugin);

private:
    enum class ConnectionState : uint8_t
    {
        Free,
        // The transport's handshake is under way (outgoing).
        Connecting,
        // Outgoing: our request is sent. Incoming: waiting for the peer's request.
        Exchanging,
        Accepted,
        // Refused or closed by us: nothing more is reported for it.
        Closing,
    };
    struct Connection
    {
        ConnectionState state = ConnectionState::Free;
        bool outgoing = false;
        PeerAddress address;
        PeerAddress externalAddress;
        PeerGuid guid;
        // Added to the peer's clock to get ours.
        int64_t clockOffset = 0;
        uint8_t passwordLength = 0;
        uint8_t password[connect_exchange::kMaxPasswordLength] = {};
    };
    struct PacketSlot : RakPacket
    {
        std::vector<uint8_t> storage;
    };
    struct RpcEntry
    {
        std::string name;
        RpcHandler handler;
        void* context;
    };

    Connection& ConnectionOf(_ENetPeer* peer);
    _ENetPeer* PeerOf(const Connection& connection);
    Connection* FindAccepted(const PeerAddress& address);
    const Connection* FindAccepted(const PeerAddress& address) const;
    void ApplyTimeouts(_ENetPeer* peer) const;
    void Service();
    void HandleEvent(void* event);
    void HandleExchange(Connection& connection, _ENetPeer* peer, const uint8_t* data, size_t length);
    void AnswerRequest(Connection& connection, _ENetPeer* peer, const connect_exchange::Request& request);
    void Refuse(Connection& connection, _ENetPeer* peer, uint8_t code);
    // A connect-exchange message on its channel; false (nothing queued) when ENet refused it.
    bool SendExchange(_ENetPeer* peer, const uint8_t* message, size_t length);
    bool SendAnswer(const Connection& connection, _ENetPeer* peer, uint8_t code);
    void ReleaseConnection(Connection& connection);
    PacketSlot& QueuePacket(const Connection& connection, const uint8_t* data, size_t length);
    void QueueNotice(const Connection& connection, uint8_t identifier);
    RakPacket* TakeReady();
    bool SendToConnections(const uint8_t* data, uint32_t length, PacketPriority priority, PacketReliability reliability,
                           const PeerAddress& target, bool broadcast);
    void WriteRpcFrame(BitStream& frame, const char* name, const BitStream* parameters, const uint64_t* timestamp);

    _ENetHost* m_Host = nullptr;
    PeerGuid m_Guid;
    uint16_t m_MaxConnections = 0;
    uint8_t m_PasswordLength = 0;
    uint8_t m_Password[connect_exchange::kMaxPasswordLength] = {};
    bool m_PeriodicPing = false;
    uint32_t m_TimeoutMs = 10000;
    std::vector<Connection> m_Connections;
    // Ready messages in arrival order (from m_ReadyHead on); slots in use by the program; free slots.
    std::vector<PacketSlot*> m_Ready;
    size_t m_ReadyHead = 0;
    std::vector<PacketSlot*> m_FreeSlots;
    std::vector<PacketSlot*> m_AllSlots;
    std::vector<RpcEntry> m_Rpcs;
    std::vector<RakPlugin*> m_Plugins;
    BitStream m_RpcFrame;
    BitStream m_RpcParameters;
    char m_RpcName[256] = {};
    char m_RpcError[320] = {};
};

// Destroys a peer made by RakPeer::Create (shutting it down without notice).
void raknet_destroy_peer(RakPeer* peer);
