// A view's remote calls: the names scripts offer, receiving a call and sending one.
#include "Modules/Network/NetworkView.h"

#include "Modules/Network/NetworkManager.h"
#include "Modules/Network/RPCInvocation.h"

#include "Kits/NetKit/NetKitClock.h"
#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Mono/ScriptBehaviourLists.h"
#include "Runtime/Objects/GameObject.h"

#include <algorithm>

namespace
{
constexpr uint32_t kModeBits = 3;
constexpr int32_t kTargetMask = 3;
constexpr int32_t kTargetServer = 0;
constexpr int32_t kTargetAll = 2;
constexpr int32_t kTargetPlayer = 3;
constexpr int32_t kBufferedBit = 4;

std::vector<std::string>& RPCNames()
{
    static std::vector<std::string> names;
    return names;
}

double Seconds(uint64_t milliseconds)
{
    return static_cast<double>(milliseconds) / 1000.0;
}
} // namespace

void NetworkView::InitializeClass()
{
    SetRegisterRPCNameCallback(&NetworkView::RegisterRPCName);
}

void NetworkView::RegisterRPCName(const char* name)
{
    std::vector<std::string>& names = RPCNames();
    if (name == nullptr || std::find(names.begin(), names.end(), name) != names.end())
        return;
    names.emplace_back(name);
    if (NetworkManager* manager = GetNetworkManagerIfExists())
        manager->RegisterRPC(name, &NetworkView::ReceiveRPC);
}

const std::vector<std::string>& NetworkView::GetRegisteredRPCNames()
{
    return RPCNames();
}

void NetworkView::ReceiveRPC(const RpcCall& call)
{
    NetworkManager& manager = *static_cast<NetworkManager*>(call.context);
    BitStream& stream = call.parameters;
    NetworkViewID viewID;
    uint64_t mode = 0;
    if (!viewID.Read(stream) || !stream.ReadValueBits(mode, kModeBits))
    {
        manager.ErrorLog(0, "Received a malformed RPC '%s' from %s", call.name, call.sender.ToString().c_str());
        return;
    }
    const int32_t modeValue = static_cast<int32_t>(mode);
    manager.FullLog(0, "Received RPC '%s'- mode %d - sender %s", call.name, modeValue & kTargetMask,
                    call.sender.ToString().c_str());
    if ((modeValue & kTargetMask) == kTargetPlayer)
    {
        bool hasTarget = false;
        int32_t target = 0;
        if (!stream.ReadBit(hasTarget) || (hasTarget && !stream.Read(target)))
        {
            manager.ErrorLog(0, "Received a malformed RPC '%s' from %s", call.name, call.sender.ToString().c_str());
            return;
        }
        if (hasTarget)
        {
            manager.FullLog(0, "Relay RPC to specifc target - player ID %d", target);
            // The same call with the target taken out: the chosen player runs it.
            BitStream relayed;
            viewID.Write(relayed);
            relayed.WriteValueBits(mode, kModeBits);
            relayed.Write0();
            const uint32_t rest = stream.GetNumberOfUnreadBits();
            if (rest > 0)
            {
                std::vector<uint8_t> bits((rest + 7) / 8);
                stream.ReadBits(bits.data(), rest, false);
                relayed.WriteBits(bits.data(), rest, false);
            }
            manager.RelayRPCToTarget(call.name, relayed, target);
            return;
        }
    }
    NetworkViewEntry* entry = manager.ViewIDToNetworkView(viewID);
    if (entry == nullptr)
    {
        manager.ErrorLog(0, "Could't invoke RPC function '%s' because the networkView '%s' doesn't exist", call.name,
                         viewID.ToString().c_str());
        return;
    }
    if (!manager.IsReceivingEnabled(call.sender, entry->group))
    {
        manager.InfoLog(entry->instanceID, "RPC %s is ignored since the group of the network view is disabled.",
                        call.name);
        return;
    }
    const uint32_t arguments = stream.GetReadOffset();
    manager.RelayRPC(call.name, modeValue, viewID, entry->group, call.timestamp, call.sender, stream);
    if (entry->view == nullptr || entry->view->GetGameObject() == nullptr)
        return;
    stream.SetReadOffset(arguments);
    InvokeRPCOnGameObject(*entry->view->GetGameObject(), call.name, stream, manager.GetPlayerID(call.sender), viewID,
                          Seconds(call.timestamp), *entry->view);
}

bool NetworkView::RPC(const char* name, int32_t mode, const BitStream& arguments, int32_t targetPlayer)
{
    NetworkManager* manager = Manager();
    if (manager == nullptr || manager->GetPeerType() == NetworkManager::kDisconnected)
    {
        ReportLogMessage("Can't send RPC function since no connection was started.", 0, "", 0, kLogModeError,
                         GetInstanceID());
        return false;
    }
    const int32_t target = mode & kTargetMask;
    const int32_t own = manager->GetOwnPlayerID();
    const bool runHere = target == kTargetAll || (target == kTargetServer && manager->IsServer()) ||
                         (target == kTargetPlayer && targetPlayer == own);
    BitStream block;
    if (!m_Entry.viewID.Write(block))
    {
        manager->ErrorLog(GetInstanceID(), "Couldn't send RPC function '%s' because the view ID %s has no wire form",
                          name, m_Entry.viewID.ToString().c_str());
        return false;
    }
    block.WriteValueBits(static_cast<uint64_t>(mode & 7), kModeBits);
    // A client names the chosen player for the server to pass the call on; a server sends
    // straight to it.
    const bool relayedToPlayer = target == kTargetPlayer && manager->IsClient() && targetPlayer != 0;
    if (target == kTargetPlayer)
    {
        block.WriteBit(relayedToPlayer);
        if (relayedToPlayer)
            block.Write(targetPlayer);
    }
    const uint32_t headerBits = block.GetNumberOfBitsUsed();
    if (arguments.GetNumberOfBitsUsed() > 0)
        block.WriteBits(arguments.GetData(), arguments.GetNumberOfBitsUsed(), false);

    bool sent = true;
    const uint64_t now = RakNetClockMilliseconds();
    if (manager->IsClient())
    {
        if (target != kTargetPlayer || targetPlayer != own)
            sent = manager->GetPeer()->CallRpc(name, &block, HIGH_PRIORITY, RELIABLE_ORDERED, 0,
                                               manager->GetServerAddress(), false, &now);
    }
    else if (target == kTargetPlayer)
    {
        if (targetPlayer != own)
            manager->RelayRPCToTarget(name, block, targetPlayer);
    }
    else if (target != kTargetServer)
        manager->BroadcastRPC(name, block, HIGH_PRIORITY, manager->GetOwnAddress(), now, m_Entry.group);
    if (manager->IsServer() && (mode & kBufferedBit) != 0)
        manager->AddRPCToBuffer(name, own, m_Entry.viewID, m_Entry.group, block);
    if (!sent)
        manager->ErrorLog(GetInstanceID(), "Couldn't send RPC function '%s'\n", name);
    if (runHere && GetGameObject() != nullptr)
    {
        block.SetReadOffset(headerBits);
        InvokeRPCOnGameObject(*GetGameObject(), name, block, own, m_Entry.viewID, Seconds(now), *this);
    }
    return sent;
}
