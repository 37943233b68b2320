// Connecting, the initialisation handshake and the player table.
#include "Modules/Network/NetworkManager.h"

#include "Kits/NetKit/InvertedAddress.h"

#include "Runtime/Foundation/Log/FormatString.h"
#include "Runtime/Foundation/Log/LogSink.h"

#include <algorithm>
#include <cstring>

namespace
{
void LogError(const std::string& message)
{
    ReportLogMessage(message.c_str(), 0, "", 0, kLogModeError, 0);
}
} // namespace

int32_t NetworkManager::ConnectToServer(const char* host, uint16_t port, const char* password)
{
    if (m_UseNat && m_NatPluginAttached)
        m_Peer->DetachPlugin(&m_NatPunchthrough);
    m_NatPluginAttached = false;
    m_UseNat = false;
    if (!m_Peer->IsActive() && !m_Peer->Startup(1, 1, 0, 0))
    {
        LogError("Failed to connect. This is caused by an incorrect parameters, internal error or too many existing "
                 "connections.");
        return -3;
    }
    const int length = password != nullptr ? static_cast<int>(std::strlen(password)) : 0;
    if (m_UseProxy)
    {
        ResolveServiceAddress(m_ProxyAddress, Service::Proxy,
                              "Cannot resolve proxy address, make sure you are connected to the internet before "
                              "connecting to a server.");
        const std::string proxyHost = m_ProxyAddress.ToString(false);
        if (!m_Peer->Connect(proxyHost.c_str(), m_ProxyAddress.port, m_ProxyPassword.c_str(),
                             static_cast<int>(m_ProxyPassword.size())))
        {
            LogError(FormatString("Failed to connect to proxy server at %s\n", m_ProxyAddress.ToString().c_str()));
            return -2;
        }
        InfoLog(0, "Sent connect request to proxy at %s\n", m_ProxyAddress.ToString().c_str());
        PeerAddress server;
        server.SetFromString(host);
        server.port = port;
        m_ServerAddress = server;
        if (length != 0)
            m_ServerPassword = password;
    }
    else if (!m_Peer->Connect(host, port, password, length))
    {
        LogError("Failed to connect. This is caused by an incorrect parameters, internal error or too many existing "
                 "connections.");
        return -3;
    }
    InfoLog(0, "Running as client. No player ID set yet.");
    return 0;
}

void NetworkManager::SendInitRequest()
{
    const PeerAddress sender = m_Packet->systemAddress;
    m_BitStream.Reset();
    if (m_UseProxy && sender == m_ProxyAddress)
    {
        // The proxy learns which server this client wants, and the password for it.
        m_BitStream.Write(kProxiedInitRequest);
        m_BitStream.Write(kProtocolVersion);
        WriteInvertedAddress(m_BitStream, m_ServerAddress);
        m_BitStream.WriteBit(!m_ServerPassword.empty());
        if (!m_ServerPassword.empty())
        {
            m_BitStream.Write(static_cast<uint64_t>(m_ServerPassword.size()));
            m_BitStream.WriteBytes(m_ServerPassword.data(), m_ServerPassword.size());
        }
        m_BitStream.WriteBit(m_UseNat);
        m_BitStream.Write(kProtocolVersion);
        InfoLog(0, "Sending init req. to %s, relayed through proxy", m_ServerAddress.ToString().c_str());
    }
    else
    {
        m_BitStream.Write(kInitRequest);
        m_BitStream.Write(kProtocolVersion);
        m_ServerAddress = sender;
    }
    if (!m_Peer->Send(m_BitStream, HIGH_PRIORITY, RELIABLE_ORDERED, 0, sender, false))
        LogError("Failed to send client init to server.");
    InfoLog(0, "Connected to %s\n", sender.ToString().c_str());
}

