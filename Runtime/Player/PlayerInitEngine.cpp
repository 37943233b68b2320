#include "Runtime/Player/PlayerInitEngine.h"
#include "Runtime/Player/UnloadUnusedAssets.h"

#include "Runtime/Foundation/Files/BaseDirectory.h"
#include "Runtime/Foundation/Files/FileSystem.h"
#include "Runtime/Foundation/Jobs/JobScheduler.h"
#include "Runtime/Foundation/Log/Console.h"
#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Foundation/Threads/ThreadID.h"
#include "Runtime/Foundation/Utilities/DynamicArray.h"
#include "Runtime/Foundation/Utilities/UserAuthorization.h"
#include "Runtime/Foundation/Utilities/PathUtility.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameManager.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GlobalCallbacks.h"
#include "Runtime/Objects/LoadAwakeQueue.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/MessageDefinition.h"
#include "Runtime/Objects/MessageTables.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Player/AsyncOperation.h"
#include "Runtime/Player/BuiltinResourceTable.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Player/PreloadLevelOperation.h"
#include "Runtime/Player/PreloadManager.h"
#include "Runtime/Player/RunHook.h"
#include "Runtime/Player/RuntimeInitialize.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Serialize/GlobalManagerLoading.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Shaders/Assets/Shader.h"
#include "Runtime/Shaders/Assets/ShaderRuntime.h"
#include "Runtime/Shaders/ShaderPassGlobals.h"
#include "Runtime/Text/GUIStyleDefaultFont.h"
#include "Runtime/Text/SystemFontTable.h"
#include "Runtime/Text/TextGeneratorCache.h"

namespace
{
constexpr int32_t kLastManagerSlot = kNavMeshSettingsSlot;

bool s_EngineGraphicsInitialized = false;
bool s_ClassesRegistered = false;
PlayerStartupHooks s_StartupHooks;

void CollectLiveInstanceIDs(DynamicArray<int32_t>& ids)
{
    LockObjectRegistry();
    if (InstanceIDMap* map = GetInstanceIDMap())
    {
        for (const auto& entry : *map)
        {
            if (entry.second != nullptr)
                ids.push_back(entry.first);
        }
    }
    UnlockObjectRegistry();
}

constexpr int32_t kFontClassID = 128;

// A user-authorisation reply completes the script's pending request and drops its reference.
void InvokeOperationCompletion(AsyncOperation* operation)
{
    operation->InvokeCompletionCallback();
}

void ReleaseOperation(AsyncOperation* operation)
{
    operation->Release();
}

Object* LoadBuiltinFont()
{
    return GetBuiltinResourceTable().GetResource(kFontClassID, "Arial.ttf");
}

bool IsGameManager(const Object& object)
{
    return IsDerivedFrom(object.GetClassID(), GameManager::kClassID);
}


// Destroys, with the checked destroy, the game objects not loaded from a file that pass the test.
template <class Test>
void DestroyCreatedGameObjects(Test test)
{
    DynamicArray<int32_t> ids(kMemTempAlloc);
    CollectLiveInstanceIDs(ids);
    for (int32_t id : ids)
    {
        Object* object = FindObjectByInstanceID(id);
        if (object != nullptr && object->GetClassID() == GameObject::kClassID && !object->IsPersistent() && test(*object))
            DestroyObjectChecked(object, true);
    }
}

// Deletes at once, with the registry locked, the objects that pass the test.
template <class Test>
void DeleteObjectsLocked(Test test)
{
    DynamicArray<int32_t> ids(kMemTempAlloc);
    if (InstanceIDMap* map = GetInstanceIDMap())
    {
        for (const auto& entry : *map)
        {
            if (entry.second != nullptr)
                ids.push_back(entry.first);
        }
    }
    for (int32_t id : ids)
    {
        Object* object = FindObjectByInstanceIDLocked(id);
        if (object != nullptr && test(*object))
            DeleteObjectLocked(object);
    }
}

// The engine's own shaders come from the built-in resources.
Shader* FindBuiltinShaderResource(const char* fileName)
{
    return GetBuiltinResourceTable().GetResource<Shader>(fileName);
}
} // namespace

