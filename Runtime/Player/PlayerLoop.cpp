#include "Runtime/Player/PlayerLoop.h"

#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Foundation/Math/TimeConversion.h"
#include "Runtime/Foundation/Memory/MemoryHub.h"
#include "Runtime/Foundation/Utilities/VersionNumber.h"
#include "Runtime/Gfx/GfxDevice.h"
#include "Runtime/Objects/BehaviourManager.h"
#include "Runtime/Objects/DelayedCallManager.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/MessageDefinition.h"
#include "Runtime/Player/BuildSettings.h"
#include "Runtime/Player/DeferredScriptEvents.h"
#include "Runtime/Player/PluginMessageBridge.h"
#include "Runtime/Player/PreloadManager.h"
#include "Runtime/Player/RunHook.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Shaders/Assets/ShaderRuntime.h"
#include "Runtime/Text/DynamicFontFrameCounter.h"
#include "Runtime/Text/TextGeneratorCache.h"

#include <cmath>

namespace
{
constexpr const char* kStepNames[] = {
    "UpdateProceduralTextures", "UpdateMouseInsideScreen", "PresentPendingFrame", "TimeUpdate",
    "UpdateWebFileReaders", "PreloadFrameStep", "UpdateVisibility", "ReleaseUnusedTempBuffers",
    "CleanupTextGeneratorCache", "CanvasRects", "InputUpdate", "CoroutinesStartupFrame", "PhysicsStoppedClock",
    "DeferredScriptEvents", "PhysicsBeforeFirstFixedStep", "AudioFixedUpdate", "FixedBehaviourUpdate",
    "AnimationFixedFirstPass", "PhysicsFixedStep", "AnimatorFixedSecondPass", "CoroutinesFixedUpdate",
    "PhysicsInterpolation", "GUIProcessInputEvents", "SendMouseEvents", "Navigation", "BehaviourUpdate",
    "CoroutinesDynamicFrameRate", "Animation", "NetworkUpdate", "ParticlesStartFrame", "LateBehaviourUpdate",
    "CoroutinesAfterLateUpdate", "AudioUpdate", "LegacyParticleEmitters", "Cloth", "ParticlesCompleteFrame",
    "UpdateCameraRenderers", "Skinning", "PluginMessages", "UpdateManager", "VideoTextures", "CanvasSubmit",
    "RenderFrame", "CoroutinesEndOfFrame", "EndFrameAndPresent", "SceneEndFrame", "ApplyResolution",
    "InputEndFrame", "ClearInputEvents", "DynamicFontFrame", "ReplaceFailedShaders", "MemoryMaintenance",
    "GameCenter", "ClearDeviceStats",
};
static_assert(sizeof(kStepNames) / sizeof(kStepNames[0]) == static_cast<size_t>(PlayerLoopStep::ClearDeviceStats) + 1);

constexpr int kTargetFrameRate = -1;
constexpr float kStoppedClockTimeScale = 0.000001f;
constexpr int kTempBufferUnusedFrames = 15;

struct PlayerLoopState
{
    bool inLoop = false;
    bool frameRendered = false;
    bool presentedOnce = false;
    int pauseState = 0;
    // -1 until decided, then 0 or 1.
    int focusMessageSupported = -1;
    PlayerFrameTiming timing;
};

PlayerLoopState s_Loop;
PlayerLoopHooks s_LoopHooks;
PlayerLoopObserver s_Observer = nullptr;

void Reach(PlayerLoopStep step)
{
    if (s_Observer != nullptr)
        s_Observer(step);
}

// Adds the ticks spent in its scope to one counter of the frame timing record.
class ScopedFrameTimer
{
public:
    explicit ScopedFrameTimer(uint64_t& counter) : m_Counter(counter), m_Start(GetPlatformTicks()) {}
    ~ScopedFrameTimer() { m_Counter += GetPlatformTicks() - m_Start; }
    ScopedFrameTimer(const ScopedFrameTimer&) = delete;
    ScopedFrameTimer& operator=(const ScopedFrameTimer&) = delete;

private:
    uint64_t& m_Counter;
    uint64_t m_Start;
};

class InLoopGuard
{
public:
    InLoopGuard() { s_Loop.inLoop = true; }
    ~InLoopGuard() { s_Loop.inLoop = false; }
    InLoopGuard(const InLoopGuard&) = delete;
    InLoopGuard& operator=(const InLoopGuard&) = delete;
};

void UpdateDelayedCalls(int32_t mode)
{
    ScopedFrameTimer timer(s_Loop.timing.coroutineTime);
    if (Object* manager = GetGlobalManagerIfExists(kDelayedCallManagerSlot))
        static_cast<DelayedCallManager*>(manager)->Update(mode);
}

void UpdateBehaviours(BaseBehaviourManager& (*manager)())
{
    if (BehaviourManagersExist())
        manager().Update();
}

bool IsDeviceUsable(GfxDevice* device)
{
    return device == nullptr || device->IsValidState();
}

void ClearDeviceFrameStats(GfxDevice* device)
{
    if (device != nullptr)
        device->ResetFrameStats();
}

void RunFixedSteps()
{
    TimeManager* time = GetTimeManagerIfExists();
    int32_t steps = 0;
    while (time != nullptr && time->StepFixedTime())
    {
        if (steps == 0)
        {
            Reach(PlayerLoopStep::PhysicsBeforeFirstFixedStep);
            RunHook(s_LoopHooks.physicsBeforeFirstFixedStep);
        }
        ++steps;
        Reach(PlayerLoopStep::AudioFixedUpdate);
        RunHook(s_LoopHooks.audioFixedUpdate);
        {
            Reach(PlayerLoopStep::FixedBehaviourUpdate);
            ScopedFrameTimer timer(s_Loop.timing.fixedBehaviourTime);
            UpdateBehaviours(GetFixedBehaviourManager);
        }
        {
            Reach(PlayerLoopStep::AnimationFixedFirstPass);
            ScopedFrameTimer timer(s_Loop.timing.animationTime);
            RunHook(s_LoopHooks.animatorFixedFirstPass);
            RunHook(s_LoopHooks.legacyAnimation, true);
        }
        {
            Reach(PlayerLoopStep::PhysicsFixedStep);
            ScopedFrameTimer timer(s_Loop.timing.physicsTime);
            RunHook(s_LoopHooks.physicsFixedStep);
            RunHook(s_LoopHooks.physics2DFixedStep);
        }
        Reach(PlayerLoopStep::AnimatorFixedSecondPass);
        RunHook(s_LoopHooks.animatorFixedSecondPass);
        Reach(PlayerLoopStep::CoroutinesFixedUpdate);
        UpdateDelayedCalls(kRunFixedFrameRate);
    }
    s_Loop.timing.fixedStepCount = steps;
}
} // namespace

