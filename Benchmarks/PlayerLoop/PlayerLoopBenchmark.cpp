// One PlayerLoop frame without a graphics device: an empty frame, and a frame in which 1,000
// behaviours run their Update. Reports the heap bytes the frames leave behind, which stay at 0:
// keeping the frame statistics allocates nothing.
#include "Runtime/Foundation/Memory/BaseAllocator.h"
#include "Runtime/Foundation/Memory/MemoryHub.h"
#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/BehaviourManager.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Player/RuntimeInitialize.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Serialize/DeletionBatch.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <memory>
#include <vector>

namespace
{
constexpr int kFramesPerIteration = 1000;

// The object library destroys through the serialization library's deletion batches without
// naming it as a dependency; naming them here puts them on the link line first.
void (*volatile s_LinkDeletionBatches[])(DeletionBatch&) = {&RunDeletionBatch};
DeletionBatch (*volatile s_LinkDeletionBatchCreation)(int32_t) = &CreateDeletionBatch;

size_t HeapBytesInUse()
{
    size_t bytes = mallinfo2().uordblks;
    MemoryHub& hub = GetMemoryHub();
    for (int i = 0; i < hub.GetAllocatorCount(); ++i)
    {
        if (BaseAllocator* allocator = hub.GetAllocator(i))
            bytes += allocator->GetAllocatedMemorySize();
    }
    return bytes;
}

double s_Now = 0.0;
double ReadClock(void*)
{
    return s_Now;
}

int64_t s_Updates = 0;

// A behaviour whose Update moves a value, as a script that moves its transform would.
class MovingBehaviour final : public Behaviour
{
public:
    MovingBehaviour() : Behaviour(kMemBaseObject, ObjectCreationMode::Default), node(this) {}
    void Update() override
    {
        position += 0.01f;
        ++s_Updates;
    }
    BehaviourListNode node;
    float position = 0.0f;
};

struct FrameSetUp
{
    TimeManager* time = nullptr;
    std::vector<std::unique_ptr<MovingBehaviour>> behaviours;

    explicit FrameSetUp(int behaviourCount)
    {
        RuntimeInitialize();
        InitializeManagerClassIDs();
        if (!BehaviourManagersExist())
            CreateBehaviourManagers();
        time = static_cast<TimeManager*>(
            ClassRegistry::CreateObject(TimeManager::kClassID, 0, kMemManager, ObjectCreationMode::Default));
        time->SetRealtimeClock(RealtimeClock{&ReadClock, nullptr});
        time->Awaken(AwakeMode::ManagerFromCode);
        time->ResetTime();
        SetGlobalManager(kTimeManagerSlot, time);
        for (int i = 0; i < behaviourCount; ++i)
        {
            behaviours.push_back(std::make_unique<MovingBehaviour>());
            GetBehaviourManager().AddBehaviour(behaviours.back()->node, 0);
        }
    }
    ~FrameSetUp()
    {
        behaviours.clear();
        SetGlobalManager(kTimeManagerSlot, nullptr);
        DeleteObject(time);
    }
};

void RunFrames(benchmark::State& state, int behaviourCount)
{
    FrameSetUp setUp(behaviourCount);
    int64_t frames = 0;
    s_Updates = 0;
    // The first frames settle the lists and the caches.
    for (int i = 0; i < 3; ++i)
        PlayerLoop(false, true);
    const size_t heapBefore = HeapBytesInUse();
    for (auto _ : state)
    {
        for (int i = 0; i < kFramesPerIteration; ++i)
        {
            s_Now += 1.0 / 30.0;
            PlayerLoop(false, true);
        }
        frames += kFramesPerIteration;
    }
    const size_t heapAfter = HeapBytesInUse();
    state.counters["updates_per_frame"] = static_cast<double>(s_Updates) / static_cast<double>(frames + 3);
    state.counters["heap_bytes_grown"] = static_cast<double>(heapAfter) - static_cast<double>(heapBefore);
    state.SetItemsProcessed(frames);
}

void BM_PlayerLoopEmptyFrame(benchmark::State& state)
{
    RunFrames(state, 0);
}
BENCHMARK(BM_PlayerLoopEmptyFrame)->Unit(benchmark::kMillisecond);

void BM_PlayerLoopThousandBehaviours(benchmark::State& state)
{
    RunFrames(state, 1000);
}
BENCHMARK(BM_PlayerLoopThousandBehaviours)->Unit(benchmark::kMillisecond);
} // namespace
