// The frame: its order of steps with the fixed-step block repeated as due, the hooks it skips,
// the recursion guard, the statistics handed to the shell at each present, pause and focus.
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/MessageDefinition.h"
#include "Runtime/Objects/MessageTables.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Player/BuildSettings.h"
#include "Runtime/Player/DeferredScriptEvents.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Assets/ShaderRuntime.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

namespace
{
using Step = PlayerLoopStep;

std::vector<Step> g_Trace;
std::vector<KestoFrameStats> g_Presents;
std::vector<std::string> g_Events;

void Record(Step step)
{
    g_Trace.push_back(step);
}

void RecordPresent(const KestoFrameStats& stats)
{
    g_Presents.push_back(stats);
}

// A time manager on a clock the test moves by hand, the observer and the present hook.
class PlayerLoopTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetPlayerLoopState();
        GetPlayerLoopHooks() = PlayerLoopHooks();
        time = static_cast<TimeManager*>(
            ClassRegistry::CreateObject(TimeManager::kClassID, 0, kMemManager, ObjectCreationMode::Default));
        ASSERT_NE(time, nullptr);
        SetGlobalManager(kTimeManagerSlot, time);
        time->SetRealtimeClock(RealtimeClock{&VirtualNow, this});
        time->Awaken(AwakeMode::ManagerFromCode);
        time->ResetTime();
        // The two frames after a reset step fixed amounts; get past them.
        Frame(0.0);
        Frame(0.0);
        g_Trace.clear();
        g_Presents.clear();
        g_Events.clear();
        SetPlayerLoopObserver(Record);
        GetPlayerLoopHooks().presentToShell = RecordPresent;
    }
    void TearDown() override
    {
        SetPlayerLoopObserver(nullptr);
        GetPlayerLoopHooks() = PlayerLoopHooks();
        SetGlobalManager(kTimeManagerSlot, nullptr);
        DeleteObject(time);
        ResetPlayerLoopState();
    }
    static double VirtualNow(void* user) { return static_cast<PlayerLoopTest*>(user)->now; }
    bool Frame(double seconds)
    {
        now += seconds;
        return PlayerLoop(false, true);
    }

    TimeManager* time = nullptr;
    double now = 100.0;
};

const std::vector<Step> kBeforeFixedSteps = {
    Step::UpdateProceduralTextures, Step::UpdateMouseInsideScreen, Step::TimeUpdate, Step::UpdateWebFileReaders,
    Step::PreloadFrameStep, Step::UpdateVisibility, Step::ReleaseUnusedTempBuffers, Step::CleanupTextGeneratorCache,
    Step::CanvasRects, Step::InputUpdate, Step::CoroutinesStartupFrame, Step::DeferredScriptEvents,
};
const std::vector<Step> kFixedStep = {
    Step::AudioFixedUpdate, Step::FixedBehaviourUpdate, Step::AnimationFixedFirstPass,
    Step::PhysicsFixedStep, Step::AnimatorFixedSecondPass, Step::CoroutinesFixedUpdate,
};
const std::vector<Step> kAfterFixedSteps = {
    Step::PhysicsInterpolation, Step::GUIProcessInputEvents, Step::Navigation, Step::BehaviourUpdate,
    Step::CoroutinesDynamicFrameRate, Step::Animation, Step::NetworkUpdate, Step::ParticlesStartFrame,
    Step::LateBehaviourUpdate, Step::CoroutinesAfterLateUpdate, Step::AudioUpdate, Step::LegacyParticleEmitters,
    Step::Cloth, Step::ParticlesCompleteFrame, Step::UpdateCameraRenderers, Step::Skinning, Step::PluginMessages,
    Step::UpdateManager, Step::VideoTextures, Step::CanvasSubmit, Step::RenderFrame, Step::CoroutinesEndOfFrame,
    Step::EndFrameAndPresent, Step::SceneEndFrame, Step::ApplyResolution, Step::InputEndFrame,
    Step::ClearInputEvents, Step::DynamicFontFrame, Step::ReplaceFailedShaders, Step::MemoryMaintenance,
    Step::GameCenter, Step::ClearDeviceStats,
};

std::vector<Step> ExpectedFrame(int fixedSteps)
{
    std::vector<Step> expected = kBeforeFixedSteps;
    if (fixedSteps > 0)
        expected.push_back(Step::PhysicsBeforeFirstFixedStep);
    for (int i = 0; i < fixedSteps; ++i)
        expected.insert(expected.end(), kFixedStep.begin(), kFixedStep.end());
    expected.insert(expected.end(), kAfterFixedSteps.begin(), kAfterFixedSteps.end());
    return expected;
}