const char* GetPlayerLoopStepName(PlayerLoopStep step)
{
    return kStepNames[static_cast<size_t>(step)];
}

PlayerLoopHooks& GetPlayerLoopHooks()
{
    return s_LoopHooks;
}

void SetPlayerLoopObserver(PlayerLoopObserver observer)
{
    s_Observer = observer;
}

PlayerFrameTiming& GetPlayerFrameTiming()
{
    return s_Loop.timing;
}

bool IsFrameRendered()
{
    return s_Loop.frameRendered;
}

int GetTargetFrameRate()
{
    return kTargetFrameRate;
}

void ResetPlayerLoopState()
{
    s_Loop = PlayerLoopState();
}

bool PlayerLoop(bool batchMode, bool render)
{
    if (s_Loop.inLoop)
    {
        ReportLogMessage("PlayerLoop called recursively!", 0, __FILE__, __LINE__, kLogModeError, 0);
        return true;
    }
    InLoopGuard guard;

    GfxDevice* device = GetCurrentGfxDevice();
    if (!IsDeviceUsable(device))
    {
        s_Loop.frameRendered = false;
        if (!device->HandleInvalidState())
        {
            ReportLogMessage("Skipped frame because GfxDevice is in invalid state (device lost)", 0, __FILE__, __LINE__,
                             kLogModeLog, 0);
            return false;
        }
    }

    Reach(PlayerLoopStep::UpdateProceduralTextures);
    RunHook(s_LoopHooks.updateProceduralTextures);
    if (!batchMode)
    {
        Reach(PlayerLoopStep::UpdateMouseInsideScreen);
        RunHook(s_LoopHooks.updateMouseInsideScreen);
    }

    // Every device of this player presents within the frame; a headless frame has no device.
    const bool presentsWithinFrame = true;
    if (!presentsWithinFrame)
    {
        Reach(PlayerLoopStep::PresentPendingFrame);
        if (!batchMode && s_Loop.frameRendered)
            PresentFrame();
        ClearDeviceFrameStats(device);
    }

    Reach(PlayerLoopStep::TimeUpdate);
    if (TimeManager* time = GetTimeManagerIfExists())
        time->Update();
    Reach(PlayerLoopStep::UpdateWebFileReaders);
    RunHook(s_LoopHooks.updateWebFileReaders);
    Reach(PlayerLoopStep::PreloadFrameStep);
    if (PreloadManager* preload = GetPreloadManagerIfExists())
        preload->FrameStep();
    if (render)
    {
        Reach(PlayerLoopStep::UpdateVisibility);
        RunHook(s_LoopHooks.updateVisibility);
    }
    Reach(PlayerLoopStep::ReleaseUnusedTempBuffers);
    RunHook(s_LoopHooks.releaseUnusedTempBuffers, kTempBufferUnusedFrames);
    Reach(PlayerLoopStep::CleanupTextGeneratorCache);
    CleanupTextGeneratorCache();
    Reach(PlayerLoopStep::CanvasRects);
    RunHook(s_LoopHooks.canvasRects);
    Reach(PlayerLoopStep::InputUpdate);
    RunHook(s_LoopHooks.inputUpdate);
    Reach(PlayerLoopStep::CoroutinesStartupFrame);
    UpdateDelayedCalls(kRunStartupFrame);
    if (const TimeManager* time = GetTimeManagerIfExists(); time != nullptr && std::fabs(time->GetTimeScale()) < kStoppedClockTimeScale)
    {
        Reach(PlayerLoopStep::PhysicsStoppedClock);
        RunHook(s_LoopHooks.physicsStoppedClock);
    }
    Reach(PlayerLoopStep::DeferredScriptEvents);
    DeliverDeferredScriptEvents();

    RunFixedSteps();

    Reach(PlayerLoopStep::PhysicsInterpolation);
    RunHook(s_LoopHooks.physicsInterpolation);
    RunHook(s_LoopHooks.physics2DInterpolation);
    Reach(PlayerLoopStep::GUIProcessInputEvents);
    RunHook(s_LoopHooks.guiProcessInputEvents);
    if (const BuildSettings* build = GetBuildSettingsIfExists(); build != nullptr && build->usesOnMouseEvents)
    {
        Reach(PlayerLoopStep::SendMouseEvents);
        const bool guiUsedMouse = s_LoopHooks.guiMouseUsed != nullptr && s_LoopHooks.guiMouseUsed();
        RunHook(s_LoopHooks.sendMouseEvents, guiUsedMouse ? 1 : 0, 1);
    }
    Reach(PlayerLoopStep::Navigation);
    RunHook(s_LoopHooks.navigation);
    {
        Reach(PlayerLoopStep::BehaviourUpdate);
        ScopedFrameTimer timer(s_Loop.timing.behaviourTime);
        UpdateBehaviours(GetBehaviourManager);
    }
    Reach(PlayerLoopStep::CoroutinesDynamicFrameRate);
    UpdateDelayedCalls(kRunDynamicFrameRate);
    {
        Reach(PlayerLoopStep::Animation);
        ScopedFrameTimer timer(s_Loop.timing.animationTime);
        RunHook(s_LoopHooks.animatorFirstPass);
        RunHook(s_LoopHooks.legacyAnimation, false);
        RunHook(s_LoopHooks.animatorSecondPass);
    }
    Reach(PlayerLoopStep::NetworkUpdate);
    RunHook(s_LoopHooks.networkUpdate);
    Reach(PlayerLoopStep::ParticlesStartFrame);
    RunHook(s_LoopHooks.particlesStartFrame);
    {
        Reach(PlayerLoopStep::LateBehaviourUpdate);
        ScopedFrameTimer timer(s_Loop.timing.behaviourTime);
        UpdateBehaviours(GetLateBehaviourManager);
    }
    Reach(PlayerLoopStep::CoroutinesAfterLateUpdate);
    UpdateDelayedCalls(kRunDynamicFrameRate);
    Reach(PlayerLoopStep::AudioUpdate);
    RunHook(s_LoopHooks.audioUpdate);
    Reach(PlayerLoopStep::LegacyParticleEmitters);
    RunHook(s_LoopHooks.legacyParticleEmitters);
    const bool deviceUsable = IsDeviceUsable(device);
    if (render && deviceUsable)
    {
        Reach(PlayerLoopStep::Cloth);
        RunHook(s_LoopHooks.physicsCloth);
    }
    Reach(PlayerLoopStep::ParticlesCompleteFrame);
    RunHook(s_LoopHooks.particlesCompleteFrame);
    Reach(PlayerLoopStep::UpdateCameraRenderers);
    RunHook(s_LoopHooks.updateCameraRenderers);
    if (render && deviceUsable)
    {
        Reach(PlayerLoopStep::Skinning);
        ScopedFrameTimer timer(s_Loop.timing.skinningTime);
        RunHook(s_LoopHooks.skinAll);
    }
    Reach(PlayerLoopStep::PluginMessages);
    GetPluginMessageQueue().Deliver();
    Reach(PlayerLoopStep::UpdateManager);
    UpdateBehaviours(GetUpdateManager);
    if (render && deviceUsable)
    {
        Reach(PlayerLoopStep::VideoTextures);
        RunHook(s_LoopHooks.videoTextureUpdate);
    }
    Reach(PlayerLoopStep::CanvasSubmit);
    RunHook(s_LoopHooks.canvasCameraSpace);
    RunHook(s_LoopHooks.canvasWillRender);
    RunHook(s_LoopHooks.canvasWorldSubmit);
    RunHook(s_LoopHooks.canvasCameraSubmit);

    if (render)
    {
        ScopedFrameTimer timer(s_Loop.timing.renderTime);
        if (!batchMode)
        {
            Reach(PlayerLoopStep::RenderFrame);
            PlayerRenderFrame(false);
        }
        Reach(PlayerLoopStep::CoroutinesEndOfFrame);
        UpdateDelayedCalls(kEndOfFrame);
        if (!batchMode)
        {
            Reach(PlayerLoopStep::EndFrameAndPresent);
            if (device != nullptr && device->IsInsideFrame())
                device->EndFrame();
            PresentAfterFrame(presentsWithinFrame);
        }
    }

    Reach(PlayerLoopStep::SceneEndFrame);
    RunHook(s_LoopHooks.sceneEndFrame);
    Reach(PlayerLoopStep::ApplyResolution);
    if (s_LoopHooks.applyPendingResolution != nullptr && s_LoopHooks.applyPendingResolution())
    {
        s_Loop.frameRendered = false;
        s_Loop.presentedOnce = false;
    }
    Reach(PlayerLoopStep::InputEndFrame);
    RunHook(s_LoopHooks.inputEndFrame);
    Reach(PlayerLoopStep::ClearInputEvents);
    RunHook(s_LoopHooks.clearInputEvents);
    Reach(PlayerLoopStep::DynamicFontFrame);
    AdvanceDynamicFontFrameCounter();
    Reach(PlayerLoopStep::ReplaceFailedShaders);
    ReplaceFailedShadersWithErrorShader();
    RunHook(s_LoopHooks.finalizeScriptHandles);
    Reach(PlayerLoopStep::MemoryMaintenance);
    GetMemoryHub().FrameMaintenance(0);
    Reach(PlayerLoopStep::GameCenter);
    RunHook(s_LoopHooks.gameCenterStep);
    if (presentsWithinFrame)
    {
        Reach(PlayerLoopStep::ClearDeviceStats);
        ClearDeviceFrameStats(device);
    }
    return true;
}

