#include "Runtime/Player/UnloadUnusedAssets.h"

#include "Runtime/Foundation/Log/Console.h"
#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Foundation/Math/TimeConversion.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScriptCache.h"
#include "Runtime/Mono/ScriptCoroutine.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Objects/ScriptingObjectConversion.h"
#include "Runtime/Player/LevelLoadingHooks.h"
#include "Runtime/Player/PreloadManager.h"
#include "Runtime/Serialize/GenerateIDFunctor.h"
#include "Runtime/Serialize/PPtrRemapper.h"
#include "Runtime/Serialize/PersistentManager.h"

#include <sparsehash/dense_hash_map>

#include <cassert>
#include <vector>

namespace
{
constexpr int32_t kGameObjectClassID = 1;
constexpr int32_t kComponentClassID = 2;
constexpr int32_t kTransformClassID = 4;
constexpr int32_t kMonoBehaviourClassID = 114;
constexpr int32_t kAssetBundleClassID = 142;
constexpr int32_t kDontUnloadHideFlag = 4;

constexpr uint32_t kEntryClassIDMask = 0xFFFu;
constexpr uint32_t kEntryMarkedBit = 1u << 29;
constexpr uint32_t kEntryPersistentBit = 1u << 30;

// Marked but never scanned: their references are not what keeps assets alive.
constexpr bool IsLeafClass(int32_t classID)
{
    switch (classID)
    {
    case 27:  // Texture
    case 28:  // Texture2D
    case 43:  // Mesh
    case 78:  // TagManager
    case 84:  // RenderTexture
    case 89:  // Cubemap
    case 94:  // ScriptMapper
    case 115: // MonoScript
    case 117: // Texture3D
    case 142: // AssetBundle
    case 147: // ResourceManager
    case 149: // NetworkManager
    case 150: // PreloadData
    case 158: // WebCamTexture
    case 171: // SparseTexture
        return true;
    default:
        return false;
    }
}

float TicksToMilliseconds(uint64_t ticks)
{
    return static_cast<float>(static_cast<double>(TicksToNanoseconds(ticks)) / 1e9) * 1000.0f;
}

int32_t InstanceIDMapSize()
{
    const InstanceIDMap* map = GetInstanceIDMap();
    return map != nullptr ? static_cast<int32_t>(map->size()) : 0;
}

using EntryHashMap = google::dense_hash_map<int32_t, int32_t, InstanceIDHash>;

class GenericSlowGarbageCollector : public GenerateIDFunctor
{
public:
    GenericSlowGarbageCollector()
    {
        m_HashMap.set_empty_key(kInstanceIDMapEmptyKey);
        m_HashMap.set_deleted_key(kInstanceIDMapDeletedKey);
    }

    int32_t GenerateInstanceID(int32_t instanceID, uint32_t) override
    {
        // A reference not yet in memory is loaded first, as every resolution does.
        if (instanceID != 0)
            DereferenceInstanceID(instanceID);
        MarkInstanceID(instanceID);
        return instanceID;
    }

    void FindLiveObjects();
    bool CreateObjectMapping(UnloadObjectMapping mapping);
    void MarkObjects(bool scanManagedHeap);
    int32_t DeleteObjects();

private:
    struct Entry
    {
        Object* object;
        uint32_t bits;
        int32_t ClassID() const { return static_cast<int32_t>(bits & kEntryClassIDMask); }
        bool IsMarked() const { return (bits & kEntryMarkedBit) != 0; }
        bool IsPersistent() const { return (bits & kEntryPersistentBit) != 0; }
    };

    bool IsRoot(const Entry& entry) const;
    void MarkEntry(int32_t index);
    void MarkInstanceID(int32_t instanceID);
    void MarkObject(const Object* object)
    {
        if (object != nullptr)
            MarkInstanceID(object->GetInstanceID());
    }
    void ScanEntry(const Entry& entry);
    void ScanScriptObject(MonoBehaviour& behaviour);
    static void OnManagedObjects(ScriptingObject* objects, int count, void* userData);

