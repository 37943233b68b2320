// kesto-netservices: the master server, the NAT facilitator, the proxy and the connection tester on 127.0.0.1, for
// tests and for players who run their own. See README.md beside this file.
#include "Tools/NetServices/NetService.h"

#include "Kits/NetKit/NetKitClock.h"

#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{
constexpr const char* kUsage =
    "usage: kesto-netservices master|facilitator|proxy|tester [--port N] [--seconds S] [--no-relay-ports]\n"
    "  --port N          listen on 127.0.0.1:N; 0 lets the system choose (printed)\n"
    "  --seconds S       end after S seconds (60 by default); it also ends when its input closes\n"
    "  --no-relay-ports  the proxy answers servers with relay port 0 (none available)\n";
constexpr uint16_t kMaxHosts = 64;

bool ParseNumber(const char* text, long low, long high, long& value)
{
    char* end = nullptr;
    value = std::strtol(text, &end, 10);
    return end != text && *end == '\0' && value >= low && value <= high;
}

// True once standard input has closed (read gives 0 or fails); what it carries is ignored.
bool InputClosed()
{
    pollfd input{STDIN_FILENO, POLLIN, 0};
    if (poll(&input, 1, 0) <= 0)
        return false;
    char buffer[256];
    return read(STDIN_FILENO, buffer, sizeof(buffer)) <= 0;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
    {
        std::fputs(kUsage, stderr);
        return 2;
    }
    const std::string name = argv[1];
    long port = 0;
    long seconds = 60;
    NetServiceOptions options;
    for (int i = 2; i < argc; ++i)
    {
        const std::string option = argv[i];
        const bool hasValue = i + 1 < argc;
        if (option == "--port" && hasValue && ParseNumber(argv[i + 1], 0, 65535, port))
            ++i;
        else if (option == "--seconds" && hasValue && ParseNumber(argv[i + 1], 1, 86400, seconds))
            ++i;
        else if (option == "--no-relay-ports")
            options.proxyGivesRelayPort = false;
        else
        {
            std::fprintf(stderr, "kesto-netservices: bad argument '%s'\n%s", option.c_str(), kUsage);
            return 2;
        }
    }
    std::unique_ptr<NetService> service = MakeNetService(name, options);
    if (service == nullptr)
    {
        std::fprintf(stderr, "kesto-netservices: no service '%s'\n%s", name.c_str(), kUsage);
        return 2;
    }
    RakPeer peer;
    if (!peer.Startup(kMaxHosts, 0, static_cast<uint16_t>(port), 0, "127.0.0.1"))
    {
        std::fprintf(stderr, "kesto-netservices: cannot listen on 127.0.0.1:%ld\n", port);
        return 1;
    }
    peer.SetMaximumIncomingConnections(kMaxHosts);
    std::printf("%s listening on 127.0.0.1:%u\n", name.c_str(), peer.GetOwnAddress().port);
    std::fflush(stdout);
    const uint64_t end = RakNetClockMilliseconds() + static_cast<uint64_t>(seconds) * 1000;
    while (RakNetClockMilliseconds() < end && !InputClosed())
    {
        while (RakPacket* packet = peer.ReceiveRaw())
        {
            if (packet->length > 0)
                service->OnPacket(peer, *packet);
            peer.ReleasePacket(packet);
        }
        service->Update(peer);
        RakNetSleep(1);
    }
    peer.Shutdown(100);
    return 0;
}
