#pragma once

#include "Runtime/Foundation/Memory/MemoryLabel.h"
#include "Runtime/Objects/ScriptingRuntimeFunctions.h"

#include <cstdint>
#include <string>

// The root of every engine object: its instance ID, its flags word (memory label, hide
// flags, persistent bit, class ID), its event-callback list and its managed wrapper.

class BinaryWriteTransfer;
class BinaryReadTransfer;
class PPtrRemapper;
class TypeTreeBuilder;
struct EventEntry;

// How a factory's object gets its identity (see ClassRegistry::CreateObject).
enum class ObjectCreationMode : int32_t
{
    // Registered in the instance-ID map under the object-registry lock.
    Default = 0,
    // Made on the loading thread: with a given instance ID it stays unregistered until the
    // main thread registers it.
    FromLoadingThread = 1,
    // The caller already holds the object-registry lock.
    RegistryLocked = 2,
};

// What Object::Awaken is told about the object's arrival.
enum class AwakeMode : int32_t
{
    ManagerFromCode = 0,
    LoadedOnDemand = 1,
    LoadedOnLoadingThread = 3,
    CreatedFromCode = 4,
    Activation = 8,
};

// Codes passed to event callbacks.
enum class ObjectEventCode : int32_t
{
    BecameVisible = 0,
    BecameInvisible = 1,
    WillDelete = 2,
    AnimatorWillReleaseBinding = 3,
};

using ObjectEventCallback = void (*)(void* userData, class Object* sender, int32_t eventCode);

class Object
{
public:
    static constexpr int32_t kClassID = 0;
    static constexpr const char* kClassName = "Object";
    static constexpr bool kIsAbstract = true;

    // Flags word layout.
    static constexpr uint32_t kMemoryLabelBits = 13;
    static constexpr uint32_t kMemoryLabelMask = (1u << kMemoryLabelBits) - 1;
    static constexpr uint32_t kHideFlagsShift = 15;
    static constexpr uint32_t kHideFlagsMask = 0xFu << kHideFlagsShift;
    static constexpr uint32_t kPersistentBit = 1u << 19;
    static constexpr uint32_t kClassIDShift = 20;
    static constexpr uint32_t kClassIDMask = 0xFFFu << kClassIDShift;
    // The hide flag of objects that are never saved with a scene, and so never destroyed with it.
    static constexpr int32_t kHideFlagDontSave = 1 << 2;

    Object(MemoryLabel label, ObjectCreationMode mode);
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Releases device resources or list links; answers true when it did.
    virtual bool MainThreadCleanup() { return false; }
    virtual void Awaken(AwakeMode) {}
    virtual void AwakeOnLoadingThread() {}
    virtual void CheckConsistency() {}
    // Sets the serialized fields to their defaults.
    virtual void Reset() {}
    // A second reset step for objects made from code, free to look at sibling components.
    virtual void SmartReset() {}
    virtual std::string GetName() const { return std::string(); }
    virtual void SetName(const char*) {}
    // The first of two class queries whose meaning the subsystems that ask them define;
    // answered yes by managers and assets that the unloading of assets treats specially.
    virtual bool FirstClassQuery() const { return false; }
    virtual void SetHideFlags(int32_t value);
    // Memory the object holds outside its own storage.
    virtual int32_t GetMemoryUsage() const { return 0; }
    virtual int32_t GetClassID() const { return kClassID; }
    // The second class query; answered yes by the script component only.
    virtual bool SecondClassQuery() const { return false; }
    virtual void VirtualTransferWrite(BinaryWriteTransfer&) {}
    virtual void VirtualTransferRead(BinaryReadTransfer&) {}
    virtual void VirtualTransferRemap(PPtrRemapper&) {}
    virtual void VirtualTransferTypeTree(TypeTreeBuilder&) {}

    int32_t GetInstanceID() const { return m_InstanceID; }
    // Only the registry and the loaders name objects.
    void SetInstanceID(int32_t instanceID) { m_InstanceID = instanceID; }
    uint32_t GetFlags() const { return m_Flags; }
    MemoryLabel GetMemoryLabel() const { return static_cast<MemoryLabel>(m_Flags & kMemoryLabelMask); }
    int32_t GetHideFlags() const { return static_cast<int32_t>((m_Flags & kHideFlagsMask) >> kHideFlagsShift); }
    bool IsPersistent() const { return (m_Flags & kPersistentBit) != 0; }
    void SetPersistent(bool persistent);
    // The class ID recorded at registration (flags bits 20-31), 0 before.
    int32_t GetRegisteredClassID() const { return static_cast<int32_t>(m_Flags >> kClassIDShift); }
    // Writes GetClassID into the class bits; done when the object receives its ID.
    void StoreClassIDBits();
    const char* GetClassName() const;
    // Under the registry lock: the next created ID, the class bits, the map entry.
    static Object* AssignNewInstanceID(Object* object);

    // Event callbacks on this object's own list.
    void AddEventCallback(ObjectEventCallback callback, void* userData);
    void RemoveEventCallback(ObjectEventCallback callback, void* userData);
    bool HasEventCallback(ObjectEventCallback callback, void* userData) const;
    void InvokeEventCallbacks(int32_t eventCode);
    // Tells every callback that the object is going and returns the entries to the pool.
    void InvokeDeleteCallbacksAndFreeList();

    // The managed wrapper: with a wrapper, a keep-alive handle is taken for it; with null,
    // the old wrapper loses its native pointer and its handle is freed.
    void SetCachedScriptingObject(ScriptingObjectPtr wrapper);
    ScriptingObjectPtr GetCachedScriptingObject() const { return m_ScriptingObject; }
    uint32_t GetScriptingGCHandle() const { return m_ScriptingGCHandle; }

private:
    int32_t m_InstanceID = 0;
    uint32_t m_Flags = 0;
    EventEntry* m_EventList = nullptr;
    uint32_t m_ScriptingGCHandle = 0;
    ScriptingObjectPtr m_ScriptingObject = nullptr;
};

inline bool IsHiddenDontSave(const Object& object)
{
    return (object.GetHideFlags() & Object::kHideFlagDontSave) != 0;
}

// Storage of engine objects is aligned so that SIMD members need no care.
constexpr int kObjectAlignment = 16;

// False for null; true when the wrapper's native pointer is set; otherwise whether its
// instance ID resolves to an object that is not a script component.
bool IsNativeObjectAlive(ScriptingObjectPtr wrapper);
// The equality of engine objects seen from scripts: dead wrappers count as null.
bool CompareBaseObjects(ScriptingObjectPtr a, ScriptingObjectPtr b);

// The player has no edit mode.
constexpr bool IsPlayMode()
{
    return true;
}
