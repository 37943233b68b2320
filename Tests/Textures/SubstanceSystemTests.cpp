#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Foundation/Threads/ThreadSleep.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Player/RuntimeInitialize.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Serialize/LoadProgress.h"
#include "Runtime/Textures/PackSubstances.h"
#include "Runtime/Textures/SubstanceSystem.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Tools/Fixtures/ProceduralFixtures.h"
#include "Tools/Fixtures/TextureFixtures.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace substance_system_tests
{
using namespace procedural_fixtures;

// A system whose worker never starts: the tests run its passes where they want them.
class SubstanceSystemQueues : public ::testing::Test
{
protected:
    void SetUp() override
    {
        DestroySubstanceSystem();
        CreateSubstanceSystemWithoutWorker();
        proceduralkit::ResetKitCounters();
    }
    void TearDown() override
    {
        m_Assets.DestroyAll();
        DestroySubstanceSystem();
        proceduralkit::SetFailingCall(proceduralkit::KitCall::None);
    }

    SubstanceSystem& System() { return *GetSubstanceSystem(); }

    // Linked in one batch when link is set, so the materials share one kit handle.
    ProceduralAssets& Make(const std::vector<MaterialSpec>& specs, bool link = true)
    {
        m_Assets = MakeProceduralAssets(specs);
        for (ProceduralMaterial* material : m_Assets.materials)
            material->ResolveReferences(false);
        if (link)
            PackSubstances(m_Assets.materials);
        return m_Assets;
    }

    static float TimeValue(ProceduralMaterial& material) { return material.FindInput("$time")->value.scalar[0]; }

    CurrentTextureDevice m_Device;
    ProceduralAssets m_Assets;
};

SubstanceValue Scalar(float x)
{
    SubstanceValue value;
    value.scalar[0] = x;
    return value;
}

TEST_F(SubstanceSystemQueues, OneLinkedMaterialHoldsOneQueuedRequestAndItsQueuedValueIsAppliedBeforeGeneration)
{
    ProceduralMaterial& marble = *Make({{"Marble", "marble", {{112}}}}).materials[0];
    ASSERT_NE(marble.GetSubstanceHandle(), nullptr);
    System().QueueSubstance(marble);
    System().QueueSubstance(marble);
    EXPECT_EQ(System().GetQueuedCount(), 1u);

    System().QueueInputValue(marble, "$time", Scalar(0.25f));
    EXPECT_EQ(TimeValue(marble), 0.0f) << "held with the queued request";
    EXPECT_EQ(System().GetPendingCount(), 0u);
    System().ProcessNextRequest();
    EXPECT_EQ(TimeValue(marble), 0.25f);
    EXPECT_EQ(System().GetQueuedCount(), 0u);
    EXPECT_EQ(System().GetFinishedCount(), 1u);
    EXPECT_EQ(proceduralkit::GetKitCounters().computations, 1);
    System().Update(false);
    EXPECT_EQ(m_Assets.textures[0][0]->GetUploadState(), ProceduralTexture::kStateGenerated);
    EXPECT_EQ(System().GetFinishedCount(), 0u);
}

TEST_F(SubstanceSystemQueues, AValueForALinkedIdleMaterialIsDroppedByTheNextUpdate)
{
    ProceduralMaterial& marble = *Make({{"Marble", "marble", {{112}}}}).materials[0];
    System().QueueInputValue(marble, "$time", Scalar(0.5f));
    System().QueueInputValue(marble, "$time", Scalar(0.75f));
    EXPECT_EQ(System().GetPendingCount(), 1u);
    System().Update(false);
    EXPECT_EQ(System().GetPendingCount(), 0u);
    System().QueueSubstance(marble);
    System().ProcessNextRequest();
    EXPECT_EQ(TimeValue(marble), 0.0f);

    // Unlinked, the value is taken at once; given before a request of the same frame, it goes with it.
    ProceduralAssets unlinked = MakeProceduralAssets({{"Loose", "marble", {{112}}}});
    unlinked.materials[0]->ResolveReferences(false);
    System().QueueInputValue(*unlinked.materials[0], "$time", Scalar(0.5f));
    EXPECT_EQ(TimeValue(*unlinked.materials[0]), 0.5f);
    System().QueueInputValue(marble, "$time", Scalar(0.125f));
    System().QueueSubstance(marble);
    System().ProcessNextRequest();
    EXPECT_EQ(TimeValue(marble), 0.125f);
    unlinked.DestroyAll();
}

TEST_F(SubstanceSystemQueues, AFlushingUpdateIntegratesFinishedRequestsAndDropsQueuedOnesWithoutAnimating)
{
    ProceduralAssets& assets = Make({{"First", "marble", {{112}}}, {"Second", "brick", {{210}}}});
    System().QueueSubstance(*assets.materials[0]);
    System().ProcessNextRequest();
    System().QueueSubstance(*assets.materials[1]);
    ProceduralAssets animated = MakeProceduralAssets({{"Animated", "marble", {{112}}, ProceduralMaterial::kFlagAnimated}});
    ProceduralMaterial& clock = *animated.materials[0];
    clock.ResolveReferences(false);
    System().RegisterAnimatedMaterial(clock);
    ASSERT_TRUE(System().IsAnimated(clock));
    auto* time = static_cast<TimeManager*>(
        ClassRegistry::CreateObject(TimeManager::kClassID, 0, kMemBaseObject, ObjectCreationMode::Default));
    time->ResetTime();
    time->SetTime(5.0);
    SetGlobalManager(kTimeManagerSlot, time);

    System().Update(true);
    EXPECT_EQ(assets.textures[0][0]->GetUploadState(), ProceduralTexture::kStateGenerated);
    EXPECT_EQ(System().GetQueuedCount(), 0u);
    EXPECT_EQ(System().GetFinishedCount(), 0u);
    EXPECT_EQ(TimeValue(clock), 0.0f);
    System().Update(false);
    EXPECT_EQ(TimeValue(clock), 5.0f) << "an unlinked material takes its time value at once";
    SetGlobalManager(kTimeManagerSlot, nullptr);
    DeleteObject(time);
    animated.DestroyAll();
    EXPECT_FALSE(System().IsAnimated(clock));
}

TEST_F(SubstanceSystemQueues, ResourceRecordsBarProcessorsByUsage)
{
    struct Case
    {
        int processors;
        int32_t usage;
        int usable;
    };
    for (const Case c : {Case{6, 2, 3}, Case{4, 2, 2}, Case{1, 2, 1}, Case{6, 1, 1}, Case{6, 0, 32}, Case{6, 7, 32}})
    {
        uint8_t record[proceduralkit::kResourceRecordSize];
        FillSubstanceResourceRecord(record, c.processors, c.usage, 0x0102030405060708ull);
        for (int i = 0; i < 32; ++i)
            EXPECT_EQ(record[4 + i], i < c.usable ? 9 : 1) << c.processors << " " << c.usage << " processor " << i;
        uint64_t budget = 0;
        std::memcpy(&budget, record + 72, 8);
        EXPECT_EQ(budget, 0x0102030405060708ull);
        for (int i : {0, 1, 2, 3, 36, 71, 80, 111})
            EXPECT_EQ(record[i], 0) << i;
    }
}

TEST_F(SubstanceSystemQueues, BudgetFailuresAreLoggedAndRaisingGrowsTheProcessingIndex)
{
    ProceduralMaterial& marble = *Make({{"Marble", "marble", {{112}}}}).materials[0];
    ConsoleCapture console;
    proceduralkit::SetFailingCall(proceduralkit::KitCall::SetResources);
    System().SetMemoryBudget(marble, true, false);
    proceduralkit::SetFailingCall(proceduralkit::KitCall::ApplyResources);
    System().SetMemoryBudget(marble, false, false);
    EXPECT_TRUE(console.Contains("Failed to set substance memory budget"));
    EXPECT_TRUE(console.Contains("Failed to update substance memory budget"));
    System().SetMemoryBudget(marble, true, true);
    EXPECT_EQ(marble.GetProcessingCacheSize(), 1);
}

// The worker blocks inside a generation (in the log sink, on the error a failing kit call gives)
// while the main thread destroys the material's batch partner.
std::atomic<bool> g_InsideGeneration{false};
std::atomic<bool> g_ReleaseGeneration{false};

void BlockInGeneration(const std::string& message, const std::string&, LogType)
{
    if (message.find("Failed to apply substance input") == std::string::npos)
        return;
    g_InsideGeneration = true;
    while (!g_ReleaseGeneration)
        ThreadSleep(0.001);
}

TEST_F(SubstanceSystemQueues, DestroyingABatchPartnerWaitsForTheGenerationInItsHandle)
{
    ProceduralAssets& assets = Make({{"Marble", "marble", {{112}}}, {"Brick", "brick", {{210}}}});
    ASSERT_EQ(assets.materials[0]->GetLinkedSubstance(), assets.materials[1]->GetLinkedSubstance());
    ConsoleCapture console;
    System().QueueSubstance(*assets.materials[0]);
    System().QueueSubstance(*assets.materials[1]);
    g_InsideGeneration = false;
    g_ReleaseGeneration = false;
    SetLogCallback(&BlockInGeneration, true);
    proceduralkit::SetFailingCall(proceduralkit::KitCall::SetInput);
    std::atomic<bool> generated{false};
    std::thread worker([&] {
        System().ProcessNextRequest();
        generated = true;
    });
    while (!g_InsideGeneration)
        ThreadSleep(0.001);
    std::atomic<bool> destroyed{false};
    bool generatedWhenDestroyed = false;
    std::thread destroyer([&] {
        System().OnMaterialDestroyed(*assets.materials[1]);
        generatedWhenDestroyed = generated;
        destroyed = true;
    });
    ThreadSleep(0.05);
    EXPECT_FALSE(destroyed);
    g_ReleaseGeneration = true;
    worker.join();
    destroyer.join();
    SetLogCallback(nullptr, false);
    EXPECT_TRUE(generatedWhenDestroyed);
    EXPECT_TRUE(assets.materials[1]->HasFlag(ProceduralMaterial::kFlagRemoved));
    EXPECT_EQ(System().GetQueuedCount(), 0u) << "the partner's queued request went with it";
    EXPECT_EQ(System().GetFinishedCount(), 1u);
}

TEST_F(SubstanceSystemQueues, BrokenMaterialsAreNeverQueued)
{
    ProceduralMaterial& marble = *Make({{"Marble", "marble", {{112}}}}).materials[0];
    marble.AddFlags(ProceduralMaterial::kFlagBroken);
    System().QueueSubstance(marble);
    System().QueueForLinking(marble);
    System().QueueInputValue(marble, "$time", Scalar(1));
    EXPECT_EQ(System().GetQueuedCount() + System().GetLinkListCount() + System().GetPendingCount(), 0u);
}

// With its worker: a load's materials are linked, generated and uploaded before the wait ends.
TEST(SubstanceSystemWorker, WaitingForALoadsMaterialsReportsProgressUntilTheyAreUploaded)
{
    CurrentTextureDevice device;
    DestroySubstanceSystem();
    CreateSubstanceSystem();
    SubstanceSystem& system = *GetSubstanceSystem();
    system.BeginLoadStamp();
    ProceduralAssets assets = MakeProceduralAssets(
        {{"Marble", "marble", {{112}}, 0, 1}, {"Brick", "brick", {{210}}, 0, 1}});
    for (ProceduralMaterial* material : assets.materials)
    {
        EXPECT_EQ(material->GetLoadStamp(), system.GetLoadStamp());
        material->AwakeOnLoadingThread();
    }
    EXPECT_FALSE(system.IsLoadStampIdle());
    float reported = 0.0f;
    LoadProgress progress{&reported, 0.5f, 0.0f, 0.0f};
    system.WaitUntilIdle(&progress);
    EXPECT_TRUE(system.IsLoadStampIdle());
    EXPECT_EQ(progress.total, 2.0f);
    EXPECT_EQ(progress.done, 2.0f);
    EXPECT_EQ(reported, 0.5f);
    for (const auto& textures : assets.textures)
        EXPECT_EQ(textures[0]->GetUploadState(), ProceduralTexture::kStateGenerated);
    assets.DestroyAll();
    DestroySubstanceSystem();
}
// A process that started the worker and never cleaned the engine up (a test binary, an early
// exit): the run-time's own shutdown joins the worker before it tears memory down, so a worker
// only now starting never meets a memory hub being taken apart.
TEST(SubstanceSystemWorkerDeathTest, TheRuntimesShutdownStopsAWorkerTheEngineLeftRunning)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            DestroySubstanceSystem();
            CreateSubstanceSystem();
            RuntimeCleanup();
            std::_Exit(GetSubstanceSystem() == nullptr ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}
} // namespace substance_system_tests
