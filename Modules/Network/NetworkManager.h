#pragma once

#include "Modules/Network/NetworkPlayerRecord.h"
#include "Modules/Network/NetworkViewEntry.h"
#include "Modules/Network/ConnectionTester.h"
#include "Modules/Network/Ping.h"
#include "Modules/Network/ViewIDAllocator.h"

#include "Kits/NetKit/BitStream.h"
#include "Kits/NetKit/NatPunchthroughClient.h"
#include "Kits/NetKit/RakPeer.h"
#include "Runtime/Foundation/Math/Quaternion.h"
#include "Runtime/Foundation/Math/Vector3.h"
#include "Runtime/Foundation/Utilities/GUID.h"
#include "Runtime/Objects/GameManager.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageDefinition.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Serialize/ObjectTransfer.h"

#include <cstdarg>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>


// An asset's GUID as the prefab table stores it.
struct NetworkAssetGUID
{
    uint32_t data[4] = {};
    static const char* GetTypeString() { return "GUID"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(data[0], "data[0]");
        transfer.Transfer(data[1], "data[1]");
        transfer.Transfer(data[2], "data[2]");
        transfer.Transfer(data[3], "data[3]");
    }
    bool operator<(const NetworkAssetGUID& other) const
    {
        for (int i = 0; i < 4; ++i)
            if (data[i] != other.data[i])
                return data[i] < other.data[i];
        return false;
    }
};

// A remote call the server keeps for players that join later, in arrival order.
struct BufferedRPC
{
    std::string name;
    int32_t playerID = -1;
    NetworkViewID viewID;
    int32_t group = 0;
    // The whole parameter block, as it arrived.
    std::vector<uint8_t> parameters;
    uint32_t parameterBits = 0;
};

// The legacy multiplayer layer's global manager (slot 13): it owns the kit's peer, knows
// whether this host serves or is a client, keeps the table of connected players, reads every
// incoming packet once a frame and hands it to the part that handles it, and numbers view IDs.
// Everything runs on the main thread.
class Transform;

class NetworkManager : public GlobalGameManager
{
public:
    using Base = GlobalGameManager;
    static constexpr int32_t kClassID = 149;
    static constexpr int32_t kBaseClassID = 6;
    static constexpr const char* kClassName = "NetworkManager";
    static constexpr bool kIsAbstract = false;

    static constexpr int32_t kDisconnected = 0;
    static constexpr int32_t kServer = 1;
    static constexpr int32_t kClient = 2;
    static constexpr int32_t kProtocolVersion = 1;
    // The engine's own message identifiers.
    static constexpr uint8_t kStateUpdate = 127;
    static constexpr uint8_t kInitialState = 128;
    static constexpr uint8_t kClientInit = 129;
    static constexpr uint8_t kRemoveRPCs = 130;
    static constexpr uint8_t kInitRequest = 131;
    static constexpr uint8_t kProxiedInitRequest = 132;
    static constexpr uint8_t kProxyRelay = 134;
    static constexpr uint8_t kProxyRelayed = 135;
    static constexpr uint8_t kProxyInitAnswer = 136;

    NetworkManager(MemoryLabel label, ObjectCreationMode mode);
    ~NetworkManager() override;

    int32_t GetClassID() const override { return kClassID; }
    void Awaken(AwakeMode mode) override;
    void Reset() override;
    void ResetForQuit() override { ApplicationQuit(); }
    void FrameUpdate() override { NetworkUpdate(); }
    KESTO_DECLARE_OBJECT_TRANSFERS

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    static void RegisterClassCallbacks();

    // The frame operation, after the scripts' Update.
    void NetworkUpdate();
    // Handles m_Packet, whose identifier (after a timestamp) is given.
    void ProcessPacket(uint8_t identifier);
    // One received packet through the loop's dispatch: its identifier (after a timestamp of
    // at least 10 bytes) picks the handler.
    void HandlePacket(RakPacket& packet);
    // Packets handled since start-up.
    uint64_t GetHandledPacketCount() const { return m_HandledPackets; }
    void Disconnect(uint32_t blockTimeMs, bool resetSecurity);
    // Only while the engine's quitting flag is set.
    void ApplicationQuit();

    // Starts serving on the port (0: the system chooses) for that many clients: 0, or the
    // error "OnFailedToConnect" would carry.
    int32_t InitializeServer(int32_t connections, uint16_t port);
    // 0 started, -2 proxy connect failed, -3 direct connect failed.
    int32_t ConnectToServer(const char* host, uint16_t port, const char* password);
    void HandleNewClient(const PeerAddress& proxiedAddress);
    void HandleClientInit();
    void HandleClientDisconnect(const PeerAddress& address);
    // The state of the synchronised views, as the send pass sends it when its interval is up.
    void SendViewStates();
    // A 127 or 128 in m_BitStream, from the sender.
    void HandleStateUpdate(const PeerAddress& sender);

