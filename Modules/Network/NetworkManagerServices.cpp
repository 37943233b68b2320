// The outside services' side of the manager: their addresses, the connection tester's test.
#include "Modules/Network/NetworkManager.h"

#include "Runtime/Player/TimeManager.h"

namespace
{
std::string s_DefaultHosts[3];

double WallClockSeconds()
{
    const TimeManager* time = GetTimeManagerIfExists();
    return time != nullptr ? time->GetRealtimeSinceStartup() : 0.0;
}
} // namespace

void NetworkManager::SetDefaultServiceHost(Service service, const std::string& host)
{
    s_DefaultHosts[static_cast<int>(service)] = host;
}

const std::string& NetworkManager::GetDefaultServiceHost(Service service)
{
    return s_DefaultHosts[static_cast<int>(service)];
}

bool NetworkManager::ResolveServiceAddress(PeerAddress& address, Service service, const char* error) const
{
    if (address.binaryAddress != 0)
        return true;
    PeerAddress resolved = address;
    char dotted[16] = {};
    const std::string& host = GetDefaultServiceHost(service);
    if (host.empty() || !RakNetResolveHostName(host.c_str(), dotted) || !resolved.SetFromString(dotted))
    {
        ErrorLog(0, "%s", error);
        return false;
    }
    address.binaryAddress = resolved.binaryAddress;
    return true;
}

int32_t NetworkManager::TestConnection(bool natTypeTest)
{
    if (m_ConnectionTester != nullptr && m_ConnectionTester->GetState() != 0)
        return m_ConnectionTesterStatus;
    if (!ResolveServiceAddress(m_ConnectionTesterAddress, Service::ConnectionTester,
                               "Cannot resolve connection tester address, you must be connected to the internet "
                               "before performing this or set the address to something accessible to you."))
    {
        m_ConnectionTesterStatus = ConnectionTester::kError;
        return m_ConnectionTesterStatus;
    }
    m_ConnectionTester = std::make_unique<ConnectionTester>(*this, m_ConnectionTesterAddress);
    m_ConnectionTester->Start(natTypeTest ? ConnectionTester::kNatTypeTest : ConnectionTester::kReachabilityTest,
                              WallClockSeconds());
    m_ConnectionTesterStatus = m_ConnectionTester->GetStatus();
    return m_ConnectionTesterStatus;
}

void NetworkManager::UpdateConnectionTester()
{
    if (m_ConnectionTester != nullptr)
        m_ConnectionTesterStatus = m_ConnectionTester->Update(WallClockSeconds());
}

bool NetworkManager::HandleConnectionTesterEvent(uint8_t identifier)
{
    if (m_ConnectionTester == nullptr || m_Packet->systemAddress != m_ConnectionTesterAddress)
        return false;
    // The tester reached this host's port: it is public. It only came to look, so its leaving
    // means nothing.
    if (identifier == ID_NEW_INCOMING_CONNECTION)
    {
        m_ConnectionTester->ReportIncomingConnection();
        m_ConnectionTesterStatus = m_ConnectionTester->GetStatus();
    }
    return true;
}
