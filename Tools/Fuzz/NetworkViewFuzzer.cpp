// libFuzzer driver for what a peer can put into a network view: any bytes as the state of a
// 127 and a 128 through the manager's dispatch (from the view's owner and from a stranger) and
// straight into a view's receiving in each synchronisation mode; as the values a state packer
// reads in plain and delta mode; as a remote call's parameter block (through the common
// handler from a connected player, and as the arguments of script methods of every parameter
// kind a call carries); as a request to remove buffered calls; as an instantiation payload for
// a known prefab (any clone is destroyed again) and as one a client offers the server, whose view
// IDs it must own; and as a stored NetworkView. None may fault; a
// refused state leaves the transform alone.

#include "Tools/Fuzz/FuzzEngineStart.h"
#include "Tools/Fuzz/FuzzScriptStart.h"
#include "Tools/Fuzz/FuzzPacketFeed.h"
#include "Tools/Fuzz/FuzzComponentHolder.h"
#include "Tools/Fuzz/ObjectReadWriteRead.h"
#include "Tools/Fixtures/PackedValueSample.h"

#include "Kits/NetKit/BitStream.h"
#include "Modules/Network/NetworkManager.h"
#include "Modules/Network/NetworkView.h"
#include "Modules/Network/RPCInvocation.h"
#include "Kits/Lintra/LintraRegistration.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoScript.h"
#include "ScriptingAPI/Core/EngineObjects.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Math/Vector3.h"
#include "ScriptingAPI/Network/NetworkMessageInfo.h"
#include "Modules/Network/StatePacker.h"
#include "Runtime/Foundation/Memory/MemoryLabel.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/ManagerContext.h"

#include <cstring>
#include <vector>

namespace fuzz_network_view
{
namespace K = KestoEngine;
template <class T>
using Array = lintra::ArrayOf<T>*;

// Every parameter kind a remote call can carry; the methods only take what they are given.
struct CallTarget : K::MonoBehaviour
{
    LINTRA_OBJECT(CallTarget, K::MonoBehaviour)
    void Values(bool, int32_t, float, lintra::String*, K::NetworkPlayer, K::NetworkViewID, K::Vector3, K::Quaternion,
                K::NetworkMessageInfo)
    {
    }
    void Arrays(Array<bool>, Array<uint8_t>, Array<int32_t>, Array<float>, Array<K::NetworkPlayer>,
                Array<K::NetworkViewID>, Array<K::Vector3>, Array<K::Quaternion>, Array<lintra::String*>)
    {
    }
};

// clang-format off
LINTRA_CLASS(CallTarget, "Assembly-CSharp.dll", "", "FuzzCallTarget", K::MonoBehaviour, lintra::kClassPublic)
    LINTRA_METHOD(Values, lintra::kMethodPublic) LINTRA_ATTR(K::RPC)
    LINTRA_METHOD(Arrays, lintra::kMethodPublic) LINTRA_ATTR(K::RPC)
LINTRA_END()
// clang-format on
} // namespace fuzz_network_view

