#include "Modules/Network/MasterServerInterface.h"

#include "Modules/Network/NetworkManager.h"
#include "Modules/Network/Ping.h"

#include "Kits/NetKit/InvertedAddress.h"

#include "Runtime/Foundation/Log/FormatString.h"
#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Player/TimeManager.h"

#include <cstring>

namespace
{
constexpr uint32_t kConnectAttempts = 12;
constexpr uint32_t kConnectIntervalMs = 500;
constexpr double kRegistrationInterval = 2.0;
constexpr double kQueryPeerLifetime = 20.0;
constexpr uint8_t kIdentifierMessage = 200;
constexpr uint8_t kRedirection = 201;
constexpr uint8_t kServerMessage = 202;
// Cells of a host-list row: the master server's four, the host's eight, its host identifier.
constexpr size_t kHostListCells = 13;
// Well before any clock reading, so that the first registration is never "too soon".
constexpr double kLongAgo = -1.0e9;

std::string s_DefaultHost;

void LogError(const std::string& message)
{
    ReportLogMessage(message.c_str(), 0, "", 0, kLogModeError, 0);
}

bool IsString(const DatabaseCell& cell)
{
    return !cell.isEmpty && cell.type == DatabaseCellType::String;
}

bool IsNumber(const DatabaseCell& cell)
{
    return !cell.isEmpty && cell.type == DatabaseCellType::Number;
}

int32_t CellInt(const DatabaseCell& cell)
{
    // Numbers arrive as floating point; out-of-range or absent ones read as 0.
    return IsNumber(cell) && cell.number > -2147483648.0 && cell.number < 2147483648.0
               ? static_cast<int32_t>(cell.number)
               : 0;
}
} // namespace

MasterServerInterface::MasterServerInterface(MemoryLabel label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode), m_Peer(RakPeer::Create()), m_LastUpdateTime(kLongAgo), m_LastQueryTime(Now())
{
}

MasterServerInterface::~MasterServerInterface()
{
    if (NetworkManager* network = Network(); network != nullptr && m_UpdateClient.IsAttached())
        network->GetPeer()->DetachPlugin(&m_UpdateClient);
    raknet_destroy_peer(m_Peer);
}

void MasterServerInterface::RegisterClassCallbacks()
{
    ClassRegistration<MasterServerInterface>::RegisterClassCallbacks();
}

void MasterServerInterface::SetDefaultHost(const std::string& host)
{
    s_DefaultHost = host;
}

void MasterServerInterface::SetMessageObserver(MessageObserver observer, void* user)
{
    m_MessageObserver = observer;
    m_MessageObserverUser = user;
}

NetworkManager* MasterServerInterface::Network() const
{
    return m_Network != nullptr ? m_Network : GetNetworkManagerIfExists();
}

double MasterServerInterface::Now() const
{
    const TimeManager* time = GetTimeManagerIfExists();
    return time != nullptr ? time->GetRealtimeSinceStartup() : 0.0;
}

void MasterServerInterface::SendToEveryone(const MessageDefinition& message, int32_t value)
{
    if (m_MessageObserver != nullptr)
        m_MessageObserver(message, MessagePayload::Int(value), m_MessageObserverUser);
    else
        SendMessageToEveryone(message, MessagePayload::Int(value));
}

void MasterServerInterface::ResolveAddress()
{
    if (m_MasterServerAddress.binaryAddress != 0)
        return;
    char dotted[16] = {};
    PeerAddress resolved = m_MasterServerAddress;
    if (s_DefaultHost.empty() || !RakNetResolveHostName(s_DefaultHost.c_str(), dotted) ||
        !resolved.SetFromString(dotted))
    {
        LogError("Cannot resolve master server address, you must be connected to the internet before using it or set "
                 "the address to something accessible to you.");
        return;
    }
    m_MasterServerAddress.binaryAddress = resolved.binaryAddress;
}

