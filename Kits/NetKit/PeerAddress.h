#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// A peer's IPv4 address and UDP port, and the slot the kit keeps it in. The address is held in
// host order (127.0.0.1 is 0x7F000001). Two addresses are equal when address and port are; the
// slot index is the kit's bookkeeping only.
struct PeerAddress
{
    static constexpr uint32_t kUnassignedAddress = 0xFFFFFFFFu;
    static constexpr uint16_t kUnassignedPort = 0xFFFF;

    uint32_t binaryAddress = kUnassignedAddress;
    uint16_t port = kUnassignedPort;
    uint16_t systemIndex = 0xFFFF;

    constexpr PeerAddress() = default;
    constexpr PeerAddress(uint32_t address, uint16_t portNumber) : binaryAddress(address), port(portNumber) {}

    bool IsAssigned() const { return binaryAddress != kUnassignedAddress || port != kUnassignedPort; }
    // "a.b.c.d", "a.b.c.d:port" or "a.b.c.d|port"; false (and nothing changed) for anything else.
    bool SetFromString(const char* text);
    // "a.b.c.d" or "a.b.c.d:port"; "UNASSIGNED_SYSTEM_ADDRESS" when unassigned. The second form
    // writes into a buffer of at least 22 bytes without allocating.
    std::string ToString(bool withPort = true) const;
    void ToString(bool withPort, char* output, size_t size) const;

    bool operator==(const PeerAddress& other) const
    {
        return binaryAddress == other.binaryAddress && port == other.port;
    }
    bool operator!=(const PeerAddress& other) const { return !(*this == other); }
};

inline constexpr PeerAddress kUnassignedPeerAddress{};

// The 64-bit identity a peer draws at start-up and tells every peer it connects to.
struct PeerGuid
{
    static constexpr uint64_t kUnassigned = ~0ull;

    uint64_t g = kUnassigned;

    // 20 decimal digits at most; "UNASSIGNED_RAKNET_GUID" when unassigned.
    std::string ToString() const;
    bool operator==(const PeerGuid& other) const { return g == other.g; }
    bool operator!=(const PeerGuid& other) const { return g != other.g; }
};

inline constexpr PeerGuid kUnassignedPeerGuid{};

// The first IPv4 address of a host name (or the dotted text itself) into `output` (16 bytes);
// false when it does not resolve.
bool RakNetResolveHostName(const char* hostName, char output[16]);