void PlayerRenderFrame(bool present)
{
    GfxDevice* device = GetCurrentGfxDevice();
    while (device != nullptr && !device->IsValidState())
    {
        if (!device->IsInsideFrame())
            device->BeginFrame();
        if (device->IsValidState())
            break;
        if (!device->HandleInvalidState())
        {
            ReportLogMessage("Skipped rendering frame because GfxDevice is in invalid state (device lost)", 0, __FILE__,
                             __LINE__, kLogModeLog, 0);
            return;
        }
    }
    if (device != nullptr && !device->IsInsideFrame())
        device->BeginFrame();
    RunHook(s_LoopHooks.renderCameras);
    RunHook(s_LoopHooks.canvasOverlays);
    RunHook(s_LoopHooks.guiRepaint);
    s_Loop.frameRendered = true;
    if (present)
    {
        if (device != nullptr && device->IsInsideFrame())
            device->EndFrame();
        PresentFrame();
    }
}

void FillFrameStats(KestoFrameStats& stats)
{
    const PlayerFrameTiming& timing = s_Loop.timing;
    stats = KestoFrameStats();
    stats.fixedBehaviourTime = timing.fixedBehaviourTime;
    stats.physicsTime = timing.physicsTime;
    stats.behaviourTime = timing.behaviourTime;
    stats.coroutineTime = timing.coroutineTime;
    stats.skinningTime = timing.skinningTime;
    stats.animationTime = timing.animationTime;
    stats.renderTime = timing.renderTime;
    stats.fixedStepCount = timing.fixedStepCount;
    if (GfxDevice* device = GetCurrentGfxDevice())
    {
        const GfxDeviceStats& frame = device->GetFrameStats();
        stats.deviceCounterA = static_cast<uint64_t>(frame.renderTargetChanges);
        stats.clearTime = frame.clearTicks;
        stats.drawTime = frame.drawTicks;
        stats.drawCalls = static_cast<int32_t>(frame.drawCalls);
        stats.drawTriangles = static_cast<int32_t>(frame.triangles);
        stats.drawVertices = static_cast<int32_t>(frame.vertexCount);
        stats.batchTime = frame.batchTicks;
        stats.batchTriangles = static_cast<int32_t>(frame.batchedTriangles);
        stats.batchTrianglesSent = static_cast<int32_t>(frame.batchedTriangles);
        stats.batchVertices = static_cast<int32_t>(frame.batchedVertices);
    }
}

