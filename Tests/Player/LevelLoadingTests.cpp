#include "Runtime/Foundation/Files/BaseDirectory.h"
#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GlobalCallbacks.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/MessageTables.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Player/BuildSettings.h"
#include "Runtime/Player/LevelActivation.h"
#include "Runtime/Player/LevelLoadingHooks.h"
#include "Runtime/Player/PreloadLevelOperation.h"
#include "Tests/Player/PreloadTestSupport.h"
#include "Tools/Fixtures/SampleLevel.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Tests/Support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace
{
constexpr int32_t kPreloadedAssetCount = 2;

// The seams and callbacks a single activation runs, in order.
std::vector<std::string> g_Steps;

// Which transforms heard "OnLevelWasLoaded", and with which index.
std::vector<std::pair<std::string, int32_t>> g_LevelWasLoaded;
void RecordLevelWasLoaded(Object* receiver, int32_t, const MessagePayload& payload)
{
    GameObject* gameObject = static_cast<Transform*>(receiver)->GetGameObject();
    g_LevelWasLoaded.push_back({gameObject != nullptr ? gameObject->GetName() : "", payload.value.intValue});
    if (g_Steps.empty() || g_Steps.back() != "OnLevelWasLoaded")
        g_Steps.push_back("OnLevelWasLoaded");
}

int g_LightmapMerges = 0;

template <size_t N>
struct StepName
{
    char text[N];
    constexpr StepName(const char (&name)[N])
    {
        for (size_t i = 0; i < N; ++i)
            text[i] = name[i];
    }
};
template <StepName Name>
void RecordStep()
{
    g_Steps.push_back(Name.text);
}

// Build settings with four scenes: the first three have files, the fourth has none.
//   mainData: "First" (scene 0, shared assets: none)
//   level0: "Second" (scene 1, sharedassets1.assets with a preload list)
//   level1: "Third" (scene 2, sharedassets2.assets whose object 1 is no preload list)
class LevelLoadingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Write("mainData", WriteSampleLevel("First"));
        Write("level0", WriteSampleLevel("Second"));
        Write("level1", WriteSampleLevel("Third"));
        Write("resources.assets", WritePreloadedAssets(kPreloadedAssetCount));
        Write("sharedassets1.assets", WriteSharedAssets(true, "resources.assets", kPreloadedAssetCount));
        Write("sharedassets2.assets", WriteSharedAssets(false, "resources.assets", 0));
        SetBaseDirectory(m_Directory.Path());

        GetPersistentManager().SetIntegrationTiming({&SteadySeconds, &YieldInsteadOfSleeping});
        GetPreloadManager().SetSleepFunction(&YieldInsteadOfSleeping);

        // Taken before the test's own build settings go in, so tear-down never restores a deleted one.
        for (int32_t slot = 0; slot < kManagerSlotCount; ++slot)
            m_ManagersBefore[slot] = GetGlobalManagerIfExists(slot);
        m_BuildSettings = NewEngineObject<BuildSettings>(AwakeMode::CreatedFromCode, kMemManager);
        m_BuildSettings->levels = {"Assets/First.kesto", "Assets/Second.kesto", "Assets/Third.kesto",
                                   "Assets/Missing.kesto"};
        m_BuildSettings->Awaken(AwakeMode::CreatedFromCode);
        SetGlobalManager(kBuildSettingsSlot, m_BuildSettings);

        CreateMessageTables();
        RegisterMessageHandler(Transform::kClassID, kOnLevelWasLoaded, &RecordLevelWasLoaded, kMessageParameterInt);
        BuildMessageTables();
        g_LevelWasLoaded.clear();
        g_LightmapMerges = 0;
        g_Steps.clear();
        GetLevelLoadingHooks().mergeLoadedLightmaps = [](LoadAwakeQueue&, Object&) { ++g_LightmapMerges; };
    }

    void TearDown() override
    {
        StopPreloadManagerThread();
        ReleasePreloadManager();
        GetLevelLoadingHooks() = LevelLoadingHooks();
        GetGlobalCallbacks()[GlobalCallbacks::kDidDestroyPreviousScene].Unregister(&RecordStep<"scene destroyed">);
        GetGlobalCallbacks()[GlobalCallbacks::kDidActivateLevel].Unregister(&RecordStep<"level activated">);
        ResetLoadedLevelState(-1);
        {
            ConsoleCapture quiet;
            DestroyPreviousSceneObjects();
        }
        PersistentManager& manager = GetPersistentManager();
        for (const char* path : {"sharedassets1.assets", "sharedassets2.assets", "resources.assets"})
        {
            InstanceIDSet loaded;
            manager.GetLoadedInstanceIDsOfFile(path, loaded);
            for (int32_t id : loaded)
                DeleteObject(FindObjectByInstanceID(id));
            manager.CloseFile(path);
        }
        SetGlobalManager(kBuildSettingsSlot, nullptr);
        DeleteObject(m_BuildSettings);
        // Activation makes the managers a scene lacks from code; the other tests expect none.
        for (int32_t slot = 0; slot < kManagerSlotCount; ++slot)
        {
            Object* manager = GetGlobalManagerIfExists(slot);
            if (manager != nullptr && manager != m_ManagersBefore[slot])
                DeleteObject(manager);
            SetGlobalManager(slot, m_ManagersBefore[slot]);
        }
        DestroyMessageTables();
        ClearBaseDirectory();
    }

    void Write(const std::string& name, const std::vector<uint8_t>& bytes)
    {
        m_Directory.WriteFile(name, std::string(bytes.begin(), bytes.end()));
    }

    // The names of the game objects in memory, with how many of each.
    static std::map<std::string, int> SceneNames()
    {
        DynamicArray<Object*> gameObjects(kMemTempAlloc);
        FindObjectsOfClass(GameObject::kClassID, &gameObjects, false);
        std::map<std::string, int> names;
        for (Object* object : gameObjects)
            ++names[object->GetName()];
        return names;
    }
    static int CountOfClass(int32_t classID)
    {
        DynamicArray<int32_t> ids(kMemTempAlloc);
        return FindObjectIDsOfClass(classID, &ids, false);
    }
    static GameObject* FindByName(const std::string& name)
    {
        DynamicArray<Object*> gameObjects(kMemTempAlloc);
        FindObjectsOfClass(GameObject::kClassID, &gameObjects, false);
        for (Object* object : gameObjects)
        {
            if (object->GetName() == name)
                return static_cast<GameObject*>(object);
        }
        return nullptr;
    }

    static void LoadFirst()
    {
        ConsoleCapture quiet;
        LoadFirstScene();
    }
    // A level load completed the way the player loop completes a must-complete one.
    static void LoadNow(const std::string& name, bool additive, ConsoleCapture* console = nullptr)
    {
        PreloadLevelOperation* operation = LoadLevelForScripts(name, -1, additive, true);
        ASSERT_NE(operation, nullptr);
        GetPreloadManager().FrameStep();
        EXPECT_TRUE(operation->IsDone());
        operation->Release();
        (void)console;
    }

    TemporaryDirectory m_Directory;
    BuildSettings* m_BuildSettings = nullptr;
    Object* m_ManagersBefore[kManagerSlotCount] = {};
};
} // namespace

