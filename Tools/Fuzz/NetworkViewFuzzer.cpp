// libFuzzer driver for what a peer can put into a network view: any bytes as the state of a
// 127 and a 128 through the manager's dispatch (from the view's owner and from a stranger) and
// straight into a view's receiving in each synchronisation mode; as the values a state packer
// reads in plain and delta mode; and as a stored NetworkView. None may fault; a refused state
// leaves the transform alone.

#include "Tools/Fuzz/FuzzEngineStart.h"
#include "Tools/Fuzz/FuzzPacketFeed.h"
#include "Tools/Fuzz/FuzzComponentHolder.h"
#include "Tools/Fuzz/ObjectReadWriteRead.h"
#include "Tools/Fixtures/PackedValueSample.h"

#include "Kits/NetKit/BitStream.h"
#include "Modules/Network/NetworkManager.h"
#include "Modules/Network/NetworkView.h"
#include "Modules/Network/StatePacker.h"
#include "Runtime/Foundation/Memory/MemoryLabel.h"
#include "Runtime/Objects/ManagerContext.h"

#include <vector>

namespace
{
const NetworkViewID kViewID = NetworkViewID::Scene(1, 0);
NetworkManager* s_Server = nullptr;
NetworkView* s_Views[3] = {};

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
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartEngineForFuzzing();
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
        if (s_Views[1]->GetGameObject()->GetTransform()->GetLocalPosition() != before)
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

    fuzz_object_read::ReadWriteRead<NetworkView>(data, size);
    return 0;
}
