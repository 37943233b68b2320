#include "Runtime/Serialize/GlobalManagerLoading.h"

#include "Runtime/Foundation/Log/Console.h"
#include "Runtime/Foundation/Log/FormatString.h"
#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameManager.h"
#include "Runtime/Objects/LoadAwakeQueue.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Serialize/PersistentManager.h"

#include <algorithm>
#include <map>

namespace
{
// Player, input, build, graphics and quality settings: what the device choice needs.
constexpr int32_t kPreloadSlots[] = {kPlayerSettingsSlot, kInputManagerSlot, kBuildSettingsSlot,
                                     kGraphicsSettingsSlot, kQualitySettingsSlot};

bool ObjectDerivesFrom(const Object* object, int32_t classID)
{
    return object != nullptr && IsDerivedFromChecked(object->GetClassID(), classID);
}
} // namespace

void CollectGlobalManagersInFile(const std::string& path, std::vector<ManagerCandidate>& list)
{
    PersistentManager& manager = GetPersistentManager();
    manager.Lock();
    ObjectFile* file = manager.GetStreamByPath(path);
    if (file == nullptr)
    {
        manager.Unlock();
        return;
    }
    file->AllowGlobalManagers();
    std::vector<int32_t> pathIDs;
    file->CollectObjectIDs(pathIDs);
    for (int32_t pathID : pathIDs)
    {
        const int32_t classID = file->GetClassID(pathID);
        if (IsDerivedFromChecked(classID, GlobalGameManager::kClassID))
            list.push_back({classID, manager.GetInstanceIDFromPathAndFileID(path, pathID)});
    }
    std::sort(list.begin(), list.end(),
              [](const ManagerCandidate& a, const ManagerCandidate& b) { return a.classID < b.classID; });
    manager.Unlock();
}

Object* FindCollectedManager(const std::vector<ManagerCandidate>& list, int32_t classID)
{
    auto it = std::lower_bound(list.begin(), list.end(), classID,
                               [](const ManagerCandidate& candidate, int32_t id) { return candidate.classID < id; });
    if (it == list.end() || it->classID != classID)
        return nullptr;
    return DereferenceInstanceID(it->instanceID);
}

Object* CreateManagerFromCode(int32_t classID)
{
    Object* object = ClassRegistry::CreateObject(classID, 0, kMemBaseObject, ObjectCreationMode::Default);
    if (object == nullptr)
        return nullptr;
    object->Reset();
    object->Awaken(AwakeMode::ManagerFromCode);
    object->SetName(ClassRegistry::GetClassName(classID));
    return object;
}

std::string PreloadGlobalManagers(const std::string& path)
{
    std::vector<ManagerCandidate> list;
    CollectGlobalManagersInFile(path, list);
    ManagerContext& table = GetManagerTable();
    for (int32_t i = 0; i < 5; ++i)
    {
        const int32_t slot = kPreloadSlots[i];
        const int32_t classID = table.classIDs[slot];
        Object* manager = classID == -1 ? nullptr : FindCollectedManager(list, classID);
        SetGlobalManager(slot, manager);
        if (manager == nullptr || !ObjectDerivesFrom(manager, classID))
            return FormatString("Could..... not preload global game manager #%i   i=%i", slot, i);
    }
    return std::string();
}

std::string PlayerLoadGlobalManagers(const std::string& path)
{
    std::vector<ManagerCandidate> list;
    CollectGlobalManagersInFile(path, list);
    ManagerContext& table = GetManagerTable();
    for (int32_t slot = 0; slot < kFirstLevelManagerSlot; ++slot)
    {
        const int32_t classID = table.classIDs[slot];
        if (classID == -1)
            continue;
        Object* manager = FindCollectedManager(list, classID);
        if (manager == nullptr)
        {
            manager = CreateManagerFromCode(classID);
            ConsolePrintf("Loading manager failed, creating from code %d\n", classID);
        }
        SetGlobalManager(slot, manager);
    }
    const std::string report = ValidateGlobalManagers();
    if (!report.empty())
        return FormatString("PlayerLoadGlobalManagers: %s\n", report.c_str());
    GetPersistentManager().ReserveLowInstanceIDs();
    return std::string();
}

std::string ValidateGlobalManagers()
{
    DynamicArray<Object*> managers;
    FindObjectsOfClass(GameManager::kClassID, &managers, false);
    ManagerContext& table = GetManagerTable();
    std::string report;
    for (int32_t slot = 0; slot < kManagerSlotCount; ++slot)
    {
        SetGlobalManager(slot, nullptr);
        const int32_t classID = table.classIDs[slot];
        if (classID == -1)
            continue;
        Object* found = nullptr;
        int32_t count = 0;
        for (size_t i = 0; i < managers.size(); ++i)
        {
            if (ObjectDerivesFrom(managers[i], classID))
            {
                found = managers[i];
                ++count;
            }
        }
        if (count == 1)
            SetGlobalManager(slot, found);
        else if (slot < kFirstLevelManagerSlot)
            report += (count == 0 ? " Missing " : " Too many instances of ") +
                      std::string(ClassRegistry::GetClassName(classID));
    }
    return report;
}

void InstallLoadedManagers(LoadAwakeQueue& queue)
{
    queue.AwakeGroup(0, AwakeMode::LoadedOnLoadingThread);
    queue.ClearGroup(0);

    DynamicArray<Object*> managers;
    FindObjectsOfClass(GameManager::kClassID, &managers, false);
    std::map<int32_t, std::vector<Object*>> byClass;
    for (size_t i = 0; i < managers.size(); ++i)
        byClass[managers[i]->GetClassID()].push_back(managers[i]);
    for (auto& [classID, group] : byClass)
        std::sort(group.begin(), group.end(), std::less<Object*>());

    ManagerContext& table = GetManagerTable();
    for (int32_t slot = 0; slot < kManagerSlotCount; ++slot)
    {
        SetGlobalManager(slot, nullptr);
        const int32_t classID = table.classIDs[slot];
        if (classID == -1)
            continue;
        auto it = byClass.find(classID);
        if (it == byClass.end())
        {
            SetGlobalManager(slot, CreateManagerFromCode(classID));
            continue;
        }
        if (it->second.size() > 1)
        {
            const std::string message =
                std::string("Multiple managers are loaded of type: ") + ClassRegistry::GetClassName(classID);
            ReportLogMessage(message.c_str(), 0, "", __LINE__, kLogModeError, 0);
        }
        SetGlobalManager(slot, it->second.front());
    }
}

void CollectLevelGameManagers(DynamicArray<int32_t>& instanceIDs)
{
    for (int32_t slot = 0; slot < kManagerSlotCount; ++slot)
    {
        Object* manager = GetGlobalManagerIfExists(slot);
        if (ObjectDerivesFrom(manager, LevelGameManager::kClassID))
            instanceIDs.push_back(manager->GetInstanceID());
    }
}

void DestroyLevelGameManagers()
{
    DynamicArray<int32_t> instanceIDs(kMemDynamicArray);
    CollectLevelGameManagers(instanceIDs);
    for (size_t i = 0; i < instanceIDs.size(); ++i)
    {
        // Managers have no game object, so the guarded destroy reduces to deleting them; their
        // destructor empties their slots.
        if (Object* manager = FindObjectByInstanceID(instanceIDs[i]))
            DeleteObject(manager);
    }
}