TEST_F(LevelLoadingTest, TheFirstSceneLoadsAndActivatesInsideWaitForAllOperations)
{
    PreloadLevelOperation* operation =
        CreateLevelLoadOperation("mainData", "sharedassets0.assets", 0, LevelLoadMode::FirstScene, true);
    EXPECT_FALSE(operation->IsDone());
    EXPECT_EQ(FindByName("First"), nullptr);
    {
        ConsoleCapture quiet;
        GetPreloadManager().WaitForAllOperations();
    }
    EXPECT_TRUE(operation->IsDone());
    EXPECT_EQ(operation->GetProgress(), 1.0f);
    operation->Release();

    GameObject* first = FindByName("First");
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->IsActiveInHierarchy());
    EXPECT_EQ(first->GetTransform()->ChildAt(0)->GetGameObject(), FindByName("First Child"));
    // The first scene tells no script: nothing has started yet.
    EXPECT_TRUE(g_LevelWasLoaded.empty());
    // The level file's global manager stays unread, and the level file is closed again.
    EXPECT_FALSE(GetPersistentManager().IsStreamOpen("mainData"));
}

TEST_F(LevelLoadingTest, ASingleLoadReplacesTheSceneKeepingSurvivorsAndWhatTheyReference)
{
    LoadFirst();
    ResetLoadedLevelState(0);
    GameObject* keeper = CreateGameObjectWithComponents("Keeper", "Transform", nullptr);
    GameObject* kept = CreateGameObjectWithComponents("Keeper Child", "Transform", nullptr);
    kept->GetTransform()->SetParent(keeper->GetTransform());
    CreateGameObjectWithComponents("Doomed", "Transform", nullptr);
    keeper->SetHideFlags(1);
    DontDestroyOnLoad(keeper);
    DontDestroyOnLoad(nullptr);
    TimeManager* time = GetTimeManagerIfExists();
    ASSERT_NE(time, nullptr);
    time->SetTime(5.0);
    EXPECT_EQ(time->GetTimeSinceLevelLoad(), 5.0);

    ConsoleCapture console;
    LoadNow("Second", false);
    // Time since the level loaded restarts with the level.
    EXPECT_EQ(time->GetTimeSinceLevelLoad(), 0.0);

    const std::map<std::string, int> names = SceneNames();
    EXPECT_EQ(names.count("First"), 0u);
    EXPECT_EQ(names.count("Doomed"), 0u);
    EXPECT_EQ(names.count("Keeper"), 1u);
    EXPECT_EQ(names.count("Keeper Child"), 1u);
    EXPECT_EQ(names.count("Second"), 1u);
    // The survivors' flags are as they were: the don't-save mark was only for the destroy pass.
    EXPECT_EQ(keeper->GetHideFlags(), 1);
    EXPECT_EQ(kept->GetHideFlags(), 0);
    EXPECT_EQ(GetLoadedLevelState().survivors, (std::vector<int32_t>{keeper->GetInstanceID()}));

    EXPECT_EQ(GetLoadedLevelIndex(), 1);
    EXPECT_EQ(GetLoadedLevelName(), "Second");
    EXPECT_TRUE(console.Contains("UnloadTime: "));
    EXPECT_TRUE(console.Contains(" ms\n"));
    std::map<std::string, int32_t> heard(g_LevelWasLoaded.begin(), g_LevelWasLoaded.end());
    EXPECT_EQ(heard, (std::map<std::string, int32_t>{
                         {"Keeper", 1}, {"Keeper Child", 1}, {"Second", 1}, {"Second Child", 1}}));
    // A single load reads all the level's managers and installs them; the global one stays unread.
    EXPECT_EQ(GetGlobalManagerIfExists(kRenderSettingsSlot)->GetInstanceID() > 0, true);
    DestroyObjectChecked(keeper, false);
}