std::string Names(const std::vector<Step>& steps)
{
    std::string text;
    for (Step step : steps)
        text += std::string(GetPlayerLoopStepName(step)) + " ";
    return text;
}
} // namespace

namespace
{
std::vector<std::pair<int, int>> g_MouseCalls;
bool g_GUIUsedMouse = false;
} // namespace

// The scripts' mouse messages are sent once a frame, after the GUI's input, only when the build
// says scripts use them; the GUI's use of the mouse is handed on, render-texture cameras skipped.
TEST_F(PlayerLoopTest, MouseMessagesRunOnlyWhenTheBuildUsesThem)
{
    BuildSettings* build = NewEngineObject<BuildSettings>(AwakeMode::ManagerFromCode, kMemManager);
    SetGlobalManager(kBuildSettingsSlot, build);
    GetPlayerLoopHooks().sendMouseEvents = [](int guiUsedMouse, int skipRTCameras) { g_MouseCalls.emplace_back(guiUsedMouse, skipRTCameras); };
    GetPlayerLoopHooks().guiMouseUsed = [] { return g_GUIUsedMouse; };
    struct Case
    {
        bool usesOnMouseEvents;
        bool guiUsedMouse;
        std::vector<std::pair<int, int>> calls;
    };
    const Case cases[] = {{true, false, {{0, 1}}}, {true, true, {{1, 1}}}, {false, false, {}}};
    for (const Case& c : cases)
    {
        build->usesOnMouseEvents = c.usesOnMouseEvents;
        g_GUIUsedMouse = c.guiUsedMouse;
        g_MouseCalls.clear();
        g_Trace.clear();
        ASSERT_TRUE(Frame(0.0));
        EXPECT_EQ(g_MouseCalls, c.calls);
        const bool reached = std::find(g_Trace.begin(), g_Trace.end(), Step::SendMouseEvents) != g_Trace.end();
        EXPECT_EQ(reached, c.usesOnMouseEvents);
    }
    SetGlobalManager(kBuildSettingsSlot, nullptr);
    DeleteObject(build);
}

TEST_F(PlayerLoopTest, FrameRunsItsStepsInOrderWithTheFixedBlockRepeatedAsDue)
{
    struct Case
    {
        double seconds;
        int fixedSteps;
    };
    // Fixed steps of 0.02 s: a frame of 0.05 s owes two (0.01 s carried), the next of 0.03 s two.
    const Case cases[] = {{0.05, 2}, {0.03, 2}, {0.0, 0}, {0.021, 1}};
    for (const Case& c : cases)
    {
        g_Trace.clear();
        g_Presents.clear();
        ASSERT_TRUE(Frame(c.seconds));
        EXPECT_EQ(Names(g_Trace), Names(ExpectedFrame(c.fixedSteps))) << c.seconds;
        ASSERT_EQ(g_Presents.size(), 1u);
        EXPECT_EQ(g_Presents[0].fixedStepCount, c.fixedSteps);
    }
}

TEST_F(PlayerLoopTest, FrameWithoutFixedStepSkipsEveryFixedHookButStillInterpolates)
{
    static int fixedCalls, interpolations;
    fixedCalls = interpolations = 0;
    PlayerLoopHooks& hooks = GetPlayerLoopHooks();
    hooks.physicsBeforeFirstFixedStep = [] { ++fixedCalls; };
    hooks.physicsFixedStep = [] { ++fixedCalls; };
    hooks.physics2DFixedStep = [] { ++fixedCalls; };
    hooks.animatorFixedFirstPass = [] { ++fixedCalls; };
    hooks.physicsInterpolation = [] { ++interpolations; };
    hooks.physics2DInterpolation = [] { ++interpolations; };
    Frame(0.0);
    EXPECT_EQ(fixedCalls, 0);
    EXPECT_EQ(interpolations, 2);
    // Only the first fixed step of a frame copies the body poses.
    Frame(0.05);
    EXPECT_EQ(fixedCalls, 1 + 2 * 3);
}

