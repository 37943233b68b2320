// A server's send pass over 200 network views of moving transforms to one connected client on
// 127.0.0.1: delta-compressed views (mode 1) against the same views sent plain (mode 2) in the
// same run; the delta pass must stay within 1.5 times the plain one. "allocations" counts engine
// allocations and blocks the kit's transport took from the system during a pass, once a first
// pass has sized the buffers: 0.
#include "Kits/NetKit/NetKitMemory.h"
#include "Modules/Network/NetworkManager.h"
#include "Modules/Network/NetworkView.h"

#include "Runtime/Foundation/Memory/MemoryHub.h"
#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/Transform.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{
constexpr int kViews = 200;

int64_t s_PassAllocations = 0;
void CountPassAllocation(size_t, MemoryLabel)
{
    ++s_PassAllocations;
}

// Views of scene IDs 1..kViews on the manager's side, each on its own game object.
std::vector<NetworkView*> MakeViews(NetworkManager& manager, int32_t mode)
{
    SetGlobalManager(kNetworkManagerSlot, &manager);
    std::vector<NetworkView*> views;
    for (int i = 0; i < kViews; ++i)
    {
        GameObject* gameObject = CreateGameObjectWithComponents("Networked", "Transform", "NetworkView", nullptr);
        auto* view = static_cast<NetworkView*>(gameObject->FindComponentDerivedFrom(NetworkView::kClassID));
        view->SetStateSynchronization(mode);
        view->SetViewID(NetworkViewID::Scene(static_cast<uint32_t>(i + 1), 0));
        views.push_back(view);
    }
    SetGlobalManager(kNetworkManagerSlot, nullptr);
    return views;
}

void Pump(NetworkManager& server, NetworkManager& client, int frames)
{
    for (int frame = 0; frame < frames; ++frame)
    {
        server.NetworkUpdate();
        client.NetworkUpdate();
    }
}

void ViewSendPass(benchmark::State& state)
{
    const auto mode = static_cast<int32_t>(state.range(0));
    NetworkManager server(kMemNetwork, ObjectCreationMode::Default);
    NetworkManager client(kMemNetwork, ObjectCreationMode::Default);
    if (server.InitializeServer(4, 0) != 0 || client.ConnectToServer("127.0.0.1", server.GetPort(), "") != 0)
    {
        state.SkipWithError("the peers did not start");
        return;
    }
    for (int poll = 0; poll < 1000000 && !client.IsClient(); ++poll)
        Pump(server, client, 1);
    if (!client.IsClient())
    {
        state.SkipWithError("the client did not join");
        return;
    }
    const std::vector<NetworkView*> sent = MakeViews(server, mode);
    const std::vector<NetworkView*> received = MakeViews(client, mode);
    float x = 0.0f;
    auto move = [&] {
        x += 0.01f;
        for (NetworkView* view : sent)
            view->GetGameObject()->GetTransform()->SetLocalPosition(Vector3f(x, 1.0f, 2.0f));
    };
    // The initial states, and a first round of updates that sizes every buffer.
    for (int pass = 0; pass < 3; ++pass)
    {
        move();
        server.SendViewStates();
        Pump(server, client, 20);
    }
    int64_t allocations = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        move();
        state.ResumeTiming();
        s_PassAllocations = 0;
        const uint64_t transportBefore = NetKitSystemAllocationCount();
        SetAllocationObserver(&CountPassAllocation);
        server.SendViewStates();
        SetAllocationObserver(nullptr);
        allocations = std::max(allocations, s_PassAllocations + static_cast<int64_t>(NetKitSystemAllocationCount() -
                                                                                   transportBefore));
        state.PauseTiming();
        Pump(server, client, 4);
        state.ResumeTiming();
    }
    const float followed = received.back()->GetGameObject()->GetTransform()->GetLocalPosition().x;
    if (!(followed > 0.0f))
        state.SkipWithError("the client's views did not follow");
    state.counters["allocations"] = static_cast<double>(allocations);
    for (const auto* views : {&sent, &received})
        for (NetworkView* view : *views)
            DestroyObjectChecked(view->GetGameObject(), true);
}
BENCHMARK(ViewSendPass)->Arg(NetworkView::kReliableDeltaCompressed)->Arg(NetworkView::kUnreliable)->Unit(benchmark::kMicrosecond);
} // namespace
