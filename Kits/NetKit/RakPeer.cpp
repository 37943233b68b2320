#include "Kits/NetKit/RakPeer.h"

#include "Kits/NetKit/NetKitClock.h"
#include "Kits/NetKit/NetKitMemory.h"
#include "Kits/NetKit/RakPlugin.h"

#include <enet/enet.h>

#include <algorithm>
#include <cstring>
#include <random>

namespace
{
// ENet channels: one per reliability, and the connect exchange's.
constexpr uint8_t kUnreliableChannel = 0;
constexpr uint8_t kReliableChannel = 1;
constexpr uint8_t kOrderedChannel = 2;
constexpr uint8_t kExchangeChannel = 3;
constexpr size_t kChannelCount = 4;
// Transport slots beyond the allowed connections, so that a peer that finds the host full still
// gets its refusal instead of silence.
constexpr size_t kSpareSlots = 4;
// What a disconnect carries: a goodbye the program asked for, or the exchange's refusal.
constexpr uint32_t kGoodbye = 1;
constexpr uint32_t kRefused = 2;
// ENet keeps a quiet connection alive with pings this often; a lost peer is noticed after the
// timeout from the first unanswered one.
constexpr uint32_t kKeepAliveMs = 500;

PeerAddress ToPeerAddress(const ENetAddress& address)
{
    return PeerAddress(ENET_NET_TO_HOST_32(address.host), address.port);
}

ENetAddress ToENetAddress(const PeerAddress& address)
{
    ENetAddress result{};
    result.host = ENET_HOST_TO_NET_32(address.binaryAddress);
    result.port = address.port;
    return result;
}

uint64_t ReadBigEndian64(const uint8_t* at)
{
    uint64_t value = 0;
    for (int i = 0; i < 8; ++i)
        value = (value << 8) | at[i];
    return value;
}

void WriteBigEndian64(uint8_t* at, uint64_t value)
{
    for (int i = 7; i >= 0; --i)
        *at++ = static_cast<uint8_t>(value >> (8 * i));
}
} // namespace

RakPeer* RakPeer::Create()
{
    return new RakPeer();
}

void raknet_destroy_peer(RakPeer* peer)
{
    delete peer;
}

RakPeer::RakPeer()
{
    std::random_device entropy;
    m_Guid.g = (static_cast<uint64_t>(entropy()) << 32) | entropy();
    if (m_Guid.g == PeerGuid::kUnassigned)
        m_Guid.g = 1;
}

RakPeer::~RakPeer()
{
    Shutdown(0);
    for (PacketSlot* slot : m_AllSlots)
        delete slot;
}

bool RakPeer::Startup(uint16_t maxConnections, int, uint16_t localPort, int, const char* bindAddress)
{
    if (m_Host != nullptr || !NetKitInitializeTransport())
        return false;
    ENetAddress address{};
    address.host = ENET_HOST_ANY;
    address.port = localPort;
    if (bindAddress != nullptr && enet_address_set_host_ip(&address, bindAddress) != 0)
        return false;
    const size_t slots = static_cast<size_t>(maxConnections) + kSpareSlots;
    m_Host = enet_host_create(&address, slots, kChannelCount, 0, 0);
    if (m_Host == nullptr)
        return false;
    m_MaxConnections = maxConnections;
    m_Connections.assign(slots, Connection());
    return true;
}

RakPeer::Connection& RakPeer::ConnectionOf(ENetPeer* peer)
{
    return m_Connections[static_cast<size_t>(peer - m_Host->peers)];
}

ENetPeer* RakPeer::PeerOf(const Connection& connection)
{
    return m_Host->peers + (&connection - m_Connections.data());
}

RakPeer::Connection* RakPeer::FindAccepted(const PeerAddress& address)
{
    for (Connection& connection : m_Connections)
        if (connection.state == ConnectionState::Accepted && connection.address == address)
            return &connection;
    return nullptr;
}

const RakPeer::Connection* RakPeer::FindAccepted(const PeerAddress& address) const
{
    return const_cast<RakPeer*>(this)->FindAccepted(address);
}

void RakPeer::ApplyTimeouts(ENetPeer* peer) const
{
    enet_peer_timeout(peer, 0, m_TimeoutMs, m_TimeoutMs);
    enet_peer_ping_interval(peer, std::min(kKeepAliveMs, std::max(1u, m_TimeoutMs / 4)));
}

