// A level's worth of small objects read on a loading thread and integrated on the main thread:
// the whole load in objects per second, and the main thread's share of it per object, which is
// what a frame pays while a level streams in.
#include "Runtime/Foundation/Files/FileUtilities.h"
#include "Runtime/Foundation/Threads/EngineThread.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Serialize/DeletionBatch.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Tools/Fixtures/SampleAsset.h"
#include "Tools/Fixtures/SerializedFileFixtures.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
constexpr int kObjectCount = 10000;

std::vector<uint8_t> WriteSmallAssets(int count)
{
    std::vector<SampleAsset*> assets;
    SerializedFileWriter writer;
    for (int i = 0; i < count; ++i)
    {
        SampleAsset* asset = new SampleAsset(kMemBaseObject, ObjectCreationMode::Default);
        // Stand-in IDs: the writer only needs them to tell the objects apart.
        asset->SetInstanceID(-3001 - 2 * i);
        asset->m_Name = "Asset " + std::to_string(i);
        asset->m_LocalPosition = Vector3f(float(i), 1.0f, 2.0f);
        asset->m_Values = {i, i + 1};
        writer.AddObject(i + 1, *asset);
        assets.push_back(asset);
    }
    std::vector<uint8_t> bytes = writer.Write();
    for (SampleAsset* asset : assets)
        delete asset;
    return bytes;
}

// The file written once under a fresh temporary folder, and a persistent manager for the
// run when the program has none; both removed when the benchmark ends.
class LevelFile
{
public:
    explicit LevelFile(int count)
    {
        SampleAsset::Register();
        if (GetPersistentManagerPtr() == nullptr)
        {
            InitPersistentManager();
            m_OwnsManager = true;
        }
        const char* root = std::getenv("TMPDIR");
        std::string pattern = std::string(root != nullptr && *root != '\0' ? root : "/tmp") + "/kesto-bench-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr)
            return;
        m_Directory = pattern;
        m_Path = m_Directory + "/sharedassets0.assets";
        const std::vector<uint8_t> bytes = WriteSmallAssets(count);
        if (!WriteBytesToFile(bytes.data(), static_cast<int32_t>(bytes.size()), m_Path))
            m_Path.clear();
    }
    ~LevelFile()
    {
        if (GetPersistentManagerPtr() != nullptr && !m_Path.empty())
            GetPersistentManager().CloseFile(m_Path);
        if (m_OwnsManager)
            CleanupPersistentManager();
        std::error_code ignored;
        if (!m_Directory.empty())
            std::filesystem::remove_all(m_Directory, ignored);
    }
    LevelFile(const LevelFile&) = delete;
    LevelFile& operator=(const LevelFile&) = delete;

    const std::string& Path() const { return m_Path; }

private:
    std::string m_Directory;
    std::string m_Path;
    bool m_OwnsManager = false;
};

// Reads every object of the file on an engine thread and returns once the thread is done.
void ReadOnLoadingThread(const std::string& path)
{
    EngineThread thread;
    thread.Run(
        [](void* userData) -> void* {
            GetPersistentManager().LoadFileCompletelyThreaded(*static_cast<const std::string*>(userData), nullptr,
                                                              nullptr, -1, false, nullptr);
            return nullptr;
        },
        const_cast<std::string*>(&path));
    thread.WaitForExit(false);
}

// Destroys what the file produced in one pass and closes it, so the next read starts cold.
void UnloadFile(const std::string& path)
{
    PersistentManager& manager = GetPersistentManager();
    InstanceIDSet loaded;
    manager.GetLoadedInstanceIDsOfFile(path, loaded);
    DeletionBatch batch = CreateDeletionBatch(static_cast<int32_t>(loaded.size()));
    for (int32_t id : loaded)
        batch.objects[batch.count++] = FindObjectByInstanceID(id);
    RunDeletionBatch(batch);
    manager.CloseFile(path);
}

// Every object of the file is in the instance-ID map: nothing was left in the queue.
bool IsFullyIntegrated(const std::string& path)
{
    PersistentManager& manager = GetPersistentManager();
    for (int32_t local = 1; local <= kObjectCount; ++local)
    {
        if (FindObjectByInstanceIDLocked(manager.GetInstanceIDFromPathAndFileID(path, local)) == nullptr)
            return false;
    }
    return !manager.HasObjectsToIntegrate();
}

void ReportIntegration(benchmark::State& state, double integrationSeconds)
{
    const double objects = double(state.iterations()) * kObjectCount;
    state.SetItemsProcessed(int64_t(objects));
    state.counters["integrate_ns_per_object"] = objects > 0.0 ? integrationSeconds * 1e9 / objects : 0.0;
}

// The whole load: loading-thread read plus main-thread integration.
void BM_ThreadedLoadAndIntegrate(benchmark::State& state)
{
    LevelFile file(kObjectCount);
    if (file.Path().empty())
    {
        state.SkipWithError("could not write the level file");
        return;
    }
    PersistentManager& manager = GetPersistentManager();
    double integrationSeconds = 0.0;
    for (auto _ : state)
    {
        ReadOnLoadingThread(file.Path());
        const auto start = std::chrono::steady_clock::now();
        manager.IntegrateAllThreadedObjects();
        integrationSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

        state.PauseTiming();
        const bool complete = IsFullyIntegrated(file.Path());
        UnloadFile(file.Path());
        state.ResumeTiming();
        if (!complete)
        {
            state.SkipWithError("the load did not integrate every object");
            break;
        }
    }
    ReportIntegration(state, integrationSeconds);
}
BENCHMARK(BM_ThreadedLoadAndIntegrate)->Unit(benchmark::kMillisecond)->UseRealTime();

// The main thread's share alone: only the integration is timed.
void BM_IntegrateThreadedObjectsOnly(benchmark::State& state)
{
    LevelFile file(kObjectCount);
    if (file.Path().empty())
    {
        state.SkipWithError("could not write the level file");
        return;
    }
    PersistentManager& manager = GetPersistentManager();
    double integrationSeconds = 0.0;
    for (auto _ : state)
    {
        ReadOnLoadingThread(file.Path());
        const auto start = std::chrono::steady_clock::now();
        manager.IntegrateAllThreadedObjects();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        integrationSeconds += seconds;
        state.SetIterationTime(seconds);
        UnloadFile(file.Path());
    }
    ReportIntegration(state, integrationSeconds);
}
BENCHMARK(BM_IntegrateThreadedObjectsOnly)->Unit(benchmark::kMillisecond)->UseManualTime();
} // namespace
