#include "Runtime/Objects/ObjectRegistry.h"

#include "Runtime/Foundation/Log/FormatString.h"
#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Foundation/Threads/RecursiveMutex.h"
#include "Runtime/Foundation/Threads/ThreadID.h"
#include "Runtime/Foundation/Utilities/StartupTable.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Objects/PersistentManagerHooks.h"

#include <algorithm>
#include <atomic>
#include <cassert>

namespace
{
// Created by the static initialiser, before anything can register an object.
RecursiveMutex g_ObjectRegistryLock;
InstanceIDMap* g_InstanceIDMap = nullptr;
int32_t g_CreatedInstanceIDCounter = kFirstCreatedInstanceIDCounter;
bool g_ImmediateDestroyForbidden = false;
// Read on the main thread while the loading thread may register objects.
std::atomic<uint64_t> g_DetachCount{0};

void CountDetach()
{
    g_DetachCount.fetch_add(1, std::memory_order_relaxed);
}

void CreateObjectRegistry()
{
    ClassRegistry::CreateStorage();
    void* storage = MemoryAllocate(sizeof(InstanceIDMap), alignof(InstanceIDMap), kMemBaseObject,
                                   kAllocateOptionNone, "", __LINE__);
    g_InstanceIDMap = new (storage) InstanceIDMap(kInstanceIDMapExpectedElements);
    g_InstanceIDMap->set_empty_key(kInstanceIDMapEmptyKey);
    g_InstanceIDMap->set_deleted_key(kInstanceIDMapDeletedKey);
}

void DestroyObjectRegistry()
{
    if (g_InstanceIDMap != nullptr)
    {
        g_InstanceIDMap->~InstanceIDMap();
        MemoryFree(g_InstanceIDMap, kMemBaseObject);
        g_InstanceIDMap = nullptr;
        CountDetach();
    }
    ClassRegistry::DestroyStorage();
}

StartupShutdownRegistration s_ObjectRegistryRegistration(CreateObjectRegistry, DestroyObjectRegistry, 0);

template <class Output, class Append>
int32_t CollectObjectsOfClass(int32_t classID, Output* output, Append append)
{
    if (g_InstanceIDMap == nullptr || classID < 0 || classID >= ClassRegistry::kClassCount)
        return 0;
    int32_t count = 0;
    // Each object is read for its class, and the objects lie all over memory: a cursor a few
    // entries ahead asks for them early, so that the misses overlap instead of queueing.
    constexpr int kLookAhead = 8;
    auto ahead = g_InstanceIDMap->begin();
    const auto end = g_InstanceIDMap->end();
    for (int i = 0; i < kLookAhead && ahead != end; ++i, ++ahead)
        __builtin_prefetch(ahead->second);
    for (const auto& entry : *g_InstanceIDMap)
    {
        if (ahead != end)
        {
            __builtin_prefetch(ahead->second);
            ++ahead;
        }
        Object* object = entry.second;
        if (object == nullptr || !IsDerivedFrom(object->GetRegisteredClassID(), classID))
            continue;
        ++count;
        if (output != nullptr)
            append(*output, entry.first, object);
    }
    return count;
}
} // namespace

void LockObjectRegistry()
{
    g_ObjectRegistryLock.Lock();
}

void UnlockObjectRegistry()
{
    g_ObjectRegistryLock.Unlock();
}

uint64_t GetObjectRegistryDetachCount()
{
    return g_DetachCount.load(std::memory_order_relaxed);
}

InstanceIDMap* GetInstanceIDMap()
{
    return g_InstanceIDMap;
}

int32_t NextCreatedInstanceIDLocked()
{
    g_CreatedInstanceIDCounter -= 2;
    return g_CreatedInstanceIDCounter;
}

Object* Object::AssignNewInstanceID(Object* object)
{
    assert(object != nullptr);
    ObjectRegistryAutoLock lock;
    object->SetInstanceID(NextCreatedInstanceIDLocked());
    object->StoreClassIDBits();
    RegisterObjectLocked(object);
    return object;
}

void ReserveLowCreatedInstanceIDs()
{
    ObjectRegistryAutoLock lock;
    if (g_CreatedInstanceIDCounter >= -(kReservedLowInstanceIDs - 1))
        g_CreatedInstanceIDCounter = -kReservedLowInstanceIDs;
}

void RegisterObjectLocked(Object* object)
{
    assert(object != nullptr);
    assert(g_InstanceIDMap != nullptr);
    const int32_t instanceID = object->GetInstanceID();
    // The table keeps its empty and deleted markers under these keys.
    if (instanceID == 0 || instanceID == kInstanceIDMapEmptyKey || instanceID == kInstanceIDMapDeletedKey)
    {
        const std::string message = FormatString("Object can not be registered under the instance ID %d", instanceID);
        ReportLogMessage(message.c_str(), 0, "", __LINE__, kLogModeError, 0);
        return;
    }
    Object*& entry = (*g_InstanceIDMap)[instanceID];
    if (entry != nullptr && entry != object)
        CountDetach();
    entry = object;
}

