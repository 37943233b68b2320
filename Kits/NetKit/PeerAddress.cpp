#include "Kits/NetKit/PeerAddress.h"

#include <arpa/inet.h>
#include <netdb.h>

#include <charconv>
#include <cstdio>
#include <cstring>

bool PeerAddress::SetFromString(const char* text)
{
    if (text == nullptr)
        return false;
    const char* separator = std::strpbrk(text, ":|");
    const size_t hostLength = separator != nullptr ? static_cast<size_t>(separator - text) : std::strlen(text);
    char host[16];
    if (hostLength == 0 || hostLength >= sizeof(host))
        return false;
    std::memcpy(host, text, hostLength);
    host[hostLength] = '\0';
    in_addr parsed{};
    if (inet_pton(AF_INET, host, &parsed) != 1)
        return false;
    uint16_t portNumber = port;
    if (separator != nullptr)
    {
        const char* digits = separator + 1;
        const char* end = digits + std::strlen(digits);
        unsigned value = 0;
        const std::from_chars_result result = std::from_chars(digits, end, value);
        if (result.ec != std::errc() || result.ptr != end || digits == end || value > 65535)
            return false;
        portNumber = static_cast<uint16_t>(value);
    }
    binaryAddress = ntohl(parsed.s_addr);
    port = portNumber;
    return true;
}

void PeerAddress::ToString(bool withPort, char* output, size_t size) const
{
    if (!IsAssigned())
    {
        std::snprintf(output, size, "UNASSIGNED_SYSTEM_ADDRESS");
        return;
    }
    const uint32_t a = binaryAddress;
    if (withPort)
        std::snprintf(output, size, "%u.%u.%u.%u:%u", a >> 24, (a >> 16) & 0xFF, (a >> 8) & 0xFF, a & 0xFF, port);
    else
        std::snprintf(output, size, "%u.%u.%u.%u", a >> 24, (a >> 16) & 0xFF, (a >> 8) & 0xFF, a & 0xFF);
}

std::string PeerAddress::ToString(bool withPort) const
{
    char text[32];
    ToString(withPort, text, sizeof(text));
    return text;
}

std::string PeerGuid::ToString() const
{
    if (g == kUnassigned)
        return "UNASSIGNED_RAKNET_GUID";
    return std::to_string(g);
}

bool RakNetResolveHostName(const char* hostName, char output[16])
{
    if (hostName == nullptr || hostName[0] == '\0')
        return false;
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(hostName, nullptr, &hints, &found) != 0 || found == nullptr)
        return false;
    const auto* address = reinterpret_cast<const sockaddr_in*>(found->ai_addr);
    const bool written = inet_ntop(AF_INET, &address->sin_addr, output, 16) != nullptr;
    freeaddrinfo(found);
    return written;
}
