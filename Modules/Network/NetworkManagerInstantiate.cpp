// Network instantiation and destruction: the same prefab cloned on every host with the same
// view IDs, and a view's game object destroyed everywhere.
#include "Modules/Network/NetworkManager.h"

#include "Modules/Network/NetworkView.h"
#include "Modules/Network/RPCInvocation.h"
#include "Modules/Network/StatePacker.h"

#include "Kits/NetKit/NetKitClock.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoScriptCache.h"
#include "Runtime/Mono/ScriptingObjectServices.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/Instantiate.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/Transform.h"

#include <vector>

namespace
{
constexpr const char* kInstantiateName = "__RPCNetworkInstantiate";
constexpr const char* kDestroyName = "__RPCNetworkDestroy";
constexpr uint8_t kWholeGameObject = 255;
// All hosts, buffered.
constexpr int32_t kInstantiateMode = 6;
constexpr int32_t kMonoBehaviourClassID = 114;
// The least a view ID costs in its compact form.
constexpr uint32_t kLeastViewIDBits = 16;

// Cloned views register with, and take their IDs through, the global manager: while a payload
// is cloned that is the manager it arrived at (the only one in a player; tests run several).
class CurrentNetworkManager
{
public:
    explicit CurrentNetworkManager(NetworkManager& manager) : m_Previous(GetGlobalManagerIfExists(kNetworkManagerSlot))
    {
        SetGlobalManager(kNetworkManagerSlot, &manager);
    }
    ~CurrentNetworkManager() { SetGlobalManager(kNetworkManagerSlot, m_Previous); }
    CurrentNetworkManager(const CurrentNetworkManager&) = delete;
    CurrentNetworkManager& operator=(const CurrentNetworkManager&) = delete;

private:
    Object* m_Previous;
};

// Every component of the game objects under the transform, depth first; false from the visit
// stops the walk.
template <class Visit>
bool VisitComponentsInHierarchy(Transform& transform, Visit& visit)
{
    GameObject* gameObject = transform.GetGameObject();
    if (gameObject != nullptr)
        for (size_t i = 0; i < gameObject->GetComponentCount(); ++i)
            if (Component* component = gameObject->GetComponentAtIndex(i); component != nullptr && !visit(*component))
                return false;
    for (size_t i = 0; i < transform.GetChildCount(); ++i)
        if (Transform* child = transform.ChildAt(i); child != nullptr && !VisitComponentsInHierarchy(*child, visit))
            return false;
    return true;
}

// The payload's fields in their order, written or read by the same calls.
struct InstantiatePayload
{
    int32_t group = 0;
    NetworkAssetGUID guid;
    uint8_t componentIndex = kWholeGameObject;
    Vector3f position;
    Quaternionf rotation;

    void SerializeHead(StatePacker& packer)
    {
        packer.SerializeInt(group);
        for (uint32_t& word : guid.data)
        {
            int32_t value = static_cast<int32_t>(word);
            packer.SerializeInt(value);
            word = static_cast<uint32_t>(value);
        }
        packer.SerializeByte(componentIndex);
        packer.SerializeVector3(position, 0.0f);
        packer.SerializeQuaternion(rotation, 0.0f);
    }
};

// The payload's head and view IDs; false when it is malformed. The count comes from the peer:
// more IDs than the bits left could hold is no payload.
bool ReadInstantiatePayload(BitStream& stream, InstantiatePayload& payload, std::vector<NetworkViewID>& ids)
{
    StatePacker packer(stream, true);
    payload.SerializeHead(packer);
    int32_t count = 0;
    packer.SerializeInt(count);
    if (!packer.IsOk() || count < 0 ||
        static_cast<uint64_t>(count) * kLeastViewIDBits > stream.GetNumberOfUnreadBits())
        return false;
    ids.resize(static_cast<size_t>(count));
    for (NetworkViewID& id : ids)
        packer.SerializeViewID(id);
    return packer.IsOk();
}
} // namespace

void AssignViewIDsInHierarchy(Transform& transform, const NetworkViewID*& ids, int32_t& count, bool assign)
{
    auto visit = [&](Component& component) {
        if (!IsDerivedFrom(component.GetClassID(), NetworkView::kClassID))
            return true;
        if (!assign)
        {
            ++count;
            return true;
        }
        if (count < 1)
        {
            count = -1;
            return false;
        }
        static_cast<NetworkView&>(component).SetViewID(*ids++);
        --count;
        return true;
    };
    VisitComponentsInHierarchy(transform, visit);
}

void NetworkManager::AddNetworkPrefab(const NetworkAssetGUID& guid, GameObject& prefab)
{
    m_AssetToPrefab[guid] = PPtr<GameObject>(prefab.GetInstanceID());
    m_PrefabToAsset[prefab.GetInstanceID()] = guid;
}

