// A frame of 200 playing systems of 500 particles each (prepare, with the runs of systems handed to
// jobs as they are prepared, wait, complete) on 1, 2, 4, 7 and 14 workers side by side in one run: a
// frame is never to be slower on more workers (compare within one run; the machine is shared), and
// with 8 processors 7 workers are to be at least 3x faster than one. "allocations" counts the
// engine allocations per frame outside "TempAlloc", on every thread: 0; "start us" is the main thread's
// wall time in the frame's start, which grows when handing jobs over disturbs it, and "complete us"
// its time in the frame's completion (its share of the jobs, the wait and the systems' completion). BM_FramePhasesOnOneThread
// times the frame's preparation, simulation and completion (in this thread's processor time) and
// gives the speed-up that this split allows 8 threads over 2 with the preparation and simulation
// shared by the jobs and the completion left to the main thread ("8 over 2 at most"): on a machine
// whose workers are slow to wake, or busy with other programs, the measured ratio falls short.
#include "Benchmarks/Support/BenchWorkerCounts.h"
#include "Modules/Particles/ParticleSystem.h"
#include "Modules/Particles/ParticleSystemManager.h"
#include "Runtime/Foundation/Jobs/JobScheduler.h"
#include "Runtime/Foundation/Memory/MemoryHub.h"
#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/MessageTables.h"
#include "Runtime/Player/TimeManager.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <ctime>
#include <memory>
#include <vector>

namespace
{
constexpr int kSystems = 200;
constexpr int32_t kParticlesPerSystem = 500;
constexpr double kFrameTime = 1.0 / 60.0;

std::atomic<int64_t> s_Allocations{0};
void CountAllocationOutsideTemp(size_t, MemoryLabel label)
{
    if (label != kMemTempAlloc)
        s_Allocations.fetch_add(1, std::memory_order_relaxed);
}

// The classes started as the player starts them, the time manager on a clock the benchmark
// moves, and the systems, full, made once for every benchmark of the program.
struct EffectsFixture
{
    EffectsFixture()
    {
        // Once per program: the legacy benchmark may have started the classes first.
        if (GetMessageHandlerTable() == nullptr)
        {
            CreateMessageTables();
            InitializeManagerClassIDs();
            ClassRegistry::RunInitializeClassCallbacks();
            BuildMessageTables();
        }
        time = static_cast<TimeManager*>(
            ClassRegistry::CreateObject(TimeManager::kClassID, 0, kMemManager, ObjectCreationMode::Default));
        SetGlobalManager(kTimeManagerSlot, time);
        time->SetRealtimeClock(RealtimeClock{&Now, this});
        time->Awaken(AwakeMode::ManagerFromCode);
        time->ResetTime();
        for (int i = 0; i < kSystems; ++i)
        {
            GameObject* gameObject = CreateGameObjectWithComponents("Effect", "Transform", nullptr);
            auto* system = static_cast<ParticleSystem*>(AddComponentByName(*gameObject, "ParticleSystem", nullptr));
            system->GetInitialModule().maxNumParticles = kParticlesPerSystem;
            // Twice what the cap lets live, so the buffer stays full as particles die and are born.
            system->GetEmissionModule().rate.scalar = 1000.0f;
            system->GetInitialModule().startLifetime.scalar = 1.0f;
            system->GetInitialModule().startLifetime.BuildOptimizedCurves();
        }
        GetParticleSystemManager()->jobScheduler = &Workers(1);
        for (int frame = 0; frame < 60; ++frame)
            Frame();
    }

    static double Now(void* fixture) { return static_cast<EffectsFixture*>(fixture)->now; }
    void Frame()
    {
        now += kFrameTime;
        time->Update();
        const auto start = std::chrono::steady_clock::now();
        ParticleSystem::StartFrameSimulation();
        const auto started = std::chrono::steady_clock::now();
        startTime += started - start;
        ParticleSystem::CompleteFrameSimulation();
        completeTime += std::chrono::steady_clock::now() - started;
    }

