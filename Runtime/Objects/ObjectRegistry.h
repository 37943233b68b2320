#pragma once

#include "Runtime/Foundation/Memory/MemoryLabel.h"
#include "Runtime/Foundation/Utilities/DynamicArray.h"
#include "Runtime/Objects/InstanceIDMap.h"
#include "Runtime/Objects/Object.h"

#include <cstdint>
#include <new>

// The process-wide object registry: the instance-ID map, the lock around it and the
// created-ID counter, with the primitives that name, find, enumerate and delete objects.

// Objects made at run time count down from here, stepping by 2 before each use.
constexpr int32_t kFirstCreatedInstanceIDCounter = -10;
// IDs up to this magnitude stay with the objects of start-up.
constexpr int32_t kReservedLowInstanceIDs = 10000;

void LockObjectRegistry();
void UnlockObjectRegistry();

class ObjectRegistryAutoLock
{
public:
    ObjectRegistryAutoLock() { LockObjectRegistry(); }
    ~ObjectRegistryAutoLock() { UnlockObjectRegistry(); }
    ObjectRegistryAutoLock(const ObjectRegistryAutoLock&) = delete;
    ObjectRegistryAutoLock& operator=(const ObjectRegistryAutoLock&) = delete;
};

// The map, null before start-up and after shut-down.
InstanceIDMap* GetInstanceIDMap();

// Steps the created-ID counter and answers the new ID; the caller holds the lock.
int32_t NextCreatedInstanceIDLocked();
// Object::AssignNewInstanceID under its short name.
inline Object* AssignNewInstanceID(Object* object)
{
    return Object::AssignNewInstanceID(object);
}
// Moves the counter past the IDs kept for the objects of start-up.
void ReserveLowCreatedInstanceIDs();

void RegisterObjectLocked(Object* object);
void RegisterObject(Object* object);
// For objects read on the loading thread, whose class bits are still empty.
void RegisterObjectWithClassIDLocked(Object* object);

// How many times an instance ID stopped naming the object it named (removed, replaced, or the
// whole registry gone). Holders of looked-up objects that see the same count as when they last
// checked them may skip checking again.
uint64_t GetObjectRegistryDetachCount();

// Main-thread look-up without the lock; null for unknown IDs and before start-up.
Object* FindObjectByInstanceID(int32_t instanceID);
Object* FindObjectByInstanceIDLocked(int32_t instanceID);
Object* ResolveInstanceIDThreadSafe(int32_t instanceID);
bool IsInstanceIDAvailable(int32_t instanceID);
// Sets to 0 every ID that the map already holds; the caller holds the lock.
void ClearInstanceIDsAlreadyLoaded(int32_t* instanceIDs, int32_t count);

// Every registered object whose class derives from the class, in map order (ascending
// instance IDs when sorted); only counted when no output is given.
int32_t FindObjectIDsOfClass(int32_t classID, DynamicArray<int32_t>* output, bool sort);
int32_t FindObjectsOfClass(int32_t classID, DynamicArray<Object*>* output, bool sort);

// Tells the event callbacks (code 2, the object still in the map), frees them, erases the
// ID and clears it. The caller holds the lock.
void UnregisterObjectLocked(Object* object);
void DeleteObjectLocked(Object* object);
void DeleteObject(Object* object);
void UnloadObjectByInstanceID(int32_t instanceID);
// Destructor and free only, for batches that unregistered their objects themselves.
void DestructAndFreeObject(Object* object);

void SetImmediateDestroyForbidden(bool forbidden);
bool IsImmediateDestroyForbidden();

// Allocates and constructs an unregistered object under the label, aligned for objects (or more,
// for a class that keeps fields on cache lines of their own); null when the memory manager refuses.
template <class T>
T* ConstructEngineObject(MemoryLabel label, ObjectCreationMode mode)
{
    constexpr int alignment = alignof(T) > kObjectAlignment ? static_cast<int>(alignof(T)) : kObjectAlignment;
    void* storage = MemoryAllocate(sizeof(T), alignment, label, kAllocateOptionNone, "", __LINE__);
    if (storage == nullptr)
        return nullptr;
    return new (storage) T(label, mode);
}

// An object made from code whose fields the caller sets before it wakes: constructed, given an
// instance ID and reset, not yet awakened.
template <class T>
T* NewUnawakenedEngineObject(MemoryLabel label = kMemBaseObject)
{
    T* object = ConstructEngineObject<T>(label, ObjectCreationMode::Default);
    if (object == nullptr)
        return nullptr;
    AssignNewInstanceID(object);
    object->Reset();
    return object;
}

// An asset made from code: constructed, named, reset and awakened.
template <class T>
T* NewEngineObject(AwakeMode mode, MemoryLabel label)
{
    T* object = NewUnawakenedEngineObject<T>(label);
    if (object != nullptr)
        object->Awaken(mode);
    return object;
}
