#include "Runtime/Player/PreloadLevelOperation.h"

#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ClassTable.h"
#include "Runtime/Objects/GameManager.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Player/LevelActivation.h"
#include "Runtime/Player/LevelLoadingHooks.h"
#include "Runtime/Player/PreloadData.h"
#include "Runtime/Player/PreloadManager.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Serialize/LoadProgress.h"
#include "Runtime/Serialize/PersistentManager.h"

namespace
{
// Local ID of the preload list in a shared-assets file.
constexpr int32_t kPreloadDataLocalID = 1;

bool IsAdditive(LevelLoadMode mode)
{
    return (static_cast<int32_t>(mode) & ~4) == 1;
}

// A class this build does not know is never selected: it could not be created anyway.
bool IsKnownClass(int32_t classID)
{
    return classID >= 0 && classID < ClassRegistry::kClassCount && ClassRegistry::IsRegistered(classID);
}
} // namespace

PreloadLevelOperation::PreloadLevelOperation(const std::string& levelPath, const std::string& sharedAssetsPath,
                                             int32_t levelIndex, LevelLoadMode mode, bool mustCompleteNextFrame)
    : m_LevelIndex(levelIndex), m_LevelPath(levelPath), m_SharedAssetsPath(sharedAssetsPath), m_Mode(mode),
      m_MustCompleteNextFrame(mustCompleteNextFrame), m_AwakeQueue(kMemBaseObject)
{
}

void PreloadLevelOperation::ReadPreloadList()
{
    PersistentManager& persistentManager = GetPersistentManager();
    const int32_t instanceID =
        persistentManager.GetInstanceIDFromPathAndFileID(m_SharedAssetsPath, kPreloadDataLocalID);
    if (instanceID == 0)
        return;
    Object* object = FindObjectByInstanceIDLocked(instanceID);
    if (object == nullptr)
        object = persistentManager.LoadObjectFromBackgroundThread(instanceID);
    // Anything else in that place is not a preload list; the level loads without one.
    if (object == nullptr || !IsKnownClass(object->GetClassID()) ||
        !IsDerivedFrom(object->GetClassID(), PreloadData::kClassID))
        return;
    const auto& assets = static_cast<PreloadData*>(object)->m_Assets;
    m_PreloadAssets.reserve(assets.size());
    for (const PPtr<Object>& asset : assets)
        m_PreloadAssets.push_back(asset.GetInstanceID());
}

void PreloadLevelOperation::SelectLevelObjects(std::vector<int32_t>& localIDs)
{
    // The main lock is held by the caller.
    ObjectFile* file = GetPersistentManager().GetStreamByPath(m_LevelPath);
    if (file == nullptr)
        return;
    std::vector<int32_t> all;
    file->CollectObjectIDs(all);
    const bool additive = IsAdditive(m_Mode);
    for (const int32_t localID : all)
    {
        const int32_t classID = file->GetClassID(localID);
        if (!IsKnownClass(classID) || IsDerivedFrom(classID, GlobalGameManager::kClassID))
            continue;
        if (additive && IsDerivedFrom(classID, LevelGameManager::kClassID) && classID != ClassTableID("LightmapSettings"))
            continue;
        localIDs.push_back(localID);
    }
}

void PreloadLevelOperation::Perform()
{
    const LevelLoadingHooks& hooks = GetLevelLoadingHooks();
    RunLevelLoadingHook(hooks.beginProceduralTextureBatch);
    PersistentManager& persistentManager = GetPersistentManager();

    if (!m_SharedAssetsPath.empty())
        ReadPreloadList();

    std::vector<int32_t> levelObjects;
    if (!m_LevelPath.empty())
    {
        persistentManager.Lock();
        SelectLevelObjects(levelObjects);
        persistentManager.Unlock();
    }

    LoadProgress progress;
    progress.progressOut = GetProgressAddress();
    progress.maxProgress = kReadProgress;
    progress.total = static_cast<float>(m_PreloadAssets.size() + levelObjects.size());
    progress.done = 0.0f;

    persistentManager.LoadObjectsThreaded(m_PreloadAssets.data(), static_cast<int32_t>(m_PreloadAssets.size()),
                                          &progress);

    if (m_LevelPath.empty())
    {
        persistentManager.WaitUntilIntegrated();
        RunLevelLoadingHook(hooks.waitForProceduralTextureBatch, progress);
        MarkDone();
        return;
    }

    if (!m_SharedAssetsPath.empty())
        persistentManager.LoadFileCompletelyThreaded(m_SharedAssetsPath, nullptr, nullptr, -1, false, &progress);
    persistentManager.WaitUntilIntegrated();

    persistentManager.Lock();
    if (!levelObjects.empty())
    {
        std::vector<int32_t> instanceIDs(levelObjects.size(), 0);
        // Fresh IDs, so that a level loaded twice gives two sets of objects.
        persistentManager.LoadFileCompletelyThreaded(m_LevelPath, levelObjects.data(), instanceIDs.data(),
                                                     static_cast<int32_t>(levelObjects.size()), true, &progress);
    }
    persistentManager.ExtractAwakeQueue(m_AwakeQueue);
    persistentManager.Unlock();

    RunLevelLoadingHook(hooks.waitForProceduralTextureBatch, progress);
    SetProgress(kReadProgress);
}

void PreloadLevelOperation::IntegrateMainThread()
{
    RunLevelLoadingHook(GetLevelLoadingHooks().integrateThreadedTextureUploads);
    if (!m_LevelPath.empty())
    {
        switch (m_Mode)
        {
        case LevelLoadMode::Single:
            ActivateLoadedLevel(m_LevelIndex, m_LevelPath, m_AwakeQueue);
            break;
        case LevelLoadMode::Additive:
        case LevelLoadMode::AdditiveAlternate:
            ActivateAdditiveLevel(m_LevelPath, m_AwakeQueue);
            break;
        case LevelLoadMode::FirstScene:
            ActivateFirstScene(m_AwakeQueue);
            break;
        }
    }
    else
    {
        GetPersistentManager().IntegrateAllThreadedObjects();
    }
    std::vector<int32_t>().swap(m_PreloadAssets);
    m_AwakeQueue.Clear();
    MarkDone();
}

PreloadLevelOperation* CreateLevelLoadOperation(const std::string& levelPath, const std::string& sharedAssetsPath,
                                                int32_t levelIndex, LevelLoadMode mode, bool mustCompleteNextFrame)
{
    auto* operation = new PreloadLevelOperation(levelPath, sharedAssetsPath, levelIndex, mode, mustCompleteNextFrame);
    GetPreloadManager().QueueOperation(operation);
    return operation;
}

PreloadLevelOperation* LoadLevelForScripts(const std::string& levelName, int32_t levelIndex, bool additive,
                                           bool mustCompleteNextFrame)
{
    std::string levelPath;
    std::string sharedAssetsPath;
    int32_t index = -1;
    if (!GetLevelPathNames(levelName, levelIndex, levelPath, sharedAssetsPath, index))
        return nullptr;
    return CreateLevelLoadOperation(levelPath, sharedAssetsPath, index,
                                    additive ? LevelLoadMode::Additive : LevelLoadMode::Single, mustCompleteNextFrame);
}

void LoadFirstScene()
{
    ResetLoadedLevelState(0);
    PreloadLevelOperation* operation =
        CreateLevelLoadOperation("mainData", "sharedassets0.assets", 0, LevelLoadMode::FirstScene, true);
    GetPreloadManager().WaitForAllOperations();
    operation->Release();
    if (TimeManager* time = GetTimeManagerIfExists())
        time->ResetTime();
}