TEST_F(LevelLoadingTest, ASingleActivationRunsTheSubsystemSeamsAroundTheSceneChangeInOrder)
{
    LoadFirst();
    LevelLoadingHooks& hooks = GetLevelLoadingHooks();
    hooks.hideOnScreenKeyboard = &RecordStep<"keyboard hidden">;
    hooks.levelWillChange.Register(&RecordStep<"level will change">);
    hooks.resetPlatformInput = &RecordStep<"input reset">;
    hooks.unloadUnusedAssets = &RecordStep<"unused assets unloaded">;
    hooks.updateCameraRenderers = &RecordStep<"camera renderers updated">;
    hooks.reawakePhysicsManager = &RecordStep<"physics reawakened">;
    GetGlobalCallbacks()[GlobalCallbacks::kDidDestroyPreviousScene].Register(&RecordStep<"scene destroyed">);
    GetGlobalCallbacks()[GlobalCallbacks::kDidActivateLevel].Register(&RecordStep<"level activated">);

    LoadNow("Third", false);
    EXPECT_EQ(g_Steps, (std::vector<std::string>{"keyboard hidden", "level will change", "scene destroyed",
                                                 "input reset", "unused assets unloaded", "camera renderers updated",
                                                 "physics reawakened", "OnLevelWasLoaded", "level activated"}));
}

