#include "Runtime/Player/LevelActivation.h"

#include "Runtime/Foundation/Files/BaseDirectory.h"
#include "Runtime/Foundation/Files/FileSystem.h"
#include "Runtime/Foundation/Log/Console.h"
#include "Runtime/Foundation/Log/FormatString.h"
#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ClassTable.h"
#include "Runtime/Objects/DelayedCallManager.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectQueries.h"
#include "Runtime/Objects/GlobalCallbacks.h"
#include "Runtime/Objects/LoadAwakeQueue.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Player/BuildSettings.h"
#include "Runtime/Player/LevelLoadingHooks.h"
#include "Runtime/Player/ModuleInterfaces.h"
#include "Runtime/Player/QualitySettings.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Serialize/CollectReferencedObjects.h"
#include "Runtime/Serialize/GlobalManagerLoading.h"
#include "Runtime/Serialize/PersistentManager.h"

#include <chrono>
#include <set>

namespace
{

double SteadyClockSeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

LevelActivationClock g_Clock = &SteadyClockSeconds;


// Only the object's own flag: a game object would hand its flags down to its components, which
// may carry flags of their own.
void SetOwnHideFlags(Object& object, int32_t flags)
{
    object.Object::SetHideFlags(flags);
}

void CloseLevelFile(const std::string& levelPath, LoadAwakeQueue& queue)
{
    PersistentManager& persistentManager = GetPersistentManager();
    // Asset bundles keep their scenes as memory files, which stay open with the bundle.
    if (!persistentManager.IsMemoryFile(levelPath))
        persistentManager.CloseFile(levelPath);
    PersistentManager::AwakeQueueAfterLoad(queue);
}

void RunAfterLoadingDelayedCalls()
{
    if (Object* manager = GetGlobalManagerIfExists(kDelayedCallManagerSlot))
        static_cast<DelayedCallManager*>(manager)->Update(kAfterLoadingCompleted);
}

void ApplyCurrentQualityLevel()
{
    if (QualitySettings* quality = GetQualitySettingsIfExists())
        quality->ApplySettings();
}

void AfterLevelActivation()
{
    const LevelLoadingHooks& hooks = GetLevelLoadingHooks();
    RunLevelLoadingHook(hooks.unloadUnusedAssets);
    RunLevelLoadingHook(hooks.clearTextGenerationCache);
    RunLevelLoadingHook(hooks.releaseUnusedTempBuffers);
    RunLevelLoadingHook(hooks.resetGraphicsDeviceState);
    RunLevelLoadingHook(hooks.simulateParticlesFirstFrame);
    RunLevelLoadingHook(hooks.updateCameraRenderers);
    RunLevelLoadingHook(hooks.reawakePhysicsManager);
    RunAfterLoadingDelayedCalls();
    ApplyCurrentQualityLevel();
}

void FinishLevelActivation(const std::string& levelPath, LoadAwakeQueue& queue)
{
    RunLevelLoadingHook(GetLevelLoadingHooks().resetPlatformInput);
    RegisterLoadedObjectIDs(queue);
    InstallLoadedManagers(queue);
    CloseLevelFile(levelPath, queue);
    AfterLevelActivation();
}

void MergeLoadedLightmapSettings(LoadAwakeQueue& queue)
{
    const DynamicArray<LoadAwakeQueue::Item>& managers = queue.GetGroup(LoadAwakeQueue::kManagersGroup);
    for (const LoadAwakeQueue::Item& item : managers)
    {
        if (item.object == nullptr || !IsDerivedFrom(item.classID, ClassTableID("LightmapSettings")))
            continue;
        RunLevelLoadingHook(GetLevelLoadingHooks().mergeLoadedLightmaps, queue, *item.object);
        // Its lightmaps now belong to the current settings; the level's own object goes.
        if (Object* loaded = FindObjectByInstanceID(item.instanceID))
            DestroyObjectChecked(loaded, false);
        return;
    }
}
} // namespace

LoadedLevelState& GetLoadedLevelState()
{
    static LoadedLevelState state;
    return state;
}

void ResetLoadedLevelState(int32_t index)
{
    LoadedLevelState& state = GetLoadedLevelState();
    state.survivors.clear();
    state.loadedLevelIndex = index;
    state.loadedFromBundle = false;
    state.loadedLevelName.clear();
    state.pendingBundleLevelName.clear();
}

void SetLevelActivationClock(LevelActivationClock clock)
{
    g_Clock = clock != nullptr ? clock : &SteadyClockSeconds;
}

bool IsStreamedSceneAvailable(const std::string& levelName)
{
    PersistentManager* persistentManager = GetPersistentManagerPtr();
    return persistentManager != nullptr && persistentManager->IsMemoryFile("BuildPlayer-" + levelName);
}

bool GetLevelPathNames(const std::string& levelName, int32_t levelIndex, std::string& outLevelPath,
                       std::string& outSharedAssetsPath, int32_t& outIndex)
{
    outLevelPath.clear();
    outSharedAssetsPath.clear();
    outIndex = -1;

    BuildSettings* buildSettings = GetBuildSettingsIfExists();
    int32_t index = levelIndex;
    if (levelIndex == -1)
    {
        if (IsStreamedSceneAvailable(levelName))
        {
            outLevelPath = "BuildPlayer-" + levelName;
            outSharedAssetsPath = "BuildPlayer-" + levelName + ".sharedAssets";
            GetLoadedLevelState().pendingBundleLevelName = levelName;
            return true;
        }
        index = buildSettings != nullptr ? buildSettings->GetLevelIndex(levelName) : -1;
    }

    const std::string candidate = buildSettings != nullptr ? buildSettings->GetLevelFileName(index) : std::string();
    if (!candidate.empty() && IsRegularFile(MakeAbsolutePath(candidate)))
    {
        outLevelPath = candidate;
        outIndex = index;
        outSharedAssetsPath = FormatString("sharedassets%d.assets", index);
        return true;
    }

    ReportLogMessage(FormatString("Level '%s' (%d) couldn't be loaded because it has not been added to the build "
                                  "settings.\nTo add a level to the build settings use the menu File->Build "
                                  "Settings...",
                                  levelName.c_str(), index)
                         .c_str(),
                     0, "", __LINE__, kLogModeError, 0);
    return false;
}

