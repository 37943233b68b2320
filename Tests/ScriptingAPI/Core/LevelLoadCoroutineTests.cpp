// A script coroutine that yields the operation of an asynchronous level load goes on only once
// the level is in: the scene has been replaced and the new level's objects are there to find.
#include "Kits/ClassLibrary/System/Collections/IEnumerator.h"
#include "Kits/Lintra/LintraHeap.h"
#include "Kits/Lintra/LintraInternalCalls.h"
#include "Runtime/Bindings/ApplicationBindings.h"
#include "Runtime/Bindings/ScriptingObjectTo.h"
#include "Runtime/Foundation/Files/BaseDirectory.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/ScriptCoroutine.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/DelayedCallManager.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Player/BuildSettings.h"
#include "Runtime/Player/LevelActivation.h"
#include "Runtime/Player/PreloadLevelOperation.h"
#include "Runtime/Player/TimeManager.h"
#include "ScriptingAPI/Core/YieldInstructions.h"
#include "Tests/Player/PreloadTestSupport.h"
#include "Tools/Fixtures/SampleLevel.h"
#include "Tests/ScriptingAPI/GameObjectApiFixture.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Tests/Support/TemporaryDirectory.h"

#include <string>
#include <thread>

namespace
{
GameObject* FindGameObjectNamed(const std::string& name)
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

PreloadLevelOperation* NativeOperation(lintra::Object* handle)
{
    return handle == nullptr
               ? nullptr
               : reinterpret_cast<PreloadLevelOperation*>(static_cast<KestoEngine::AsyncOperation*>(handle)->m_Ptr);
}
} // namespace

struct LevelLoadScript : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(LevelLoadScript, KestoEngine::MonoBehaviour)
};

// `yield return Application.LoadLevelAsync("Second");` and then a look at what the load left:
// the second step records what the coroutine found when it was resumed.
struct LevelLoadSteps : lintra::Object
{
    LINTRA_OBJECT(LevelLoadSteps, lintra::Object)
    lintra::Object* current;
    int32_t steps;
    int32_t doneOnResume;
    int32_t levelFoundOnResume;
    int32_t firstSceneFoundOnResume;
    bool MoveNext()
    {
        ++steps;
        if (steps == 1)
        {
            // What Application.LoadLevelAsync("Second") calls. The managed method keeps the first
            // binding it resolved, which in this binary may be another test's recorder.
            using LoadLevelAsync = lintra::Object* (*)(lintra::String*, int32_t, int32_t, int32_t);
            auto load = lintra::resolve_internal_call_as<LoadLevelAsync>(
                "KestoEngine.Application::LoadLevelAsync(System.String,System.Int32,System.Boolean,System.Boolean)");
            current = load != nullptr ? load(Text("Second"), -1, 0, 0) : nullptr;
            return true;
        }
        PreloadLevelOperation* operation = NativeOperation(current);
        doneOnResume = operation != nullptr && operation->IsDone() ? 1 : 0;
        levelFoundOnResume = FindGameObjectNamed("Second") != nullptr && FindGameObjectNamed("Second Child") != nullptr;
        firstSceneFoundOnResume = FindGameObjectNamed("First") != nullptr;
        return false;
    }
    lintra::Object* get_Current() { return current; }
};

// clang-format off
LINTRA_CLASS(LevelLoadScript, "Assembly-CSharp.dll", "", "LevelLoadScript", KestoEngine::MonoBehaviour, lintra::kClassPublic)
LINTRA_END()
LINTRA_CLASS(LevelLoadSteps, "Assembly-CSharp.dll", "", "LevelLoadSteps", lintra::Object, lintra::kClassPublic)
    LINTRA_FIELD(current, lintra::kFieldPublic)
    LINTRA_FIELD(steps, lintra::kFieldPublic)
    LINTRA_FIELD(doneOnResume, lintra::kFieldPublic)
    LINTRA_FIELD(levelFoundOnResume, lintra::kFieldPublic)
    LINTRA_FIELD(firstSceneFoundOnResume, lintra::kFieldPublic)
    LINTRA_IMPLEMENTS(System::Collections::IEnumerator)
    LINTRA_METHOD(MoveNext, lintra::kMethodPublic)
    LINTRA_METHOD(get_Current, lintra::kMethodPublic)
LINTRA_END()
// clang-format on