TEST_F(LevelLoadingTest, ASceneOfAnAssetBundleLoadsUnderItsNameWithoutAnIndex)
{
    LoadFirst();
    std::vector<uint8_t> bytes = WriteSampleLevel("Arena");
    ASSERT_LE(bytes.size(), kSerializedFileMemoryBlockSize);
    uint8_t* blocks[] = {bytes.data()};
    ASSERT_TRUE(GetPersistentManager().LoadMemoryFile("BuildPlayer-Arena", blocks, 0,
                                                      static_cast<int32_t>(bytes.size())));
    EXPECT_TRUE(IsStreamedSceneAvailable("Arena"));

    LoadNow("Arena", false);
    EXPECT_NE(FindByName("Arena"), nullptr);
    EXPECT_EQ(GetLoadedLevelIndex(), -1);
    EXPECT_EQ(GetLoadedLevelName(), "Arena");
    EXPECT_TRUE(GetLoadedLevelState().pendingBundleLevelName.empty());
    // The bundle keeps its scene file open.
    EXPECT_TRUE(GetPersistentManager().IsMemoryFile("BuildPlayer-Arena"));
    GetPersistentManager().CloseFile("BuildPlayer-Arena");
}

TEST_F(LevelLoadingTest, AnAdditiveLoadKeepsTheSceneAndReadsOnlyTheLightmapSettingsAmongLevelManagers)
{
    LoadFirst();
    const int renderSettings = CountOfClass(RenderSettings::kClassID);
    const int navMeshSettings = CountOfClass(kLevelNavMeshSettingsClassID);
    const int timeManagers = CountOfClass(TimeManager::kClassID);
    const int32_t levelBefore = GetLoadedLevelIndex();

    LoadNow("Second", true);
    LoadNow("second", true);

    const std::map<std::string, int> names = SceneNames();
    EXPECT_EQ(names.at("First"), 1);
    EXPECT_EQ(names.at("Second"), 2);
    EXPECT_EQ(names.at("Second Child"), 2);
    EXPECT_NE(FindByName("Second"), nullptr);
    EXPECT_EQ(CountOfClass(RenderSettings::kClassID), renderSettings);
    EXPECT_EQ(CountOfClass(kLevelNavMeshSettingsClassID), navMeshSettings);
    EXPECT_EQ(CountOfClass(TimeManager::kClassID), timeManagers);
    // Each load's lightmap settings were merged and then destroyed.
    EXPECT_EQ(g_LightmapMerges, 2);
    EXPECT_TRUE(g_LevelWasLoaded.empty());
    EXPECT_EQ(GetLoadedLevelIndex(), levelBefore);
}

TEST_F(LevelLoadingTest, AsynchronousProgressRisesToNineTenthsAndIsOneOnlyAfterActivation)
{
    LoadFirst();
    PreloadLevelOperation* operation = LoadLevelForScripts("Second", -1, false, false);
    ASSERT_NE(operation, nullptr);
    operation->SetAllowSceneActivation(false);
    PreloadManager& manager = GetPreloadManager();

    std::vector<float> seen;
    {
        ConsoleCapture quiet;
        PumpUntil(manager, [&] {
            const float progress = operation->GetProgress();
            if (seen.empty() || seen.back() != progress)
                seen.push_back(progress);
            return progress >= PreloadLevelOperation::kReadProgress;
        });
        for (int frame = 0; frame < 3; ++frame)
            manager.FrameStep();
    }
    for (size_t i = 1; i < seen.size(); ++i)
        EXPECT_LE(seen[i - 1], seen[i]);
    EXPECT_EQ(seen.back(), 0.9f);
    EXPECT_FALSE(operation->IsDone());
    EXPECT_EQ(FindByName("Second"), nullptr);
    EXPECT_NE(FindByName("First"), nullptr);
    // The preload list of the level's shared assets was read and its assets loaded.
    ASSERT_EQ(operation->GetPreloadAssets().size(), static_cast<size_t>(kPreloadedAssetCount));
    for (int32_t id : operation->GetPreloadAssets())
        EXPECT_NE(FindObjectByInstanceID(id), nullptr);

    // The last read steps reach 0.9 a moment before the loading thread hands the level over.
    operation->SetAllowSceneActivation(true);
    {
        ConsoleCapture quiet;
        PumpUntil(manager, [&] { return operation->IsDone(); });
    }
    EXPECT_EQ(operation->GetProgress(), 1.0f);
    EXPECT_NE(FindByName("Second"), nullptr);
    EXPECT_EQ(FindByName("First"), nullptr);
    operation->Release();
}