TEST_F(PlayerLoopTest, StoppedClockPhysicsRunsOnlyBelowTheTimeScaleThreshold)
{
    static int stoppedClock;
    GetPlayerLoopHooks().physicsStoppedClock = [] { ++stoppedClock; };
    const struct
    {
        float scale;
        int calls;
    } cases[] = {{0.0f, 1}, {0.000002f, 0}, {1.0f, 0}};
    for (const auto& c : cases)
    {
        stoppedClock = 0;
        time->SetTimeScale(c.scale);
        Frame(0.01);
        EXPECT_EQ(stoppedClock, c.calls) << c.scale;
    }
    time->SetTimeScale(1.0f);
}

TEST_F(PlayerLoopTest, RecursiveCallIsRefusedWithAnError)
{
    static bool innerResult;
    static int innerCalls;
    innerCalls = 0;
    GetPlayerLoopHooks().inputUpdate = [] {
        ++innerCalls;
        innerResult = PlayerLoop(false, true);
    };
    ConsoleCapture capture;
    EXPECT_TRUE(Frame(0.01));
    EXPECT_EQ(innerCalls, 1);
    EXPECT_TRUE(innerResult);
    EXPECT_TRUE(capture.Contains("PlayerLoop called recursively!"));
    // The guard is cleared on the way out: the next frame runs.
    GetPlayerLoopHooks().inputUpdate = nullptr;
    g_Trace.clear();
    EXPECT_TRUE(Frame(0.01));
    EXPECT_FALSE(g_Trace.empty());
}

TEST_F(PlayerLoopTest, StatisticsReachTheShellAtEachPresentAndAreClearedAfterIt)
{
    static int behaviourHookRuns;
    GetPlayerLoopHooks().skinAll = [] { ++behaviourHookRuns; };
    for (int i = 0; i < 3; ++i)
        Frame(0.05);
    ASSERT_EQ(g_Presents.size(), 3u);
    for (const KestoFrameStats& stats : g_Presents)
        EXPECT_GE(stats.fixedStepCount, 2);
    const PlayerFrameTiming& timing = GetPlayerFrameTiming();
    EXPECT_EQ(timing.fixedStepCount, 0);
    EXPECT_EQ(timing.behaviourTime, 0u);
    EXPECT_EQ(timing.coroutineTime, 0u);
    EXPECT_FALSE(IsFrameRendered());
}

TEST_F(PlayerLoopTest, BatchModeSkipsRenderingAndPresentButRunsEndOfFrameCoroutines)
{
    PlayerLoop(true, true);
    EXPECT_EQ(std::count(g_Trace.begin(), g_Trace.end(), Step::RenderFrame), 0);
    EXPECT_EQ(std::count(g_Trace.begin(), g_Trace.end(), Step::CoroutinesEndOfFrame), 1);
    EXPECT_EQ(std::count(g_Trace.begin(), g_Trace.end(), Step::UpdateMouseInsideScreen), 0);
    EXPECT_TRUE(g_Presents.empty());
}

TEST_F(PlayerLoopTest, DisplaysUpdatedEventIsDeliveredOnceAtItsPointOfTheFrame)
{
    static std::vector<Step>* trace = &g_Trace;
    static int calls;
    calls = 0;
    SetDisplaysUpdatedReceiver([] {
        ++calls;
        trace->push_back(Step::DeferredScriptEvents);
        // Raised again while delivered: cleared with it.
        QueueDisplaysUpdatedEvent();
    });
    QueueDisplaysUpdatedEvent();
    QueueDisplaysUpdatedEvent();
    Frame(0.0);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(IsDisplaysUpdatedEventQueued());
    // Reached, then delivered, before the fixed steps and after the start-up frame's coroutines.
    const auto at = std::find(g_Trace.begin(), g_Trace.end(), Step::DeferredScriptEvents);
    ASSERT_NE(at, g_Trace.end());
    EXPECT_EQ(*(at - 1), Step::CoroutinesStartupFrame);
    EXPECT_EQ(*(at + 1), Step::DeferredScriptEvents);
    Frame(0.0);
    EXPECT_EQ(calls, 1);
    SetDisplaysUpdatedReceiver(nullptr);
}

