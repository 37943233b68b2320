#pragma once

#include "Runtime/Gfx/GfxDeviceCreation.h"
#include "Runtime/Objects/GlobalCallbacks.h"
#include "Runtime/Text/TextGeneratorCache.h"

#include <cstdint>

class LoadAwakeQueue;
class Object;
struct LoadProgress;

// The points at which loading and level activation reach subsystems that live elsewhere
// (textures, procedural textures, input, audio, particles, cameras, physics, the managed
// runtime). Each subsystem installs its functions when it starts; an empty entry is skipped.
// The text and graphics libraries stand below the player, which fills their entries itself.
struct LevelLoadingHooks
{
    // Preload manager and loading thread.
    void (*attachLoadingThread)() = nullptr;
    void (*detachLoadingThread)() = nullptr;
    void (*integrateThreadedTextureUploads)() = nullptr;
    bool (*isProceduralTextureSystemIdle)() = nullptr;
    void (*updateProceduralTextures)(bool force) = nullptr;
    void (*beginProceduralTextureBatch)() = nullptr;
    void (*waitForProceduralTextureBatch)(LoadProgress& progress) = nullptr;

    // Level activation.
    void (*hideOnScreenKeyboard)() = nullptr;
    void (*resetPlatformInput)() = nullptr;
    // The listeners told that the level changes, once the survivors are marked and before the
    // previous scene goes: the audio module pauses its video textures, the particle systems
    // restart their ray-cast countdowns.
    CallbackArray levelWillChange;
    void (*unloadUnusedAssets)() = nullptr;
    void (*clearTextGenerationCache)() = &ClearTextGeneratorCache;
    void (*releaseUnusedTempBuffers)() = nullptr;
    void (*resetGraphicsDeviceState)() = &InvalidateCurrentGfxDeviceState;
    void (*simulateParticlesFirstFrame)() = nullptr;
    void (*updateCameraRenderers)() = nullptr;
    void (*reawakePhysicsManager)() = nullptr;
    // Adds the lightmaps of the loaded lightmap settings to the current ones, shifting the
    // loaded renderers' indices; the loaded settings object is destroyed afterwards.
    void (*mergeLoadedLightmaps)(LoadAwakeQueue& queue, Object& loadedLightmapSettings) = nullptr;
};

LevelLoadingHooks& GetLevelLoadingHooks();

// Calls the hook when one is installed.
template <class Function, class... Arguments>
void RunLevelLoadingHook(Function hook, Arguments&&... arguments)
{
    if (hook != nullptr)
        hook(static_cast<Arguments&&>(arguments)...);
}