PlayerStartupHooks& GetPlayerStartupHooks()
{
    return s_StartupHooks;
}

int GetRuntimePlatform()
{
    return kRuntimePlatform;
}

void PlayerStartupEngine()
{
    RuntimeInitialize();
}

bool IsEngineFoundationStarted()
{
    return IsRuntimeInitialized();
}

void PlayerShutdownEngine()
{
    RuntimeCleanup();
}

bool PlayerInitEngineNoGraphics(const std::string& dataFolder, const std::string& applicationPath)
{
    if (!IsRegularFile(JoinPath(dataFolder, "mainData")))
    {
        ConsolePrintf("No mainData file was found, quitting player!\n");
        return false;
    }
    if (GetPersistentManagerPtr() == nullptr)
        InitPersistentManager();
    // Every relative path of the file layer now means a file of the data folder.
    SetBaseDirectory(dataFolder);
    RemapDefaultResourcePaths(applicationPath);
    if (!InitializeEngine())
    {
        ConsolePrintf("PlayerInitEngineNoGraphics: InitializeEngine failed\n");
        return false;
    }
    const std::string error = PreloadGlobalManagers("mainData");
    if (!error.empty())
    {
        ConsolePrintf("PlayerInitEngineNoGraphics settings: %s\n", error.c_str());
        return false;
    }
    return true;
}

void RemapDefaultResourcePaths(const std::string& applicationPath)
{
    PersistentManager& persistent = GetPersistentManager();
    persistent.SetPathRemap("library/kesto default resources", JoinPath(applicationPath, "Data/kesto default resources"));
    persistent.SetPathRemap("resources/kesto_builtin_extra", "Resources/kesto_builtin_extra");
}

bool InitializeEngine()
{
    SetMainThreadID(CurrentThreadID());
    // The process registers its classes once; a later start reuses the registry.
    if (!s_ClassesRegistered && !ClassRegistry::IsRegistered(GameObject::kClassID))
    {
        if (s_StartupHooks.registerClasses == nullptr)
        {
            ConsolePrintf("InitializeEngine: no class registration is installed\n");
            return false;
        }
        s_StartupHooks.registerClasses();
        ClassRegistry::Initialize();
        s_ClassesRegistered = true;
    }
    CreateMessageTables();
    InitializeManagerClassIDs();
    RunHook(s_StartupHooks.createScreenManager);
    RunHook(s_StartupHooks.createGUIManager);
    CreateSystemFontTable();
    ClassRegistry::RunInitializeClassCallbacks();
    InstallUnloadUnusedAssetsHook();
    SetUserAuthorizationOperationFunctions(InvokeOperationCompletion, ReleaseOperation);
    return true;
}

bool InitializeEngineGraphics()
{
    if (s_EngineGraphicsInitialized)
        return true;
    ConsolePrintf("Initialize engine version: %s\n", kEngineVersionBanner);
    CreateJobScheduler();
    InitializeShaderPropertyMachinery();
    ClassRegistry::RunPostInitializeClassCallbacks();
    // Every class has registered its handlers by now; later ones would not be seen.
    BuildMessageTables();
    InitializeBuiltinResources();
    if (const PlayerSettings* settings = GetPlayerSettingsIfExists())
        SetLinearColorSpace(settings->GetValidatedColorSpace() == 1);
    SetBuiltinShaderLookup(&FindBuiltinShaderResource);
    CreateBuiltinErrorShader();
    s_EngineGraphicsInitialized = true;
    GetGlobalCallbacks()[GlobalCallbacks::kDidInitializeGraphics].Invoke();
    return true;
}

bool IsEngineGraphicsInitialized()
{
    return s_EngineGraphicsInitialized;
}