    std::vector<Entry> m_Entries;
    EntryHashMap m_HashMap;
    std::vector<int32_t> m_DirectTable;
    bool m_UseDirectTable = false;
    std::vector<int32_t> m_MarkStack;
    lintra::HeapWalk* m_Walk = nullptr;
};

bool GenericSlowGarbageCollector::IsRoot(const Entry& entry) const
{
    const int32_t classID = entry.ClassID();
    if (!entry.IsPersistent())
    {
        if (classID == kMonoBehaviourClassID)
        {
            // A script object without a game object (a scriptable object) lives only by references.
            if (static_cast<MonoBehaviour*>(entry.object)->GetGameObject() != nullptr)
                return true;
        }
        else if (IsDerivedFromChecked(classID, kComponentClassID) || classID == kAssetBundleClassID)
            return true;
    }
    else if (classID == kAssetBundleClassID)
        return true;
    return (entry.object->GetHideFlags() & kDontUnloadHideFlag) != 0;
}

void GenericSlowGarbageCollector::FindLiveObjects()
{
    const InstanceIDMap* map = GetInstanceIDMap();
    if (map == nullptr)
        return;
    m_Entries.reserve(map->size());
    for (const auto& [instanceID, object] : *map)
    {
        assert(object != nullptr && object->GetInstanceID() == instanceID);
        uint32_t bits = static_cast<uint32_t>(object->GetRegisteredClassID()) & kEntryClassIDMask;
        if (object->IsPersistent())
            bits |= kEntryPersistentBit;
        m_Entries.push_back({object, bits});
    }

    size_t index = 0;
    while (index < m_Entries.size())
    {
        Entry& entry = m_Entries[index];
        const int32_t classID = entry.ClassID();
        if (!entry.IsPersistent() && (classID == kGameObjectClassID || classID == kTransformClassID))
        {
            // Scene objects made or loaded without a file live until destroyed explicitly.
            entry = m_Entries.back();
            m_Entries.pop_back();
            continue;
        }
        if (IsRoot(entry))
            MarkEntry(static_cast<int32_t>(index));
        ++index;
    }
}

bool GenericSlowGarbageCollector::CreateObjectMapping(UnloadObjectMapping mapping)
{
    int32_t largest = 0;
    for (size_t i = 0; i < m_Entries.size(); ++i)
    {
        if (m_Entries[i].IsMarked())
            continue;
        const int32_t instanceID = m_Entries[i].object->GetInstanceID();
        if (instanceID <= 0)
            m_HashMap[instanceID] = static_cast<int32_t>(i);
        else if (instanceID > largest)
            largest = instanceID;
    }
    m_UseDirectTable = mapping == UnloadObjectMapping::Automatic && largest <= kUnloadDirectTableMaxInstanceID;
    if (m_UseDirectTable)
        m_DirectTable.assign(static_cast<size_t>(largest) + 1, -1);
    for (size_t i = 0; i < m_Entries.size(); ++i)
    {
        if (m_Entries[i].IsMarked())
            continue;
        const int32_t instanceID = m_Entries[i].object->GetInstanceID();
        if (instanceID <= 0)
            continue;
        if (m_UseDirectTable)
            m_DirectTable[static_cast<size_t>(instanceID)] = static_cast<int32_t>(i);
        else
            m_HashMap[instanceID] = static_cast<int32_t>(i);
    }
    return m_UseDirectTable;
}

void GenericSlowGarbageCollector::MarkEntry(int32_t index)
{
    Entry& entry = m_Entries[static_cast<size_t>(index)];
    if (entry.IsMarked())
        return;
    entry.bits |= kEntryMarkedBit;
    if (!IsLeafClass(entry.ClassID()))
        m_MarkStack.push_back(index);
}

void GenericSlowGarbageCollector::MarkInstanceID(int32_t instanceID)
{
    if (instanceID == 0)
        return;
    int32_t index = -1;
    if (instanceID > 0 && m_UseDirectTable)
    {
        if (static_cast<size_t>(instanceID) < m_DirectTable.size())
            index = m_DirectTable[static_cast<size_t>(instanceID)];
    }
    else
    {
        const auto found = m_HashMap.find(instanceID);
        if (found != m_HashMap.end())
            index = found->second;
    }
    if (index >= 0)
        MarkEntry(index);
}

void GenericSlowGarbageCollector::OnManagedObjects(ScriptingObject* objects, int count, void* userData)
{
    auto* collector = static_cast<GenericSlowGarbageCollector*>(userData);
    for (int i = 0; i < count; ++i)
        collector->MarkInstanceID(GetWrapperInstanceID(objects[i]));
}

void GenericSlowGarbageCollector::ScanScriptObject(MonoBehaviour& behaviour)
{
    if (GameObject* gameObject = behaviour.GetGameObject())
        MarkObject(gameObject);
    GenerateInstanceID(behaviour.GetScript().GetInstanceID(), 0);
    if (m_Walk == nullptr)
        return;
    if (ScriptingObject instance = behaviour.GetInstance())
        ScriptingLivenessFromRoot(m_Walk, instance);
    ScriptCoroutineList& coroutines = behaviour.GetCoroutines();
    for (ScriptCoroutine* coroutine = coroutines.Front(); coroutine != nullptr; coroutine = coroutines.After(*coroutine))
    {
        if (coroutine->enumerator != nullptr)
            ScriptingLivenessFromRoot(m_Walk, coroutine->enumerator);
    }
}

void GenericSlowGarbageCollector::ScanEntry(const Entry& entry)
{
    if (entry.ClassID() == kMonoBehaviourClassID)
    {
        ScanScriptObject(*static_cast<MonoBehaviour*>(entry.object));
        return;
    }
    PPtrRemapper remapper(0, false, *this);
    entry.object->VirtualTransferRemap(remapper);
}

void GenericSlowGarbageCollector::MarkObjects(bool scanManagedHeap)
{
    for (int32_t slot = 0; slot < kManagerSlotCount; ++slot)
        MarkObject(GetGlobalManagerIfExists(slot));

    const MonoManager* scripts = MonoManagerSingletonIfExists();
    ScriptingClass engineObject = scripts != nullptr ? scripts->GetCommonClasses().engineObject : nullptr;
    if (scanManagedHeap && engineObject != nullptr)
    {
        m_Walk = ScriptingLivenessBegin(engineObject, static_cast<int>(m_Entries.size() * 2), &OnManagedObjects, this);
        ScriptingLivenessFromStatics(m_Walk);
    }

    while (!m_MarkStack.empty())
    {
        const int32_t index = m_MarkStack.back();
        m_MarkStack.pop_back();
        // Copied: scanning may grow nothing here, but the entry is read after calls that mark.
        const Entry entry = m_Entries[static_cast<size_t>(index)];
        ScanEntry(entry);
    }

    if (m_Walk != nullptr)
    {
        ScriptingLivenessEnd(m_Walk);
        m_Walk = nullptr;
    }
}

// Runs OnDisable and then OnDisableINTERNAL of the script where its class defines them;
// answers whether the managed instance still exists.
bool PrepareScriptObjectForUnload(MonoBehaviour& behaviour)
{
    for (int32_t slot : {kSlotRemoveFromManager, kSlotRemoveFromManagerInternal})
    {
        if (behaviour.GetInstance() == nullptr || behaviour.GetMethods() == nullptr)
            return false;
        ScriptingInvocationNoArgs invocation(behaviour.GetMethods()[slot]);
        if (invocation.method == kNullScriptingMethod)
            continue;
        invocation.object = behaviour.GetInstance();
        invocation.objectInstanceIDContextForException = behaviour.GetInstanceID();
        invocation.InvokeWithoutExceptionOut();
    }
    return behaviour.GetInstance() != nullptr;
}

int32_t GenericSlowGarbageCollector::DeleteObjects()
{
    std::vector<int32_t> doomed;
    std::vector<int32_t> doomedScripts;
    for (const Entry& entry : m_Entries)
    {
        if (entry.IsMarked())
            continue;
        doomed.push_back(entry.object->GetInstanceID());
        if (entry.ClassID() == kMonoBehaviourClassID)
            doomedScripts.push_back(entry.object->GetInstanceID());
    }
    // Script code may run below and destroy anything, so every object is looked up again.
    m_Entries.clear();
    for (int32_t instanceID : doomedScripts)
    {
        if (Object* object = FindObjectByInstanceID(instanceID))
            PrepareScriptObjectForUnload(*static_cast<MonoBehaviour*>(object));
    }

    int32_t deleted = 0;
    ObjectRegistryAutoLock lock;
    for (int32_t instanceID : doomed)
    {
        if (Object* object = FindObjectByInstanceIDLocked(instanceID))
        {
            DeleteObjectLocked(object);
            ++deleted;
        }
    }
    return deleted;
}
} // namespace

