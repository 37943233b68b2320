// NAT punch-through through the facilitator, and relaying through the proxy.
#include "Modules/Network/NetworkManager.h"

#include "Kits/NetKit/InvertedAddress.h"

#include "Runtime/Foundation/Log/FormatString.h"
#include "Runtime/Foundation/Log/LogSink.h"

namespace
{
// After the identifier: the real peer's inverted address and port.
constexpr uint32_t kRelayHeaderSize = 7;
constexpr uint32_t kTimestampSize = 9;

void LogError(const std::string& message)
{
    ReportLogMessage(message.c_str(), 0, "", 0, kLogModeError, 0);
}

bool ConnectTo(RakPeer& peer, const PeerAddress& address, const char* password = nullptr)
{
    const std::string host = address.ToString(false);
    const int length = password != nullptr ? static_cast<int>(std::strlen(password)) : 0;
    return peer.Connect(host.c_str(), address.port, password, length);
}
} // namespace

void NetworkManager::AttachNatPlugin()
{
    if (!m_NatPluginAttached)
        m_Peer->AttachPlugin(&m_NatPunchthrough);
    m_NatPluginAttached = true;
}

void NetworkManager::ConnectServerToServices()
{
    if (m_UseProxy)
    {
        ResolveServiceAddress(m_ProxyAddress, Service::Proxy,
                              "Cannot resolve proxy address, make sure you are connected to the internet before "
                              "starting a server.");
        if (!ConnectTo(*m_Peer, m_ProxyAddress, m_ProxyPassword.c_str()))
            LogError(FormatString("Failed to connect to proxy server at %s\n", m_ProxyAddress.ToString().c_str()));
    }
    if (m_UseNat)
    {
        AttachNatPlugin();
        ResolveServiceAddress(m_FacilitatorAddress, Service::Facilitator,
                              "Cannot resolve facilitator address, make sure you are connected to the internet "
                              "before starting a server.");
        if (!ConnectTo(*m_Peer, m_FacilitatorAddress))
            LogError(FormatString("Failed to connect to NAT facilitator at %s\n",
                                  m_FacilitatorAddress.ToString().c_str()));
    }
}

int32_t NetworkManager::ConnectToServerByGuid(const PeerGuid& target, const char* password)
{
    if (!m_Peer->IsActive() && !m_Peer->Startup(2, 1, 0, 0))
    {
        LogError("Failed to connect. This is caused by an incorrect parameters, internal error or too many existing "
                 "connections.");
        return -3;
    }
    m_UseNat = true;
    m_NatTarget = target;
    m_ServerPassword = password != nullptr ? password : "";
    AttachNatPlugin();
    ResolveServiceAddress(m_FacilitatorAddress, Service::Facilitator,
                          "Cannot resolve facilitator address, make sure you are connected to the internet before "
                          "connecting to a server.");
    if (!ConnectTo(*m_Peer, m_FacilitatorAddress))
    {
        LogError(FormatString("Failed to connect to NAT facilitator at %s\n", m_FacilitatorAddress.ToString().c_str()));
        return -3;
    }
    InfoLog(0, "Running as client. No player ID set yet.");
    return 0;
}

void NetworkManager::SetFacilitatorAddress(const PeerAddress& address)
{
    m_Peer->CloseConnection(m_FacilitatorAddress, true, 0, LOW_PRIORITY);
    m_PreviousFacilitatorAddress = m_FacilitatorAddress;
    m_FacilitatorAddress = address;
    if (m_Peer->IsConnected(m_PreviousFacilitatorAddress) && !ConnectTo(*m_Peer, m_FacilitatorAddress))
        LogError("Internal problem connecting to new facilitator address");
}