TEST_F(LevelLoadingTest, ASharedAssetsFileWithoutAPreloadListLoadsWithAnEmptyOne)
{
    LoadFirst();
    PreloadLevelOperation* operation = LoadLevelForScripts("Third", -1, false, false);
    ASSERT_NE(operation, nullptr);
    operation->SetAllowSceneActivation(false);
    PumpUntil(GetPreloadManager(), [&] { return operation->GetProgress() >= PreloadLevelOperation::kReadProgress; });
    EXPECT_TRUE(operation->GetPreloadAssets().empty());
    operation->SetAllowSceneActivation(true);
    {
        ConsoleCapture quiet;
        GetPreloadManager().WaitForAllOperations();
    }
    EXPECT_NE(FindByName("Third"), nullptr);
    EXPECT_EQ(GetLoadedLevelIndex(), 2);
    operation->Release();
}

TEST_F(LevelLoadingTest, ALevelFileThatCannotBeOpenedActivatesAnEmptyScene)
{
    LoadFirst();
    PreloadLevelOperation* operation =
        CreateLevelLoadOperation("level-gone", "sharedassets-gone.assets", 5, LevelLoadMode::Single, true);
    ConsoleCapture console;
    GetPreloadManager().FrameStep();
    EXPECT_TRUE(operation->IsDone());
    EXPECT_TRUE(operation->GetPreloadAssets().empty());
    EXPECT_EQ(FindByName("First"), nullptr);
    EXPECT_EQ(GetLoadedLevelIndex(), 5);
    EXPECT_TRUE(console.Contains("UnloadTime: "));
    operation->Release();
}

TEST_F(LevelLoadingTest, LevelsOutsideTheBuildAreRefusedWithoutAnOperation)
{
    struct Case
    {
        const char* name;
        int32_t index;
        const char* message;
    };
    const Case cases[] = {
        {"Nowhere", -1, "Level 'Nowhere' (-1) couldn't be loaded because it has not been added to the build settings."},
        {"", 3, "Level '' (3) couldn't be loaded because it has not been added to the build settings."},
        {"", 42, "Level '' (42) couldn't be loaded because it has not been added to the build settings."},
        {"", -7, "Level '' (-7) couldn't be loaded because it has not been added to the build settings."},
    };
    for (const Case& c : cases)
    {
        ConsoleCapture console;
        EXPECT_EQ(LoadLevelForScripts(c.name, c.index, false, true), nullptr) << c.name << c.index;
        EXPECT_TRUE(console.Contains(c.message)) << console.Text();
        EXPECT_TRUE(console.Contains("To add a level to the build settings use the menu File->Build Settings..."));
    }
    EXPECT_FALSE(GetPreloadManager().IsLoadingOrQueued());

    std::string levelPath;
    std::string sharedPath;
    int32_t index = -1;
    ASSERT_TRUE(GetLevelPathNames("THIRD", -1, levelPath, sharedPath, index));
    EXPECT_EQ(levelPath, "level1");
    EXPECT_EQ(sharedPath, "sharedassets2.assets");
    EXPECT_EQ(index, 2);
}
