// A scene change through the loading scene with the engine's own level loads: the build lists
// "LoadScene" and "Start" (written with the engine's writer); GoToStartScene loads the loading
// scene, whose GlobalLoad then loads "Start" asynchronously, and the game state lives on.
#include "Game/Shell/GlobalLoad.h"
#include "ScriptingAPI/Application/Application.h"
#include "Runtime/Foundation/Files/BaseDirectory.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/DelayedCallManager.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Player/BuildSettings.h"
#include "Runtime/Player/LevelActivation.h"
#include "Runtime/Player/PreloadManager.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Tests/GameShell/GameShellFixture.h"
#include "Tests/Player/PreloadTestSupport.h"
#include "Tools/Fixtures/SampleLevel.h"
#include "Tests/Support/ConsoleCapture.h"

#include <string>
#include <thread>

namespace LoadSceneLevelTests
{
namespace
{
::GameObject* FindNamed(const std::string& name)
{
    DynamicArray<Object*> gameObjects(kMemTempAlloc);
    FindObjectsOfClass(::GameObject::kClassID, &gameObjects, false);
    for (Object* object : gameObjects)
    {
        if (object->GetName() == name)
            return static_cast<::GameObject*>(object);
    }
    return nullptr;
}

class LoadSceneLevelTest : public GameShellTest
{
protected:
    void SetUp() override
    {
        GameShellTest::SetUp();
        if (GetPersistentManagerPtr() == nullptr)
        {
            InitPersistentManager();
            m_OwnsPersistentManager = true;
        }
        Write("level0", WriteSampleLevel("LoadScene"));
        Write("sharedassets1.assets", WriteSharedAssets(true, "resources.assets", 0));
        Write("level1", WriteSampleLevel("Start"));
        Write("sharedassets2.assets", WriteSharedAssets(true, "resources.assets", 0));
        SetBaseDirectory(m_Directory.Path());
        GetPersistentManager().SetIntegrationTiming({&SteadySeconds, &YieldInsteadOfSleeping});
        GetPreloadManager().SetSleepFunction(&YieldInsteadOfSleeping);
        for (int32_t slot = 0; slot < kManagerSlotCount; ++slot)
        {
            m_ManagersBefore[slot] = GetGlobalManagerIfExists(slot);
            m_SlotClassesBefore[slot] = GetManagerTable().classIDs[slot];
        }
        InitializeManagerClassIDs();
        m_BuildSettings = NewEngineObject<BuildSettings>(AwakeMode::CreatedFromCode, kMemManager);
        m_BuildSettings->levels = {"Assets/Boot.kesto", "Assets/LoadScene.kesto", "Assets/Start.kesto"};
        m_BuildSettings->Awaken(AwakeMode::CreatedFromCode);
        SetGlobalManager(kBuildSettingsSlot, m_BuildSettings);
        SetEngineTime(0.0);
    }

    void TearDown() override
    {
        StopPreloadManagerThread();
        ReleasePreloadManager();
        ResetLoadedLevelState(-1);
        {
            ConsoleCapture quiet;
            DestroyPreviousSceneObjects();
        }
        GameShellTest::TearDown();
        for (const char* shared : {"sharedassets1.assets", "sharedassets2.assets"})
        {
            InstanceIDSet loaded;
            GetPersistentManager().GetLoadedInstanceIDsOfFile(shared, loaded);
            for (int32_t id : loaded)
                DeleteObject(FindObjectByInstanceID(id));
            GetPersistentManager().CloseFile(shared);
        }
        SetGlobalManager(kBuildSettingsSlot, nullptr);
        DeleteObject(m_BuildSettings);
        for (int32_t slot = 0; slot < kManagerSlotCount; ++slot)
        {
            Object* manager = GetGlobalManagerIfExists(slot);
            if (manager != nullptr && manager != m_ManagersBefore[slot])
                DeleteObject(manager);
            SetGlobalManager(slot, m_ManagersBefore[slot]);
            GetManagerTable().classIDs[slot] = m_SlotClassesBefore[slot];
        }
        ClearBaseDirectory();
        if (m_OwnsPersistentManager)
            CleanupPersistentManager();
    }

    void Write(const std::string& name, const std::vector<uint8_t>& bytes)
    {
        m_Directory.WriteFile(name, std::string(bytes.begin(), bytes.end()));
    }

    // Player frames (level loads, time, coroutines) until the condition holds.
    template <class Condition>
    bool FramesUntil(Condition condition)
    {
        for (int round = 0; round < 100000; ++round)
        {
            if (condition())
                return true;
            GetPreloadManager().Update(false);
            m_Time += 0.02;
            SetEngineTime(m_Time);
            GetDelayedCallManagerIfExists()->Update(kRunDynamicFrameRate | kRunStartupFrame);
            std::this_thread::yield();
        }
        return condition();
    }

    TemporaryDirectory m_Directory;
    BuildSettings* m_BuildSettings = nullptr;
    Object* m_ManagersBefore[kManagerSlotCount] = {};
    int32_t m_SlotClassesBefore[kManagerSlotCount] = {};
    bool m_OwnsPersistentManager = false;
    double m_Time = 0.0;
};
} // namespace

TEST_F(LoadSceneLevelTest, TheLoadingSceneReplacesTheSceneAndLoadsTheTarget)
{
    Game::GameManager* game = NewGameManager();
    NewObject("Old Scene Object");
    game->GoToStartScene();

    ASSERT_TRUE(FramesUntil([] { return FindNamed("LoadScene") != nullptr; }));
    EXPECT_EQ(FindNamed("Old Scene Object"), nullptr) << "the loading scene replaced the scene";
    EXPECT_EQ(Utf8(KestoEngine::Application::get_loadedLevelName()), "LoadScene");

    // The loading scene's controller, as the scene holds it, starts with the next frame.
    auto* load = KestoEngine::GameObject::Find(Text("LoadScene"))->AddComponent<Game::GlobalLoad>();
    ASSERT_TRUE(FramesUntil([] { return FindNamed("Start") != nullptr; }));
    EXPECT_EQ(FindNamed("LoadScene"), nullptr) << "the target replaced the loading scene";
    EXPECT_EQ(Utf8(KestoEngine::Application::get_loadedLevelName()), "Start");
    EXPECT_EQ(Game::GameManager::instance, game) << "the game state lives on";
    EXPECT_EQ(Utf8(game->currentSceneName), "Start");
    (void)load;
    ASSERT_EQ(LevelRequests().size(), 2u);
    EXPECT_FALSE(LevelRequests()[0].async);
    EXPECT_TRUE(LevelRequests()[1].async);
}
} // namespace LoadSceneLevelTests