bool NetworkManager::HandleServiceConnected()
{
    const PeerAddress& sender = m_Packet->systemAddress;
    if (sender == m_FacilitatorAddress && (IsServer() || m_UseNat))
    {
        InfoLog(0, "Connected to facilitator at %s\n", sender.ToString().c_str());
        if (!IsServer())
        {
            InfoLog(0, "Doing NAT punch through to %s using %s\n", m_NatTarget.ToString().c_str(),
                    m_FacilitatorAddress.ToString().c_str());
            m_NatPunchthrough.OpenNat(m_NatTarget, m_FacilitatorAddress);
        }
        return true;
    }
    if (sender != m_ProxyAddress || !IsServer())
        return false;
    if (!m_UseProxy)
    {
        LogError("Connected to proxy server but proxy support not enabled.");
        return true;
    }
    m_BitStream.Reset();
    m_BitStream.Write(kProxyInitAnswer);
    m_BitStream.Write(static_cast<int32_t>(1));
    if (m_Peer->Send(m_BitStream, HIGH_PRIORITY, RELIABLE_ORDERED, 0, sender, false))
        InfoLog(0, "Sending init req. to proxy server at %s", sender.ToString().c_str());
    else
        LogError("Failed to send server init to proxy server.");
    return true;
}

bool NetworkManager::HandleServiceDisconnected(uint8_t)
{
    const PeerAddress& sender = m_Packet->systemAddress;
    if (!IsServer())
        return false;
    if (sender == m_OldMasterServerAddress || sender == m_PreviousFacilitatorAddress)
        return true;
    if (sender != m_FacilitatorAddress)
        return false;
    if (ConnectTo(*m_Peer, m_FacilitatorAddress))
        InfoLog(0, "Connection lost to NAT facilitator, reconnecting.\n");
    else
        LogError(FormatString("Failed to reconnect to NAT facilitator at %s\n", sender.ToString().c_str()));
    return true;
}

void NetworkManager::HandleNatResult(uint8_t identifier)
{
    const RakPacket& packet = *m_Packet;
    const PeerAddress sender = packet.systemAddress;
    BitStream stream(packet.data, packet.length);
    stream.IgnoreBits(8);
    PeerGuid target;
    switch (identifier)
    {
    case ID_NAT_TARGET_NOT_CONNECTED:
        stream.Read(target.g);
        LogError(FormatString("NAT target %s not connected to NAT facilitator %s\n", target.ToString().c_str(),
                              sender.ToString().c_str()));
        SendToEveryone(kOnFailedToConnect, MessagePayload::Int(ID_NAT_TARGET_NOT_CONNECTED));
        break;
    case ID_NAT_TARGET_UNRESPONSIVE:
        stream.Read(target.g);
        LogError(FormatString("Connection to target %s lost\n", target.ToString().c_str()));
        SendToEveryone(kOnFailedToConnect, MessagePayload::Int(ID_NAT_TARGET_UNRESPONSIVE));
        break;
    case ID_NAT_PUNCHTHROUGH_FAILED:
    {
        bool initiated = false;
        if (stream.ReadBit(initiated) && initiated)
        {
            LogError(FormatString("Initiating NAT punchthrough attempt to target %s failed\n",
                                  packet.guid.ToString().c_str()));
            SendToEveryone(kOnFailedToConnect, MessagePayload::Int(ID_NAT_PUNCHTHROUGH_FAILED));
        }
        else
            LogError(FormatString("Receiving NAT punchthrough attempt from target %s failed\n",
                                  packet.guid.ToString().c_str()));
        break;
    }
    case ID_NAT_PUNCHTHROUGH_SUCCEEDED:
        if (packet.length > 1 && packet.data[1] != 0)
        {
            InfoLog(0, "Successfully performed NAT punchthrough to %s\n", sender.ToString().c_str());
            m_ServerAddress = sender;
            if (!ConnectTo(*m_Peer, sender, m_ServerPassword.c_str()))
                LogError("Failed to connect. This is caused by an incorrect parameters, internal error or too many "
                         "existing connections.");
        }
        else
            InfoLog(0, "Successfully accepted NAT punchthrough connection from %s\n", sender.ToString().c_str());
        break;
    default:
        break;
    }
}

