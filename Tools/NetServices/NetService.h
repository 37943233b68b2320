#pragma once

#include "Kits/NetKit/InvertedAddress.h"
#include "Kits/NetKit/RakPeer.h"

#include <cstdint>
#include <memory>
#include <string>

// One of the outside services hosts meet through, on a kit peer bound to 127.0.0.1: it sees
// every message the peer receives and may work once per turn of the loop.
class NetService
{
public:
    virtual ~NetService() = default;
    virtual void OnPacket(RakPeer& peer, const RakPacket& packet) = 0;
    virtual void Update(RakPeer&) {}
};

struct NetServiceOptions
{
    // The proxy's answer to a server's init: its relay port, or 0 (none to give).
    bool proxyGivesRelayPort = true;
};

// "master", "facilitator", "proxy" or "tester"; null for any other name.
std::unique_ptr<NetService> MakeNetService(const std::string& name, const NetServiceOptions& options);
std::unique_ptr<NetService> MakeMasterService();
std::unique_ptr<NetService> MakeTesterService();
std::unique_ptr<NetService> MakeProxyService(const NetServiceOptions& options);
std::unique_ptr<NetService> MakeFacilitatorService();