int32_t NetworkManager::AllocateInitIndex()
{
    auto free = std::find(m_UsedInitIndices.begin(), m_UsedInitIndices.end(), false);
    const bool reused = free != m_UsedInitIndices.end();
    const size_t index = reused ? static_cast<size_t>(free - m_UsedInitIndices.begin()) : m_UsedInitIndices.size();
    if (!reused)
        m_UsedInitIndices.push_back(false);
    m_UsedInitIndices[index] = true;
    // A new player starts in scope of every view and gets each view's initial state first.
    for (auto* list : {&m_SynchronizedViews, &m_UnsynchronizedViews})
        for (NetworkViewEntry* view : *list)
        {
            if (view->inScope.size() <= index)
                view->inScope.resize(index + 1, true);
            if (view->initialStateSent.size() <= index)
                view->initialStateSent.resize(index + 1, false);
            view->inScope[index] = true;
            view->initialStateSent[index] = false;
        }
    return static_cast<int32_t>(index);
}

void NetworkManager::HandleNewClient(const PeerAddress& proxiedAddress)
{
    const PeerAddress sender = m_Packet->systemAddress;
    int32_t version = 0;
    m_BitStream.SetData(m_Packet->data, m_Packet->length);
    m_BitStream.IgnoreBits(8);
    if (!IsServer() || !m_BitStream.Read(version))
    {
        LogUnhandled(kInitRequest);
        return;
    }
    if (GetPlayerID(sender) != -1 && !proxiedAddress.IsAssigned())
    {
        ErrorLog(0, "Client %s asked to be initialised twice", sender.ToString().c_str());
        return;
    }
    const int32_t playerID = ++m_HighestPlayerID;
    FullLog(0, "Network protocol version %d connected", version);
    m_BitStream.Reset();
    NetworkPlayerRecord record;
    record.playerID = playerID;
    record.initIndex = AllocateInitIndex();
    record.guid = m_Packet->guid.ToString();
    record.address = sender;
    if (proxiedAddress.IsAssigned())
    {
        record.address = proxiedAddress;
        record.proxied = true;
        InfoLog(0, "Registering new proxied client %s", proxiedAddress.ToString().c_str());
        m_BitStream.Write(kProxyRelay);
        m_BitStream.Write(~proxiedAddress.binaryAddress);
        m_BitStream.Write(proxiedAddress.port);
    }
    m_Players.push_back(record);

    const uint32_t batchSize = m_ViewIDAllocator.GetBatchSize();
    const uint32_t batchCount = m_ViewIDAllocator.InitialBatchCount();
    m_BitStream.Write(kClientInit);
    m_BitStream.Write(kProtocolVersion);
    m_BitStream.Write(m_PlayerID);
    m_BitStream.Write(playerID);
    m_BitStream.Write(static_cast<int32_t>(batchSize));
    m_BitStream.Write(static_cast<int32_t>(batchCount));
    for (uint32_t i = 0; i < batchCount; ++i)
        m_BitStream.Write(static_cast<int32_t>(m_ViewIDAllocator.AllocateBatch(playerID)));
    FullLog(0, "Allocated %d batches of size %d for player %d", batchCount, batchSize, playerID);
    if (m_Peer->Send(m_BitStream, HIGH_PRIORITY, RELIABLE_ORDERED, 0, sender, false))
        InfoLog(0, "Sent initalization to player %d", playerID);
    else
        LogError("Failed to send initialization message to new client");
    // The buffered calls go first, so that what the scripts send on hearing of the player
    // arrives after them.
    SendBufferedRPCs(m_Players.back());
    SendToEveryone(kOnPlayerConnected, MessagePayload::Int(playerID));
}

