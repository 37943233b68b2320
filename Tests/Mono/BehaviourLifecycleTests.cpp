#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Mono/MonoScriptCache.h"
#include "Runtime/Mono/ScriptCoroutine.h"
#include "Runtime/Objects/BehaviourManager.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Tests/Mono/BehaviourFixture.h"
#include "Tests/Mono/MonoManagerFixture.h"

using Log = std::vector<std::string>;

TEST_F(BehaviourTest, CreationGivesAwakeAndOnEnableThenStartBeforeTheFirstFrameMethods)
{
    MakeScript("LifeScript");
    EXPECT_EQ(TakeLog(), (Log{"Life.Awake", "Life.OnEnable"}));
    RunFrame();
    // The delayed start runs at the frame-start pass, before any per-frame method.
    EXPECT_EQ(TakeLog(), (Log{"Life.Start", "Life.FixedUpdate", "Life.Update", "Life.LateUpdate"}));
    RunFrame();
    EXPECT_EQ(TakeLog(), (Log{"Life.FixedUpdate", "Life.Update", "Life.LateUpdate"}));
}

TEST_F(BehaviourTest, MainRunsBeforeStartAndOnlyDefinedMethodsJoinTheLists)
{
    MonoBehaviour* main = MakeScript("MainScript");
    MonoBehaviour* quiet = MakeScript("QuietScript");
    EXPECT_EQ(TakeLog(), (Log{"Quiet.Awake"}));
    // A first per-frame call before the delayed start runs the start methods itself.
    main->Update();
    EXPECT_EQ(TakeLog(), (Log{"Main.Main", "Main.Start", "Main.Update"}));
    RunFrame();
    EXPECT_EQ(TakeLog(), (Log{"Main.Update"}));
    EXPECT_TRUE(main->DidStart());
    EXPECT_TRUE(quiet->DidAwake());
    EXPECT_TRUE(quiet->IsAddedToManager());
}

TEST_F(BehaviourTest, UpdatesRunInExecutionOrderBuckets)
{
    ScriptFor("LateScript")->SetExecutionOrder(50);
    ScriptFor("EarlyScript")->SetExecutionOrder(-50);
    MakeScript("LateScript");
    MakeScript("EarlyScript");
    MakeScript("LateScript");
    RunFrame();
    EXPECT_EQ(TakeLog(), (Log{"Early.Update", "Late.Update", "Late.Update"}));
}

TEST_F(BehaviourTest, ActivatingAHierarchyAwakensItsScriptsInExecutionOrderWhateverTheirIDs)
{
    ScriptFor("LifeScript")->SetExecutionOrder(-100);
    ScriptFor("QuietScript")->SetExecutionOrder(0);
    // Either script on the first child, so either has the higher instance ID.
    const std::pair<const char*, const char*> arrangements[] = {{"LifeScript", "QuietScript"},
                                                                {"QuietScript", "LifeScript"}};
    for (const auto& [firstScript, secondScript] : arrangements)
    {
        SCOPED_TRACE(firstScript);
        GameObject* parent = MakeGameObject("Parent", nullptr, false);
        AddScript(*MakeGameObject("First", parent), firstScript);
        AddScript(*MakeGameObject("Second", parent), secondScript);
        EXPECT_EQ(TakeLog(), Log{});
        parent->SetActive(true);
        const Log log = TakeLog();
        ASSERT_EQ(log.size(), 3u);
        EXPECT_EQ(log[0], "Life.Awake");
        EXPECT_EQ(log[2], "Quiet.Awake");
    }
}

TEST_F(BehaviourTest, ABehaviourCreatedDisabledGetsAwakeOnlyAndStartsWhenEnabled)
{
    MonoBehaviour* behaviour = MakeScript("LifeScript", false);
    EXPECT_EQ(TakeLog(), (Log{"Life.Awake"}));
    RunFrame();
    EXPECT_EQ(TakeLog(), Log{});
    behaviour->SetEnabled(true);
    EXPECT_EQ(TakeLog(), (Log{"Life.OnEnable"}));
    RunFrame();
    EXPECT_EQ(TakeLog(), (Log{"Life.Start", "Life.FixedUpdate", "Life.Update", "Life.LateUpdate"}));
    behaviour->SetEnabled(false);
    EXPECT_EQ(TakeLog(), (Log{"Life.OnDisable"}));
    RunFrame();
    EXPECT_EQ(TakeLog(), Log{});
}