void MasterServerInterface::RegisterHost(const std::string& gameType, const std::string& gameName,
                                         const std::string& comment)
{
    NetworkManager* network = Network();
    if (m_PendingRegister || Now() - kRegistrationInterval < m_LastUpdateTime || network == nullptr)
        return;
    if (gameType.empty())
    {
        LogError("Empty game type given during host registration, aborting");
        SendToEveryone(kOnMasterServerEvent, kRegistrationFailedGameType);
        return;
    }
    if (gameName.empty())
    {
        LogError("Empty game name given during host registration, aborting");
        SendToEveryone(kOnMasterServerEvent, kRegistrationFailedGameName);
        return;
    }
    if (network->GetPort() == 0)
    {
        LogError("It's not possible to register a host until it is running.");
        SendToEveryone(kOnMasterServerEvent, kRegistrationFailedNoServer);
        return;
    }
    m_GameType = gameType;
    m_GameName = gameName;
    m_Comment = comment;
    if (!m_UpdateClient.IsAttached())
        network->GetPeer()->AttachPlugin(&m_UpdateClient);
    if (!ConnectForRegistration())
        return;
    RebuildHostRow();
    m_LastUpdateTime = Now();
    m_UpdateClient.UpdateRow(m_RequestHeader, m_GameType.c_str(), "", 1, false, 0, HostRowCells(),
                             m_MasterServerAddress);
    network->FullLog(0,
                     "Sent host registration to master server, registering a %sNAT assisted game as\n \"%s\", %d, %d, "
                     "%s, \"%s\"",
                     network->GetUseNat() ? "" : "non-", m_GameName.c_str(), CellInt(m_HostRow[2]),
                     CellInt(m_HostRow[3]), CellInt(m_HostRow[4]) != 0 ? "password protected" : "not password protected",
                     m_Comment.c_str());
    m_Registered = true;
}

bool MasterServerInterface::ConnectForRegistration()
{
    NetworkManager* network = Network();
    ResolveAddress();
    RakPeer& peer = *network->GetPeer();
    if (peer.IsConnected(m_MasterServerAddress) && peer.IsActive())
        return true;
    const std::string host = m_MasterServerAddress.ToString(false);
    if (!peer.Connect(host.c_str(), m_MasterServerAddress.port, nullptr, 0, 0, kConnectAttempts, kConnectIntervalMs))
    {
        LogError("Internal error while attempting to connect to master server\n");
        SendToEveryone(kOnFailedToConnectToMasterServer, -5);
    }
    network->InfoLog(0, "Attempting to connect to master server at %s:%d", host.c_str(), m_MasterServerAddress.port);
    m_PendingRegister = true;
    return false;
}

void MasterServerInterface::SendHostUpdate()
{
    NetworkManager* network = Network();
    if (network == nullptr || !ConnectForRegistration() || !RebuildHostRow())
        return;
    m_LastUpdateTime = Now();
    const bool hasRowId = m_Identifier != -1;
    m_UpdateClient.UpdateRow(m_RequestHeader, m_GameType.c_str(), "", 1, hasRowId,
                             static_cast<uint32_t>(m_Identifier), HostRowCells(), m_MasterServerAddress);
    if (hasRowId)
        network->InfoLog(0, "Sent host update to master server with identifier %d", m_Identifier);
    else
        network->InfoLog(0, "Sent new host update to master server");
    m_Registered = true;
}

bool MasterServerInterface::RebuildHostRow()
{
    const NetworkManager& network = *Network();
    char addresses[kMaxInterfaceAddresses][kInterfaceAddressLength];
    const int count = GetInterfaceAddresses(addresses);
    if (count == 0)
        LogError("Could not retrieve internal IP address. Host registration failed.");
    const int32_t self = m_IsDedicatedServer ? 0 : 1;
    DatabaseCell cells[kHostRowCells];
    cells[0].SetNumber(network.GetUseNat() ? 1 : 0);
    cells[1].SetString(m_GameName);
    cells[2].SetNumber(network.GetConnectionCount() + self);
    cells[3].SetNumber(network.GetMaxConnections() + self);
    cells[4].SetNumber(network.HasIncomingPassword() ? 1 : 0);
    cells[5].SetBinary(addresses, static_cast<size_t>(count) * kInterfaceAddressLength);
    cells[6].SetNumber(network.GetPort());
    cells[7].SetString(m_Comment);
    bool changed = false;
    for (int i = 0; i < kHostRowCells; ++i)
        changed |= !(cells[i] == m_HostRow[i]);
    if (!changed)
        return false;
    for (int i = 0; i < kHostRowCells; ++i)
        m_HostRow[i] = cells[i];
    return true;
}