    // Remote calls. A name is known to the kit's peer from here on (and to every manager made
    // later, for the names scripts registered).
    void RegisterRPC(const char* name, RpcHandler handler);
    // To every connected player but the excepted address whose send mask has the group.
    void BroadcastRPC(const char* name, const BitStream& parameters, PacketPriority priority,
                      const PeerAddress& except, uint64_t timestamp, int32_t group);
    // What a server does with a call it received besides running it: passing it on to the
    // others (targets 1 and 2) and keeping it (buffered bit).
    void RelayRPC(const char* name, int32_t mode, const NetworkViewID& viewID, int32_t group, uint64_t timestamp,
                  const PeerAddress& sender, const BitStream& parameters);
    void RelayRPCToTarget(const char* name, const BitStream& parameters, int32_t playerID);
    void AddRPCToBuffer(const char* name, int32_t playerID, const NetworkViewID& viewID, int32_t group,
                        const BitStream& parameters);
    void SendBufferedRPCs(const NetworkPlayerRecord& record);
    // On a client a request to the server (130); on a server the buffered calls of the groups in
    // the mask, of that view (zero ID: any) and player (-1: any), are dropped.
    void RemoveRPCs(int32_t playerID, const NetworkViewID& viewID, uint32_t groupMask);
    // A 130 in m_Packet, from the sender.
    void HandleRemoveRPCs(const PeerAddress& sender);
    const std::vector<BufferedRPC>& GetRPCBuffer() const { return m_RPCBuffer; }

    // Network instantiation and destruction. A prefab is named to peers by its asset's GUID.
    void AddNetworkPrefab(const NetworkAssetGUID& guid, GameObject& prefab);
    // Clones the prefab here and on every other host, its views numbered from this host's view
    // IDs (in hierarchy order); the server keeps the call for later players. The clone or null.
    GameObject* NetworkInstantiate(GameObject& prefab, const Vector3f& position, const Quaternionf& rotation,
                                   int32_t group);
    // Destroys the game object of the view here and on every other host.
    void NetworkDestroy(const NetworkViewID& viewID);
    // Clones what the payload names and hands its views their IDs; null when it cannot.
    Object* InstantiateFromPayload(BitStream& stream, int32_t sender, double timestamp);
    // Whether a well-formed payload names only view IDs of the player's batches (logged when not).
    bool PayloadViewIDsOwnedBy(BitStream& stream, int32_t playerID) const;
    // OnNetworkInstantiate on every script of the clone, in hierarchy order.
    void SendOnNetworkInstantiate(Transform& root, int32_t sender, double timestamp);

    int32_t GetPlayerID(const PeerAddress& address) const;
    PeerAddress GetPlayerAddress(int32_t playerID) const;
    NetworkPlayerRecord* FindPlayerRecord(const PeerAddress& address);
    bool IsReceivingEnabled(const PeerAddress& address, int32_t group) const;
    bool IsSendingEnabled(const PeerAddress& address, int32_t group) const;
    // Whether this host takes the player's messages of that group (0 to 31).
    void SetReceivingEnabled(int32_t playerID, int32_t group, bool enabled);
    int32_t AllocateInitIndex();
    const std::vector<NetworkPlayerRecord>& GetPlayers() const { return m_Players; }
    const std::vector<bool>& GetUsedInitIndices() const { return m_UsedInitIndices; }

    // View IDs.
    bool IsViewIDMine(const NetworkViewID& viewID) const { return GetViewIDOwner(viewID) == m_PlayerID; }
    int32_t GetViewIDOwner(const NetworkViewID& viewID) const { return m_ViewIDAllocator.FindOwner(viewID); }
    NetworkViewID NewSceneViewID() const;
    NetworkViewID ValidateSceneViewID(const NetworkViewEntry& view, const NetworkViewID& viewID) const;
    void SetViewID(NetworkViewEntry& view, const NetworkViewID& viewID) const;
    NetworkViewEntry* ViewIDToNetworkView(const NetworkViewID& viewID);
    // A view taking part (synchronised or not) while it is active.
    void AddView(NetworkViewEntry& view);
    void RemoveView(NetworkViewEntry& view);
    // An allocated ID of this host's batches (asking the server for more before they run out),
    // or the zero ID.
    NetworkViewID AllocateViewID();
    ViewIDAllocator& GetViewIDAllocator() { return m_ViewIDAllocator; }