namespace
{
std::vector<std::string> g_Messages;

void RecordMessage(Object*, int32_t messageID, const MessagePayload& payload)
{
    const char* name = messageID == kOnApplicationPause.messageID   ? "OnApplicationPause"
                       : messageID == kOnApplicationFocus.messageID ? "OnApplicationFocus"
                                                                   : "other";
    g_Messages.push_back(std::string(name) + (payload.value.boolValue ? " true" : " false"));
}

// Build settings of a given engine version and one game object whose transform records the
// application messages.
class PlayerPauseTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetPlayerLoopState();
        CreateMessageTables();
        RegisterMessageHandler(Transform::kClassID, kOnApplicationPause, &RecordMessage, kMessageParameterBool);
        RegisterMessageHandler(Transform::kClassID, kOnApplicationFocus, &RecordMessage, kMessageParameterBool);
        BuildMessageTables();
        build = NewEngineObject<BuildSettings>(AwakeMode::ManagerFromCode, kMemManager);
        SetGlobalManager(kBuildSettingsSlot, build);
        gameObject = NewEngineObject<GameObject>(AwakeMode::CreatedFromCode, kMemBaseObject);
        transform = NewEngineObject<Transform>(AwakeMode::CreatedFromCode, kMemBaseObject);
        gameObject->AddComponentEntry(transform);
        g_Messages.clear();
    }
    void TearDown() override
    {
        DeleteObject(transform);
        DeleteObject(gameObject);
        SetGlobalManager(kBuildSettingsSlot, nullptr);
        DeleteObject(build);
        DestroyMessageTables();
        ResetPlayerLoopState();
    }
    BuildSettings* build = nullptr;
    GameObject* gameObject = nullptr;
    Transform* transform = nullptr;
};
} // namespace

TEST_F(PlayerPauseTest, PauseStatesAndTheirMessages)
{
    SetPlayerPause(2);
    EXPECT_EQ(GetPlayerPause(), 2);
    // 1 while paused with 2 keeps 2; the same state again does nothing.
    SetPlayerPause(1);
    SetPlayerPause(2);
    EXPECT_EQ(GetPlayerPause(), 2);
    SetPlayerPause(0);
    SetPlayerPause(1);
    EXPECT_EQ(GetPlayerPause(), 1);
    EXPECT_EQ(g_Messages, (std::vector<std::string>{"OnApplicationPause true", "OnApplicationPause false"}));
}

TEST_F(PlayerPauseTest, FocusIsSentEveryTimeForDataNewerThanTwoSixOne)
{
    build->m_Version = "4.6.3f1";
    SetPlayerFocus(false);
    SetPlayerFocus(false);
    SetPlayerFocus(true);
    EXPECT_EQ(g_Messages, (std::vector<std::string>{"OnApplicationFocus false", "OnApplicationFocus false",
                                                    "OnApplicationFocus true"}));
}

TEST_F(PlayerPauseTest, FocusIsNotSentForOldData)
{
    build->m_Version = "2.6.1f3";
    SetPlayerFocus(true);
    EXPECT_TRUE(g_Messages.empty());
}

TEST(PlayerPauseWithoutSettings, NothingHappensBeforeStartUp)
{
    ResetPlayerLoopState();
    SetPlayerPause(2);
    EXPECT_EQ(GetPlayerPause(), 0);
}

TEST_F(PlayerLoopTest, FailedShaderIsSwappedForTheErrorShaderAtTheEndOfTheFrame)
{
    static ShaderRuntime* shader;
    static bool usingErrorDuringFrame;
    ShaderRuntime failing;
    ShaderRuntime healthy;
    shader = &failing;
    failing.SetProgramsFailed(true);
    // Without the built-in error shader there is nothing to swap to.
    ReleaseShadersSharedState();
    Frame(0.0);
    EXPECT_FALSE(failing.IsUsingErrorShader());

    CreateBuiltinErrorShader();
    GetPlayerLoopHooks().renderCameras = [] { usingErrorDuringFrame = shader->IsUsingErrorShader(); };
    Frame(0.0);
    // The frame was drawn with the shader as it was; the swap came after.
    EXPECT_FALSE(usingErrorDuringFrame);
    EXPECT_TRUE(failing.IsUsingErrorShader());
    EXPECT_FALSE(healthy.IsUsingErrorShader());
    ReleaseShadersSharedState();
}

TEST(ShaderStateTest, MaterialCachesAreReleasedAndPropertyNamesRestart)
{
    MaterialCachedState first;
    MaterialCachedState second;
    first.MarkBuilt();
    second.MarkBuilt();
    InvalidateAllMaterialCachedProperties();
    EXPECT_FALSE(first.IsBuilt());
    EXPECT_FALSE(second.IsBuilt());

    ResetPropertyNameCache();
    const int32_t id = FastPropertyName::FromString("_SomeProperty");
    EXPECT_EQ(FastPropertyName::FromString("_SomeProperty"), id);
    ResetPropertyNameCache();
    EXPECT_EQ(FastPropertyName::GetName(id), nullptr);
}
