// A level of 10,000 or 40,000 objects (game objects with their transforms) and a shared-assets
// file of 10,000 assets loaded asynchronously while the main thread runs frames back to back.
// Reported: the longest main-thread slice of a loading frame (the integration the budget bounds),
// in wall time and in the main thread's own processor time, against the 10 ms budget of the
// loading thread's priority; the frame that activates the level (not bounded: the level's objects
// awaken together); and the frames a load took.
#include "Runtime/Foundation/Files/FileUtilities.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Player/LevelActivation.h"
#include "Runtime/Player/PreloadLevelOperation.h"
#include "Runtime/Player/PreloadManager.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Tools/Fixtures/SampleLevel.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
constexpr int32_t kSharedAssetCount = 10000;

double Now()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The main thread's own time: on a shared machine a frame's wall time also counts the moments
// the thread was not running at all.
double ThreadCpuNow()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

class LevelFiles
{
public:
    explicit LevelFiles(int32_t levelPairs)
    {
        if (GetPersistentManagerPtr() == nullptr)
        {
            ClassRegistry::RunInitializeClassCallbacks();
            InitializeManagerClassIDs();
            InitPersistentManager();
            m_OwnsManager = true;
        }
        const char* root = std::getenv("TMPDIR");
        std::string pattern = std::string(root != nullptr && *root != '\0' ? root : "/tmp") + "/kesto-level-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr)
            return;
        m_Directory = pattern;
        m_LevelPath = m_Directory + "/level0";
        m_SharedPath = m_Directory + "/sharedassets1.assets";
        const std::vector<uint8_t> level = WriteSampleLevel("Bench", levelPairs - 2);
        const std::vector<uint8_t> shared = WritePreloadedAssets(kSharedAssetCount);
        m_Ready = WriteBytesToFile(level.data(), static_cast<int32_t>(level.size()), m_LevelPath) &&
                  WriteBytesToFile(shared.data(), static_cast<int32_t>(shared.size()), m_SharedPath);
    }
    ~LevelFiles()
    {
        StopPreloadManagerThread();
        ReleasePreloadManager();
        if (m_OwnsManager)
            CleanupPersistentManager();
        std::error_code ignored;
        if (!m_Directory.empty())
            std::filesystem::remove_all(m_Directory, ignored);
    }
    LevelFiles(const LevelFiles&) = delete;
    LevelFiles& operator=(const LevelFiles&) = delete;

    bool IsReady() const { return m_Ready; }
    const std::string& LevelPath() const { return m_LevelPath; }
    const std::string& SharedPath() const { return m_SharedPath; }

    // The shared assets go too, so that the next load reads them again.
    void UnloadShared() const
    {
        PersistentManager& manager = GetPersistentManager();
        InstanceIDSet loaded;
        manager.GetLoadedInstanceIDsOfFile(m_SharedPath, loaded);
        for (int32_t id : loaded)
            DeleteObject(FindObjectByInstanceID(id));
        manager.CloseFile(m_SharedPath);
    }

private:
    std::string m_Directory;
    std::string m_LevelPath;
    std::string m_SharedPath;
    bool m_OwnsManager = false;
    bool m_Ready = false;
};

void BM_AsyncLevelLoad(benchmark::State& state)
{
    LevelFiles files(static_cast<int32_t>(state.range(0)));
    if (!files.IsReady())
    {
        state.SkipWithError("the level files could not be written");
        return;
    }
    PreloadManager& preload = GetPreloadManager();
    const double budgetMs = PreloadManager::IntegrationBudgetMilliseconds(preload.GetThread().GetPriority());
    double longestLoadingFrameMs = 0.0;
    double longestLoadingFrameCpuMs = 0.0;
    double activationMs = 0.0;
    double activationCpuMs = 0.0;
    double frames = 0.0;
    // A loaded machine now and then stops the thread within a frame; the median shows the work.
    std::vector<double> activationCpuTimes;
    for (auto _ : state)
    {
        PreloadLevelOperation* operation =
            CreateLevelLoadOperation(files.LevelPath(), files.SharedPath(), 1, LevelLoadMode::Single, false);
        int frameCount = 0;
        while (!operation->IsDone())
        {
            const double start = Now();
            const double cpuStart = ThreadCpuNow();
            preload.FrameStep();
            const double cpuMs = (ThreadCpuNow() - cpuStart) * 1000.0;
            const double elapsedMs = (Now() - start) * 1000.0;
            ++frameCount;
            if (operation->IsDone())
            {
                activationMs = std::max(activationMs, elapsedMs);
                activationCpuMs = std::max(activationCpuMs, cpuMs);
                activationCpuTimes.push_back(cpuMs);
            }
            else
            {
                longestLoadingFrameMs = std::max(longestLoadingFrameMs, elapsedMs);
                longestLoadingFrameCpuMs = std::max(longestLoadingFrameCpuMs, cpuMs);
            }
        }
        frames += frameCount;
        operation->Release();
        state.PauseTiming();
        DestroyPreviousSceneObjects();
        files.UnloadShared();
        state.ResumeTiming();
    }
    state.counters["longest_loading_frame_ms"] = longestLoadingFrameMs;
    state.counters["longest_loading_frame_cpu_ms"] = longestLoadingFrameCpuMs;
    state.counters["budget_ms"] = budgetMs;
    state.counters["activation_frame_ms"] = activationMs;
    state.counters["activation_frame_cpu_ms"] = activationCpuMs;
    if (!activationCpuTimes.empty())
    {
        std::sort(activationCpuTimes.begin(), activationCpuTimes.end());
        state.counters["activation_frame_cpu_ms_median"] = activationCpuTimes[activationCpuTimes.size() / 2];
    }
    state.counters["frames_per_load"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
    state.counters["objects_per_second"] = benchmark::Counter(
        static_cast<double>(2 * state.range(0) + kSharedAssetCount), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_AsyncLevelLoad)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
} // namespace
