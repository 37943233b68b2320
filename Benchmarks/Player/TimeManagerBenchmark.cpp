// One frame of game time: TimeManager::Update and the fixed-step loop, driven by a virtual
// clock. Reports the clock reads per frame and the heap bytes a million frames leave behind
// (engine allocators and the C library heap).
#include "Runtime/Foundation/Memory/BaseAllocator.h"
#include "Runtime/Foundation/Memory/MemoryHub.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ClassType.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Player/RuntimeInitialize.h"
#include "Runtime/Player/TimeManager.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

namespace
{
constexpr int kFramesPerIteration = 1000000;

struct VirtualClock
{
    double now = 0.0;
    int64_t reads = 0;
    static double Read(void* user)
    {
        VirtualClock* clock = static_cast<VirtualClock*>(user);
        ++clock->reads;
        return clock->now;
    }
};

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

void BM_TimeManagerFrame(benchmark::State& state)
{
    TimeManager* time = static_cast<TimeManager*>(
        ClassRegistry::CreateObject(TimeManager::kClassID, 0, kMemManager, ObjectCreationMode::Default));
    VirtualClock clock;
    time->SetRealtimeClock(RealtimeClock{&VirtualClock::Read, &clock});
    time->Awaken(AwakeMode::ManagerFromCode);
    time->ResetTime();
    int64_t frames = 0;
    int64_t fixedSteps = 0;
    const size_t heapBefore = HeapBytesInUse();
    const int64_t readsBefore = clock.reads;
    for (auto _ : state)
    {
        for (int i = 0; i < kFramesPerIteration; ++i)
        {
            // Frames of 1/60 s: one fixed step most frames.
            clock.now += 1.0 / 60.0;
            time->Update();
            while (time->StepFixedTime())
                ++fixedSteps;
        }
        frames += kFramesPerIteration;
    }
    const size_t heapAfter = HeapBytesInUse();
    benchmark::DoNotOptimize(fixedSteps);
    state.counters["clock_reads_per_frame"] = static_cast<double>(clock.reads - readsBefore) / static_cast<double>(frames);
    state.counters["fixed_steps_per_frame"] = static_cast<double>(fixedSteps) / static_cast<double>(frames);
    state.counters["heap_bytes_grown"] = static_cast<double>(heapAfter) - static_cast<double>(heapBefore);
    state.SetItemsProcessed(frames);
    DeleteObject(time);
}
BENCHMARK(BM_TimeManagerFrame)->Unit(benchmark::kMillisecond);
} // namespace