    TimeManager* time = nullptr;
    double now = 10.0;
    // The main thread's time in the frame's start (preparation and hand-over), summed over frames.
    std::chrono::steady_clock::duration startTime{};
    // Its time in the completion: the wait for the jobs and the main thread's share of them, then
    // the systems' completion.
    std::chrono::steady_clock::duration completeTime{};
    BenchSchedulers schedulers;
    JobScheduler& Workers(int32_t count) { return schedulers.Workers(count); }
};

EffectsFixture& Effects()
{
    static EffectsFixture effects;
    return effects;
}

void RunFrames(benchmark::State& state, JobScheduler& scheduler)
{
    EffectsFixture& effects = Effects();
    GetParticleSystemManager()->jobScheduler = &scheduler;
    effects.Frame();
    s_Allocations = 0;
    SetAllocationObserver(&CountAllocationOutsideTemp);
    effects.startTime = {};
    effects.completeTime = {};
    for (auto _ : state)
        effects.Frame();
    SetAllocationObserver(nullptr);
    state.counters["start us"] = benchmark::Counter(
        std::chrono::duration<double, std::micro>(effects.startTime).count(), benchmark::Counter::kAvgIterations);
    state.counters["complete us"] = benchmark::Counter(
        std::chrono::duration<double, std::micro>(effects.completeTime).count(), benchmark::Counter::kAvgIterations);
    size_t particles = 0;
    for (ParticleSystem* system : GetParticleSystemManager()->activeSystems)
        particles += system->GetParticleCount();
    state.counters["allocations"] =
        benchmark::Counter(static_cast<double>(s_Allocations.load()), benchmark::Counter::kAvgIterations);
    state.counters["particles"] = static_cast<double>(particles);
    state.counters["workers"] = scheduler.GetWorkerCount();
}

// With --benchmark_repetitions: the fastest repetition, the one other programs disturbed least.
double Fastest(const std::vector<double>& repetitions)
{
    return repetitions.empty() ? 0.0 : *std::min_element(repetitions.begin(), repetitions.end());
}

void BM_FrameOnWorkers(benchmark::State& state)
{
    RunFrames(state, Effects().Workers(static_cast<int32_t>(state.range(0))));
}
BENCHMARK(BM_FrameOnWorkers)
    ->Apply(BenchWorkerCounts)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->ComputeStatistics("min", &Fastest);

// This thread's processor time in microseconds: the phases are compared by the work they do, which
// other programs on a busy machine do not stretch as they stretch the wall clock.
double ThreadMicroseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) * 1e-3;
}

// The frame's three phases one after the other on this thread, as a frame without workers runs
// them; the simulation is what the jobs share.
void BM_FramePhasesOnOneThread(benchmark::State& state)
{
    EffectsFixture& effects = Effects();
    effects.Frame();
    DynamicArray<ParticleSystem*>& systems = GetParticleSystemManager()->activeSystems;
    double prepare = 0.0;
    double simulate = 0.0;
    double complete = 0.0;
    for (auto _ : state)
    {
        effects.now += kFrameTime;
        effects.time->Update();
        const float dt = effects.time->GetDeltaTime();
        const double start = ThreadMicroseconds();
        for (ParticleSystem* system : systems)
            system->BeginUpdate(false, dt);
        const double prepared = ThreadMicroseconds();
        for (ParticleSystem* system : systems)
            system->Update(system->GetParticles(), false, 0, dt);
        const double simulated = ThreadMicroseconds();
        for (ParticleSystem* system : systems)
            system->EndUpdate();
        const double completed = ThreadMicroseconds();
        prepare += prepared - start;
        simulate += simulated - prepared;
        complete += completed - simulated;
    }
    const double frames = static_cast<double>(state.iterations());
    const double preparing = prepare / frames;
    const double completing = complete / frames;
    const double shared = simulate / frames;
    // The jobs prepare and simulate these systems (none collides or sub-emits) on every thread;
    // the completion is the main thread's.
    const auto frameOn = [&](double threads) { return (preparing + shared) / threads + completing; };
    state.counters["prepare us"] = prepare / frames;
    state.counters["simulate us"] = shared;
    state.counters["complete us"] = complete / frames;
    state.counters["8 over 2 at most"] = frameOn(2.0) / frameOn(8.0);
}
BENCHMARK(BM_FramePhasesOnOneThread)->Unit(benchmark::kMicrosecond)->UseRealTime();

// One equal slice of the systems per thread, with the processor time the thread spent on it and
// how long after the hand-over it began and ended.
struct SimulationSlice
{
    ParticleSystem* const* systems = nullptr;
    size_t count = 0;
    float dt = 0.0f;
    std::chrono::steady_clock::time_point handedOver;
    double processorMicroseconds = 0.0;
    double startedAfter = 0.0;
    double endedAfter = 0.0;
};

void* SimulateSlice(void* data)
{
    SimulationSlice& slice = *static_cast<SimulationSlice*>(data);
    const auto started = std::chrono::steady_clock::now();
    const double start = ThreadMicroseconds();
    for (size_t i = 0; i < slice.count; ++i)
        slice.systems[i]->Update(slice.systems[i]->GetParticles(), false, 0, slice.dt);
    slice.processorMicroseconds = ThreadMicroseconds() - start;
    const auto ended = std::chrono::steady_clock::now();
    slice.startedAfter = std::chrono::duration<double, std::micro>(started - slice.handedOver).count();
    slice.endedAfter = std::chrono::duration<double, std::micro>(ended - slice.handedOver).count();
    return nullptr;
}