std::vector<DatabaseCellUpdate> MasterServerInterface::HostRowCells() const
{
    static const char* const kColumns[kHostRowCells] = {"NAT",    "Game name", "Connected players", "Player limit",
                                                        "Password protected", "IP address", "Port", "Comment"};
    std::vector<DatabaseCellUpdate> cells(kHostRowCells);
    for (int i = 0; i < kHostRowCells; ++i)
        cells[i] = {kColumns[i], m_HostRow[i]};
    return cells;
}

void MasterServerInterface::UnregisterHost()
{
    if (NetworkManager* network = Network())
    {
        RakPeer& peer = *network->GetPeer();
        if (peer.IsConnected(m_MasterServerAddress))
            m_UpdateClient.RemoveRow(m_GameType.c_str(), "", static_cast<uint32_t>(m_Identifier),
                                     m_MasterServerAddress);
        if (network->IsServer() && m_UpdateClient.IsAttached())
            peer.DetachPlugin(&m_UpdateClient);
    }
    m_Identifier = -1;
    m_GameType.clear();
    m_GameName.clear();
    m_Comment.clear();
    m_Registered = false;
}

void MasterServerInterface::QueryHostList(const std::string& gameType)
{
    m_LastQueryTime = Now();
    if (m_PendingQuery)
        return;
    if (gameType.empty())
    {
        LogError("Empty game type given in QueryHostList(), aborting query.");
        return;
    }
    m_GameType = gameType;
    ResolveAddress();
    if (m_Peer->IsActive() && m_Peer->IsConnected(m_MasterServerAddress))
    {
        m_QueryClient.QueryTable(m_RequestHeader, m_GameType.c_str(), "", m_MasterServerAddress);
        return;
    }
    ConnectOwnPeer();
    m_PendingQuery = true;
}

void MasterServerInterface::ConnectOwnPeer()
{
    ResolveAddress();
    if (!m_Peer->IsActive() && !m_Peer->Startup(1, 30, 0, -99999))
    {
        SendToEveryone(kOnFailedToConnectToMasterServer, -2);
        return;
    }
    if (!m_QueryClient.IsAttached())
        m_Peer->AttachPlugin(&m_QueryClient);
    const std::string host = m_MasterServerAddress.ToString(false);
    if (m_Peer->Connect(host.c_str(), m_MasterServerAddress.port, nullptr, 0, 0, kConnectAttempts, kConnectIntervalMs))
        return;
    if (m_Peer->NumberOfConnections() < m_Peer->GetMaximumIncomingConnections())
    {
        LogError("Internal error while attempting to connect to master server.");
        SendToEveryone(kOnFailedToConnectToMasterServer, -3);
    }
    else
        LogError("Internal error while connecting to master server. Too many connected peers.");
}

void MasterServerInterface::Disconnect()
{
    m_Peer->Shutdown(200);
    if (m_QueryClient.IsAttached())
        m_Peer->DetachPlugin(&m_QueryClient);
}

void MasterServerInterface::NetworkUpdate()
{
    const double now = Now();
    if (m_UpdateRate > 0 && m_Registered && now - m_LastUpdateTime > m_UpdateRate && m_GameName.size() > 1 &&
        !m_PendingRegister)
        SendHostUpdate();
    if (!m_Peer->IsActive())
        return;
    if (!m_Registered && !m_PendingRegister && now - m_LastQueryTime > kQueryPeerLifetime)
        m_Peer->Shutdown(50);
    while (m_Peer->IsActive())
    {
        RakPacket* packet = m_Peer->Receive();
        if (packet == nullptr)
            break;
        ProcessPacket(*packet);
        m_Peer->ReleasePacket(packet);
    }
}

