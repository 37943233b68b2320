#include "Modules/Network/NetworkManager.h"

#include "Modules/Network/MasterServerInterface.h"
#include "Modules/Network/NetworkView.h"

#include "Kits/NetKit/NetKitClock.h"
#include "Runtime/Foundation/Log/FormatString.h"
#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Player/PlayerInitEngine.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Player/TimeManager.h"

#include <cstdarg>

namespace
{
constexpr uint16_t kProxyPort = 10746;
constexpr uint32_t kQuitBlockTimeMs = 100;

// Lines the packet loop prints whatever the debug level.
void LogError(const std::string& message)
{
    ReportLogMessage(message.c_str(), 0, "", 0, kLogModeError, 0);
}

void LogPlain(const std::string& message)
{
    ReportLogMessage(message.c_str(), 0, "", 0, kLogModeLog, 0);
}
} // namespace

NetworkManager::NetworkManager(MemoryLabel label, ObjectCreationMode mode) : GlobalGameManager(label, mode)
{
    m_Peer = RakPeer::Create();
    m_Peer->RegisterRpc("__RPCNetworkInstantiate", &NetworkManager::HandleNetworkInstantiate, this);
    m_Peer->RegisterRpc("__RPCReceiveViewIDBatch", &NetworkManager::ReceiveViewIDBatch, this);
    m_Peer->RegisterRpc("__RPCRequestViewIDBatch", &NetworkManager::RequestViewIDBatch, this);
    m_Peer->RegisterRpc("__RPCNetworkDestroy", &NetworkManager::HandleNetworkDestroy, this);
    for (const std::string& name : NetworkView::GetRegisteredRPCNames())
        RegisterRPC(name.c_str(), &NetworkView::ReceiveRPC);
    m_Peer->SetPeriodicPing(true);
    m_MinimumAllocatableViewIDs = ViewIDAllocator::kDefaultMinimumAvailable;
    Disconnect(0, true);
    m_ProxyAddress = PeerAddress(0, kProxyPort);
}

NetworkManager::~NetworkManager()
{
    for (auto* list : {&m_SynchronizedViews, &m_UnsynchronizedViews})
        for (NetworkViewEntry* view : *list)
            view->manager = nullptr;
    raknet_destroy_peer(m_Peer);
}

void NetworkManager::RegisterClassCallbacks()
{
    ClassRegistration<NetworkManager>::RegisterClassCallbacks();
}

void NetworkManager::Awaken(AwakeMode mode)
{
    Base::Awaken(mode);
    m_PrefabToAsset.clear();
    for (const auto& [guid, prefab] : m_AssetToPrefab)
        m_PrefabToAsset[prefab.GetInstanceID()] = guid;
}

void NetworkManager::Reset()
{
    Base::Reset();
    m_DebugLevel = 0;
    m_Sendrate = 15.0f;
    m_AssetToPrefab.clear();
}

KESTO_IMPLEMENT_OBJECT_TRANSFERS(NetworkManager)

void NetworkManager::ErrorLog(int32_t instanceID, const char* format, ...) const
{
    va_list arguments;
    va_start(arguments, format);
    LogAtLevel(0, kLogModeError, instanceID, format, arguments);
    va_end(arguments);
}

void NetworkManager::InfoLog(int32_t instanceID, const char* format, ...) const
{
    va_list arguments;
    va_start(arguments, format);
    LogAtLevel(1, kLogModeLog, instanceID, format, arguments);
    va_end(arguments);
}

void NetworkManager::FullLog(int32_t instanceID, const char* format, ...) const
{
    va_list arguments;
    va_start(arguments, format);
    LogAtLevel(2, kLogModeLog, instanceID, format, arguments);
    va_end(arguments);
}

void NetworkManager::LogAtLevel(int32_t level, int mode, int32_t instanceID, const char* format,
                                va_list arguments) const
{
    if (m_DebugLevel < level)
        return;
    const std::string message = FormatStringV(format, arguments);
    ReportLogMessage(message.c_str(), 0, "", 0, mode, instanceID);
}

