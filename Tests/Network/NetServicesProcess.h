#pragma once

#include "Kits/NetKit/PeerAddress.h"

#include <string>
#include <sys/types.h>
#include <vector>

// kesto-netservices run as a child process on a port the system chooses, bounded by its
// --seconds and by its input, which this holds open; ended (by its PID) when this goes.
class NetServicesProcess
{
public:
    NetServicesProcess() = default;
    ~NetServicesProcess() { Stop(); }
    NetServicesProcess(const NetServicesProcess&) = delete;
    NetServicesProcess& operator=(const NetServicesProcess&) = delete;

    // False when the program does not report its port within a few seconds.
    bool Start(const std::string& service, const std::vector<std::string>& options = {});
    void Stop();
    PeerAddress Address() const { return PeerAddress(0x7F000001u, m_Port); }
    // What the service printed after its first line, read so far.
    std::string Output();

private:
    pid_t m_Pid = -1;
    int m_Input = -1;
    int m_Output = -1;
    uint16_t m_Port = 0;
    std::string m_Text;
};
