// The job scheduler's cost per job (empty jobs, so only scheduling is measured) and the
// scaling of an embarrassingly parallel batch from no workers to all of them, against the
// same batch run serially on the calling thread in the same run.

#include "Runtime/Foundation/Jobs/JobScheduler.h"
#include "Runtime/Foundation/Utilities/PlatformServices.h"
#include "Runtime/Player/RuntimeInitialize.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace
{
void* EmptyJob(void* userData)
{
    return userData;
}

// A slice of independent arithmetic, sized so one job is a few tens of microseconds.
struct Slice
{
    uint32_t seed;
    uint32_t iterations;
    double result;
};

void* ComputeSlice(void* userData)
{
    Slice* slice = static_cast<Slice*>(userData);
    double accumulator = 0.0;
    uint32_t x = slice->seed;
    for (uint32_t i = 0; i < slice->iterations; ++i)
    {
        x = x * 1664525u + 1013904223u;
        accumulator += std::sqrt(static_cast<double>(x & 0xFFFF) + 1.0);
    }
    slice->result = accumulator;
    return nullptr;
}

constexpr int kBatchJobs = 512;
constexpr uint32_t kSliceIterations = 20000;

std::vector<Slice> MakeSlices()
{
    std::vector<Slice> slices(kBatchJobs);
    for (int i = 0; i < kBatchJobs; ++i)
        slices[i] = Slice{static_cast<uint32_t>(i) * 2654435761u, kSliceIterations, 0.0};
    return slices;
}

int MaxWorkers()
{
    return JobWorkerCountForProcessors(QueryProcessorCount());
}

// Scheduling overhead: reserve, submit N empty jobs, wait.
void BM_JobOverhead(benchmark::State& state)
{
    const int workers = static_cast<int>(state.range(0));
    const int jobs = static_cast<int>(state.range(1));
    JobScheduler scheduler(workers, kJobSchedulerGroupCount, -1);
    for (auto _ : state)
    {
        const int group = scheduler.BeginGroup(jobs);
        for (int i = 0; i < jobs; ++i)
            scheduler.SubmitJob(group, EmptyJob, nullptr, nullptr);
        scheduler.WaitForGroup(group);
    }
    state.SetItemsProcessed(state.iterations() * jobs);
    state.counters["ns_per_job"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * jobs,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void OverheadArguments(benchmark::internal::Benchmark* benchmark)
{
    for (const int jobs : {16, 256, 4096})
    {
        benchmark->Args({0, jobs});
        if (MaxWorkers() >= 1)
            benchmark->Args({MaxWorkers(), jobs});
    }
}

void BM_SerialBatch(benchmark::State& state)
{
    std::vector<Slice> slices = MakeSlices();
    for (auto _ : state)
    {
        for (Slice& slice : slices)
            ComputeSlice(&slice);
        benchmark::DoNotOptimize(slices.data());
    }
    state.SetItemsProcessed(state.iterations() * kBatchJobs);
}

void BM_ParallelBatch(benchmark::State& state)
{
    const int workers = static_cast<int>(state.range(0));
    JobScheduler scheduler(workers, kJobSchedulerGroupCount, -1);
    std::vector<Slice> slices = MakeSlices();
    for (auto _ : state)
    {
        const int group = scheduler.BeginGroup(kBatchJobs);
        for (Slice& slice : slices)
            scheduler.SubmitJob(group, ComputeSlice, &slice, nullptr);
        scheduler.WaitForGroup(group);
        benchmark::DoNotOptimize(slices.data());
    }
    state.SetItemsProcessed(state.iterations() * kBatchJobs);
    state.counters["threads"] = workers + 1;
}

// A frame's worth of short jobs, frame after frame, as the particle frame hands its runs of
// systems to the workers: about 56 jobs of some 15 microseconds, so each frame's gain depends on
// workers being at hand within microseconds of the frame's first job.
constexpr int kFrameJobs = 56;
constexpr uint32_t kFrameSliceIterations = 6000;

void BM_ShortJobFrames(benchmark::State& state)
{
    const int workers = static_cast<int>(state.range(0));
    JobScheduler scheduler(workers, kJobSchedulerGroupCount, -1);
    std::vector<Slice> slices = MakeSlices();
    slices.resize(kFrameJobs);
    for (Slice& slice : slices)
        slice.iterations = kFrameSliceIterations;
    for (auto _ : state)
    {
        const int group = scheduler.BeginGroup(kFrameJobs);
        for (Slice& slice : slices)
            scheduler.SubmitJob(group, ComputeSlice, &slice, nullptr);
        scheduler.WaitForGroup(group);
        benchmark::DoNotOptimize(slices.data());
    }
    state.counters["threads"] = workers + 1;
}

void FrameArguments(benchmark::internal::Benchmark* benchmark)
{
    for (const int workers : {0, 1, 7, MaxWorkers()})
    {
        if (workers <= MaxWorkers())
            benchmark->Arg(workers);
    }
}

void ScalingArguments(benchmark::internal::Benchmark* benchmark)
{
    for (int workers = 0; workers <= MaxWorkers(); ++workers)
        benchmark->Arg(workers);
}
} // namespace

BENCHMARK(BM_JobOverhead)->Apply(OverheadArguments)->ArgNames({"workers", "jobs"})->UseRealTime();
BENCHMARK(BM_SerialBatch)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ParallelBatch)->Apply(ScalingArguments)->ArgName("workers")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ShortJobFrames)->Apply(FrameArguments)->ArgName("workers")->Unit(benchmark::kMicrosecond)->UseRealTime();

// Workers need the engine's memory manager for their per-thread allocators.