bool RakPeer::Connect(const char* host, uint16_t port, const char* password, int passwordLength, uint32_t,
                      uint32_t attempts, uint32_t intervalMs)
{
    char numeric[16];
    PeerAddress target;
    if (m_Host == nullptr || !RakNetResolveHostName(host, numeric) || !target.SetFromString(numeric))
        return false;
    target.port = port;
    for (const Connection& connection : m_Connections)
        if (connection.outgoing && connection.address == target &&
            (connection.state == ConnectionState::Connecting || connection.state == ConnectionState::Exchanging))
            return false;
    const ENetAddress address = ToENetAddress(target);
    ENetPeer* peer = enet_host_connect(m_Host, &address, kChannelCount, 0);
    if (peer == nullptr)
        return false;
    Connection& connection = ConnectionOf(peer);
    connection = Connection();
    connection.state = ConnectionState::Connecting;
    connection.outgoing = true;
    connection.address = target;
    const size_t length = password != nullptr && passwordLength > 0 ? static_cast<size_t>(passwordLength) : 0;
    connection.passwordLength = static_cast<uint8_t>(std::min(length, connect_exchange::kMaxPasswordLength));
    if (connection.passwordLength > 0)
        std::memcpy(connection.password, password, connection.passwordLength);
    // The transport resends its connect request at its round-trip estimate, doubling each time;
    // starting the estimate at the interval and ending the attempt after all of them keeps the
    // outcome within attempts x interval.
    const uint32_t interval = std::max(1u, intervalMs);
    peer->roundTripTime = interval;
    peer->roundTripTimeVariance = 0;
    const uint32_t total = interval * std::max(1u, attempts);
    enet_peer_timeout(peer, 0, total, total);
    return true;
}

void RakPeer::ReleaseConnection(Connection& connection)
{
    connection = Connection();
}

void RakPeer::Shutdown(uint32_t blockDurationMs, uint8_t, PacketPriority)
{
    if (m_Host == nullptr)
        return;
    if (blockDurationMs > 0)
    {
        bool anyTold = false;
        for (Connection& connection : m_Connections)
            if (connection.state == ConnectionState::Accepted)
            {
                enet_peer_disconnect(PeerOf(connection), kGoodbye);
                connection.state = ConnectionState::Closing;
                anyTold = true;
            }
        const uint64_t deadline = RakNetClockMilliseconds() + blockDurationMs;
        while (anyTold && RakNetClockMilliseconds() < deadline)
        {
            ENetEvent event;
            if (enet_host_service(m_Host, &event, 1) > 0 && event.type == ENET_EVENT_TYPE_RECEIVE)
                enet_packet_destroy(event.packet);
            anyTold = false;
            for (size_t i = 0; i < m_Host->peerCount; ++i)
                anyTold |= m_Host->peers[i].state != ENET_PEER_STATE_DISCONNECTED;
        }
    }
    enet_host_destroy(m_Host);
    m_Host = nullptr;
    m_Connections.clear();
    for (size_t i = m_ReadyHead; i < m_Ready.size(); ++i)
        m_FreeSlots.push_back(m_Ready[i]);
    m_Ready.clear();
    m_ReadyHead = 0;
}

void RakPeer::CloseConnection(const PeerAddress& target, bool sendDisconnectionNotification, uint8_t, PacketPriority)
{
    if (m_Host == nullptr)
        return;
    for (Connection& connection : m_Connections)
    {
        if (connection.state == ConnectionState::Free || connection.state == ConnectionState::Closing ||
            connection.address != target)
            continue;
        ENetPeer* peer = PeerOf(connection);
        if (sendDisconnectionNotification && connection.state == ConnectionState::Accepted)
        {
            enet_peer_disconnect(peer, kGoodbye);
            connection.state = ConnectionState::Closing;
            enet_host_flush(m_Host);
        }
        else
        {
            enet_peer_reset(peer);
            ReleaseConnection(connection);
        }
    }
}

bool RakPeer::IsConnected(const PeerAddress& target) const
{
    return m_Host != nullptr && FindAccepted(target) != nullptr;
}

uint16_t RakPeer::NumberOfConnections() const
{
    uint16_t count = 0;
    for (const Connection& connection : m_Connections)
        count += connection.state == ConnectionState::Accepted ? 1 : 0;
    return count;
}

void RakPeer::SetIncomingPassword(const char* password, int length)
{
    const size_t kept = password != nullptr && length > 0 ? static_cast<size_t>(length) : 0;
    m_PasswordLength = static_cast<uint8_t>(std::min(kept, connect_exchange::kMaxPasswordLength));
    std::memcpy(m_Password, password != nullptr ? password : "", m_PasswordLength);
}

void RakPeer::GetIncomingPassword(char* output, int* length) const
{
    if (length == nullptr)
        return;
    const int copied = std::min(*length, static_cast<int>(m_PasswordLength));
    if (output != nullptr && copied > 0)
        std::memcpy(output, m_Password, static_cast<size_t>(copied));
    *length = m_PasswordLength;
}