void NetworkManager::SetMessageObserver(MessageObserver observer, void* user)
{
    m_MessageObserver = observer;
    m_MessageObserverUser = user;
}

void NetworkManager::SendToEveryone(const MessageDefinition& message, const MessagePayload& payload)
{
    if (m_MessageObserver != nullptr)
        m_MessageObserver(message, payload, m_MessageObserverUser);
    else
        SendMessageToEveryone(message, payload);
}

uint16_t NetworkManager::GetPort() const
{
    return m_Peer->IsActive() ? m_Peer->GetOwnAddress().port : 0;
}

void NetworkManager::SetIncomingPassword(const std::string& password)
{
    m_Peer->SetIncomingPassword(password.empty() ? nullptr : password.data(), static_cast<int>(password.size()));
}

void NetworkManager::NetworkUpdate()
{
    m_Packet = m_MessageQueueRunning ? m_Peer->ReceiveRaw() : nullptr;
    while (m_Packet != nullptr)
    {
        RakPacket* packet = m_Packet;
        HandlePacket(*packet);
        m_Peer->ReleasePacket(packet);
        m_Packet = m_MessageQueueRunning ? m_Peer->ReceiveRaw() : nullptr;
    }
    if (m_Peer->IsActive())
        RunSendPass();
    UpdateConnectionTester();
    m_PingQueue.Update();
    RakNetSleep(0);
}

void NetworkManager::HandlePacket(RakPacket& packet)
{
    if (packet.data == nullptr || packet.length == 0)
        return;
    RakPacket* const outer = m_Packet;
    m_Packet = &packet;
    uint8_t identifier = packet.data[0];
    if (identifier == ID_TIMESTAMP && packet.length >= 10)
        identifier = packet.data[9];
    // Registrations travel on this peer: the master server's answers are the client's.
    MasterServerInterface* masterServer = GetMasterServerInterfaceIfExists();
    if (masterServer != nullptr && masterServer->GetNetworkManager() == this &&
        packet.systemAddress == masterServer->GetMasterServerAddress())
        masterServer->ProcessPacket(packet);
    else
        ProcessPacket(identifier);
    ++m_HandledPackets;
    m_Packet = outer;
}

void NetworkManager::RunSendPass()
{
    const TimeManager* time = GetTimeManagerIfExists();
    const double now = time != nullptr ? time->GetRealtimeSinceStartup() : 0.0;
    // A rate of 0 makes the interval endless.
    if (!(now > m_LastSendTime + 1.0 / m_Sendrate) || m_Players.empty())
        return;
    m_LastSendTime = static_cast<float>(now);
    SendViewStates();
}

void NetworkManager::SendViewStates()
{
    // A server sends every synchronised view to the players that see it, a client only the
    // views it owns, to the server.
    for (size_t i = 0; i < m_SynchronizedViews.size(); ++i)
    {
        NetworkView* view = m_SynchronizedViews[i]->view;
        if (view == nullptr)
            continue;
        if (IsServer())
            view->SendStateToAll();
        else if (IsClient() && IsViewIDMine(view->GetViewID()))
            view->SendState(m_ServerAddress, false);
    }
}

void NetworkManager::LogUnhandled(uint8_t identifier) const
{
    ErrorLog(0, "Unhandled message %d from %s", identifier, m_Packet->systemAddress.ToString().c_str());
}

