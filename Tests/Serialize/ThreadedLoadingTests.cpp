#include "Runtime/Foundation/Threads/EngineThread.h"
#include "Runtime/Objects/LoadAwakeQueue.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Serialize/DeletionBatch.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Tools/Fixtures/SampleScene.h"
#include "Tools/Fixtures/SerializedFileFixtures.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Tests/Support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace
{
// Every look at the clock is one millisecond later than the one before.
std::atomic<int64_t> g_ClockTicks{0};
double SteppingClock()
{
    return static_cast<double>(++g_ClockTicks) * 0.001;
}
// The waiting loading thread parks in its pause until the main thread lets it look again, so
// that it never takes the integration mutex in the middle of a frame the test counts.
std::atomic<bool> g_LoaderPaused{false};
std::atomic<bool> g_LoaderMayLook{true};
void YieldInsteadOfSleeping(double)
{
    g_LoaderPaused = true;
    while (!g_LoaderMayLook.load())
        std::this_thread::yield();
}
constexpr IntegrationTiming kTestTiming = {&SteppingClock, &YieldInsteadOfSleeping};

std::vector<uint8_t> WriteSampleAssets(int count)
{
    std::vector<SampleAsset*> assets;
    SerializedFileWriter writer;
    for (int i = 0; i < count; ++i)
    {
        SampleAsset* asset = new SampleAsset(kMemBaseObject, ObjectCreationMode::Default);
        asset->SetInstanceID(-3001 - 2 * i);
        asset->m_Name = "Asset " + std::to_string(i);
        asset->m_Values = {i};
        writer.AddObject(i + 1, *asset);
        assets.push_back(asset);
    }
    std::vector<uint8_t> bytes = writer.Write();
    for (SampleAsset* asset : assets)
        delete asset;
    return bytes;
}

// Runs the function on an engine thread from construction until Join.
template <class Function>
class LoadingThread
{
public:
    explicit LoadingThread(Function function) : m_Function(std::move(function))
    {
        m_Thread.Run(
            [](void* self) -> void* {
                static_cast<LoadingThread*>(self)->m_Function();
                return nullptr;
            },
            this);
    }
    ~LoadingThread() { Join(); }
    void Join()
    {
        if (m_Thread.HasThread())
            m_Thread.WaitForExit(false);
    }

private:
    Function m_Function;
    EngineThread m_Thread;
};

void SpinUntil(const std::atomic<bool>& flag)
{
    while (!flag.load())
        std::this_thread::yield();
}

class ThreadedLoading : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fresh manager with its hooks installed: a fixture elsewhere in this binary uninstalls them.
        CleanupPersistentManager();
        InitPersistentManager();
        GetPersistentManager().SetIntegrationTiming(kTestTiming);
        SampleAsset::s_LoadingThreadAwakeHook = nullptr;
        g_LoaderPaused = false;
        g_LoaderMayLook = true;
    }
    void TearDown() override
    {
        SampleAsset::s_LoadingThreadAwakeHook = nullptr;
        PersistentManager& manager = GetPersistentManager();
        manager.IntegrateAllThreadedObjects();
        for (const std::string& path : m_Paths)
        {
            InstanceIDSet loaded;
            manager.GetLoadedInstanceIDsOfFile(path, loaded);
            for (int32_t id : loaded)
                DeleteObject(FindObjectByInstanceID(id));
            manager.CloseFile(path);
        }
    }

    std::string Write(const std::string& name, const std::vector<uint8_t>& bytes)
    {
        m_Directory.WriteFile(name, std::string(bytes.begin(), bytes.end()));
        m_Paths.push_back(m_Directory / name);
        return m_Paths.back();
    }
    static int32_t IDOf(const std::string& path, int32_t localID)
    {
        return GetPersistentManager().GetInstanceIDFromPathAndFileID(path, localID);
    }
    static SampleAsset* Registered(int32_t instanceID)
    {
        return static_cast<SampleAsset*>(FindObjectByInstanceIDLocked(instanceID));
    }

    TemporaryDirectory m_Directory;
    std::vector<std::string> m_Paths;
};
} // namespace