namespace
{
// Build settings whose second level, "Second" (level0, shared assets with an empty preload
// list), replaces a scene holding "First"; the script's holder survives the scene change.
class LevelLoadCoroutineTest : public GameObjectApiTest
{
protected:
    void SetUp() override
    {
        GameObjectApiTest::SetUp();
        // Tests of the managed Application put recorders in place of the engine's calls.
        RegisterApplicationBindings();
        if (GetPersistentManagerPtr() == nullptr)
        {
            InitPersistentManager();
            m_OwnsPersistentManager = true;
        }
        Write("level0", WriteSampleLevel("Second"));
        Write("sharedassets1.assets", WriteSharedAssets(true, "resources.assets", 0));
        SetBaseDirectory(m_Directory.Path());
        GetPersistentManager().SetIntegrationTiming({&SteadySeconds, &YieldInsteadOfSleeping});
        GetPreloadManager().SetSleepFunction(&YieldInsteadOfSleeping);

        for (int32_t slot = 0; slot < kManagerSlotCount; ++slot)
        {
            m_ManagersBefore[slot] = GetGlobalManagerIfExists(slot);
            m_SlotClassesBefore[slot] = GetManagerTable().classIDs[slot];
        }
        // Activation fills the manager slots by class, as the player's start names them.
        InitializeManagerClassIDs();
        m_BuildSettings = NewEngineObject<BuildSettings>(AwakeMode::CreatedFromCode, kMemManager);
        m_BuildSettings->levels = {"Assets/First.kesto", "Assets/Second.kesto"};
        m_BuildSettings->Awaken(AwakeMode::CreatedFromCode);
        SetGlobalManager(kBuildSettingsSlot, m_BuildSettings);
        m_Time = static_cast<TimeManager*>(
            ClassRegistry::CreateObject(TimeManager::kClassID, 0, kMemBaseObject, ObjectCreationMode::Default));
        m_Time->ResetTime();
        SetGlobalManager(kTimeManagerSlot, m_Time);
        m_Calls = static_cast<DelayedCallManager*>(
            ClassRegistry::CreateObject(DelayedCallManager::kClassID, 0, kMemBaseObject, ObjectCreationMode::Default));
        SetGlobalManager(kDelayedCallManagerSlot, m_Calls);

        KestoEngine::GameObject* holder = NewGameObject("Holder");
        DontDestroyOnLoad(ScriptingObjectToGameObject(holder));
        m_Script = holder->AddComponent<LevelLoadScript>();
        ASSERT_NE(m_Script, nullptr);
        m_Behaviour = ScriptingObjectToMonoBehaviour(m_Script);
        ASSERT_NE(m_Behaviour, nullptr);
        // The scene the load replaces.
        NewGameObject("First");
        ASSERT_NE(FindGameObjectNamed("First"), nullptr);
    }

    void TearDown() override
    {
        if (m_Behaviour != nullptr && FindObjectByInstanceID(m_Behaviour->GetInstanceID()) == m_Behaviour)
            m_Behaviour->StopAllCoroutines();
        StopPreloadManagerThread();
        ReleasePreloadManager();
        GameObjectApiTest::TearDown();
        if (MonoScript* script = FindScriptForClass(&lintra::ClassStorage<LevelLoadScript>()))
            DeleteObject(script);
        ResetLoadedLevelState(-1);
        {
            ConsoleCapture quiet;
            DestroyPreviousSceneObjects();
        }
        InstanceIDSet loaded;
        GetPersistentManager().GetLoadedInstanceIDsOfFile("sharedassets1.assets", loaded);
        for (int32_t id : loaded)
            DeleteObject(FindObjectByInstanceID(id));
        GetPersistentManager().CloseFile("sharedassets1.assets");
        SetGlobalManager(kBuildSettingsSlot, nullptr);
        DeleteObject(m_BuildSettings);
        SetGlobalManager(kTimeManagerSlot, nullptr);
        SetGlobalManager(kDelayedCallManagerSlot, nullptr);
        DeleteObject(m_Calls);
        DeleteObject(m_Time);
        // Activation makes the managers a scene lacks from code; the other tests expect none.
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

    // One player frame as far as level loads and coroutine waits are concerned.
    void Frame()
    {
        GetPreloadManager().Update(false);
        m_Time->Update();
        m_Calls->Update(kRunDynamicFrameRate);
    }

    TemporaryDirectory m_Directory;
    BuildSettings* m_BuildSettings = nullptr;
    TimeManager* m_Time = nullptr;
    DelayedCallManager* m_Calls = nullptr;
    LevelLoadScript* m_Script = nullptr;
    MonoBehaviour* m_Behaviour = nullptr;
    Object* m_ManagersBefore[kManagerSlotCount] = {};
    int32_t m_SlotClassesBefore[kManagerSlotCount] = {};
    bool m_OwnsPersistentManager = false;
};
} // namespace

TEST_F(LevelLoadCoroutineTest, ACoroutineYieldingALevelLoadResumesOnlyOnceTheLevelIsIn)
{
    auto* steps = lintra::New<LevelLoadSteps>(&lintra::ClassStorage<LevelLoadSteps>());
    m_Behaviour->StartCoroutine(steps, kNullScriptingMethod);
    ASSERT_EQ(steps->steps, 1);
    PreloadLevelOperation* operation = NativeOperation(steps->current);
    ASSERT_NE(operation, nullptr);

    // Held at the activation gate, the load reads its level but is not done: frames go by and
    // the coroutine keeps waiting.
    operation->SetAllowSceneActivation(false);
    ConsoleCapture quiet;
    for (int round = 0; round < 100000 && operation->GetProgress() < PreloadLevelOperation::kReadProgress; ++round)
    {
        Frame();
        std::this_thread::yield();
    }
    ASSERT_GE(operation->GetProgress(), PreloadLevelOperation::kReadProgress);
    for (int frame = 0; frame < 3; ++frame)
        Frame();
    EXPECT_FALSE(operation->IsDone());
    EXPECT_EQ(steps->steps, 1);
    EXPECT_EQ(FindGameObjectNamed("Second"), nullptr);

    operation->SetAllowSceneActivation(true);
    for (int round = 0; round < 100000 && steps->steps == 1; ++round)
    {
        Frame();
        std::this_thread::yield();
    }
    ASSERT_EQ(steps->steps, 2);
    EXPECT_EQ(steps->doneOnResume, 1);
    EXPECT_EQ(steps->levelFoundOnResume, 1);
    EXPECT_EQ(steps->firstSceneFoundOnResume, 0);
    // Resumed once, and the wait let go of the coroutine.
    for (int frame = 0; frame < 3; ++frame)
        Frame();
    EXPECT_EQ(steps->steps, 2);
    static_cast<KestoEngine::AsyncOperation*>(steps->current)->InternalDestroy();
}