void NetworkManager::ProcessPacket(uint8_t identifier)
{
    const PeerAddress& sender = m_Packet->systemAddress;
    switch (identifier)
    {
    case ID_INTERNAL:
        break;
    case ID_RPC:
        if (const char* error = m_Peer->DispatchRpcPacket(m_Packet->data, m_Packet->length, sender))
            ErrorLog(0, "%s", error);
        break;
    case ID_CONNECTION_REQUEST_ACCEPTED:
        if (!HandleServiceConnected())
            SendInitRequest();
        break;
    case ID_CONNECTION_ATTEMPT_FAILED:
        LogError(FormatString("The connection request to %s failed. Are you sure the server can be connected to?",
                              sender.ToString().c_str()));
        SendToEveryone(kOnFailedToConnect, MessagePayload::Int(ID_CONNECTION_ATTEMPT_FAILED));
        break;
    case ID_ALREADY_CONNECTED:
        ErrorLog(0,
                 "Failed to connect to %s because this system is already connected. This can occur when the network "
                 "connection is disconnected too quickly for the remote system to receive the disconnect "
                 "notification, for example when using Network.Disconnect(0).",
                 sender.ToString().c_str());
        SendToEveryone(kOnFailedToConnect, MessagePayload::Int(ID_ALREADY_CONNECTED));
        break;
    case ID_NEW_INCOMING_CONNECTION:
        if (HandleConnectionTesterEvent(identifier))
            break;
        if (IsServer())
            InfoLog(0, "New connection established (%s)", sender.ToString().c_str());
        else
        {
            m_Peer->CloseConnection(sender, true, 0, LOW_PRIORITY);
            ErrorLog(0, "New incoming connection but not a server.");
        }
        break;
    case ID_NO_FREE_INCOMING_CONNECTIONS:
        LogError("The system we attempted to connect to is not accepting new connections.");
        SendToEveryone(kOnFailedToConnect, MessagePayload::Int(ID_NO_FREE_INCOMING_CONNECTIONS));
        break;
    case ID_DISCONNECTION_NOTIFICATION:
    case ID_CONNECTION_LOST:
        if (!HandleConnectionTesterEvent(identifier) && !HandleServiceDisconnected(identifier))
            HandleConnectionEnded(identifier);
        break;
    case ID_RSA_PUBLIC_KEY_MISMATCH:
        LogError("We preset an RSA public key which does not match what the system we connected to is using.");
        SendToEveryone(kOnFailedToConnect, MessagePayload::Int(ID_RSA_PUBLIC_KEY_MISMATCH));
        break;
    case ID_CONNECTION_BANNED:
        LogError("We are banned from the system we attempted to connect to.");
        SendToEveryone(kOnFailedToConnect, MessagePayload::Int(ID_CONNECTION_BANNED));
        break;
    case ID_INVALID_PASSWORD:
        LogError(m_UseProxy && sender == m_ProxyAddress
                     ? "The proxy server is using a password and has refused our connection because we did not set "
                       "it correctly."
                     : "The remote system is using a password and has refused our connection because we did not set "
                       "the correct password.");
        SendToEveryone(kOnFailedToConnect, MessagePayload::Int(ID_INVALID_PASSWORD));
        break;
    case ID_MODIFIED_PACKET:
        LogError("A packet has been tampered with in transit.");
        break;
    case ID_PONG:
        LogPlain(FormatString("Received pong from %s", sender.ToString().c_str()));
        break;
    case kStateUpdate:
    case kInitialState:
        m_BitStream.SetData(m_Packet->data, m_Packet->length);
        HandleStateUpdate(sender);
        break;
    case kRemoveRPCs:
        HandleRemoveRPCs(sender);
        break;
    case kClientInit:
        HandleClientInit();
        break;
    case kInitRequest:
        HandleNewClient(kUnassignedPeerAddress);
        break;
    case ID_NAT_TARGET_NOT_CONNECTED:
    case ID_NAT_TARGET_UNRESPONSIVE:
    case ID_NAT_PUNCHTHROUGH_FAILED:
    case ID_NAT_PUNCHTHROUGH_SUCCEEDED:
        HandleNatResult(identifier);
        break;
    case kProxyRelayed:
        HandleRelayedMessage();
        break;
    case kProxyInitAnswer:
        HandleProxyInitAnswer();
        break;
    default:
        LogUnhandled(identifier);
        break;
    }
}