Object* NetworkManager::InstantiateFromPayload(BitStream& stream, int32_t sender, double timestamp)
{
    InstantiatePayload payload;
    std::vector<NetworkViewID> ids;
    if (!ReadInstantiatePayload(stream, payload, ids))
    {
        ErrorLog(0, "Network.Instantiate received a malformed payload from player %d; nothing was cloned.", sender);
        return nullptr;
    }
    const auto found = m_AssetToPrefab.find(payload.guid);
    if (found == m_AssetToPrefab.end())
    {
        ErrorLog(0, "Network.Instantiate on the receiving client failed because the asset couldn't be found in the "
                    "project");
        return nullptr;
    }
    GameObject* prefab = found->second;
    if (prefab == nullptr)
    {
        ErrorLog(0, "Network.Instantiate sent component but found asset is not a prefab.");
        return nullptr;
    }
    Object* original = prefab;
    if (payload.componentIndex != kWholeGameObject)
    {
        if (payload.componentIndex >= prefab->GetComponentCount())
        {
            ErrorLog(0, "Network.Instantiate component index is out of bounds.");
            return nullptr;
        }
        original = prefab->GetComponentAtIndex(payload.componentIndex);
        if (original == nullptr)
            return nullptr;
    }
    CurrentNetworkManager current(*this);
    TempRemapTable table;
    Object* clone = InstantiateObjectAt(*original, payload.position, payload.rotation, table);
    if (clone == nullptr)
        return nullptr;
    Transform* root = clone->GetClassID() == GameObject::kClassID ? static_cast<GameObject*>(clone)->GetTransform()
                                                                    : static_cast<Component*>(clone)->GetGameObject()
                                                                          ->GetTransform();
    if (root != nullptr)
    {
        const NetworkViewID* cursor = ids.data();
        int32_t left = static_cast<int32_t>(ids.size());
        AssignViewIDsInHierarchy(*root, cursor, left, true);
        if (left != 0)
            ErrorLog(0, "Network.Instantiate received non-matching number of view id's as contained in prefab");
    }
    AwakeClonedObjects(table);
    if (root != nullptr)
        SendOnNetworkInstantiate(*root, sender, timestamp);
    return clone;
}

void NetworkManager::SendOnNetworkInstantiate(Transform& root, int32_t sender, double timestamp)
{
    auto visit = [&](Component& component) {
        if (!IsDerivedFrom(component.GetClassID(), kMonoBehaviourClassID))
            return true;
        auto& behaviour = static_cast<MonoBehaviour&>(component);
        if (behaviour.GetInstance() == nullptr)
        {
            ErrorLog(0, "Network instantiated object, %s, has a missing script component attached",
                     behaviour.GetGameObject() != nullptr ? behaviour.GetGameObject()->GetName().c_str() : "");
            return true;
        }
        const MonoScriptCache* cache = behaviour.GetScriptCache();
        const ScriptingMethod method = cache != nullptr ? cache->GetMethod(kSlotNetworkInstantiate) : kNullScriptingMethod;
        GameObject* gameObject = behaviour.GetGameObject();
        NetworkView* view = gameObject != nullptr ? static_cast<NetworkView*>(
                                                        gameObject->FindComponentDerivedFrom(NetworkView::kClassID))
                                                  : nullptr;
        if (method != kNullScriptingMethod && view != nullptr)
        {
            BitStream empty;
            InvokeRPCMethod(behaviour, method, empty, sender, NetworkViewID(), timestamp, *view);
        }
        return true;
    };
    VisitComponentsInHierarchy(root, visit);
}

bool NetworkManager::PayloadViewIDsOwnedBy(BitStream& stream, int32_t playerID) const
{
    InstantiatePayload payload;
    std::vector<NetworkViewID> ids;
    if (!ReadInstantiatePayload(stream, payload, ids))
    {
        ErrorLog(0, "Network.Instantiate received a malformed payload from player %d; nothing was cloned.", playerID);
        return false;
    }
    for (const NetworkViewID& id : ids)
        if (playerID == -1 || GetViewIDOwner(id) != playerID)
        {
            ErrorLog(0,
                     "Network.Instantiate from player %d names view ID '%s', which it does not own; nothing was "
                     "cloned or relayed.",
                     playerID, id.ToString().c_str());
            return false;
        }
    return true;
}