void PresentFrameToShell()
{
    KestoFrameStats stats;
    FillFrameStats(stats);
    RunHook(s_LoopHooks.presentToShell, stats);
}

void PresentFrame()
{
    if (GfxDevice* device = GetCurrentGfxDevice())
        device->PresentFrame();
    PresentFrameToShell();
    s_Loop.frameRendered = false;
    s_Loop.timing = PlayerFrameTiming();
}

void PresentAfterFrame(bool presentsWithinFrame)
{
    if (presentsWithinFrame || !s_Loop.presentedOnce)
        PresentFrame();
    s_Loop.presentedOnce = true;
}

void SetPlayerPause(int state)
{
    if (state == s_Loop.pauseState || (s_Loop.pauseState == 2 && state == 1))
        return;
    if (GetBuildSettingsIfExists() == nullptr)
        return;
    RunHook(s_LoopHooks.audioSetPaused, state != 0);
    if (TimeManager* time = GetTimeManagerIfExists())
        time->OnPauseChanged();
    if (state == 2)
    {
        RunHook(s_LoopHooks.pauseScreen);
        s_Loop.pauseState = 2;
        SendMessageToEveryone(kOnApplicationPause, MessagePayload::Bool(true));
    }
    else if (state == 1)
    {
        s_Loop.pauseState = 1;
    }
    else
    {
        RunHook(s_LoopHooks.resumePlatformInput);
        s_Loop.pauseState = 0;
        SendMessageToEveryone(kOnApplicationPause, MessagePayload::Bool(false));
    }
}

int GetPlayerPause()
{
    return s_Loop.pauseState;
}

void SetPlayerFocus(bool focus)
{
    const BuildSettings* build = GetBuildSettingsIfExists();
    if (build == nullptr)
        return;
    if (!focus)
        RunHook(s_LoopHooks.resetPlatformInput);
    if (s_Loop.focusMessageSupported < 0)
    {
        const uint32_t version = ParseVersionNumber(build->m_Version.c_str());
        s_Loop.focusMessageSupported = version > ParseVersionNumber("2.6.1f3") ? 1 : 0;
    }
    if (s_Loop.focusMessageSupported == 1)
        SendMessageToEveryone(kOnApplicationFocus, MessagePayload::Bool(focus));
}
