#pragma once

#include "Runtime/Gfx/GraphicsCaps.h"

#include <string>

// The player's stages: the engine foundation at process start, the engine without graphics at
// launch, the graphics-time engine at first activation, the first scene, and the orderly
// clean-up and shutdown at quit. Main thread only.

// Subsystems that live above the player (the platform layer, the script runtime, the built-in
// resources) reach the stages through these slots; an empty slot is skipped.
struct PlayerStartupHooks
{
    // The top-level class registration (every library's classes); run once per process.
    void (*registerClasses)() = nullptr;
    void (*createScreenManager)() = nullptr;
    // The immediate-mode GUI manager, made after the classes registered and destroyed at clean-up.
    void (*createGUIManager)() = nullptr;
    void (*destroyGUIManager)() = nullptr;
    void (*destroyScreenManager)() = nullptr;
    // Empty text when the GPU is supported, else the reason; the capability record answers.
    std::string (*gpuNotSupportedReason)() = &GetGPUUnsupportedReason;
    void (*startHardwareStatistics)() = nullptr;
    void (*releaseHardwareStatistics)() = nullptr;
    // The input manager's quit-requested flag.
    void (*setQuitRequested)(bool requested) = nullptr;
    bool (*isQuitRequested)() = nullptr;
    void (*stopVideoTextures)() = nullptr;
    void (*networkQuit)() = nullptr;
    void (*resetCursorFlags)() = nullptr;
    void (*syncUserDefaults)() = nullptr;
    void (*resetTouchInput)() = nullptr;
    // Lets the graphics device, when there is one, finish all submitted work.
    void (*waitForGraphicsDevice)() = nullptr;
    // Waits for a screenshot still being stored; run when the world is destroyed.
    void (*stopScreenshotThread)() = nullptr;
};

PlayerStartupHooks& GetPlayerStartupHooks();

// 8: this player.
constexpr int kRuntimePlatform = 8;
constexpr const char* kEngineVersionBanner = "4.6.3f1 (4753d8b6ef2b)";
int GetRuntimePlatform();

// Once per process: the main thread, the memory manager, the start-up table; the shutdown is
// registered to run at exit.
void PlayerStartupEngine();
bool IsEngineFoundationStarted();

// False, with "No mainData file was found, quitting player!" printed and nothing else done,
// when the data folder holds no "mainData".
bool PlayerInitEngineNoGraphics(const std::string& dataFolder, const std::string& applicationPath);
void RemapDefaultResourcePaths(const std::string& applicationPath);
bool InitializeEngine();
bool PlayerInitEngineGraphics();
// Runs once; prints the banner.
bool InitializeEngineGraphics();
bool IsEngineGraphicsInitialized();
void StartFirstScene();
// False when a quit that was not forced was refused by the scripts.
bool PlayerCleanup(bool cleanupEngine, bool force);
bool PlayerConfirmQuit(bool force);
void CleanupEngine();
void DestroyWorld();
// Only the first call acts.
void PlayerShutdownEngine();
