#pragma once

#include <cstdint>
#include <string>
#include <vector>

class LoadAwakeQueue;
class Object;

// Which level is loaded, the objects that survive level loads, and the main-thread activation
// of a level read by a level-load operation: the previous scene goes (except the survivors and
// what they reference), the loaded objects are registered and awakened, the level's managers
// installed and the scripts told. Main thread only.

struct LoadedLevelState
{
    // -1 before the first scene and for a level that came from an asset bundle.
    int32_t loadedLevelIndex = -1;
    std::vector<int32_t> survivors;
    bool loadedFromBundle = false;
    std::string loadedLevelName;
    // The scene name resolved from an asset bundle for the load in progress.
    std::string pendingBundleLevelName;
};

LoadedLevelState& GetLoadedLevelState();
void ResetLoadedLevelState(int32_t index);

// Resolves a level by name (index -1) or index to its file and shared-assets file. False, with
// the build-settings error logged, when the level has no file in the build.
bool GetLevelPathNames(const std::string& levelName, int32_t levelIndex, std::string& outLevelPath,
                       std::string& outSharedAssetsPath, int32_t& outIndex);
// A scene delivered by an asset bundle, held as a memory file.
bool IsStreamedSceneAvailable(const std::string& levelName);
int32_t GetLoadedLevelIndex();
std::string GetLoadedLevelName();
// Null is recorded as 0 and dropped at the next activation.
void DontDestroyOnLoad(Object* object);

// Replaces the current scene (single load).
void ActivateLoadedLevel(int32_t levelIndex, const std::string& levelPath, LoadAwakeQueue& queue);
// Adds to the current scene.
void ActivateAdditiveLevel(const std::string& levelPath, LoadAwakeQueue& queue);
// The scene of "mainData" at start-up.
void ActivateFirstScene(LoadAwakeQueue& queue);
// Destroys the game objects not loaded from a file and not marked don't-save, then every level
// manager, and prints the time it took.
void DestroyPreviousSceneObjects();

// The clock of the unload-time line; the engine's monotonic clock unless replaced.
using LevelActivationClock = double (*)();
void SetLevelActivationClock(LevelActivationClock clock);