void RegisterObject(Object* object)
{
    ObjectRegistryAutoLock lock;
    RegisterObjectLocked(object);
}

void RegisterObjectWithClassIDLocked(Object* object)
{
    object->StoreClassIDBits();
    RegisterObjectLocked(object);
}

Object* FindObjectByInstanceID(int32_t instanceID)
{
    if (g_InstanceIDMap == nullptr)
        return nullptr;
    // The empty and deleted keys are markers inside the table, never objects.
    if (instanceID == kInstanceIDMapEmptyKey || instanceID == kInstanceIDMapDeletedKey)
        return nullptr;
    const auto found = g_InstanceIDMap->find(instanceID);
    return found != g_InstanceIDMap->end() ? found->second : nullptr;
}

Object* FindObjectByInstanceIDLocked(int32_t instanceID)
{
    ObjectRegistryAutoLock lock;
    return FindObjectByInstanceID(instanceID);
}

Object* ResolveInstanceIDThreadSafe(int32_t instanceID)
{
    if (IsMainThread())
        return DereferenceInstanceID(instanceID);
    if (instanceID == 0)
        return nullptr;
    if (Object* object = FindObjectByInstanceIDLocked(instanceID))
        return object;
    return PersistentLoadObjectFromBackgroundThread(instanceID);
}

bool IsInstanceIDAvailable(int32_t instanceID)
{
    if (FindObjectByInstanceID(instanceID) != nullptr)
        return true;
    return PersistentIsObjectAvailable(instanceID);
}

void ClearInstanceIDsAlreadyLoaded(int32_t* instanceIDs, int32_t count)
{
    for (int32_t i = 0; i < count; ++i)
    {
        if (FindObjectByInstanceID(instanceIDs[i]) != nullptr)
            instanceIDs[i] = 0;
    }
}

int32_t FindObjectIDsOfClass(int32_t classID, DynamicArray<int32_t>* output, bool sort)
{
    const int32_t count = CollectObjectsOfClass(classID, output,
                                                [](DynamicArray<int32_t>& list, int32_t id, Object*) { list.push_back(id); });
    if (output != nullptr && sort && count > 0)
        std::sort(output->begin(), output->end());
    return count;
}

int32_t FindObjectsOfClass(int32_t classID, DynamicArray<Object*>* output, bool sort)
{
    if (output == nullptr || !sort)
        return CollectObjectsOfClass(
            classID, output, [](DynamicArray<Object*>& list, int32_t, Object* object) { list.push_back(object); });
    // Sorted on the IDs beside the pointers: comparing through the objects would visit each one
    // many times over, all over memory.
    struct Found
    {
        int32_t instanceID;
        Object* object;
    };
    DynamicArray<Found> found(kMemTempAlloc);
    found.Reserve(output->size());
    for (Object* object : *output)
        found.push_back(Found{object->GetInstanceID(), object});
    const int32_t count = CollectObjectsOfClass(classID, &found, [](DynamicArray<Found>& list, int32_t id, Object* object) {
        list.push_back(Found{id, object});
    });
    std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) { return a.instanceID < b.instanceID; });
    output->ResizeWithValue(found.size(), nullptr, false);
    for (size_t i = 0; i < found.size(); ++i)
        (*output)[i] = found[i].object;
    return count;
}

void UnregisterObjectLocked(Object* object)
{
    object->InvokeDeleteCallbacksAndFreeList();
    if (g_InstanceIDMap != nullptr)
    {
        // An object that never made it into the map must not take another's entry with it.
        const auto found = g_InstanceIDMap->find(object->GetInstanceID());
        if (found != g_InstanceIDMap->end() && found->second == object)
        {
            g_InstanceIDMap->erase(found);
            CountDetach();
        }
    }
    object->SetInstanceID(0);
}

void DeleteObjectLocked(Object* object)
{
    if (object == nullptr)
        return;
    UnregisterObjectLocked(object);
    DestructAndFreeObject(object);
}

void DeleteObject(Object* object)
{
    if (object == nullptr)
        return;
    // The PersistentManager's locks come before the registry's.
    if (object->IsPersistent())
        PersistentMakeObjectUnpersistent(object->GetInstanceID(), 1);
    ObjectRegistryAutoLock lock;
    DeleteObjectLocked(object);
}

void UnloadObjectByInstanceID(int32_t instanceID)
{
    PersistentMakeObjectUnpersistent(instanceID, 0);
    ObjectRegistryAutoLock lock;
    if (Object* object = FindObjectByInstanceID(instanceID))
        DeleteObjectLocked(object);
}

void DestructAndFreeObject(Object* object)
{
    if (object == nullptr)
        return;
    const MemoryLabel label = object->GetMemoryLabel();
    object->~Object();
    MemoryFree(object, label);
}

void SetImmediateDestroyForbidden(bool forbidden)
{
    g_ImmediateDestroyForbidden = forbidden;
}

bool IsImmediateDestroyForbidden()
{
    return g_ImmediateDestroyForbidden;
}
