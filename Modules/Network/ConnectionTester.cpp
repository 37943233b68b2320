#include "Modules/Network/ConnectionTester.h"

#include "Modules/Network/NetworkManager.h"

#include "Kits/NetKit/RakPeer.h"

namespace
{
constexpr uint32_t kShutdownBlockMs = 200;
constexpr uint8_t kReachabilityRequest = 253;
constexpr uint8_t kNotReachable = 254;
} // namespace

int32_t ConnectionTestResultOfNatType(int32_t natType)
{
    // No NAT, full cone, address restricted, port restricted, symmetric.
    constexpr int32_t kResults[] = {2, 7, 8, 5, 6};
    return natType >= 0 && natType < 5 ? kResults[natType] : ConnectionTester::kError;
}

ConnectionTester::ConnectionTester(NetworkManager& manager, const PeerAddress& testerAddress)
    : m_Manager(manager), m_Peer(RakPeer::Create()), m_TesterAddress(testerAddress)
{
    m_Peer->AttachPlugin(&m_NatTypeDetector);
}

ConnectionTester::~ConnectionTester()
{
    m_Peer->DetachPlugin(&m_NatTypeDetector);
    raknet_destroy_peer(m_Peer);
}

bool ConnectionTester::Start(int32_t state, double now)
{
    m_State = state;
    m_Status = kNoResult;
    m_StartTime = now;
    const std::string host = m_TesterAddress.ToString(false);
    if ((!m_Peer->IsActive() && !m_Peer->Startup(1, 30, 0, 0)) ||
        !m_Peer->Connect(host.c_str(), m_TesterAddress.port, nullptr, 0))
    {
        m_Manager.ErrorLog(0, "Failed to connect to connection tester at %s", m_TesterAddress.ToString().c_str());
        Finish(kError);
        return false;
    }
    return true;
}

int32_t ConnectionTester::Update(double now)
{
    if (m_State > 0 && now - m_StartTime >= kTimeoutSeconds)
    {
        m_Manager.InfoLog(0, "Timeout during connection test");
        Finish(kError);
        return kError;
    }
    if (!m_Peer->IsActive() || m_State == 0)
        return m_Status;
    while (m_State != 0)
    {
        RakPacket* packet = m_Peer->Receive();
        if (packet == nullptr)
            break;
        HandlePacket(*packet);
        m_Peer->ReleasePacket(packet);
    }
    return m_Status;
}

void ConnectionTester::HandlePacket(const RakPacket& packet)
{
    if (packet.data == nullptr || packet.length == 0)
        return;
    const std::string from = packet.systemAddress.ToString();
    switch (packet.data[0])
    {
    case ID_CONNECTION_REQUEST_ACCEPTED:
        RequestTest();
        break;
    case ID_CONNECTION_ATTEMPT_FAILED:
        m_Manager.InfoLog(0, "Failed to connect to connection tester at %s", from.c_str());
        Finish(kError);
        break;
    case ID_ALREADY_CONNECTED:
        m_Manager.InfoLog(0, "Already connected to connection tester, attempting to trigger new test.");
        RequestTest();
        break;
    case ID_NO_FREE_INCOMING_CONNECTIONS:
        m_Manager.ErrorLog(0, "The connection tester is not accepting new connections, test finished.");
        Finish(kError);
        break;
    case ID_DISCONNECTION_NOTIFICATION:
        m_Manager.InfoLog(0, "Disconnected from connection tester.");
        Finish(kError);
        break;
    case ID_CONNECTION_LOST:
        m_Manager.ErrorLog(0, "Lost connection to connection tester.");
        Finish(kError);
        break;
    case ID_CONNECTION_BANNED:
        m_Manager.InfoLog(0, "The connection tester has banned this connection.");
        Finish(kError);
        break;
    case ID_NAT_TYPE_DETECTION_RESULT:
    {
        // A result without its type byte is no valid type either.
        const int32_t result = ConnectionTestResultOfNatType(packet.length > 1 ? packet.data[1] : -1);
        if (result == kError)
            m_Manager.ErrorLog(0, "Connection Tester returned invalid NAT type.");
        Finish(result);
        break;
    }
    case kNotReachable:
        Finish(kUnreachable);
        break;
    default:
        m_Manager.InfoLog(0, "Received invalid message type %d from connection tester at %s", packet.data[0],
                          from.c_str());
        break;
    }
}

void ConnectionTester::ReportIncomingConnection()
{
    Finish(kPublicAddress);
}

void ConnectionTester::RequestTest()
{
    if (m_State == kNatTypeTest)
    {
        m_Manager.InfoLog(0, "Starting NAT connection test.");
        m_NatTypeDetector.Start(m_TesterAddress);
        return;
    }
    BitStream request;
    request.Write(kReachabilityRequest);
    request.Write(static_cast<int32_t>(m_Manager.GetPort()));
    m_Peer->Send(request, HIGH_PRIORITY, RELIABLE, 0, m_TesterAddress, false);
    m_Manager.InfoLog(0, "Connection Tester requesting test on external IP and port %d", m_Manager.GetPort());
}

void ConnectionTester::Finish(int32_t status)
{
    m_Status = status;
    m_State = 0;
    m_Peer->Shutdown(kShutdownBlockMs, 0, LOW_PRIORITY);
}