TEST_F(BehaviourTest, DisablingBeforeTheStartCancelsItAndEnablingSchedulesItAgain)
{
    MonoBehaviour* behaviour = MakeScript("LifeScript");
    behaviour->SetEnabled(false);
    RunFrame();
    EXPECT_FALSE(behaviour->DidStart());
    behaviour->SetEnabled(true);
    TakeLog();
    RunFrame();
    EXPECT_EQ(TakeLog().front(), "Life.Start");
}

TEST_F(BehaviourTest, AnAwakeThatThrowsLeavesTheBehaviourDisabled)
{
    LogEntryCapture log;
    MonoBehaviour* behaviour = MakeScript("ThrowingAwake");
    EXPECT_FALSE(behaviour->GetEnabled());
    RunFrame();
    RunFrame();
    EXPECT_EQ(TakeLog(), (Log{"Throwing.Awake"}));
    const std::vector<LoggedEntry> entries = log.Entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_NE(entries[0].message.find("awake failed"), std::string::npos);
    EXPECT_EQ(entries[0].type, LogType::Exception);
}

TEST_F(BehaviourTest, DestroyingItselfInAwakeStopsTheSequenceAndTheScheduledStartFindsNothing)
{
    GameObject* gameObject = MakeGameObject("Doomed");
    MonoBehaviour* behaviour = m_Made.Make<MonoBehaviour>();
    m_Made.Forget(behaviour);
    gameObject->AddComponentEntry(behaviour);
    const int32_t id = behaviour->GetInstanceID();
    behaviour->SetScript(PPtr<MonoScript>(ScriptFor("SelfDestroying")->GetInstanceID()));
    behaviour->Awaken(AwakeMode::CreatedFromCode);
    EXPECT_EQ(FindObjectByInstanceID(id), nullptr);
    RunFrame();
    EXPECT_EQ(TakeLog(), (Log{"SelfDestroying.Awake"}));
}

TEST_F(BehaviourTest, DestructionGivesOnDisableThenOnDestroy)
{
    MonoBehaviour* behaviour = MakeScript("LifeScript");
    RunFrame();
    TakeLog();
    Destroy(behaviour);
    EXPECT_EQ(TakeLog(), (Log{"Life.OnDisable", "Life.OnDestroy"}));
    RunFrame();
    EXPECT_EQ(TakeLog(), Log{});
}

TEST_F(BehaviourTest, DestroyingTwiceFromTheDestroyPathIsRefused)
{
    MonoBehaviour* behaviour = MakeScript("QuietScript");
    ScriptReportCapture capture;
    behaviour->WillDestroyComponent();
    behaviour->WillDestroyComponent();
    EXPECT_EQ(capture.Containing("DestroyImmediate should not be called on the same game object when destroying a "
                                 "MonoBehaviour")
                  .size(),
              1u);
}

TEST_F(BehaviourTest, AnInactiveGameObjectGetsNothingUntilActivated)
{
    GameObject* gameObject = MakeGameObject("Sleeping", nullptr, false);
    MonoBehaviour* behaviour = m_Made.Make<MonoBehaviour>();
    gameObject->AddComponentEntry(behaviour);
    behaviour->SetScript(PPtr<MonoScript>(ScriptFor("LifeScript")->GetInstanceID()));
    behaviour->Awaken(AwakeMode::CreatedFromCode);
    RunFrame();
    EXPECT_EQ(TakeLog(), Log{});
    gameObject->SetActive(true);
    EXPECT_EQ(TakeLog(), (Log{"Life.Awake", "Life.OnEnable"}));
    gameObject->SetActive(false);
    EXPECT_EQ(TakeLog(), (Log{"Life.OnDisable"}));
}

TEST_F(BehaviourTest, AMissingScriptWarnsAndTakesPartInNothing)
{
    ScriptReportCapture capture;
    GameObject* gameObject = MakeGameObject("Broken");
    MonoBehaviour* behaviour = AddComponent<MonoBehaviour>(*gameObject);
    behaviour->SetScript(PPtr<MonoScript>(987654));
    behaviour->Awaken(AwakeMode::CreatedFromCode);
    RunFrame();
    EXPECT_FALSE(behaviour->DidAwake());
    EXPECT_EQ(behaviour->GetSupportedMessages(), 0);
    const auto missing = capture.Containing("The referenced script on this Behaviour is missing!");
    ASSERT_FALSE(missing.empty());
    EXPECT_EQ(missing[0].mode, kLogModeWarning);
    EXPECT_EQ(missing[0].instanceID, behaviour->GetInstanceID());
}