void NetworkManager::HandleClientInit()
{
    const PeerAddress sender = m_Packet->systemAddress;
    // Only the server this host connected to (the proxy, when proxied) may number it: a third
    // peer's answer would reset its player ID and view-ID batches.
    const PeerAddress& expected = m_UseProxy ? m_ProxyAddress : m_ServerAddress;
    if (IsServer() || !m_ServerAddress.IsAssigned() || sender != expected)
    {
        LogUnhandled(kClientInit);
        return;
    }
    m_BitStream.SetData(m_Packet->data, m_Packet->length);
    m_BitStream.IgnoreBits(8);
    int32_t version = 0;
    int32_t serverPlayerID = 0;
    int32_t ownPlayerID = 0;
    int32_t batchSize = 0;
    int32_t batchCount = 0;
    const bool whole = m_BitStream.Read(version) && m_BitStream.Read(serverPlayerID) &&
                       m_BitStream.Read(ownPlayerID) && m_BitStream.Read(batchSize) && m_BitStream.Read(batchCount);
    // Each batch index is 32 bits: a count beyond the bits left (or below 0) is malformed.
    if (!whole || batchSize < 0 || batchCount < 0 ||
        static_cast<uint64_t>(batchCount) * 32 > m_BitStream.GetNumberOfUnreadBits())
    {
        ErrorLog(0, "Malformed client initialization from %s", sender.ToString().c_str());
        return;
    }
    m_ViewIDAllocator.Reset(static_cast<uint32_t>(batchSize), static_cast<uint32_t>(m_MinimumAllocatableViewIDs),
                            serverPlayerID, ownPlayerID);
    for (int32_t i = 0; i < batchCount; ++i)
    {
        int32_t batch = 0;
        m_BitStream.Read(batch);
        m_ViewIDAllocator.AddBatch(static_cast<uint32_t>(batch));
    }
    m_PlayerID = ownPlayerID;
    m_Players.clear();
    NetworkPlayerRecord server;
    server.playerID = serverPlayerID;
    server.initIndex = 0;
    server.address = sender;
    server.guid = m_Packet->guid.ToString();
    m_Players.push_back(server);
    m_PeerType = kClient;
    m_SendGroupMask = -1;
    if (m_UseProxy)
        m_ServerAddress = m_ProxyAddress;
    SendToEveryone(kOnConnectedToServer, MessagePayload::None());
    InfoLog(0, "Set player ID to %d\n", m_PlayerID);
}

void NetworkManager::HandleConnectionEnded(uint8_t identifier)
{
    const PeerAddress sender = m_Packet->systemAddress;
    if (m_UseProxy && sender == m_ProxyAddress)
    {
        FullLog(0, "Lost connection to proxy server at %s", sender.ToString().c_str());
        if (IsClient())
            SendToEveryone(kOnDisconnectedFromServer, MessagePayload::Int(identifier));
        return;
    }
    if (IsServer())
    {
        InfoLog(0, "A client has disconnected from this server. Player ID %d, IP %s", GetPlayerID(sender),
                sender.ToString().c_str());
        HandleClientDisconnect(sender);
        return;
    }
    ReportLogMessage("The server has disconnected from the client. Most likely the server has shut down.", 0, "", 0,
                     kLogModeLog, 0);
    SendToEveryone(kOnDisconnectedFromServer, MessagePayload::Int(identifier));
    m_PeerType = kDisconnected;
    m_Players.clear();
}

void NetworkManager::HandleClientDisconnect(const PeerAddress& address)
{
    auto record = std::find_if(m_Players.begin(), m_Players.end(),
                               [&](const NetworkPlayerRecord& player) { return player.address == address; });
    if (record == m_Players.end())
    {
        LogError("A client which was not in the connected player list disconnected. ???");
        return;
    }
    record->disconnected = true;
    const int32_t playerID = record->playerID;
    const size_t initIndex = static_cast<size_t>(record->initIndex);
    SendToEveryone(kOnPlayerDisconnected, MessagePayload::Int(playerID));
    if (initIndex < m_UsedInitIndices.size())
        m_UsedInitIndices[initIndex] = false;
    // The message's handlers may have changed the table.
    record = std::find_if(m_Players.begin(), m_Players.end(),
                          [&](const NetworkPlayerRecord& player) { return player.playerID == playerID; });
    if (record != m_Players.end())
        m_Players.erase(record);
}