// The simulation alone, split into one equal slice per thread and handed over at once (timed from
// the hand-over to the end of the wait; preparation and completion are left out): what the machine
// allows the frame at most, as threads that share caches, memory and (on a virtual machine)
// processors each simulate slower than one thread alone. The frame benchmarks' ratio of one worker
// over seven is bounded by this one's ratio of 2 threads over 8. "cpu us" sums the threads'
// processor time on their slices (the simulation's work, which grows only as the threads slow
// each other down); "last start us" is when the last slice began after the hand-over and "first
// end us" when the first one ended (averaged over frames): with cpu us / threads they show what
// waking and waiting add.
void BM_SimulationAloneOnThreads(benchmark::State& state)
{
    EffectsFixture& effects = Effects();
    const int threads = static_cast<int>(state.range(0));
    JobScheduler& scheduler = effects.Workers(threads - 1);
    GetParticleSystemManager()->jobScheduler = &scheduler;
    effects.Frame();
    DynamicArray<ParticleSystem*>& systems = GetParticleSystemManager()->activeSystems;
    SimulationSlice slices[8];
    double processor = 0.0;
    double lastStart = 0.0;
    double firstEnd = 0.0;
    for (auto _ : state)
    {
        effects.now += kFrameTime;
        effects.time->Update();
        const float dt = effects.time->GetDeltaTime();
        for (ParticleSystem* system : systems)
            system->BeginUpdate(false, dt);
        Job jobs[8];
        for (int i = 0; i < threads; ++i)
        {
            const size_t first = systems.size() * static_cast<size_t>(i) / static_cast<size_t>(threads);
            const size_t end = systems.size() * static_cast<size_t>(i + 1) / static_cast<size_t>(threads);
            slices[i].systems = systems.data() + first;
            slices[i].count = end - first;
            slices[i].dt = dt;
            jobs[i] = Job{&SimulateSlice, &slices[i], nullptr};
        }
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < threads; ++i)
            slices[i].handedOver = start;
        const int32_t group = scheduler.BeginGroup(threads);
        scheduler.SubmitJobs(group, jobs, threads);
        scheduler.WaitForGroup(group);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        double latestStart = 0.0;
        double earliestEnd = slices[0].endedAfter;
        for (int i = 0; i < threads; ++i)
        {
            processor += slices[i].processorMicroseconds;
            latestStart = std::max(latestStart, slices[i].startedAfter);
            earliestEnd = std::min(earliestEnd, slices[i].endedAfter);
        }
        lastStart += latestStart;
        firstEnd += earliestEnd;
        for (ParticleSystem* system : systems)
            system->EndUpdate();
    }
    const double frames = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["threads"] = threads;
    state.counters["cpu us"] = processor / frames;
    state.counters["last start us"] = lastStart / frames;
    state.counters["first end us"] = firstEnd / frames;
}
BENCHMARK(BM_SimulationAloneOnThreads)->Arg(2)->Arg(8)->Unit(benchmark::kMicrosecond)->UseManualTime();
} // namespace

namespace
{
constexpr int kCulledSystems = 1000;
std::atomic<int64_t> s_CulledJobs{0};

// The frame of the 200 effects with 1,000 more that no camera sees: played, then culled. They
// are to cost nothing: no job ("culled jobs" 0) and the frame's time that of the 200 alone.
void BM_FrameWithCulledSystems(benchmark::State& state)
{
    EffectsFixture& effects = Effects();
    static const bool s_Made = [] {
        for (int i = 0; i < kCulledSystems; ++i)
        {
            GameObject* gameObject = CreateGameObjectWithComponents("Hidden", "Transform", nullptr);
            auto* system = static_cast<ParticleSystem*>(AddComponentByName(*gameObject, "ParticleSystem", nullptr));
            system->GetRuntimeState().needRestart = true;
            system->Play();
            system->Cull();
        }
        return true;
    }();
    benchmark::DoNotOptimize(s_Made);
    ParticleSystemManager& manager = *GetParticleSystemManager();
    manager.jobScheduler = &effects.Workers(14);
    manager.jobObserver = [](ParticleSystem& system) {
        if (system.GetRuntimeState().culled)
            s_CulledJobs.fetch_add(1, std::memory_order_relaxed);
    };
    effects.Frame();
    s_CulledJobs = 0;
    for (auto _ : state)
        effects.Frame();
    manager.jobObserver = nullptr;
    state.counters["culled jobs"] = static_cast<double>(s_CulledJobs.load());
    state.counters["listed"] = static_cast<double>(manager.activeSystems.size());
}
BENCHMARK(BM_FrameWithCulledSystems)->Unit(benchmark::kMicrosecond)->UseRealTime();
} // namespace