bool PlayerInitEngineGraphics()
{
    if (!InitializeEngineGraphics())
    {
        ConsolePrintf("PlayerInitEngineGraphics: InitializeEngineGraphics failed\n");
        return false;
    }
    if (s_StartupHooks.gpuNotSupportedReason != nullptr)
    {
        const std::string reason = s_StartupHooks.gpuNotSupportedReason();
        if (!reason.empty())
        {
            ConsolePrintf("PlayerInitEngineGraphics: GPU not supported; %s\n", reason.c_str());
            return false;
        }
    }
    RunHook(s_StartupHooks.startHardwareStatistics);
    const std::string error = PlayerLoadGlobalManagers("mainData");
    if (!error.empty())
    {
        ConsolePrintf("PlayerInitEngineGraphics: %s\n", error.c_str());
        return false;
    }
    GUIDefaultFont::SetBuiltinFontLoader(LoadBuiltinFont);
    GUIDefaultFont::SetDefaultFont(nullptr);
    return true;
}

void StartFirstScene()
{
    LoadAwakeQueue queue(kMemTempAlloc);
    InstallLoadedManagers(queue);
    LoadFirstScene();
    if (TimeManager* time = GetTimeManagerIfExists())
        time->ResetTime();
}

bool PlayerConfirmQuit(bool force)
{
    if (GetPlayerSettingsIfExists() == nullptr)
        return true;
    RunHook(s_StartupHooks.setQuitRequested, true);
    SendMessageToEveryone(kOnApplicationQuit, MessagePayload::None());
    if (!force && s_StartupHooks.isQuitRequested != nullptr && !s_StartupHooks.isQuitRequested())
        return false;
    RunHook(s_StartupHooks.stopVideoTextures);
    RunHook(s_StartupHooks.networkQuit);
    RunHook(s_StartupHooks.resetCursorFlags);
    StopPreloadManagerThread();
    return true;
}

bool PlayerCleanup(bool cleanupEngine, bool force)
{
    SetPlayerPause(2);
    if (!PlayerConfirmQuit(force))
    {
        SetPlayerPause(0);
        return false;
    }
    ReleasePreloadManager();
    RunHook(s_StartupHooks.syncUserDefaults);
    RunHook(s_StartupHooks.resetTouchInput);
    if (cleanupEngine)
        CleanupEngine();
    CleanupPersistentManager();
    RunHook(s_StartupHooks.releaseHardwareStatistics);
    return true;
}

void CleanupEngine()
{
    RunHook(s_StartupHooks.waitForGraphicsDevice);
    ClearTextGeneratorCache();
    DestroyWorld();
    // The modules' managers and worlds go with their classes, after every object that used them.
    ClassRegistry::RunCleanupClassCallbacks();
    DestroyMessageTables();
    ReleaseShadersSharedState();
    RunHook(s_StartupHooks.destroyGUIManager);
    DestroySystemFontTable();
    if (s_EngineGraphicsInitialized)
        DestroyJobScheduler();
    RunHook(s_StartupHooks.destroyScreenManager);
    // No log listener outlives the engine.
    SetLogCallback(nullptr, false);
}

void DestroyWorld()
{
    RunHook(s_StartupHooks.stopScreenshotThread);
    DestroyCreatedGameObjects([](const Object& object) { return !IsHiddenDontSave(object); });
    DestroyCreatedGameObjects([](const Object&) { return true; });

    LockObjectRegistry();
    ClearTextGeneratorCache();
    ResetPropertyNameCache();
    DeleteObjectsLocked([](const Object& object) { return !IsGameManager(object) && !IsHiddenDontSave(object); });
    DeleteObjectsLocked([](const Object& object) { return !IsGameManager(object); });
    // The player settings (slot 0) stay for the rest of the process.
    for (int32_t slot = kLastManagerSlot; slot >= 1; --slot)
    {
        Object* manager = GetGlobalManagerIfExists(slot);
        if (manager == nullptr)
            continue;
        if (PersistentManager* persistent = GetPersistentManagerPtr())
            persistent->MakeObjectUnpersistent(manager->GetInstanceID(), 0);
        SetGlobalManager(slot, nullptr);
        if (FindObjectByInstanceIDLocked(manager->GetInstanceID()) == manager)
            DeleteObjectLocked(manager);
    }
    const Object* playerSettings = GetGlobalManagerIfExists(kPlayerSettingsSlot);
    DeleteObjectsLocked([playerSettings](const Object& object) { return &object != playerSettings; });
    InvalidateAllMaterialCachedProperties();
    UnlockObjectRegistry();
}