void NetworkManager::HandleProxyInitAnswer()
{
    // Only the proxy this server asked may set its relay port.
    if (!m_UseProxy || m_Packet->systemAddress != m_ProxyAddress)
    {
        LogUnhandled(kProxyInitAnswer);
        return;
    }
    BitStream stream(m_Packet->data, m_Packet->length);
    stream.IgnoreBits(8);
    int32_t version = 0;
    uint16_t relayPort = 0;
    stream.Read(version);
    stream.Read(relayPort);
    FullLog(0, "Proxy version %d", version);
    if (relayPort != 0)
    {
        m_RelayPort = relayPort;
        FullLog(0, "Successfully initialized relay service from proxy server. Using port %u.", relayPort);
        SendToEveryone(kOnServerInitialized, MessagePayload::Int(-2));
    }
    else
    {
        FullLog(0, "Failed to initialize relay service from proxy server. No available ports reported.");
        SendToEveryone(kOnServerInitialized, MessagePayload::Int(-1));
    }
}

void NetworkManager::HandleRelayedMessage()
{
    const RakPacket& packet = *m_Packet;
    // Any other peer sending 135 could speak for any address it liked.
    if (!m_UseProxy || packet.systemAddress != m_ProxyAddress)
    {
        LogUnhandled(kProxyRelayed);
        return;
    }
    BitStream header(packet.data, packet.length);
    header.IgnoreBits(8);
    PeerAddress real;
    if (packet.length <= kRelayHeaderSize || !ReadInvertedAddress(header, real))
    {
        ErrorLog(0, "Malformed relayed message from %s", packet.systemAddress.ToString().c_str());
        return;
    }
    const uint8_t* inner = packet.data + kRelayHeaderSize;
    const uint32_t innerLength = packet.length - kRelayHeaderSize;
    uint8_t identifier = inner[0];
    if (identifier == ID_TIMESTAMP && innerLength > kTimestampSize)
        identifier = inner[kTimestampSize];
    const std::string realText = real.ToString();
    switch (identifier)
    {
    case ID_RPC:
        if (const char* error = m_Peer->DispatchRpcPacket(inner, innerLength, real))
            ErrorLog(0, "Error receiving proxy RPC: %s", error);
        break;
    case kStateUpdate:
    case kInitialState:
        FullLog(0, "State update from client %s, through proxy", realText.c_str());
        m_BitStream.SetData(inner, innerLength);
        HandleStateUpdate(real);
        break;
    case ID_DISCONNECTION_NOTIFICATION:
        InfoLog(0, "A proxied client has disconnected from this server. Player ID %d, IP %s", GetPlayerID(real),
                realText.c_str());
        HandleClientDisconnect(real);
        break;
    case kInitRequest:
    {
        BitStream request(inner, innerLength);
        request.IgnoreBits(8);
        int32_t proxyVersion = 0;
        if (!request.Read(proxyVersion))
        {
            ErrorLog(0, "Malformed relayed message from %s", packet.systemAddress.ToString().c_str());
            break;
        }
        FullLog(0, "Proxy version %d", proxyVersion);
        if (GetPlayerID(real) != -1)
        {
            ErrorLog(0, "Client %s asked to be initialised twice", realText.c_str());
            break;
        }
        // The request as a direct client sends it (identifier, protocol version), from the proxy.
        std::vector<uint8_t> direct(inner + 4, inner + innerLength);
        direct[0] = kInitRequest;
        RakPacket relayed = packet;
        relayed.data = direct.data();
        relayed.length = static_cast<uint32_t>(direct.size());
        relayed.bitSize = relayed.length * 8;
        RakPacket* const outer = m_Packet;
        m_Packet = &relayed;
        HandleNewClient(real);
        m_Packet = outer;
        break;
    }
    default:
        ErrorLog(0, "Unhandled relayed message %d from %s", identifier, realText.c_str());
        break;
    }
}