void RakPeer::SetTimeoutTime(uint32_t milliseconds, const PeerAddress& target)
{
    if (!target.IsAssigned())
        m_TimeoutMs = std::max(1u, milliseconds);
    if (m_Host == nullptr)
        return;
    for (Connection& connection : m_Connections)
        if (connection.state != ConnectionState::Free && (!target.IsAssigned() || connection.address == target))
        {
            ENetPeer* peer = PeerOf(connection);
            enet_peer_timeout(peer, 0, std::max(1u, milliseconds), std::max(1u, milliseconds));
            enet_peer_ping_interval(peer, std::min(kKeepAliveMs, std::max(1u, milliseconds / 4)));
        }
}

int RakPeer::GetLastPing(const PeerAddress& target) const
{
    const Connection* connection = FindAccepted(target);
    if (connection == nullptr)
        return -1;
    return static_cast<int>(const_cast<RakPeer*>(this)->PeerOf(*connection)->roundTripTime);
}

PeerAddress RakPeer::GetOwnAddress() const
{
    if (m_Host == nullptr)
        return kUnassignedPeerAddress;
    ENetAddress bound{};
    if (enet_socket_get_address(m_Host->socket, &bound) != 0)
        bound = m_Host->address;
    PeerAddress own = ToPeerAddress(bound);
    if (own.binaryAddress == 0)
        own.binaryAddress = 0x7F000001u;
    return own;
}

PeerGuid RakPeer::GetGuidFromAddress(const PeerAddress& address) const
{
    const Connection* connection = FindAccepted(address);
    return connection != nullptr ? connection->guid : kUnassignedPeerGuid;
}

PeerAddress RakPeer::GetExternalAddress(const PeerAddress& address) const
{
    const Connection* connection = FindAccepted(address);
    return connection != nullptr ? connection->externalAddress : kUnassignedPeerAddress;
}

void RakPeer::AttachPlugin(RakPlugin* plugin)
{
    if (plugin == nullptr || std::find(m_Plugins.begin(), m_Plugins.end(), plugin) != m_Plugins.end())
        return;
    m_Plugins.push_back(plugin);
    plugin->OnAttach(*this);
}

void RakPeer::DetachPlugin(RakPlugin* plugin)
{
    auto found = std::find(m_Plugins.begin(), m_Plugins.end(), plugin);
    if (found == m_Plugins.end())
        return;
    m_Plugins.erase(found);
    plugin->OnDetach(*this);
}

// Sending ----------------------------------------------------------------------------------

bool RakPeer::Send(const BitStream& stream, PacketPriority priority, PacketReliability reliability,
                   uint8_t orderingChannel, const PeerAddress& target, bool broadcast)
{
    return Send(stream.GetData(), stream.GetNumberOfBytesUsed(), priority, reliability, orderingChannel, target,
                broadcast);
}

bool RakPeer::Send(const uint8_t* data, uint32_t length, PacketPriority priority, PacketReliability reliability,
                   uint8_t, const PeerAddress& target, bool broadcast)
{
    if (m_Host == nullptr || data == nullptr || length == 0)
        return false;
    return SendToConnections(data, length, priority, reliability, target, broadcast);
}

bool RakPeer::SendToConnections(const uint8_t* data, uint32_t length, PacketPriority priority,
                                PacketReliability reliability, const PeerAddress& target, bool broadcast)
{
    uint32_t flags = 0;
    uint8_t channel = kUnreliableChannel;
    switch (reliability)
    {
    case UNRELIABLE:
        flags = ENET_PACKET_FLAG_UNSEQUENCED;
        break;
    case UNRELIABLE_SEQUENCED:
        break;
    case RELIABLE:
        flags = ENET_PACKET_FLAG_RELIABLE;
        channel = kReliableChannel;
        break;
    case RELIABLE_ORDERED:
        flags = ENET_PACKET_FLAG_RELIABLE;
        channel = kOrderedChannel;
        break;
    }
    ENetPacket* packet = nullptr;
    bool sent = false;
    for (Connection& connection : m_Connections)
    {
        if (connection.state != ConnectionState::Accepted)
            continue;
        const bool addressed = broadcast ? connection.address != target : connection.address == target;
        if (!addressed)
            continue;
        if (packet == nullptr && (packet = enet_packet_create(data, length, flags)) == nullptr)
            return false;
        sent |= enet_peer_send(PeerOf(connection), channel, packet) == 0;
        if (!broadcast)
            break;
    }
    if (packet != nullptr && packet->referenceCount == 0)
        enet_packet_destroy(packet);
    if (sent && priority <= HIGH_PRIORITY)
        enet_host_flush(m_Host);
    return sent;
}