namespace
{
const NetworkViewID kViewID = NetworkViewID::Scene(1, 0);
// A player the server numbered from a crafted init request; nothing can reach it.
const PeerAddress kPlayer(0x7F000001u, 2);
NetworkManager* s_Server = nullptr;
NetworkView* s_Views[3] = {};
// The call target's script asset, kept for the process.
MonoScript* s_CallTargetScript = nullptr;

void Ignore(const MessageDefinition&, const MessagePayload&, void*)
{
}

// A state message's header, the fuzz bytes as its state.
std::vector<uint8_t> StateMessage(uint8_t identifier, const uint8_t* data, size_t size)
{
    BitStream stream;
    stream.Write(static_cast<uint8_t>(ID_TIMESTAMP));
    stream.Write(static_cast<uint64_t>(1000));
    stream.Write(identifier);
    kViewID.Write(stream);
    stream.WriteBytes(data, size);
    return {stream.GetData(), stream.GetData() + stream.GetNumberOfBytesUsed()};
}

std::vector<uint8_t> Prefixed(const std::vector<uint8_t>& head, const uint8_t* data, size_t size)
{
    std::vector<uint8_t> message(head);
    message.insert(message.end(), data, data + size);
    return message;
}

// The common handler's view of a call of that name from the player.
void ReceiveCall(const char* name, BitStream& parameters)
{
    RpcCall call{parameters, kPlayer, 1500, name, *s_Server->GetPeer(), s_Server};
    NetworkView::ReceiveRPC(call);
}

void FeedCalls(const uint8_t* data, size_t size)
{
    for (const char* name : {"Values", "Arrays"})
    {
        BitStream whole(data, size);
        ReceiveCall(name, whole);
        // A well-formed header ahead of the bytes: the view exists, the mode is the first byte's.
        BitStream aimed;
        kViewID.Write(aimed);
        aimed.WriteValueBits(size > 0 ? data[0] : 0, 3);
        if (size > 1)
            aimed.WriteBytes(data + 1, size - 1);
        ReceiveCall(name, aimed);
        BitStream arguments(data, size);
        InvokeRPCOnGameObject(*s_Views[1]->GetGameObject(), name, arguments, 1, kViewID, 1.5, *s_Views[1]);
    }
    const std::vector<uint8_t> remove = Prefixed({NetworkManager::kRemoveRPCs}, data, size);
    FeedPacket(*s_Server, PeerAddress(0x7F000001u, 1), remove.data(), remove.size());
    FeedPacket(*s_Server, kPlayer, remove.data(), remove.size());
    s_Server->RemoveRPCs(-1, NetworkViewID(), ~0u);

    BitStream offered(data, size);
    s_Server->PayloadViewIDsOwnedBy(offered, s_Server->GetPlayerID(kPlayer));
    BitStream payload(data, size);
    if (Object* clone = s_Server->InstantiateFromPayload(payload, 1, 1.5))
        DestroyObjectChecked(clone->GetClassID() == GameObject::kClassID ? clone
                                                                          : static_cast<Component*>(clone)->GetGameObject(),
                             true);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartEngineForFuzzing();
    StartScriptsForFuzzing({"KestoEngine.dll", "Assembly-CSharp.dll"});
    fuzz_component_holder::RegisterClassesOnce();
    s_Server = new NetworkManager(kMemNetwork, ObjectCreationMode::Default);
    s_Server->SetMessageObserver(&Ignore, nullptr);
    StopFuzzingUnless(s_Server->InitializeServer(4, 0) == 0, "server start");
    SetGlobalManager(kNetworkManagerSlot, s_Server);
    for (int32_t mode = 0; mode < 3; ++mode)
    {
        GameObject* holder = fuzz_component_holder::MakeGameObjectWithTransform(Vector3f(1.0f, 2.0f, 3.0f));
        auto* view = ConstructEngineObject<NetworkView>(kMemBaseObject, ObjectCreationMode::Default);
        AssignNewInstanceID(view);
        holder->AddComponentEntry(view);
        view->Reset();
        view->SetStateSynchronization(mode);
        holder->Activate();
        view->SetViewID(NetworkViewID::Scene(static_cast<uint32_t>(10 + mode), 0));
        s_Views[mode] = view;
    }
    s_Views[1]->SetViewID(kViewID);
    SetGlobalManager(kNetworkManagerSlot, nullptr);

    const std::vector<uint8_t> request = {NetworkManager::kInitRequest, 0, 0, 0, 1};
    FeedPacket(*s_Server, kPlayer, request.data(), request.size());
    StopFuzzingUnless(s_Server->GetPlayerID(kPlayer) == 1, "player record");
    ScriptingClass target = FindScriptingClassInAssemblies("Assembly-CSharp.dll", "", "FuzzCallTarget");
    StopFuzzingUnless(target != nullptr, "call target script");
    auto* behaviour = ConstructEngineObject<MonoBehaviour>(kMemBaseObject, ObjectCreationMode::Default);
    AssignNewInstanceID(behaviour);
    s_Views[1]->GetGameObject()->AddComponentEntry(behaviour);
    s_CallTargetScript = CreateMonoScriptForClass(target);
    behaviour->SetScript(PPtr<MonoScript>(s_CallTargetScript->GetInstanceID()));
    behaviour->Awaken(AwakeMode::LoadedOnDemand);
    s_Server->AddNetworkPrefab(NetworkAssetGUID{{1, 2, 3, 4}}, *s_Views[2]->GetGameObject());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    for (const uint8_t identifier : {NetworkManager::kInitialState, NetworkManager::kStateUpdate})
    {
        const std::vector<uint8_t> message = StateMessage(identifier, data, size);
        // The view is the server's: both senders are refused before its state is touched.
        const Vector3f before = s_Views[1]->GetGameObject()->GetTransform()->GetLocalPosition();
        FeedPacket(*s_Server, PeerAddress(0x7F000001u, 1), message.data(), message.size());
        // Compared as bytes: a position the direct receiving below set to not-a-number never
        // equals itself.
        const Vector3f after = s_Views[1]->GetGameObject()->GetTransform()->GetLocalPosition();
        if (std::memcmp(&after, &before, sizeof(after)) != 0)
            __builtin_trap();
        FeedPacket(*s_Server, kUnassignedPeerAddress, data, size);
        for (NetworkView* view : s_Views)
        {
            BitStream stream(data, size);
            view->ReceiveState(stream, 1.0, identifier);
        }
    }

    for (const bool delta : {false, true})
    {
        BitStream stream(data, size);
        std::vector<uint8_t> next;
        StatePacker packer = delta ? StatePacker(stream, next, data, size, true) : StatePacker(stream, true);
        PackedValueSample values;
        for (int round = 0; round < 4 && packer.IsOk(); ++round)
            values.Serialize(packer);
    }

    FeedCalls(data, size);
    fuzz_object_read::ReadWriteRead<NetworkView>(data, size);
    return 0;
}
