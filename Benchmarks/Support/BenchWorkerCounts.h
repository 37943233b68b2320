#pragma once
// Frames on a job scheduler compared across worker counts side by side in one run: one scheduler
// per count, made when first asked for, and the counts every such benchmark runs.
#include "Runtime/Foundation/Jobs/JobScheduler.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <map>
#include <memory>

class BenchSchedulers
{
public:
    JobScheduler& Workers(int32_t count)
    {
        std::unique_ptr<JobScheduler>& scheduler = m_Schedulers[count];
        if (!scheduler)
            scheduler = std::make_unique<JobScheduler>(count, kJobSchedulerGroupCount, -1);
        return *scheduler;
    }

private:
    std::map<int32_t, std::unique_ptr<JobScheduler>> m_Schedulers;
};

// 1, 2, 4, 7 and 14 workers, as "workers:N".
inline void BenchWorkerCounts(benchmark::internal::Benchmark* benchmark)
{
    benchmark->ArgName("workers");
    for (const int64_t workers : {1, 2, 4, 7, 14})
        benchmark->Arg(workers);
}