// Receiving --------------------------------------------------------------------------------

RakPacket* RakPeer::ReceiveRaw()
{
    if (m_Host == nullptr)
        return nullptr;
    for (RakPlugin* plugin : m_Plugins)
        plugin->Update(*this);
    for (;;)
    {
        if (m_ReadyHead == m_Ready.size())
            Service();
        RakPacket* packet = TakeReady();
        if (packet == nullptr)
            return nullptr;
        bool taken = false;
        for (RakPlugin* plugin : m_Plugins)
            if ((taken = plugin->OnReceive(*this, *packet)))
                break;
        if (!taken)
            return packet;
        ReleasePacket(packet);
    }
}

RakPacket* RakPeer::Receive()
{
    for (;;)
    {
        RakPacket* packet = ReceiveRaw();
        if (packet == nullptr || packet->data[0] != ID_RPC)
            return packet;
        DispatchRpcPacket(packet->data, packet->length, packet->systemAddress);
        ReleasePacket(packet);
    }
}

void RakPeer::ReleasePacket(RakPacket* packet)
{
    if (packet != nullptr)
        m_FreeSlots.push_back(static_cast<PacketSlot*>(packet));
}

RakPacket* RakPeer::TakeReady()
{
    if (m_ReadyHead == m_Ready.size())
        return nullptr;
    PacketSlot* slot = m_Ready[m_ReadyHead++];
    if (m_ReadyHead == m_Ready.size())
    {
        m_Ready.clear();
        m_ReadyHead = 0;
    }
    return slot;
}

void RakPeer::Service()
{
    ENetEvent event;
    while (m_Host != nullptr && enet_host_service(m_Host, &event, 0) > 0)
        HandleEvent(&event);
}

RakPeer::PacketSlot& RakPeer::QueuePacket(const Connection& connection, const uint8_t* data, size_t length)
{
    PacketSlot* slot = nullptr;
    if (!m_FreeSlots.empty())
    {
        slot = m_FreeSlots.back();
        m_FreeSlots.pop_back();
    }
    else
    {
        slot = new PacketSlot();
        m_AllSlots.push_back(slot);
    }
    if (slot->storage.size() < length)
        slot->storage.resize(length);
    std::memcpy(slot->storage.data(), data, length);
    slot->data = slot->storage.data();
    slot->length = static_cast<uint32_t>(length);
    slot->bitSize = slot->length * 8;
    slot->systemAddress = connection.address;
    slot->systemAddress.systemIndex = static_cast<uint16_t>(&connection - m_Connections.data());
    slot->guid = connection.guid;
    m_Ready.push_back(slot);
    return *slot;
}

void RakPeer::QueueNotice(const Connection& connection, uint8_t identifier)
{
    QueuePacket(connection, &identifier, 1);
}

void RakPeer::HandleEvent(void* opaque)
{
    ENetEvent& event = *static_cast<ENetEvent*>(opaque);
    Connection& connection = ConnectionOf(event.peer);
    switch (event.type)
    {
    case ENET_EVENT_TYPE_CONNECT:
        if (connection.state == ConnectionState::Connecting)
        {
            connection.state = ConnectionState::Exchanging;
            ApplyTimeouts(event.peer);
            connect_exchange::Request request;
            request.guid = m_Guid;
            request.clock = RakNetClockMilliseconds();
            request.passwordLength = connection.passwordLength;
            std::memcpy(request.password, connection.password, connection.passwordLength);
            uint8_t message[connect_exchange::kMaxRequestSize];
            const size_t length = connect_exchange::WriteRequest(request, message);
            if (!SendExchange(event.peer, message, length))
            {
                enet_peer_reset(event.peer);
                QueueNotice(connection, ID_CONNECTION_ATTEMPT_FAILED);
                ReleaseConnection(connection);
            }
        }
        else
        {
            connection = Connection();
            connection.state = ConnectionState::Exchanging;
            connection.address = ToPeerAddress(event.peer->address);
            ApplyTimeouts(event.peer);
        }
        break;
    case ENET_EVENT_TYPE_RECEIVE:
        if (event.channelID == kExchangeChannel)
            HandleExchange(connection, event.peer, event.packet->data, event.packet->dataLength);
        else if (connection.state == ConnectionState::Accepted && event.packet->dataLength > 0)
        {
            PacketSlot& slot = QueuePacket(connection, event.packet->data, event.packet->dataLength);
            // A timestamp is turned into this host's clock.
            if (slot.data[0] == ID_TIMESTAMP && slot.length >= 9)
                WriteBigEndian64(slot.data + 1, ReadBigEndian64(slot.data + 1) + connection.clockOffset);
        }
        enet_packet_destroy(event.packet);
        break;
    case ENET_EVENT_TYPE_DISCONNECT:
        if (connection.state == ConnectionState::Accepted)
            QueueNotice(connection, event.data == kGoodbye ? ID_DISCONNECTION_NOTIFICATION : ID_CONNECTION_LOST);
        else if (connection.outgoing &&
                 (connection.state == ConnectionState::Connecting || connection.state == ConnectionState::Exchanging))
            QueueNotice(connection, ID_CONNECTION_ATTEMPT_FAILED);
        ReleaseConnection(connection);
        break;
    case ENET_EVENT_TYPE_NONE:
        break;
    }
}

