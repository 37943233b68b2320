#pragma once

#include "Kits/NetKit/NatTypeDetector.h"
#include "Kits/NetKit/PeerAddress.h"
#include "Kits/NetKit/RakPacket.h"

#include <cstdint>

class NetworkManager;
class RakPeer;

// One test against a connection tester service, on a kit peer of its own: what NAT this host
// is behind (state 1), or whether the tester can reach this host's port from outside (any
// other positive state). The manager owns it while it runs and reads Update every frame.
class ConnectionTester
{
public:
    static constexpr int32_t kError = -2;
    static constexpr int32_t kNoResult = -1;
    static constexpr int32_t kPublicAddress = 2;
    static constexpr int32_t kUnreachable = 3;
    static constexpr double kTimeoutSeconds = 61.0;
    static constexpr int32_t kNatTypeTest = 1;
    static constexpr int32_t kReachabilityTest = 2;

    ConnectionTester(NetworkManager& manager, const PeerAddress& testerAddress);
    ~ConnectionTester();
    ConnectionTester(const ConnectionTester&) = delete;
    ConnectionTester& operator=(const ConnectionTester&) = delete;

    // Connects to the tester for a test of that kind, started at `now` (seconds); false (and
    // the status -2) when the peer cannot start or connect.
    bool Start(int32_t state, double now);
    // The frame's step at `now`: the time-out, then every packet from the tester. The status.
    int32_t Update(double now);
    // One packet from the tester peer.
    void HandlePacket(const RakPacket& packet);
    // The tester connected in to the manager's peer: this host can be reached.
    void ReportIncomingConnection();

    int32_t GetStatus() const { return m_Status; }
    int32_t GetState() const { return m_State; }
    const PeerAddress& GetTesterAddress() const { return m_TesterAddress; }
    RakPeer& GetPeer() { return *m_Peer; }

private:
    void RequestTest();
    void Finish(int32_t status);

    NetworkManager& m_Manager;
    int32_t m_Status = kNoResult;
    int32_t m_State = 0;
    RakPeer* m_Peer;
    NatTypeDetector m_NatTypeDetector;
    PeerAddress m_TesterAddress;
    double m_StartTime = 0.0;
};

// The test result for the NAT type a tester reported (0 to 4), or -2 for any other value.
int32_t ConnectionTestResultOfNatType(int32_t natType);
