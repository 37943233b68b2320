#pragma once

#include "Runtime/Player/PlayerFrameStats.h"

#include <cstdint>

// The engine's frame: one PlayerLoop call advances time, runs the fixed steps that are due,
// the scripts, the modules' per-frame work, renders and presents, then does the end-of-frame
// housekeeping. Also the player's pause state and focus. Main thread only.

// The points of the frame, in the order a frame passes them; an observer set with
// SetPlayerLoopObserver is told each one as it is reached (a hook that is empty is still
// reached: the step is the loop's, the work is the module's).
enum class PlayerLoopStep : uint8_t
{
    UpdateProceduralTextures,
    UpdateMouseInsideScreen,
    PresentPendingFrame,
    TimeUpdate,
    UpdateWebFileReaders,
    PreloadFrameStep,
    UpdateVisibility,
    ReleaseUnusedTempBuffers,
    CleanupTextGeneratorCache,
    CanvasRects,
    InputUpdate,
    CoroutinesStartupFrame,
    PhysicsStoppedClock,
    DeferredScriptEvents,
    PhysicsBeforeFirstFixedStep,
    AudioFixedUpdate,
    FixedBehaviourUpdate,
    AnimationFixedFirstPass,
    PhysicsFixedStep,
    AnimatorFixedSecondPass,
    CoroutinesFixedUpdate,
    PhysicsInterpolation,
    GUIProcessInputEvents,
    SendMouseEvents,
    Navigation,
    BehaviourUpdate,
    CoroutinesDynamicFrameRate,
    Animation,
    NetworkUpdate,
    ParticlesStartFrame,
    LateBehaviourUpdate,
    CoroutinesAfterLateUpdate,
    AudioUpdate,
    LegacyParticleEmitters,
    Cloth,
    ParticlesCompleteFrame,
    UpdateCameraRenderers,
    Skinning,
    PluginMessages,
    UpdateManager,
    VideoTextures,
    CanvasSubmit,
    RenderFrame,
    CoroutinesEndOfFrame,
    EndFrameAndPresent,
    SceneEndFrame,
    ApplyResolution,
    InputEndFrame,
    ClearInputEvents,
    DynamicFontFrame,
    ReplaceFailedShaders,
    MemoryMaintenance,
    GameCenter,
    ClearDeviceStats,
};

const char* GetPlayerLoopStepName(PlayerLoopStep step);

// Modules that a build may leave out, and the platform layer that lives above the player,
// reach the frame through these slots; an empty slot is skipped.
struct PlayerLoopHooks
{
    // Animator (fixed passes run only when there are physics-driven animators).
    void (*animatorFixedFirstPass)() = nullptr;
    void (*animatorFixedSecondPass)() = nullptr;
    void (*animatorFirstPass)() = nullptr;
    void (*animatorSecondPass)() = nullptr;
    // Physics.
    void (*physicsBeforeFirstFixedStep)() = nullptr;
    void (*physicsFixedStep)() = nullptr;
    void (*physicsInterpolation)() = nullptr;
    void (*physicsStoppedClock)() = nullptr;
    void (*physicsCloth)() = nullptr;
    void (*physics2DFixedStep)() = nullptr;
    void (*physics2DInterpolation)() = nullptr;
    void (*navigation)() = nullptr;
    // Legacy animation: the physics list inside a fixed step, the normal list otherwise.
    void (*legacyAnimation)(bool fixedStep) = nullptr;
    // Canvases.
    void (*canvasRects)() = nullptr;
    void (*canvasCameraSpace)() = nullptr;
    void (*canvasWillRender)() = nullptr;
    void (*canvasWorldSubmit)() = nullptr;
    void (*canvasCameraSubmit)() = nullptr;
    void (*canvasOverlays)() = nullptr;
    // Audio and video.
    void (*audioFixedUpdate)() = nullptr;
    void (*audioUpdate)() = nullptr;
    void (*videoTextureUpdate)() = nullptr;
    void (*audioSetPaused)(bool paused) = nullptr;
    // Other modules.
    void (*updateProceduralTextures)() = nullptr;
    void (*updateWebFileReaders)() = nullptr;
    void (*updateVisibility)() = nullptr;
    void (*releaseUnusedTempBuffers)(int frames) = nullptr;
    void (*networkUpdate)() = nullptr;
    void (*particlesStartFrame)() = nullptr;
    void (*legacyParticleEmitters)() = nullptr;
    void (*particlesCompleteFrame)() = nullptr;
    void (*updateCameraRenderers)() = nullptr;
    void (*skinAll)() = nullptr;
    void (*renderCameras)() = nullptr;
    void (*sceneEndFrame)() = nullptr;
    void (*finalizeScriptHandles)() = nullptr; // finalizers of script handles, and the releases they queued
    // The immediate-mode GUI: the pass of the frame's input events, whether the GUI used the
    // mouse in it, and the repaint over everything.
    void (*guiProcessInputEvents)() = nullptr;
    bool (*guiMouseUsed)() = nullptr;
    void (*guiRepaint)() = nullptr;
    // The scripts' mouse events: (GUI used the mouse, 1).
    void (*sendMouseEvents)(int guiUsedMouse, int second) = nullptr;
    // Platform layer.
    void (*updateMouseInsideScreen)() = nullptr;
    void (*inputUpdate)() = nullptr;
    // True when a pending resolution request was applied now.
    bool (*applyPendingResolution)() = nullptr;
    void (*inputEndFrame)() = nullptr;
    void (*clearInputEvents)() = nullptr;
    void (*gameCenterStep)() = nullptr;
    // Pause: the mouse left the screen and the cursor flag is cleared.
    void (*pauseScreen)() = nullptr;
    void (*resumePlatformInput)() = nullptr;
    void (*resetPlatformInput)() = nullptr;
    // The present hands the frame statistics to the shell.
    void (*presentToShell)(const KestoFrameStats& stats) = nullptr;
};

PlayerLoopHooks& GetPlayerLoopHooks();

using PlayerLoopObserver = void (*)(PlayerLoopStep step);
// For tracing the frame; null to stop.
void SetPlayerLoopObserver(PlayerLoopObserver observer);

// One frame; false when the frame was skipped because the device is lost.
bool PlayerLoop(bool batchMode = false, bool render = true);
void PlayerRenderFrame(bool present);
void PresentFrame();
void PresentAfterFrame(bool presentsWithinFrame);
// Fills the statistics from the frame timing record and the device's counters and hands them
// to the shell.
void PresentFrameToShell();
void FillFrameStats(KestoFrameStats& stats);

// 0 running, 1 paused without telling scripts, 2 paused (the shell and clean-up).
void SetPlayerPause(int state);
int GetPlayerPause();
void SetPlayerFocus(bool focus);
int GetTargetFrameRate();

// The record of the frame being run.
PlayerFrameTiming& GetPlayerFrameTiming();
bool IsFrameRendered();

// To every game object, by ascending instance ID; receivers destroyed meanwhile are skipped.
struct MessageDefinition;
struct MessagePayload;
void SendMessageToEveryone(const MessageDefinition& message, const MessagePayload& payload);

// Clears the loop's state (pause, focus decision, frame flags); for a fresh start.
void ResetPlayerLoopState();