TEST(LoadProgress, StepsReachMaxProgressAndAnEmptyLoadReportsDone)
{
    float reported = -1.0f;
    LoadProgress empty{&reported, 0.9f, 0.0f, 0.0f};
    StepLoadProgress(empty);
    EXPECT_EQ(reported, 1.0f);

    LoadProgress progress{&reported, 0.9f, 4.0f, 0.0f};
    for (float expected : {0.225f, 0.45f, 0.675f, 0.9f, 0.9f})
    {
        StepLoadProgress(progress);
        EXPECT_FLOAT_EQ(reported, expected);
    }
    EXPECT_EQ(progress.done, 4.0f);
}

TEST_F(ThreadedLoading, AFileReadOnTheLoadingThreadIsIntegratedInQueueOrderWithinEachFramesBudget)
{
    constexpr int kCount = 10;
    const std::string path = Write("sharedassets0.assets", WriteSampleAssets(kCount));
    PersistentManager& manager = GetPersistentManager();
    float reported = 0.0f;
    LoadProgress progress{&reported, 0.9f, 0.0f, 0.0f};
    g_LoaderMayLook = false;
    LoadingThread loader([&] {
        manager.LoadFileCompletelyThreaded(path, nullptr, nullptr, -1, false, &progress);
        manager.WaitUntilIntegrated();
    });
    SpinUntil(g_LoaderPaused);

    // Read and awakened on the loading thread, but invisible until integrated.
    EXPECT_EQ(progress.total, static_cast<float>(kCount));
    EXPECT_FLOAT_EQ(reported, 0.9f);
    EXPECT_TRUE(manager.HasObjectsToIntegrate());
    for (int32_t local = 1; local <= kCount; ++local)
        EXPECT_EQ(Registered(IDOf(path, local)), nullptr);

    // A negative budget takes one object; 2.5 ms of a clock that moves 1 ms per look takes three.
    std::vector<int> integratedPerFrame;
    int integrated = 0;
    for (double budget : {-1.0, 0.0025, 0.0025, 0.0025, 0.0025})
    {
        manager.IntegrateThreadedObjects(budget);
        int now = 0;
        while (now < kCount && Registered(IDOf(path, now + 1)) != nullptr)
            ++now;
        integratedPerFrame.push_back(now - integrated);
        integrated = now;
    }
    EXPECT_EQ(integratedPerFrame, (std::vector<int>{1, 3, 3, 3, 0}));
    g_LoaderMayLook = true;
    loader.Join();
    EXPECT_FALSE(manager.IsIntegrationAllowed());
    for (int32_t local = 1; local <= kCount; ++local)
    {
        SampleAsset* asset = Registered(IDOf(path, local));
        ASSERT_NE(asset, nullptr);
        EXPECT_EQ(asset->m_Values, (std::vector<int32_t>{local - 1}));
        EXPECT_TRUE(asset->IsPersistent());
        EXPECT_EQ(asset->m_LoadingThreadAwakeCount, 1);
        EXPECT_EQ(asset->m_AwakeCount, 1);
        EXPECT_EQ(asset->m_LastAwakeMode, AwakeMode::LoadedOnLoadingThread);
    }
}

TEST_F(ThreadedLoading, ReferencesResolvedOnTheLoadingThreadAreReadOnceAndSkippedByTheListThatNamesThem)
{
    const std::string path = Write("sharedassets1.assets", WriteSampleHierarchy());
    PersistentManager& manager = GetPersistentManager();
    const int32_t rootID = IDOf(path, 1);
    const int32_t leftID = IDOf(path, 2);
    const int32_t rightID = IDOf(path, 3);
    const int32_t ids[] = {leftID, rootID, rightID, 0, 999998};
    SampleAsset::s_LoadingThreadAwakeHook = [](SampleAsset& asset) {
        asset.m_ResolvedFather = ResolveInstanceIDThreadSafe(asset.m_Father.GetInstanceID());
    };
    float reported = 0.0f;
    LoadProgress progress{&reported, 0.9f, 5.0f, 0.0f};
    std::atomic<bool> loaded{false};
    LoadingThread loader([&] {
        manager.LoadObjectsThreaded(ids, 5, &progress);
        loaded = true;
    });
    loader.Join();

    // Every listed ID is a step, read, skipped or unknown alike.
    EXPECT_EQ(progress.done, 5.0f);
    EXPECT_FLOAT_EQ(reported, 0.9f);
    // Without a loading thread waiting, a frame takes nothing.
    manager.IntegrateThreadedObjects(1000.0);
    EXPECT_EQ(Registered(rootID), nullptr);
    manager.IntegrateAllThreadedObjects();
    EXPECT_FALSE(manager.HasObjectsToIntegrate());

    SampleAsset* root = Registered(rootID);
    SampleAsset* left = Registered(leftID);
    SampleAsset* right = Registered(rightID);
    ASSERT_NE(root, nullptr);
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    EXPECT_EQ(left->m_ResolvedFather, root);
    EXPECT_EQ(right->m_ResolvedFather, root);
    EXPECT_EQ(root->m_ResolvedFather, nullptr);
    for (SampleAsset* asset : {root, left, right})
    {
        EXPECT_EQ(asset->m_LoadingThreadAwakeCount, 1) << asset->m_Name;
        EXPECT_EQ(asset->m_AwakeCount, 1) << asset->m_Name;
        EXPECT_EQ(asset->m_LastAwakeMode, AwakeMode::LoadedOnLoadingThread);
    }
}