void MasterServerInterface::ProcessPacket(const RakPacket& packet)
{
    if (packet.data == nullptr || packet.length == 0)
        return;
    NetworkManager* network = Network();
    const std::string from = packet.systemAddress.ToString();
    const bool isServer = network != nullptr && network->IsServer();
    switch (packet.data[0])
    {
    case ID_CONNECTION_REQUEST_ACCEPTED:
        if (network != nullptr)
            network->InfoLog(0, "Connected to master server at %s", from.c_str());
        if (m_PendingRegister)
        {
            m_PendingRegister = false;
            const std::string type = m_GameType, name = m_GameName, comment = m_Comment;
            RegisterHost(type, name, comment);
        }
        if (m_PendingQuery)
        {
            m_PendingQuery = false;
            const std::string type = m_GameType;
            QueryHostList(type);
        }
        break;
    case ID_CONNECTION_ATTEMPT_FAILED:
        LogError(FormatString("Failed to connect to master server at %s", from.c_str()));
        SendToEveryone(kOnFailedToConnectToMasterServer, ID_CONNECTION_ATTEMPT_FAILED);
        m_PendingRegister = false;
        m_Registered = false;
        break;
    case ID_ALREADY_CONNECTED:
        if (network != nullptr)
            network->ErrorLog(0, "Already connected to the master server, the server probably hasn't cleaned up "
                                 "because of an abrupt disconnection.");
        SendToEveryone(kOnFailedToConnectToMasterServer, ID_ALREADY_CONNECTED);
        m_PendingQuery = false;
        break;
    case ID_DISCONNECTION_NOTIFICATION:
        if (network != nullptr)
            network->InfoLog(0, "Disconnected from master server");
        SendToEveryone(kOnDisconnectedFromMasterServer, ID_DISCONNECTION_NOTIFICATION);
        m_PendingQuery = false;
        break;
    case ID_CONNECTION_LOST:
        if (isServer)
        {
            network->InfoLog(0, "Lost connection to master server, reconnecting and resending host info");
            m_PendingRegister = false;
            m_Registered = false;
            SendHostUpdate();
        }
        else
        {
            LogError("Connection with master server lost");
            SendToEveryone(kOnDisconnectedFromMasterServer, ID_CONNECTION_LOST);
            m_PendingQuery = false;
        }
        break;
    case ID_CONNECTION_BANNED:
        LogError("Temporarily banned from the master server");
        SendToEveryone(kOnFailedToConnectToMasterServer, ID_CONNECTION_BANNED);
        break;
    case ID_DATABASE_QUERY_REPLY:
        if (network != nullptr)
            network->InfoLog(0, "Incoming host list query response from master server.");
        ReadHostList(packet);
        SendToEveryone(kOnMasterServerEvent, kHostListReceived);
        break;
    case ID_DATABASE_UNKNOWN_TABLE:
        LogError("Unkown game type");
        break;
    case ID_DATABASE_INCORRECT_PASSWORD:
        LogError("Incorrect master server password");
        break;
    case kIdentifierMessage:
    {
        BitStream stream(packet.data, packet.length);
        stream.IgnoreBits(8);
        uint32_t identifier = 0;
        stream.Read(identifier);
        if (network != nullptr)
            network->InfoLog(0, "Received identifier %u from master server", identifier);
        SendToEveryone(kOnMasterServerEvent, kRegistrationSucceeded);
        m_Identifier = static_cast<int32_t>(identifier);
        break;
    }
    case kRedirection:
        HandleRedirection(packet);
        break;
    case kServerMessage:
        HandleServerMessage(packet);
        break;
    default:
        if (network != nullptr)
            network->ErrorLog(0, "Unknown message from master server (%s) %d", from.c_str(), packet.data[0]);
        break;
    }
}

void MasterServerInterface::ReadHostList(const RakPacket& packet)
{
    m_HostList.clear();
    BitStream stream(packet.data, packet.length);
    stream.IgnoreBits(8);
    DatabaseTable table;
    if (!DeserializeTable(stream, table))
        return;
    m_HostList.reserve(table.rows.size());
    for (DatabaseRow& row : table.rows)
    {
        std::vector<DatabaseCell>& cells = row.cells;
        if (cells.size() < kHostListCells || !IsString(cells[5]) || cells[9].isEmpty ||
            cells[9].type != DatabaseCellType::Binary || cells[9].bytes.empty() || CellInt(cells[10]) == 0 ||
            !IsString(cells[12]))
        {
            LogError("Received malformed data in the host list from the master server\n");
            continue;
        }
        HostData host;
        host.IP.reserve(2);
        host.useNat = CellInt(cells[4]);
        host.gameType = m_GameType;
        host.gameName = std::move(cells[5].bytes);
        host.connectedPlayers = CellInt(cells[6]);
        host.playerLimit = CellInt(cells[7]);
        host.passwordProtected = CellInt(cells[8]) != 0;
        const std::string& addresses = cells[9].bytes;
        if (addresses.size() % kInterfaceAddressLength != 0)
            LogError(FormatString("Malformed data inside IP information packet. Size was %f",
                                  static_cast<double>(addresses.size())));
        else
            for (size_t offset = 0; offset < addresses.size() && addresses[offset] != '\0';
                 offset += kInterfaceAddressLength)
                host.IP.emplace_back(addresses.c_str() + offset,
                                     strnlen(addresses.c_str() + offset, kInterfaceAddressLength));
        host.port = CellInt(cells[10]);
        if (IsString(cells[11]))
            host.comment = std::move(cells[11].bytes);
        host.guid = std::move(cells[12].bytes);
        m_HostList.push_back(std::move(host));
    }
}