    bool IsServer() const { return m_PeerType == kServer; }
    bool IsClient() const { return m_PeerType == kClient; }
    int32_t GetPeerType() const { return m_PeerType; }
    int32_t GetOwnPlayerID() const { return m_PlayerID; }
    RakPeer* GetPeer() { return m_Peer; }
    uint16_t GetPort() const;
    bool HasIncomingPassword() const { return m_Peer->GetIncomingPasswordLength() != 0; }
    void SetIncomingPassword(const std::string& password);
    // The outside services (NetworkManagerServices.cpp). Their default host names are settings,
    // empty unless the player is told one: an unset service address then resolves to nothing.
    enum class Service
    {
        Facilitator,
        Proxy,
        ConnectionTester,
    };
    static void SetDefaultServiceHost(Service service, const std::string& host);
    static const std::string& GetDefaultServiceHost(Service service);
    // Starts a connection test (a NAT-type test, or whether the tester reaches this host's
    // port) unless one runs; the status so far: -1 running or none, -2 failed, else a result.
    int32_t TestConnection(bool natTypeTest);
    int32_t GetConnectionTesterStatus() const { return m_ConnectionTesterStatus; }
    ConnectionTester* GetConnectionTester() { return m_ConnectionTester.get(); }
    void SetConnectionTesterAddress(const PeerAddress& address) { m_ConnectionTesterAddress = address; }
    const PeerAddress& GetConnectionTesterAddress() const { return m_ConnectionTesterAddress; }

    // NAT punch-through and the proxy (NetworkManagerRelay.cpp). A server with NAT keeps a
    // connection to the facilitator; with the proxy it asks the proxy to relay for it. A client
    // with the proxy connects to the proxy, naming the server.
    void SetUseNat(bool use) { m_UseNat = use; }
    void SetUseProxy(bool use) { m_UseProxy = use; }
    bool GetUseProxy() const { return m_UseProxy; }
    void SetProxyAddress(const PeerAddress& address) { m_ProxyAddress = address; }
    const PeerAddress& GetProxyAddress() const { return m_ProxyAddress; }
    void SetProxyPassword(const std::string& password) { m_ProxyPassword = password; }
    uint16_t GetRelayPort() const { return m_RelayPort; }
    // Moves to a new facilitator, closing the connection to the current one.
    void SetFacilitatorAddress(const PeerAddress& address);
    const PeerAddress& GetFacilitatorAddress() const { return m_FacilitatorAddress; }
    void SetOldMasterServerAddress(const PeerAddress& address) { m_OldMasterServerAddress = address; }
    // Connects to the server with that GUID through the facilitator: 0 started, -3 when the
    // facilitator cannot be connected to.
    int32_t ConnectToServerByGuid(const PeerGuid& target, const char* password);

    // Pings wait here for the worker, which the frame starts on one of them at a time.
    PingQueue& GetPingQueue() { return m_PingQueue; }
    int32_t GetConnectionCount() const { return static_cast<int32_t>(m_Players.size()); }
    int32_t GetMaxConnections() const { return m_MaxConnections; }
    bool GetUseNat() const { return m_UseNat; }
    PeerAddress GetOwnAddress() const { return m_Peer->GetOwnAddress(); }
    const PeerAddress& GetServerAddress() const { return m_ServerAddress; }
    int32_t GetDebugLevel() const { return m_DebugLevel; }
    void SetDebugLevel(int32_t level) { m_DebugLevel = level; }
    float GetSendRate() const { return m_Sendrate; }
    void SetSendRate(float rate) { m_Sendrate = rate; }
    float GetLastSendTime() const { return m_LastSendTime; }
    int32_t GetSendGroupMask() const { return m_SendGroupMask; }
    bool GetMessageQueueRunning() const { return m_MessageQueueRunning; }
    void SetMessageQueueRunning(bool running) { m_MessageQueueRunning = running; }
    int32_t GetMinimumAllocatableViewIDs() const { return m_MinimumAllocatableViewIDs; }
    void SetMinimumAllocatableViewIDs(int32_t count) { m_MinimumAllocatableViewIDs = count; }
    int32_t GetLevelPrefix() const { return m_LevelPrefix; }
    void SetLevelPrefix(int32_t prefix) { m_LevelPrefix = prefix; }

    // Printed from debug level 0, 1 and 2 up; printf-style, with the object concerned or 0.
    void ErrorLog(int32_t instanceID, const char* format, ...) const __attribute__((format(printf, 3, 4)));
    void InfoLog(int32_t instanceID, const char* format, ...) const __attribute__((format(printf, 3, 4)));
    void FullLog(int32_t instanceID, const char* format, ...) const __attribute__((format(printf, 3, 4)));

