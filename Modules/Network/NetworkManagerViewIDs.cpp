// View IDs: the batch calls, scene IDs and the lookup of views by ID.
#include "Modules/Network/NetworkManager.h"

#include "Runtime/Foundation/Log/FormatString.h"
#include "Runtime/Foundation/Log/LogSink.h"

#include <algorithm>

void NetworkManager::RequestViewIDBatch(const RpcCall& call)
{
    NetworkManager& manager = *static_cast<NetworkManager*>(call.context);
    const int32_t playerID = manager.GetPlayerID(call.sender);
    if (!manager.IsServer() || playerID == -1)
    {
        manager.ErrorLog(0, "Failed to send RPC batch to because he is not in the player list!");
        return;
    }
    const uint32_t batch = manager.m_ViewIDAllocator.AllocateBatch(playerID);
    BitStream parameters;
    parameters.Write(static_cast<int32_t>(batch));
    if (call.peer.CallRpc("__RPCReceiveViewIDBatch", &parameters, HIGH_PRIORITY, RELIABLE_ORDERED, 0, call.sender,
                          false, nullptr))
        manager.FullLog(0, "Sent batch %d of size %d to %d\n", batch, manager.m_ViewIDAllocator.GetBatchSize(),
                        playerID);
    else
        manager.ErrorLog(0, "Failed to send RPC batch to client!");
}

void NetworkManager::ReceiveViewIDBatch(const RpcCall& call)
{
    NetworkManager& manager = *static_cast<NetworkManager*>(call.context);
    int32_t batch = 0;
    if (!call.parameters.Read(batch) || batch < 0 || call.sender != manager.m_ServerAddress)
    {
        manager.ErrorLog(0, "Failed receiving RPC batch index");
        return;
    }
    manager.m_ViewIDAllocator.AddBatch(static_cast<uint32_t>(batch));
    manager.m_ViewIDAllocator.BatchRequestAnswered();
}

NetworkViewID NetworkManager::AllocateViewID()
{
    if (IsClient())
        for (uint32_t i = m_ViewIDAllocator.RequestBatchesNeeded(); i > 0; --i)
            if (!m_Peer->CallRpc("__RPCRequestViewIDBatch", nullptr, HIGH_PRIORITY, RELIABLE_ORDERED, 0,
                                 m_ServerAddress, false, nullptr))
            {
                ErrorLog(0, "Failed to request a view ID batch from the server");
                m_ViewIDAllocator.BatchRequestAnswered();
            }
    const NetworkViewID id = m_ViewIDAllocator.AllocateViewID();
    if (id.IsZero())
        ErrorLog(0, "No view IDs are left to allocate; more are requested from the server");
    return id;
}

NetworkViewID NetworkManager::NewSceneViewID() const
{
    uint32_t highest = 0;
    for (const auto* list : {&m_SynchronizedViews, &m_UnsynchronizedViews})
        for (const NetworkViewEntry* view : *list)
            if (view->viewID.IsScene())
                highest = std::max(highest, view->viewID.m_ID);
    return NetworkViewID::Scene(highest + 1, 0);
}

NetworkViewID NetworkManager::ValidateSceneViewID(const NetworkViewEntry& view, const NetworkViewID& viewID) const
{
    bool stands = viewID.IsScene() && viewID.m_ID != 0;
    for (const auto* list : {&m_SynchronizedViews, &m_UnsynchronizedViews})
        for (const NetworkViewEntry* other : *list)
            stands = stands && (other == &view || other->viewID != viewID);
    if (stands)
        return viewID;
    const std::string message = FormatString("Fixing invalid scene view ID %s", viewID.ToString().c_str());
    ReportLogMessage(message.c_str(), 0, "", 0, kLogModeLog, view.instanceID);
    return NewSceneViewID();
}

void NetworkManager::SetViewID(NetworkViewEntry& view, const NetworkViewID& viewID) const
{
    FullLog(view.instanceID, "Assigning a view ID: old view ID '%s', new view ID '%s'\n",
            view.viewID.ToString().c_str(), viewID.ToString().c_str());
    if (IsViewIDMine(viewID))
        view.owner = GetOwnAddress();
    else if (IsServer())
        view.owner = GetPlayerAddress(GetViewIDOwner(viewID));
    else
        view.owner = PeerAddress(0, 0);
    view.inScope.resize(m_UsedInitIndices.size(), true);
    view.viewID = viewID;
}

NetworkViewEntry* NetworkManager::ViewIDToNetworkView(const NetworkViewID& viewID)
{
    for (auto* list : {&m_SynchronizedViews, &m_UnsynchronizedViews})
        for (NetworkViewEntry* view : *list)
            if (view->viewID == viewID)
                return view;
    ErrorLog(0, "View ID %s not found during lookup. Strange behaviour may occur", viewID.ToString().c_str());
    return nullptr;
}

void NetworkManager::AddView(NetworkViewEntry& view)
{
    auto& list = view.synchronized ? m_SynchronizedViews : m_UnsynchronizedViews;
    if (std::find(list.begin(), list.end(), &view) == list.end())
        list.push_back(&view);
    view.manager = this;
}

void NetworkManager::RemoveView(NetworkViewEntry& view)
{
    for (auto* list : {&m_SynchronizedViews, &m_UnsynchronizedViews})
        list->erase(std::remove(list->begin(), list->end(), &view), list->end());
    view.manager = nullptr;
}