TEST_F(ThreadedLoading, AnUnfinishedHeadStallsTheFrameAndIsNeverReadTwice)
{
    const std::string path = Write("sharedassets2.assets", WriteSampleHierarchy());
    PersistentManager& manager = GetPersistentManager();
    const int32_t rootID = IDOf(path, 1);
    static std::atomic<bool> s_Entered;
    static std::atomic<bool> s_Release;
    static Object* s_LoadedWhileReading;
    s_Entered = false;
    s_Release = false;
    s_LoadedWhileReading = reinterpret_cast<Object*>(1);
    SampleAsset::s_LoadingThreadAwakeHook = [](SampleAsset& asset) {
        // The thread that holds the read may ask for it on demand: it must not get a second copy.
        s_LoadedWhileReading = GetPersistentManager().LoadObject(asset.GetInstanceID());
        s_Entered = true;
        SpinUntil(s_Release);
    };
    ConsoleCapture console;
    LoadingThread reader([&] { manager.LoadObjectsThreaded(&rootID, 1, nullptr); });
    SpinUntil(s_Entered);
    g_LoaderMayLook = false;
    LoadingThread waiter([&] { manager.WaitUntilIntegrated(); });
    SpinUntil(g_LoaderPaused);

    manager.IntegrateThreadedObjects(1000.0);
    EXPECT_TRUE(console.Contains("Stalling Integration because ThreadAwake for object is not completed"));
    EXPECT_TRUE(console.Contains("Internal thread activation error. Activating object that has not been fully "
                                 "thread loaded."));
    EXPECT_EQ(s_LoadedWhileReading, nullptr);
    EXPECT_EQ(Registered(rootID), nullptr);

    s_Release = true;
    reader.Join();
    manager.IntegrateThreadedObjects(1000.0);
    g_LoaderMayLook = true;
    waiter.Join();
    SampleAsset* root = Registered(rootID);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->m_LoadingThreadAwakeCount, 1);
    EXPECT_EQ(root->m_AwakeCount, 1);
}

TEST_F(ThreadedLoading, ALevelWithPreallocatedIDsIsExtractedAndAwakenedGroupByGroup)
{
    const std::string assets = Write("sharedassets3.assets", WriteSampleHierarchy());
    const std::string level = Write("level0", WriteSampleScene());
    PersistentManager& manager = GetPersistentManager();
    const int32_t rootID = IDOf(assets, 1);
    const int32_t highest = manager.GetRemapper().GetHighestMappedInstanceID() + 4;
    const int32_t localIDs[] = {1, 2, 3, 4};
    int32_t levelIDs[4] = {};
    // Filled on the loading thread and used on the main one: not short-lived memory.
    LoadAwakeQueue queue(kMemSerialization);
    LoadingThread loader([&] {
        manager.LoadFileCompletelyThreaded(assets, nullptr, nullptr, -1, false, nullptr);
        manager.LoadFileCompletelyThreaded(level, localIDs, levelIDs, 4, true, nullptr);
        manager.Lock();
        manager.ExtractAwakeQueue(queue);
        manager.Unlock();
    });
    loader.Join();

    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(levelIDs[i], highest + 2 + 2 * localIDs[i]);
    // The range is gone: the level's IDs lead back to no file.
    std::string path;
    int32_t local = 0;
    EXPECT_FALSE(manager.InstanceIDToPathAndLocalID(levelIDs[0], path, local));
    EXPECT_FALSE(manager.HasObjectsToIntegrate());
    EXPECT_EQ(queue.GetGroup(LoadAwakeQueue::kAssetsGroup).size(), 3u);
    EXPECT_EQ(queue.GetGroup(LoadAwakeQueue::kGameObjectsAndComponentsGroup).size(), 4u);
    EXPECT_EQ(FindObjectByInstanceIDLocked(levelIDs[0]), nullptr);

    RegisterLoadedObjectIDs(queue);
    for (int i = 0; i < 4; ++i)
    {
        Object* object = FindObjectByInstanceIDLocked(levelIDs[i]);
        ASSERT_NE(object, nullptr);
        EXPECT_FALSE(object->IsPersistent());
    }
    SampleAsset* root = Registered(rootID);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->m_AwakeCount, 0);
    queue.AwakeGroup(LoadAwakeQueue::kAssetsGroup, AwakeMode::LoadedOnLoadingThread);
    EXPECT_EQ(root->m_AwakeCount, 1);
    EXPECT_EQ(root->m_LastAwakeMode, AwakeMode::LoadedOnLoadingThread);
    queue.AwakeGroup(LoadAwakeQueue::kGameObjectsAndComponentsGroup, AwakeMode::LoadedOnLoadingThread);
    GameObject* levelRoot = static_cast<GameObject*>(FindObjectByInstanceIDLocked(levelIDs[0]));
    EXPECT_EQ(levelRoot->GetName(), "Root");

    // Level objects belong to no file: they are removed here by their IDs.
    for (int i : {3, 2, 0, 1})
        DeleteObject(FindObjectByInstanceIDLocked(levelIDs[i]));
}

