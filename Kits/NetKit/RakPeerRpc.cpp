// Named remote calls. A call travels as
//   11 | has timestamp (1 bit) | [caller's clock, 64 bits] | name length (8 bits) | name |
//   parameter bit count (32 bits) | padding to a byte | the parameter bits
// and through a proxy behind 134 | inverted IPv4 (32 bits) | port (16 bits).
#include "Kits/NetKit/RakPeer.h"

#include "Kits/NetKit/NetKitClock.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace
{
constexpr size_t kMaxNameLength = 255;
} // namespace

void RakPeer::RegisterRpc(const char* name, RpcHandler handler, void* context)
{
    if (name == nullptr || handler == nullptr || std::strlen(name) > kMaxNameLength)
        return;
    for (RpcEntry& entry : m_Rpcs)
        if (entry.name == name)
        {
            entry.handler = handler;
            entry.context = context;
            return;
        }
    m_Rpcs.push_back({name, handler, context});
}

void RakPeer::UnregisterRpc(const char* name)
{
    m_Rpcs.erase(std::remove_if(m_Rpcs.begin(), m_Rpcs.end(), [name](const RpcEntry& entry) { return entry.name == name; }),
                 m_Rpcs.end());
}

void RakPeer::WriteRpcFrame(BitStream& frame, const char* name, const BitStream* parameters, const uint64_t* timestamp)
{
    const size_t nameLength = std::min(std::strlen(name), kMaxNameLength);
    frame.Write(static_cast<uint8_t>(ID_RPC));
    frame.WriteBit(timestamp != nullptr);
    if (timestamp != nullptr)
        frame.Write(*timestamp);
    frame.Write(static_cast<uint8_t>(nameLength));
    frame.WriteBytes(name, nameLength);
    const uint32_t bits = parameters != nullptr ? parameters->GetNumberOfBitsUsed() : 0;
    frame.Write(bits);
    frame.AlignWriteToByteBoundary();
    if (bits > 0)
        frame.WriteBits(parameters->GetData(), bits, false);
}

bool RakPeer::CallRpc(const char* name, const BitStream* parameters, PacketPriority priority,
                      PacketReliability reliability, uint8_t orderingChannel, const PeerAddress& target, bool broadcast,
                      const uint64_t* timestamp)
{
    if (m_Host == nullptr || name == nullptr)
        return false;
    m_RpcFrame.Reset();
    WriteRpcFrame(m_RpcFrame, name, parameters, timestamp);
    return Send(m_RpcFrame, priority, reliability, orderingChannel, target, broadcast);
}

bool RakPeer::CallRpcViaProxy(const char* name, const BitStream* parameters, PacketPriority priority,
                              PacketReliability reliability, uint8_t orderingChannel, const PeerAddress& proxy,
                              const PeerAddress& realTarget, const uint64_t* timestamp)
{
    if (m_Host == nullptr || name == nullptr)
        return false;
    m_RpcFrame.Reset();
    m_RpcFrame.Write(static_cast<uint8_t>(ID_PROXY_RELAY));
    m_RpcFrame.Write(~realTarget.binaryAddress);
    m_RpcFrame.Write(realTarget.port);
    WriteRpcFrame(m_RpcFrame, name, parameters, timestamp);
    return Send(m_RpcFrame, priority, reliability, orderingChannel, proxy, false);
}

const char* RakPeer::DispatchRpcPacket(const uint8_t* data, uint32_t length, const PeerAddress& sender)
{
    char from[32];
    sender.ToString(true, from, sizeof(from));
    if (data == nullptr || length == 0 || data[0] != ID_RPC)
    {
        std::snprintf(m_RpcError, sizeof(m_RpcError), "Not a remote call message from %s", from);
        return m_RpcError;
    }
    m_RpcFrame.SetData(data, length);
    m_RpcFrame.IgnoreBits(8);
    bool hasTimestamp = false;
    uint64_t timestamp = 0;
    uint8_t nameLength = 0;
    uint32_t bits = 0;
    bool whole = m_RpcFrame.ReadBit(hasTimestamp) && (!hasTimestamp || m_RpcFrame.Read(timestamp)) &&
                 m_RpcFrame.Read(nameLength) && m_RpcFrame.ReadBytes(m_RpcName, nameLength);
    m_RpcName[whole ? nameLength : 0] = '\0';
    whole = whole && m_RpcFrame.Read(bits);
    m_RpcFrame.AlignReadToByteBoundary();
    if (!whole || bits > m_RpcFrame.GetNumberOfUnreadBits() || nameLength == 0 ||
        std::memchr(m_RpcName, '\0', nameLength) != nullptr)
    {
        std::snprintf(m_RpcError, sizeof(m_RpcError), "Malformed remote call message from %s", from);
        return m_RpcError;
    }
    const RpcEntry* entry = nullptr;
    for (const RpcEntry& candidate : m_Rpcs)
        if (candidate.name == m_RpcName)
            entry = &candidate;
    if (entry == nullptr)
    {
        std::snprintf(m_RpcError, sizeof(m_RpcError), "Remote call '%s' from %s has no handler", m_RpcName, from);
        return m_RpcError;
    }
    m_RpcParameters.SetBits(m_RpcFrame.GetData() + (m_RpcFrame.GetReadOffset() >> 3), bits);
    if (hasTimestamp)
        for (const Connection& connection : m_Connections)
            if (connection.state == ConnectionState::Accepted && connection.address == sender)
                timestamp += static_cast<uint64_t>(connection.clockOffset);
    // A handler may send calls of its own (they reuse the frame buffer, already read); what it
    // is given stays its own unless it dispatches another call.
    RpcCall call{m_RpcParameters, sender, hasTimestamp ? timestamp : 0, m_RpcName, *this, entry->context};
    entry->handler(call);
    return nullptr;
}