    // Where the script messages go: to every active game object unless an observer is set.
    using MessageObserver = void (*)(const MessageDefinition& message, const MessagePayload& payload, void* user);
    void SetMessageObserver(MessageObserver observer, void* user);

private:
    // A service address still 0 takes the default host name's; false (with the error) when it
    // does not resolve.
    bool ResolveServiceAddress(PeerAddress& address, Service service, const char* error) const;
    void UpdateConnectionTester();
    // After a server started: the proxy and the facilitator when they are in use.
    void ConnectServerToServices();
    // A connection accepted by the facilitator or (on a server) the proxy; true when taken.
    bool HandleServiceConnected();
    // A disconnection from a service; true when it is no player's.
    bool HandleServiceDisconnected(uint8_t identifier);
    void HandleNatResult(uint8_t identifier);
    void HandleProxyInitAnswer();
    void HandleRelayedMessage();
    void AttachNatPlugin();
    // A new connection or a disconnection from the tester while a test runs; true when taken.
    bool HandleConnectionTesterEvent(uint8_t identifier);
    void SendToEveryone(const MessageDefinition& message, const MessagePayload& payload);
    void SendInitRequest();
    void HandleConnectionEnded(uint8_t identifier);
    void RunSendPass();
    static void RequestViewIDBatch(const RpcCall& call);
    static void ReceiveViewIDBatch(const RpcCall& call);
    static void HandleNetworkInstantiate(const RpcCall& call);
    static void HandleNetworkDestroy(const RpcCall& call);
    void LogUnhandled(uint8_t identifier) const;
    // Printed when the debug level is `level` or more.
    void LogAtLevel(int32_t level, int mode, int32_t instanceID, const char* format, va_list arguments) const;

    int32_t m_DebugLevel = 0;
    float m_Sendrate = 15.0f;
    std::map<NetworkAssetGUID, PPtr<GameObject>> m_AssetToPrefab;
    std::map<int32_t, NetworkAssetGUID> m_PrefabToAsset;

    RakPeer* m_Peer = nullptr;
    int32_t m_PeerType = kDisconnected;
    bool m_MessageQueueRunning = true;
    float m_LastSendTime = -1.0f;
    int32_t m_PlayerID = -1;
    int32_t m_HighestPlayerID = 0;
    int32_t m_LevelPrefix = 0;
    int32_t m_MinimumAllocatableViewIDs = ViewIDAllocator::kDefaultMinimumAvailable;
    ViewIDAllocator m_ViewIDAllocator;
    BitStream m_BitStream;
    RakPacket* m_Packet = nullptr;
    uint64_t m_HandledPackets = 0;
    PeerAddress m_ServerAddress;
    std::string m_ServerPassword;
    std::vector<NetworkPlayerRecord> m_Players;
    std::vector<bool> m_UsedInitIndices;
    int32_t m_SendGroupMask = 0;
    std::vector<NetworkViewEntry*> m_SynchronizedViews;
    std::vector<NetworkViewEntry*> m_UnsynchronizedViews;
    bool m_UseNat = false;
    NatPunchthroughClient m_NatPunchthrough;
    bool m_NatPluginAttached = false;
    PeerAddress m_FacilitatorAddress{0, 50005};
    PeerAddress m_PreviousFacilitatorAddress;
    PeerAddress m_OldMasterServerAddress;
    PeerGuid m_NatTarget;
    uint16_t m_RelayPort = 0;
    bool m_UseProxy = false;
    PeerAddress m_ProxyAddress{0, 10746};
    std::string m_ProxyPassword;
    int32_t m_MaxConnections = 0;
    std::vector<BufferedRPC> m_RPCBuffer;
    MessageObserver m_MessageObserver = nullptr;
    void* m_MessageObserverUser = nullptr;
    PingQueue m_PingQueue;
    std::unique_ptr<ConnectionTester> m_ConnectionTester;
    int32_t m_ConnectionTesterStatus = ConnectionTester::kNoResult;
    PeerAddress m_ConnectionTesterAddress{0, 10737};
};

template <class TransferFunction>
void NetworkManager::Transfer(TransferFunction& transfer)
{
    Base::Transfer(transfer);
    transfer.Transfer(m_DebugLevel, "m_DebugLevel");
    transfer.Transfer(m_Sendrate, "m_Sendrate");
    if constexpr (TransferFunction::kIsReading)
        m_AssetToPrefab.clear();
    transfer.Transfer(m_AssetToPrefab, "m_AssetToPrefab");
}

NetworkManager* GetNetworkManagerIfExists();

// The network views under the transform, depth first (each game object's components in order,
// then its children): counted (count grows) or, when assigning, handed the IDs from the array
// in that order (count falls; -1 when the views outnumber it).
void AssignViewIDsInHierarchy(Transform& transform, const NetworkViewID*& ids, int32_t& count, bool assign);