UnloadUnusedAssetsResult UnloadUnusedAssets(bool scanManagedHeap, UnloadObjectMapping mapping)
{
    UnloadUnusedAssetsResult result;
    const uint64_t start = GetPlatformTicks();
    result.objectsBefore = InstanceIDMapSize();

    uint64_t findTicks = 0;
    uint64_t mappingTicks = 0;
    uint64_t markTicks = 0;
    uint64_t deleteTicks = 0;
    {
        GenericSlowGarbageCollector collector;
        uint64_t phase = GetPlatformTicks();
        collector.FindLiveObjects();
        findTicks = GetPlatformTicks() - phase;

        phase = GetPlatformTicks();
        result.usedDirectTable = collector.CreateObjectMapping(mapping);
        mappingTicks = GetPlatformTicks() - phase;

        phase = GetPlatformTicks();
        collector.MarkObjects(scanManagedHeap);
        markTicks = GetPlatformTicks() - phase;

        if (InstanceIDMapSize() != result.objectsBefore)
        {
            result.loadedWhileMarking = true;
            ReportLogMessage("UnloadUnusedAssets incorrect caused some assets to load. This can easily cause deadlocks "
                             "or crashes.",
                             0, __FILE__, __LINE__, kLogModeError, 0);
        }

        phase = GetPlatformTicks();
        result.deleted = collector.DeleteObjects();
        deleteTicks = GetPlatformTicks() - phase;
    }

    if (PersistentManager* persistentManager = GetPersistentManagerPtr())
        persistentManager->UnloadNonMemoryStreams();
    const uint64_t totalTicks = GetPlatformTicks() - start;

    result.objectsAfter = InstanceIDMapSize();
    ConsolePrintf("\nUnloading %d unused Assets to reduce memory usage. Loaded Objects now: %d.\n",
                  result.objectsBefore - result.objectsAfter, result.objectsAfter);
    ConsolePrintf("Total: %f ms (FindLiveObjects: %f ms CreateObjectMapping: %f ms MarkObjects: %f ms  DeleteObjects: "
                  "%f ms)\n\n",
                  TicksToMilliseconds(totalTicks), TicksToMilliseconds(findTicks), TicksToMilliseconds(mappingTicks),
                  TicksToMilliseconds(markTicks), TicksToMilliseconds(deleteTicks));
    return result;
}

void UnloadUnusedAssetsOperation::IntegrateMainThread()
{
    UnloadUnusedAssets(true);
    MarkDone();
}

UnloadUnusedAssetsOperation* CreateUnloadUnusedAssetsOperation()
{
    auto* operation = new UnloadUnusedAssetsOperation();
    GetPreloadManager().QueueOperation(operation);
    return operation;
}

void InstallUnloadUnusedAssetsHook()
{
    GetLevelLoadingHooks().unloadUnusedAssets = [] { UnloadUnusedAssets(true); };
}