int32_t GetLoadedLevelIndex()
{
    return GetLoadedLevelState().loadedLevelIndex;
}

std::string GetLoadedLevelName()
{
    const LoadedLevelState& state = GetLoadedLevelState();
    if (state.loadedLevelIndex >= 0)
    {
        const BuildSettings* buildSettings = GetBuildSettingsIfExists();
        return buildSettings != nullptr ? buildSettings->GetLevelName(state.loadedLevelIndex) : std::string();
    }
    return state.loadedFromBundle ? state.loadedLevelName : std::string();
}

void DontDestroyOnLoad(Object* object)
{
    GetLoadedLevelState().survivors.push_back(object != nullptr ? object->GetInstanceID() : 0);
}

void DestroyPreviousSceneObjects()
{
    const double start = g_Clock();

    DynamicArray<int32_t> candidates(kMemTempAlloc);
    FindObjectIDsOfClass(GameObject::kClassID, &candidates, false);
    DynamicArray<int32_t> sceneObjects(kMemTempAlloc);
    for (const int32_t instanceID : candidates)
    {
        Object* object = FindObjectByInstanceID(instanceID);
        if (object != nullptr && !IsHiddenDontSave(*object) && !object->IsPersistent())
            sceneObjects.push_back(instanceID);
    }
    // Roots first: their children go with them.
    for (const int32_t instanceID : sceneObjects)
    {
        auto* gameObject = static_cast<GameObject*>(FindObjectByInstanceID(instanceID));
        if (gameObject == nullptr)
            continue;
        Transform* transform = gameObject->GetTransform();
        if (transform == nullptr || transform->GetParent() == nullptr)
            DestroyObjectChecked(gameObject, false);
    }
    for (const int32_t instanceID : sceneObjects)
    {
        if (Object* left = FindObjectByInstanceID(instanceID))
            DestroyObjectChecked(left, false);
    }
    DestroyLevelGameManagers();
    GetGlobalCallbacks()[GlobalCallbacks::kDidDestroyPreviousScene].Invoke();

    ConsolePrintf("UnloadTime: %f ms\n", (g_Clock() - start) * 1000.0);
}

void ActivateLoadedLevel(int32_t levelIndex, const std::string& levelPath, LoadAwakeQueue& queue)
{
    const LevelLoadingHooks& hooks = GetLevelLoadingHooks();
    RunLevelLoadingHook(hooks.hideOnScreenKeyboard);

    LoadedLevelState& state = GetLoadedLevelState();
    std::set<int32_t> keep;
    for (size_t i = 0; i < state.survivors.size();)
    {
        Object* survivor = FindObjectByInstanceID(state.survivors[i]);
        if (survivor == nullptr)
        {
            // Gone since it was marked: the last entry takes its place.
            state.survivors[i] = state.survivors.back();
            state.survivors.pop_back();
            continue;
        }
        CollectReferencedObjects(*survivor, keep);
        ++i;
    }
    std::vector<Object*> flagged;
    for (const int32_t instanceID : keep)
    {
        Object* object = FindObjectByInstanceID(instanceID);
        if (object != nullptr && !IsHiddenDontSave(*object))
        {
            SetOwnHideFlags(*object, object->GetHideFlags() | Object::kHideFlagDontSave);
            flagged.push_back(object);
        }
    }

    GetLevelLoadingHooks().levelWillChange.Invoke();
    DestroyPreviousSceneObjects();

    for (Object* object : flagged)
        SetOwnHideFlags(*object, object->GetHideFlags() & ~Object::kHideFlagDontSave);

    state.loadedLevelIndex = levelIndex;
    state.loadedFromBundle = false;
    if (levelIndex < 0)
    {
        state.loadedFromBundle = true;
        state.loadedLevelName = state.pendingBundleLevelName;
        state.pendingBundleLevelName.clear();
    }

    FinishLevelActivation(levelPath, queue);

    SendMessageToAllActiveGameObjects(kOnLevelWasLoaded, MessagePayload::Int(levelIndex));
    GetGlobalCallbacks()[GlobalCallbacks::kDidActivateLevel].Invoke();
    if (TimeManager* time = GetTimeManagerIfExists())
        time->DidFinishLoadingLevel();
}

void ActivateAdditiveLevel(const std::string& levelPath, LoadAwakeQueue& queue)
{
    RegisterLoadedObjectIDs(queue);
    CloseLevelFile(levelPath, queue);
    MergeLoadedLightmapSettings(queue);
}

void ActivateFirstScene(LoadAwakeQueue& queue)
{
    RunLevelLoadingHook(GetLevelLoadingHooks().resetPlatformInput);
    DestroyLevelGameManagers();
    RegisterLoadedObjectIDs(queue);
    InstallLoadedManagers(queue);
    CloseLevelFile("mainData", queue);
    RunLevelLoadingHook(GetLevelLoadingHooks().reawakePhysicsManager);
    RunAfterLoadingDelayedCalls();
    ApplyCurrentQualityLevel();
}