void NetworkManager::Disconnect(uint32_t blockTimeMs, bool resetSecurity)
{
    if (MasterServerInterface* masterServer = GetMasterServerInterfaceIfExists();
        masterServer != nullptr && masterServer->GetNetworkManager() == this)
    {
        masterServer->UnregisterHost();
        masterServer->Disconnect();
    }
    m_Peer->Shutdown(blockTimeMs, 0, LOW_PRIORITY);
    if (m_PeerType == kServer || m_PeerType == kClient)
        SendToEveryone(kOnDisconnectedFromServer, MessagePayload::Int(ID_DISCONNECTION_NOTIFICATION));
    if (resetSecurity)
    {
        m_Peer->DisableSecurity();
        m_Peer->SetIncomingPassword(nullptr, 0);
    }
    m_Players.clear();
    m_PeerType = kDisconnected;
    m_MessageQueueRunning = true;
    m_SendGroupMask = 0;
    m_LevelPrefix = 0;
    m_ServerAddress = kUnassignedPeerAddress;
    m_ServerPassword.clear();
    m_PlayerID = -1;
    m_HighestPlayerID = 0;
    m_LastSendTime = -1.0f;
    m_UsedInitIndices.clear();
    m_RPCBuffer.clear();
    for (auto* list : {&m_SynchronizedViews, &m_UnsynchronizedViews})
        for (NetworkViewEntry* view : *list)
        {
            view->initialStateSent.clear();
            view->owner = kUnassignedPeerAddress;
        }
}

void NetworkManager::HandleStateUpdate(const PeerAddress& sender)
{
    uint8_t identifier = 0;
    double timestamp = -1.0;
    m_BitStream.Read(identifier);
    if (identifier == ID_TIMESTAMP)
    {
        uint64_t milliseconds = 0;
        m_BitStream.Read(milliseconds);
        m_BitStream.Read(identifier);
        timestamp = static_cast<double>(milliseconds) / 1000.0;
    }
    NetworkViewID viewID;
    viewID.Read(m_BitStream);
    NetworkViewEntry* entry = ViewIDToNetworkView(viewID);
    if (entry == nullptr)
    {
        ErrorLog(0, "Received state update for view id' %s' but the NetworkView doesn't exist",
                 viewID.ToString().c_str());
        return;
    }
    if (!IsReceivingEnabled(sender, entry->group))
    {
        // Checked first so that a flood of refused updates formats nothing.
        if (m_DebugLevel >= 1)
            InfoLog(entry->instanceID,
                    "Received state update for view '%s' and ignored it because the channel %d is disabled.\n",
                    viewID.ToString().c_str(), entry->group);
        return;
    }
    if (IsClient())
    {
        if (entry->owner != PeerAddress(0, 0) && entry->owner.IsAssigned())
        {
            ErrorLog(entry->instanceID,
                     "State update for an object this players owns has been received. Packet was ignored.");
            return;
        }
        const PeerAddress& server = m_UseProxy ? m_ProxyAddress : m_ServerAddress;
        if (sender != server)
        {
            ErrorLog(entry->instanceID,
                     "State update was received from someone else than the server. Packet was ignored. Sender was %s",
                     sender.ToString().c_str());
            return;
        }
    }
    // A server takes a view's state only from the player the view's IDs belong to: anyone else
    // could move what they do not own.
    else if (IsServer() && GetViewIDOwner(viewID) != GetPlayerID(sender))
    {
        ErrorLog(entry->instanceID,
                 "State update for view '%s' was received from %s, who does not own it. Packet was ignored.",
                 viewID.ToString().c_str(), sender.ToString().c_str());
        return;
    }
    if (entry->view != nullptr)
        entry->view->ReceiveState(m_BitStream, timestamp, identifier, GetPlayerID(sender));
}

void NetworkManager::ApplicationQuit()
{
    const auto isQuitting = GetPlayerStartupHooks().isQuitRequested;
    if (isQuitting == nullptr || !isQuitting())
        return;
    m_PingQueue.WaitForWorker();
    Disconnect(kQuitBlockTimeMs, true);
    m_MinimumAllocatableViewIDs = ViewIDAllocator::kDefaultMinimumAvailable;
    m_UseNat = false;
    m_MaxConnections = 0;
    m_ProxyAddress = PeerAddress(0, kProxyPort);
    m_UseProxy = false;
    m_ProxyPassword.clear();
    if (m_NatPluginAttached)
        m_Peer->DetachPlugin(&m_NatPunchthrough);
    m_NatPluginAttached = false;
    m_FacilitatorAddress = PeerAddress(0, 50005);
    m_ConnectionTesterAddress = PeerAddress(0, 10737);
    m_ConnectionTester.reset();
    m_ConnectionTesterStatus = ConnectionTester::kNoResult;
}

