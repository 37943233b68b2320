// The headless sample's frame as the program runs it (shell, display link, player loop, present
// into the offscreen back buffer), with no script that does work per frame: the main thread's
// processor time from one frame's start to the next, against a budget of 0.1 ms. The application
// runs in a child process, as a run of the program ends its process.
#include "Benchmarks/Sample/HeadlessPlayerRun.h"
#include "Classes/KestoAppController.h"
#include "Classes/KestoEngineInterface.h"
#include "Classes/KestoShell.h"
#include "Classes/KestoShellOptions.h"
#include "Game/Sample/RegisterSample.h"
#include "Kits/Host/HostApplication.h"
#include "Kits/Host/HostDevice.h"
#include "Kits/Host/HostDisplayLink.h"
#include "Kits/Host/HostGLContext.h"
#include "Kits/Host/HostNotificationCenter.h"
#include "Kits/Host/HostRunLoop.h"
#include "Runtime/Bindings/InternalCallRegistry.h"
#include "Runtime/Foundation/Memory/MemoryHub.h"
#include "Runtime/Gfx/GLES/AppShellGLES.h"
#include "Runtime/Mono/InternalCallRegistration.h"
#include "Runtime/Mono/ScriptingBackend.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Tools/Fixtures/SampleLevel.h"
#include "Tests/Sample/SampleApplicationData.h"

#include <benchmark/benchmark.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{
constexpr int kWarmUpFrames = 20;
constexpr int kMeasuredFrames = 2000;
constexpr double kBudgetMs = 0.1;

double ThreadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
}

std::vector<double> s_FrameStarts;
int64_t s_Allocations = 0;

void CountAllocation(size_t, MemoryLabel)
{
    ++s_Allocations;
}

void RecordFrameStart(PlayerLoopStep step)
{
    if (step != PlayerLoopStep::UpdateProceduralTextures)
        return;
    if (s_FrameStarts.size() == kWarmUpFrames)
        SetAllocationObserver(&CountAllocation);
    if (s_FrameStarts.size() == kWarmUpFrames + kMeasuredFrames)
        SetAllocationObserver(nullptr);
    if (s_FrameStarts.size() < s_FrameStarts.capacity())
        s_FrameStarts.push_back(ThreadCpuMs());
}

struct FrameFigures
{
    double medianMs;
    double meanMs;
    double allocationsPerFrame;
};

// The whole program in this (child) process on a manual clock, so frames follow each other
// without waiting; answers the figures of the measured frames.
FrameFigures RunSample(const std::string& folder)
{
    const std::string frames = std::to_string(kWarmUpFrames + kMeasuredFrames + 2);
    std::vector<const char*> argv = {"kesto-player", "-app", folder.c_str(), "-headless", "-frames", frames.c_str()};
    s_FrameStarts.reserve(kWarmUpFrames + kMeasuredFrames + 1);
    if (!RunHeadlessPlayer(argv, &RecordFrameStart))
        return {};

    std::vector<double> costs;
    for (size_t i = kWarmUpFrames + 1; i < s_FrameStarts.size(); ++i)
        costs.push_back(s_FrameStarts[i] - s_FrameStarts[i - 1]);
    if (costs.empty())
        return {};
    double total = 0.0;
    for (double cost : costs)
        total += cost;
    std::sort(costs.begin(), costs.end());
    return {costs[costs.size() / 2], total / static_cast<double>(costs.size()),
            static_cast<double>(s_Allocations) / static_cast<double>(costs.size())};
}

void BM_HeadlessSampleFrame(benchmark::State& state)
{
    char pattern[] = "/tmp/kesto-sample-frame-XXXXXX";
    if (mkdtemp(pattern) == nullptr)
    {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::string folder = pattern;
    std::filesystem::create_directories(folder + "/Data");
    const std::vector<uint8_t> mainData = WriteSampleScriptsMainData(0);
    const std::vector<uint8_t> shared = WriteSharedAssets(false, "", 0);
    std::ofstream(folder + "/Data/mainData", std::ios::binary)
        .write(reinterpret_cast<const char*>(mainData.data()), static_cast<std::streamsize>(mainData.size()));
    std::ofstream(folder + "/Data/sharedassets0.assets", std::ios::binary)
        .write(reinterpret_cast<const char*>(shared.data()), static_cast<std::streamsize>(shared.size()));

    FrameFigures figures{};
    for (auto _ : state)
        if (!MeasureInChildProcess([&] { return RunSample(folder); }, figures))
            state.SkipWithError("the sample run gave no figures");
    std::filesystem::remove_all(folder);
    state.counters["frame_cpu_ms_median"] = figures.medianMs;
    state.counters["frame_cpu_ms_mean"] = figures.meanMs;
    state.counters["budget_over_median"] = figures.medianMs > 0.0 ? kBudgetMs / figures.medianMs : 0.0;
    state.counters["allocations_per_frame"] = figures.allocationsPerFrame;
}
BENCHMARK(BM_HeadlessSampleFrame)->Unit(benchmark::kMillisecond)->Iterations(1);
} // namespace