void NetworkManager::HandleNetworkInstantiate(const RpcCall& call)
{
    NetworkManager& manager = *static_cast<NetworkManager*>(call.context);
    BitStream& parameters = call.parameters;
    int32_t group = 0;
    if (!parameters.Read(group) || !manager.IsReceivingEnabled(call.sender, group))
    {
        manager.InfoLog(0, "Network.Instantiate was ignored since the group of the network view is disabled.");
        return;
    }
    const double timestamp = static_cast<double>(call.timestamp) / 1000.0;
    parameters.ResetReadPointer();
    const int32_t sender = manager.GetPlayerID(call.sender);
    // The server vouches for what it relays: a client may name only view IDs of its own batches,
    // or it could take over (or collide with) another player's objects on every host.
    if (manager.IsServer() && !manager.PayloadViewIDsOwnedBy(parameters, sender))
        return;
    parameters.ResetReadPointer();
    manager.InstantiateFromPayload(parameters, sender, timestamp);
    parameters.ResetReadPointer();
    manager.RelayRPC(kInstantiateName, kInstantiateMode, NetworkViewID(), group, call.timestamp, call.sender, parameters);
}

void NetworkManager::HandleNetworkDestroy(const RpcCall& call)
{
    NetworkManager& manager = *static_cast<NetworkManager*>(call.context);
    BitStream& parameters = call.parameters;
    NetworkViewID viewID;
    viewID.Read(parameters);
    manager.FullLog(0, "Network destroying view ID '%s'", viewID.ToString().c_str());
    int32_t group = 0;
    if (NetworkViewEntry* entry = manager.ViewIDToNetworkView(viewID))
    {
        group = entry->group;
        if (entry->view != nullptr && entry->view->GetGameObject() != nullptr)
            DestroyObjectFromScripting(entry->view->GetGameObject(), 0.0f);
    }
    else
        manager.ErrorLog(0, "Couldn't perform remote Network.Destroy because the network view '%s' could not be located.",
                         viewID.ToString().c_str());
    if (manager.IsServer())
    {
        parameters.ResetReadPointer();
        manager.BroadcastRPC(kDestroyName, parameters, HIGH_PRIORITY, call.sender, RakNetClockMilliseconds(), group);
    }
}

GameObject* NetworkManager::NetworkInstantiate(GameObject& prefab, const Vector3f& position,
                                               const Quaternionf& rotation, int32_t group)
{
    const auto asset = m_PrefabToAsset.find(prefab.GetInstanceID());
    if (m_PeerType == kDisconnected || asset == m_PrefabToAsset.end() || prefab.GetTransform() == nullptr)
    {
        ErrorLog(prefab.GetInstanceID(), "Network.Instantiate needs a connection and a prefab the network knows");
        return nullptr;
    }
    const NetworkViewID* none = nullptr;
    int32_t count = 0;
    AssignViewIDsInHierarchy(*prefab.GetTransform(), none, count, false);
    BitStream payload;
    StatePacker packer(payload, false);
    InstantiatePayload head;
    head.group = group;
    head.guid = asset->second;
    head.position = position;
    head.rotation = rotation;
    head.SerializeHead(packer);
    packer.SerializeInt(count);
    for (int32_t i = 0; i < count; ++i)
    {
        NetworkViewID id = AllocateViewID();
        packer.SerializeViewID(id);
    }
    const uint64_t now = RakNetClockMilliseconds();
    if (IsServer())
    {
        BroadcastRPC(kInstantiateName, payload, HIGH_PRIORITY, GetOwnAddress(), now, group);
        AddRPCToBuffer(kInstantiateName, m_PlayerID, NetworkViewID(), group, payload);
    }
    else if (!m_Peer->CallRpc(kInstantiateName, &payload, HIGH_PRIORITY, RELIABLE_ORDERED, 0, m_ServerAddress, false,
                              &now))
        ErrorLog(0, "Couldn't send RPC function '%s'\n", kInstantiateName);
    payload.ResetReadPointer();
    Object* clone = InstantiateFromPayload(payload, m_PlayerID, static_cast<double>(now) / 1000.0);
    return clone != nullptr && clone->GetClassID() == GameObject::kClassID ? static_cast<GameObject*>(clone) : nullptr;
}

void NetworkManager::NetworkDestroy(const NetworkViewID& viewID)
{
    NetworkViewEntry* entry = ViewIDToNetworkView(viewID);
    BitStream parameters;
    viewID.Write(parameters);
    if (IsServer())
        BroadcastRPC(kDestroyName, parameters, HIGH_PRIORITY, GetOwnAddress(), RakNetClockMilliseconds(),
                     entry != nullptr ? entry->group : 0);
    else if (IsClient() && !m_Peer->CallRpc(kDestroyName, &parameters, HIGH_PRIORITY, RELIABLE_ORDERED, 0,
                                            m_ServerAddress, false, nullptr))
        ErrorLog(0, "Couldn't send RPC function '%s'\n", kDestroyName);
    if (entry != nullptr && entry->view != nullptr && entry->view->GetGameObject() != nullptr)
        DestroyObjectFromScripting(entry->view->GetGameObject(), 0.0f);
}
