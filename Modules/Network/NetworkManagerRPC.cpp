// Remote calls on the manager's side: registering names, relaying, broadcasting, the buffer
// that players joining later receive, and its removal requests.
#include "Modules/Network/NetworkManager.h"

#include "Kits/NetKit/MessageIdentifiers.h"
#include "Kits/NetKit/NetKitClock.h"

#include <algorithm>

namespace
{
constexpr int32_t kTargetMask = 3;
constexpr int32_t kBufferedBit = 4;
constexpr int32_t kTargetOthers = 1;
constexpr int32_t kTargetAll = 2;
} // namespace

void NetworkManager::RegisterRPC(const char* name, RpcHandler handler)
{
    m_Peer->RegisterRpc(name, handler, this);
}

void NetworkManager::BroadcastRPC(const char* name, const BitStream& parameters, PacketPriority priority,
                                  const PeerAddress& except, uint64_t timestamp, int32_t group)
{
    for (const NetworkPlayerRecord& record : m_Players)
    {
        if (record.address == except || record.disconnected || !IsSendingEnabled(record.address, group))
            continue;
        if (record.proxied)
        {
            if (!m_Peer->CallRpcViaProxy(name, &parameters, priority, RELIABLE_ORDERED, 0, m_ProxyAddress,
                                         record.address, &timestamp))
                ErrorLog(0, "Couldn't send RPC function '%s' through proxy\n", name);
        }
        else if (!m_Peer->CallRpc(name, &parameters, priority, RELIABLE_ORDERED, 0, record.address, false,
                                  &timestamp))
            ErrorLog(0, "Couldn't send RPC function '%s'\n", name);
    }
}

void NetworkManager::RelayRPC(const char* name, int32_t mode, const NetworkViewID& viewID, int32_t group,
                              uint64_t timestamp, const PeerAddress& sender, const BitStream& parameters)
{
    FullLog(0, "Relay RPC - name: %s - mode %d - sender %s", name, mode & kTargetMask, sender.ToString().c_str());
    if (!IsServer())
        return;
    const int32_t target = mode & kTargetMask;
    if (target == kTargetOthers || target == kTargetAll)
        BroadcastRPC(name, parameters, HIGH_PRIORITY, sender, timestamp, group);
    if ((mode & kBufferedBit) != 0)
        AddRPCToBuffer(name, GetPlayerID(sender), viewID, group, parameters);
}

void NetworkManager::RelayRPCToTarget(const char* name, const BitStream& parameters, int32_t playerID)
{
    const NetworkPlayerRecord* record = nullptr;
    for (const NetworkPlayerRecord& candidate : m_Players)
        if (candidate.playerID == playerID)
            record = &candidate;
    if (record == nullptr)
    {
        ErrorLog(0, "Couldn't relay RPC call '%s' because the player %d is not connected", name, playerID);
        return;
    }
    const uint64_t now = RakNetClockMilliseconds();
    bool sent = false;
    if (record->proxied)
    {
        FullLog(0, "Server sending proxied relay specific target RPC '%s' to %s", name,
                record->address.ToString().c_str());
        sent = m_Peer->CallRpcViaProxy(name, &parameters, HIGH_PRIORITY, RELIABLE_ORDERED, 0, m_ProxyAddress,
                                       record->address, &now);
    }
    else
        sent = m_Peer->CallRpc(name, &parameters, HIGH_PRIORITY, RELIABLE_ORDERED, 0, record->address, false, &now);
    if (!sent)
        ErrorLog(0, "Couldn't relay RPC call '%s'", name);
}

void NetworkManager::AddRPCToBuffer(const char* name, int32_t playerID, const NetworkViewID& viewID, int32_t group,
                                    const BitStream& parameters)
{
    BufferedRPC entry;
    entry.name = name;
    entry.playerID = playerID;
    entry.viewID = viewID;
    entry.group = group;
    entry.parameters.assign(parameters.GetData(), parameters.GetData() + parameters.GetNumberOfBytesUsed());
    entry.parameterBits = parameters.GetNumberOfBitsUsed();
    m_RPCBuffer.push_back(std::move(entry));
    InfoLog(0, "Added RPC '%s' to buffer.", name);
}

void NetworkManager::SendBufferedRPCs(const NetworkPlayerRecord& record)
{
    BitStream parameters;
    for (const BufferedRPC& entry : m_RPCBuffer)
    {
        parameters.SetBits(entry.parameters.data(), entry.parameterBits);
        const uint64_t now = RakNetClockMilliseconds();
        if (record.proxied)
        {
            if (!m_Peer->CallRpcViaProxy(entry.name.c_str(), &parameters, HIGH_PRIORITY, RELIABLE_ORDERED, 0,
                                         m_ProxyAddress, record.address, &now))
                ErrorLog(0, "Couldn't send buffered RPCs to proxied client");
        }
        else if (!m_Peer->CallRpc(entry.name.c_str(), &parameters, HIGH_PRIORITY, RELIABLE_ORDERED, 0,
                                  record.address, false, &now))
            ErrorLog(0, "Couldn't send buffered RPCs to client");
    }
}

void NetworkManager::RemoveRPCs(int32_t playerID, const NetworkViewID& viewID, uint32_t groupMask)
{
    if (IsClient())
    {
        m_BitStream.Reset();
        m_BitStream.Write(kRemoveRPCs);
        m_BitStream.Write(playerID);
        viewID.Write(m_BitStream);
        m_BitStream.Write(groupMask);
        if (m_Peer->Send(m_BitStream, HIGH_PRIORITY, RELIABLE_ORDERED, 0, m_ServerAddress, false))
            InfoLog(0, "Sent remove RPCs player command to server");
        else
            ErrorLog(0, "Failed to send remove RPCs command to network");
        return;
    }
    int32_t removed = 0;
    const auto matches = [&](const BufferedRPC& entry) {
        const bool inMask = entry.group >= 0 && entry.group < 32 && (groupMask >> entry.group & 1u) != 0;
        return inMask && (viewID.IsZero() || entry.viewID == viewID) && (playerID == -1 || entry.playerID == playerID);
    };
    for (const BufferedRPC& entry : m_RPCBuffer)
        if (matches(entry))
        {
            InfoLog(0, "RPC %s with %s, player ID %d and group %d, removed from RPC buffer.", entry.name.c_str(),
                    entry.viewID.ToString().c_str(), entry.playerID, entry.group);
            ++removed;
        }
    m_RPCBuffer.erase(std::remove_if(m_RPCBuffer.begin(), m_RPCBuffer.end(), matches), m_RPCBuffer.end());
    InfoLog(0, "%d RPC function were removed with RemoveRPC", removed);
}

void NetworkManager::HandleRemoveRPCs(const PeerAddress& sender)
{
    // Only a connected player may change what later players receive; it may name any player.
    if (!IsServer() || FindPlayerRecord(sender) == nullptr)
    {
        LogUnhandled(kRemoveRPCs);
        return;
    }
    m_BitStream.SetData(m_Packet->data, m_Packet->length);
    if (m_Packet->data[0] == ID_TIMESTAMP)
        m_BitStream.IgnoreBytes(9);
    m_BitStream.IgnoreBits(8);
    int32_t playerID = 0;
    NetworkViewID viewID;
    uint32_t groupMask = 0;
    if (!m_BitStream.Read(playerID) || !viewID.Read(m_BitStream) || !m_BitStream.Read(groupMask))
    {
        ErrorLog(0, "Received a malformed remove RPCs request from %s", sender.ToString().c_str());
        return;
    }
    RemoveRPCs(playerID, viewID, groupMask);
}