void MasterServerInterface::HandleRedirection(const RakPacket& packet)
{
    BitStream stream(packet.data, packet.length);
    stream.IgnoreBits(8);
    PeerAddress master;
    PeerAddress facilitator;
    if (!ReadInvertedAddress(stream, master) || !ReadInvertedAddress(stream, facilitator))
    {
        LogError(FormatString("Malformed redirection from master server %s", packet.systemAddress.ToString().c_str()));
        return;
    }
    NetworkManager* network = Network();
    const PeerAddress old = m_MasterServerAddress;
    if (network != nullptr)
    {
        network->SetFacilitatorAddress(facilitator);
        network->SetOldMasterServerAddress(old);
    }
    m_MasterServerAddress = master;
    m_PendingRegister = false;
    m_Registered = false;
    if (network != nullptr && network->IsServer())
    {
        network->GetPeer()->CloseConnection(old, true, 0, LOW_PRIORITY);
        network->InfoLog(0, "Redirecting master server host updates to %s", master.ToString().c_str());
        network->InfoLog(0, "Changing facilitator location to %s", facilitator.ToString().c_str());
        SendHostUpdate();
        return;
    }
    if (network != nullptr)
    {
        network->InfoLog(0, "Redirecting master server host list queries to %s", master.ToString().c_str());
        network->InfoLog(0, "Changing facilitator location to %s", facilitator.ToString().c_str());
    }
    m_Peer->Shutdown(200);
    if (m_QueryClient.IsAttached())
        m_Peer->DetachPlugin(&m_QueryClient);
    const std::string type = m_GameType;
    QueryHostList(type);
}

void MasterServerInterface::HandleServerMessage(const RakPacket& packet)
{
    BitStream stream(packet.data, packet.length);
    stream.IgnoreBits(8);
    int32_t length = 0;
    if (!stream.Read(length))
        return;
    // The text must be inside the packet: a longer or negative length would read past it.
    if (length < 0 || static_cast<uint64_t>(length) * 8 > stream.GetNumberOfUnreadBits())
    {
        LogError(FormatString("Malformed message from master server %s: length %d with %u bytes left",
                              packet.systemAddress.ToString().c_str(), length, stream.GetNumberOfUnreadBits() / 8));
        return;
    }
    if (length == 0)
        return;
    std::string text(static_cast<size_t>(length), '\0');
    stream.ReadBytes(text.data(), text.size());
    const std::string message = FormatString("Message from master server: %s", text.c_str());
    ReportLogMessage(message.c_str(), 0, "", 0, kLogModeLog, 0);
}

void MasterServerInterface::ResetState()
{
    m_Peer->Shutdown(100);
    m_HostList.clear();
    m_MasterServerAddress = PeerAddress(0, kDefaultPort);
    m_GameType.clear();
    m_GameName.clear();
    m_Comment.clear();
    m_PendingRegister = false;
    m_PendingQuery = false;
    m_Registered = false;
    m_Identifier = -1;
    m_UpdateRate = 10;
    m_IsDedicatedServer = false;
}

MasterServerInterface* GetMasterServerInterfaceIfExists()
{
    Object* manager = GetGlobalManagerIfExists(kMasterServerInterfaceSlot);
    return manager != nullptr && manager->GetClassID() == MasterServerInterface::kClassID
               ? static_cast<MasterServerInterface*>(manager)
               : nullptr;
}