int32_t NetworkManager::InitializeServer(int32_t connections, uint16_t port)
{
    if (m_PeerType != kDisconnected)
    {
        ErrorLog(0, "Failed to initialize network interface. Is the listen port already in use?");
        return -1;
    }
    const uint16_t allowed = static_cast<uint16_t>(connections < 0 ? 0 : connections > 4095 ? 4095 : connections);
    if (!m_Peer->Startup(allowed, 1, port, 0))
    {
        ErrorLog(0, "Failed to initialize network interface. Is the listen port already in use?");
        return -1;
    }
    m_MaxConnections = allowed;
    m_PeerType = kServer;
    m_PlayerID = 0;
    m_HighestPlayerID = 0;
    m_ViewIDAllocator.Reset(ViewIDAllocator::kDefaultBatchSize, static_cast<uint32_t>(m_MinimumAllocatableViewIDs),
                            0, 0);
    // The server's own IDs come from batches it gives itself.
    for (uint32_t i = 0; i < m_ViewIDAllocator.InitialBatchCount(); ++i)
        m_ViewIDAllocator.AddBatch(m_ViewIDAllocator.AllocateBatch(0));
    m_SendGroupMask = -1;
    InfoLog(0, "Running as server. Player ID is 0.");
    SendToEveryone(kOnServerInitialized, MessagePayload::Int(0));
    ConnectServerToServices();
    return 0;
}

int32_t NetworkManager::GetPlayerID(const PeerAddress& address) const
{
    for (const NetworkPlayerRecord& record : m_Players)
        if (record.address == address)
            return record.playerID;
    return -1;
}

PeerAddress NetworkManager::GetPlayerAddress(int32_t playerID) const
{
    for (const NetworkPlayerRecord& record : m_Players)
        if (record.playerID == playerID)
            return record.address;
    return kUnassignedPeerAddress;
}

NetworkPlayerRecord* NetworkManager::FindPlayerRecord(const PeerAddress& address)
{
    for (NetworkPlayerRecord& record : m_Players)
        if (record.address == address)
            return &record;
    return nullptr;
}

bool NetworkManager::IsReceivingEnabled(const PeerAddress& address, int32_t group) const
{
    const NetworkPlayerRecord* record = const_cast<NetworkManager*>(this)->FindPlayerRecord(address);
    return record != nullptr && group >= 0 && group < 32 && (record->receiveGroupMask >> group & 1) != 0;
}

void NetworkManager::SetReceivingEnabled(int32_t playerID, int32_t group, bool enabled)
{
    if (group < 0 || group >= 32)
        return;
    for (NetworkPlayerRecord& record : m_Players)
        if (record.playerID == playerID)
            record.receiveGroupMask = enabled ? record.receiveGroupMask | 1 << group : record.receiveGroupMask & ~(1 << group);
}

bool NetworkManager::IsSendingEnabled(const PeerAddress& address, int32_t group) const
{
    const NetworkPlayerRecord* record = const_cast<NetworkManager*>(this)->FindPlayerRecord(address);
    if (record == nullptr)
    {
        InfoLog(0, "NetworkPlayer instance not found for address %s, probably not connected",
                address.ToString().c_str());
        return false;
    }
    return group >= 0 && group < 32 && (record->sendGroupMask >> group & 1) != 0;
}

NetworkManager* GetNetworkManagerIfExists()
{
    Object* manager = GetGlobalManagerIfExists(kNetworkManagerSlot);
    return manager != nullptr && manager->GetClassID() == NetworkManager::kClassID
               ? static_cast<NetworkManager*>(manager)
               : nullptr;
}