TEST_F(ThreadedLoading, LoadsRacingFromTwoLoadingThreadsAndTheMainThreadMakeOneObjectPerID)
{
    constexpr int kCount = 64;
    const std::string path = Write("sharedassets4.assets", WriteSampleAssets(kCount));
    PersistentManager& manager = GetPersistentManager();
    std::vector<int32_t> ids;
    for (int32_t local = 1; local <= kCount; ++local)
        ids.push_back(IDOf(path, local));
    std::vector<int32_t> reversed(ids.rbegin(), ids.rend());

    LoadingThread first([&] { manager.LoadObjectsThreaded(ids.data(), kCount, nullptr); });
    LoadingThread second([&] { manager.LoadObjectsThreaded(reversed.data(), kCount, nullptr); });
    std::vector<Object*> onMain;
    for (int i = 0; i < kCount; i += 3)
        onMain.push_back(DereferenceInstanceID(ids[i]));
    first.Join();
    second.Join();
    manager.IntegrateAllThreadedObjects();

    for (int i = 0; i < kCount; ++i)
    {
        SampleAsset* asset = Registered(ids[i]);
        ASSERT_NE(asset, nullptr);
        if (i % 3 == 0)
        {
            EXPECT_EQ(onMain[i / 3], asset);
        }
        // Read on exactly one thread, awakened exactly once.
        EXPECT_EQ(asset->m_AwakeCount, 1) << i;
        EXPECT_LE(asset->m_LoadingThreadAwakeCount, 1) << i;
    }
    int named = 0;
    {
        ObjectRegistryAutoLock lock;
        for (const auto& [id, object] : *GetInstanceIDMap())
        {
            if (object->GetClassID() == SampleAsset::kClassID)
                named += static_cast<SampleAsset*>(object)->m_Name.rfind("Asset ", 0) == 0 ? 1 : 0;
        }
    }
    EXPECT_EQ(named, kCount);
}

TEST(DeletionBatch, DeletesEveryEntryInOneLockedPassAndSkipsNulls)
{
    DeletionBatch batch = CreateDeletionBatch(3);
    ASSERT_NE(batch.objects, nullptr);
    EXPECT_EQ(batch.count, 0);
    SampleAsset* first = NewEngineObject<SampleAsset>(AwakeMode::CreatedFromCode, kMemBaseObject);
    SampleAsset* second = NewEngineObject<SampleAsset>(AwakeMode::CreatedFromCode, kMemBaseObject);
    const int32_t ids[] = {first->GetInstanceID(), second->GetInstanceID()};
    batch.objects[batch.count++] = first;
    batch.objects[batch.count++] = nullptr;
    batch.objects[batch.count++] = second;
    RunDeletionBatch(batch);
    for (int32_t id : ids)
        EXPECT_EQ(FindObjectByInstanceIDLocked(id), nullptr);
    EXPECT_EQ(batch.objects, nullptr);
    EXPECT_EQ(batch.count, 0);
}
