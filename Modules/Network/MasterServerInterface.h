#pragma once

#include "Modules/Network/HostData.h"

#include "Kits/NetKit/DatabaseTable.h"
#include "Kits/NetKit/LightweightDatabaseClient.h"
#include "Kits/NetKit/RakPeer.h"
#include "Runtime/Objects/GameManager.h"
#include "Runtime/Objects/MessageDefinition.h"

#include <cstdint>
#include <string>
#include <vector>

class NetworkManager;

// The master-server client (slot 14): announces this host's server to a master server and keeps
// its row there up to date (on the network manager's peer), and asks the master server for the
// servers of a game type (on a peer of its own). Results reach the scripts as
// "OnMasterServerEvent", failures as "OnFailedToConnectToMasterServer" and
// "OnDisconnectedFromMasterServer".
class MasterServerInterface : public GlobalGameManager
{
public:
    using Base = GlobalGameManager;
    static constexpr int32_t kClassID = 155;
    static constexpr int32_t kBaseClassID = 6;
    static constexpr const char* kClassName = "MasterServerInterface";
    static constexpr bool kIsAbstract = false;

    static constexpr uint16_t kDefaultPort = 23466;
    static constexpr int32_t kHostRowCells = 8;
    // The scripts' MasterServerEvent.
    enum Event : int32_t
    {
        kRegistrationFailedGameType = 0,
        kRegistrationFailedGameName = 1,
        kRegistrationFailedNoServer = 2,
        kRegistrationSucceeded = 3,
        kHostListReceived = 4,
    };

    MasterServerInterface(MemoryLabel label, ObjectCreationMode mode);
    ~MasterServerInterface() override;

    int32_t GetClassID() const override { return kClassID; }
    void ResetForQuit() override { ResetState(); }
    void FrameUpdate() override { NetworkUpdate(); }
    static void RegisterClassCallbacks();

    void RegisterHost(const std::string& gameType, const std::string& gameName, const std::string& comment);
    void SendHostUpdate();
    void UnregisterHost();
    void QueryHostList(const std::string& gameType);
    void ClearHostList() { m_HostList.clear(); }
    void Disconnect();
    void ProcessPacket(const RakPacket& packet);
    void ResetState();
    // The frame's step, after the network manager's.
    void NetworkUpdate();

    const std::vector<HostData>& GetHostList() const { return m_HostList; }
    const PeerAddress& GetMasterServerAddress() const { return m_MasterServerAddress; }
    void SetMasterServerAddress(const PeerAddress& address) { m_MasterServerAddress = address; }
    int32_t GetUpdateRate() const { return m_UpdateRate; }
    void SetUpdateRate(int32_t seconds) { m_UpdateRate = seconds; }
    bool GetDedicatedServer() const { return m_IsDedicatedServer; }
    void SetDedicatedServer(bool dedicated) { m_IsDedicatedServer = dedicated; }
    int32_t GetIdentifier() const { return m_Identifier; }
    bool IsRegistered() const { return m_Registered; }
    double GetLastUpdateTime() const { return m_LastUpdateTime; }
    RakPeer& GetPeer() { return *m_Peer; }
    const DatabaseCell* GetHostRow() const { return m_HostRow; }

    // The master server's default host name: a setting, empty unless told (nothing resolves).
    static void SetDefaultHost(const std::string& host);

    // Where the script messages go: to every active game object unless an observer is set.
    using MessageObserver = void (*)(const MessageDefinition& message, const MessagePayload& payload, void* user);
    void SetMessageObserver(MessageObserver observer, void* user);
    // The network manager it works with; the global one unless set.
    void SetNetworkManager(NetworkManager* manager) { m_Network = manager; }
    NetworkManager* GetNetworkManager() const { return Network(); }

private:
    NetworkManager* Network() const;
    void SendToEveryone(const MessageDefinition& message, int32_t value);
    void ResolveAddress();
    bool ConnectForRegistration();
    void ConnectOwnPeer();
    bool RebuildHostRow();
    std::vector<DatabaseCellUpdate> HostRowCells() const;
    void ReadHostList(const RakPacket& packet);
    void HandleRedirection(const RakPacket& packet);
    void HandleServerMessage(const RakPacket& packet);
    double Now() const;

    RakPeer* m_Peer;
    LightweightDatabaseClient m_QueryClient;
    LightweightDatabaseClient m_UpdateClient;
    bool m_PendingRegister = false;
    bool m_PendingQuery = false;
    std::string m_GameType;
    std::string m_GameName;
    std::string m_Comment;
    std::vector<HostData> m_HostList;
    int32_t m_Identifier = -1;
    bool m_Registered = false;
    double m_LastUpdateTime;
    PeerAddress m_MasterServerAddress{0, kDefaultPort};
    std::vector<uint8_t> m_RequestHeader{2, 0, 0};
    int32_t m_UpdateRate = 10;
    DatabaseCell m_HostRow[kHostRowCells];
    bool m_IsDedicatedServer = false;
    double m_LastQueryTime;
    NetworkManager* m_Network = nullptr;
    MessageObserver m_MessageObserver = nullptr;
    void* m_MessageObserverUser = nullptr;
};

MasterServerInterface* GetMasterServerInterfaceIfExists();
