// Both passes of a frame over 1,000 animators, each playing a two-state controller whose clips
// animate 10 curves (two positions and a rotation below the animator): the manager's update
// with the job scheduler's workers (passes_workers_ms) and with every job on the main thread
// (passes_inline_ms) against the same steps called back to back (back_to_back_ms), with the
// allocations both passes make counted once the manager's lists have grown. The targets: no
// allocations; inline_vs_back_to_back at most 1.3; workers_vs_inline below 1 with workers.
#include "Modules/Animator/AnimatorClasses.h"
#include "Runtime/Foundation/Jobs/JobScheduler.h"
#include "Runtime/Foundation/Memory/MemoryHub.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/MessageTables.h"
#include "Runtime/Objects/Transform.h"
#include "Tests/Animator/AnimatorCrowdFixture.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace
{
constexpr int kAnimators = 1000;
constexpr float kStep = 1.0f / 60.0f;
uint64_t s_Allocations = 0;

void CountAllocation(size_t, MemoryLabel)
{
    ++s_Allocations;
}

double Seconds(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void EnsureEngine()
{
    static bool started = false;
    if (started)
        return;
    CreateMessageTables();
    InitializeManagerClassIDs();
    ClassRegistry::RunInitializeClassCallbacks();
    BuildMessageTables();
    started = true;
}

struct Crowd : animatorcrowdfixture::AnimatorCrowd
{
    Crowd() : AnimatorCrowd((EnsureEngine(), kAnimators)) {}

    void Passes() { Update(kStep); }

    void BackToBack()
    {
        for (Animator* animator : animators)
            animator->GetRuntime()->input->m_DeltaTime = kStep;
        for (Animator* animator : animators)
            animator->PassOneJob();
        for (Animator* animator : animators)
            animator->FireEvents();
        for (Animator* animator : animators)
            animator->ApplyRootMotion();
        for (Animator* animator : animators)
            animator->SetPassTwoRequests(false, true);
        for (Animator* animator : animators)
            animator->WriteOutput();
        for (Animator* animator : animators)
            animator->MainThreadWrite(kStep);
    }
};

template <class Work>
double BestOf(int runs, Work&& work)
{
    double best = 1e30;
    for (int i = 0; i < runs; ++i)
    {
        const auto start = std::chrono::steady_clock::now();
        work();
        best = std::min(best, Seconds(start));
    }
    return best;
}

void BM_AnimatorPasses(benchmark::State& state)
{
    Crowd crowd;
    crowd.Passes();
    double workers = 0.0, inline_ = 0.0, backToBack = 0.0;
    int32_t workerCount = 0;
    for (auto _ : state)
    {
        CreateJobScheduler();
        workerCount = GetJobScheduler() != nullptr ? GetJobScheduler()->GetWorkerCount() : 0;
        crowd.Passes();
        workers = BestOf(5, [&] { crowd.Passes(); });
        s_Allocations = 0;
        SetAllocationObserver(&CountAllocation);
        crowd.Passes();
        SetAllocationObserver(nullptr);
        DestroyJobScheduler();
        inline_ = BestOf(5, [&] { crowd.Passes(); });
        backToBack = BestOf(5, [&] { crowd.BackToBack(); });
    }
    state.counters["workers"] = workerCount;
    state.counters["allocations"] = static_cast<double>(s_Allocations);
    state.counters["passes_workers_ms"] = workers * 1e3;
    state.counters["passes_inline_ms"] = inline_ * 1e3;
    state.counters["back_to_back_ms"] = backToBack * 1e3;
    state.counters["inline_vs_back_to_back"] = inline_ / backToBack;
    state.counters["workers_vs_inline"] = workers / inline_;
}
} // namespace

BENCHMARK(BM_AnimatorPasses)->Iterations(1)->Unit(benchmark::kMillisecond);