void RakPeer::HandleExchange(Connection& connection, ENetPeer* peer, const uint8_t* data, size_t length)
{
    if (connection.state != ConnectionState::Exchanging)
        return;
    if (!connection.outgoing)
    {
        connect_exchange::Request request;
        if (!connect_exchange::ReadRequest(data, length, request))
        {
            // Not one of ours: dropped without a word.
            enet_peer_reset(peer);
            ReleaseConnection(connection);
            return;
        }
        AnswerRequest(connection, peer, request);
        return;
    }
    connect_exchange::Answer answer;
    if (!connect_exchange::ReadAnswer(data, length, answer))
    {
        enet_peer_reset(peer);
        QueueNotice(connection, ID_CONNECTION_ATTEMPT_FAILED);
        ReleaseConnection(connection);
        return;
    }
    if (answer.code != ID_CONNECTION_REQUEST_ACCEPTED)
    {
        QueueNotice(connection, answer.code);
        connection.state = ConnectionState::Closing;
        enet_peer_disconnect(peer, kRefused);
        return;
    }
    connection.state = ConnectionState::Accepted;
    connection.guid = answer.guid;
    connection.externalAddress = answer.seenAddress;
    connection.clockOffset = static_cast<int64_t>(RakNetClockMilliseconds() - answer.clock);
    QueueNotice(connection, ID_CONNECTION_REQUEST_ACCEPTED);
}

void RakPeer::AnswerRequest(Connection& connection, ENetPeer* peer, const connect_exchange::Request& request)
{
    if (!connect_exchange::PasswordsMatch(request.password, request.passwordLength, m_Password, m_PasswordLength))
    {
        Refuse(connection, peer, ID_INVALID_PASSWORD);
        return;
    }
    if (NumberOfConnections() >= m_MaxConnections)
    {
        Refuse(connection, peer, ID_NO_FREE_INCOMING_CONNECTIONS);
        return;
    }
    for (const Connection& other : m_Connections)
        if (other.state == ConnectionState::Accepted && other.guid == request.guid)
        {
            Refuse(connection, peer, ID_ALREADY_CONNECTED);
            return;
        }
    if (!SendAnswer(connection, peer, ID_CONNECTION_REQUEST_ACCEPTED))
    {
        enet_peer_reset(peer);
        ReleaseConnection(connection);
        return;
    }
    enet_host_flush(m_Host);
    connection.state = ConnectionState::Accepted;
    connection.guid = request.guid;
    connection.clockOffset = static_cast<int64_t>(RakNetClockMilliseconds() - request.clock);
    QueueNotice(connection, ID_NEW_INCOMING_CONNECTION);
}

bool RakPeer::SendExchange(ENetPeer* peer, const uint8_t* message, size_t length)
{
    ENetPacket* packet = enet_packet_create(message, length, ENET_PACKET_FLAG_RELIABLE);
    if (packet == nullptr)
        return false;
    if (enet_peer_send(peer, kExchangeChannel, packet) == 0)
        return true;
    enet_packet_destroy(packet);
    return false;
}

bool RakPeer::SendAnswer(const Connection& connection, ENetPeer* peer, uint8_t code)
{
    connect_exchange::Answer answer;
    answer.code = code;
    answer.guid = m_Guid;
    answer.clock = RakNetClockMilliseconds();
    answer.seenAddress = connection.address;
    uint8_t message[connect_exchange::kAnswerSize];
    return SendExchange(peer, message, connect_exchange::WriteAnswer(answer, message));
}

void RakPeer::Refuse(Connection& connection, ENetPeer* peer, uint8_t code)
{
    SendAnswer(connection, peer, code);
    // Sent before the goodbye, so the peer reads why.
    enet_peer_disconnect_later(peer, kRefused);
    connection.state = ConnectionState::Closing;
}
