#include "Runtime/Serialize/PersistentManager.h"

#include "Kits/Host/HostSystem.h"
#include "Runtime/Foundation/Files/BaseDirectory.h"
#include "Runtime/Foundation/Files/FileSystem.h"
#include "Runtime/Foundation/Log/Console.h"
#include "Runtime/Foundation/Log/FormatString.h"
#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Foundation/Memory/MemoryHub.h"
#include "Runtime/Foundation/Threads/ThreadSleep.h"
#include "Runtime/Foundation/Utilities/StringUtility.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/LoadAwakeQueue.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Serialize/PathNamePersistentManager.h"

#include <algorithm>
#include <new>

namespace
{
PersistentManager* g_PersistentManager = nullptr;

// How deep the calling thread holds the two mutexes that must never be held while the main
// one is taken.
thread_local int t_IntegrationDepth = 0;
thread_local int t_MemoryFilesDepth = 0;

constexpr const char* kReservedBuiltinFileNames[] = {
    "library/kesto default resources",
    "library/kesto_web_old",
    "library/kesto editor resources",
};

void ReportError(const std::string& message)
{
    ReportLogMessage(message.c_str(), 0, "", __LINE__, kLogModeError, 0);
}

template <class T, class... Arguments>
T* NewWithLabel(MemoryLabel label, Arguments&&... arguments)
{
    void* storage = MemoryAllocate(sizeof(T), alignof(T), label, kAllocateOptionNone, "", __LINE__);
    return storage != nullptr ? new (storage) T(static_cast<Arguments&&>(arguments)...) : nullptr;
}

template <class T>
void DeleteWithLabel(T*& object, MemoryLabel label)
{
    if (object == nullptr)
        return;
    object->~T();
    MemoryFree(object, label);
    object = nullptr;
}

struct CaseInsensitiveLess
{
    bool operator()(const std::pair<std::string, std::string>& entry, const std::string& key) const
    {
        return StrICmp(entry.first.c_str(), key.c_str()) < 0;
    }
};

bool IsMainDataFileName(const std::string& name)
{
    const size_t slash = name.find_last_of('/');
    return name.compare(slash == std::string::npos ? 0 : slash + 1, std::string::npos, "mainData") == 0;
}

// The hooks through which the object model reaches the manager.
Object* HookLoadObject(int32_t instanceID)
{
    return g_PersistentManager != nullptr ? g_PersistentManager->LoadObject(instanceID) : nullptr;
}

Object* HookLoadObjectFromBackgroundThread(int32_t instanceID)
{
    return g_PersistentManager != nullptr ? g_PersistentManager->LoadObjectFromBackgroundThread(instanceID) : nullptr;
}

bool HookIsObjectAvailable(int32_t instanceID)
{
    return g_PersistentManager != nullptr && g_PersistentManager->IsObjectAvailable(instanceID);
}

void HookMakeObjectUnpersistent(int32_t instanceID, int32_t destroying)
{
    if (g_PersistentManager != nullptr)
        g_PersistentManager->MakeObjectUnpersistent(instanceID, destroying);
}

FileReference HookInstanceIDToFileReference(int32_t instanceID)
{
    return g_PersistentManager != nullptr ? g_PersistentManager->InstanceIDToFileReference(instanceID)
                                          : FileReference{};
}

int32_t HookFileReferenceToInstanceID(FileReference reference)
{
    return g_PersistentManager != nullptr
               ? g_PersistentManager->FileReferenceToInstanceID(reference.fileID, reference.pathID)
               : 0;
}

bool HookInstanceIDToPathAndLocalID(int32_t instanceID, std::string& path, int32_t& pathID)
{
    return g_PersistentManager != nullptr && g_PersistentManager->InstanceIDToPathAndLocalID(instanceID, path, pathID);
}

constexpr PersistentManagerHooks kHooks = {
    &HookLoadObject, &HookLoadObjectFromBackgroundThread, &HookIsObjectAvailable, &HookMakeObjectUnpersistent, &HookInstanceIDToFileReference,
    &HookFileReferenceToInstanceID, &HookInstanceIDToPathAndLocalID,
};
} // namespace

// The scoped holders of the manager's mutexes; they keep the lock order.
class MainLock
{
public:
    explicit MainLock(PersistentManager& manager) : m_Manager(manager) { m_Manager.Lock(); }
    ~MainLock() { m_Manager.Unlock(); }
    MainLock(const MainLock&) = delete;
    MainLock& operator=(const MainLock&) = delete;

private:
    PersistentManager& m_Manager;
};

// Holds one of the two later mutexes and counts it as held by this thread.
class CountedLock
{
public:
    CountedLock(RecursiveMutex& mutex, int& depth) : m_Mutex(mutex), m_Depth(depth)
    {
        m_Mutex.Lock();
        ++m_Depth;
    }
    ~CountedLock()
    {
        --m_Depth;
        m_Mutex.Unlock();
    }
    CountedLock(const CountedLock&) = delete;
    CountedLock& operator=(const CountedLock&) = delete;

private:
    RecursiveMutex& m_Mutex;
    int& m_Depth;
};

class IntegrationLock : public CountedLock
{
public:
    explicit IntegrationLock(PersistentManager& manager) : CountedLock(manager.m_IntegrationMutex, t_IntegrationDepth) {}
};

class MemoryFilesLock : public CountedLock
{
public:
    explicit MemoryFilesLock(PersistentManager& manager) : CountedLock(manager.m_MemoryFilesMutex, t_MemoryFilesDepth) {}
};

constexpr IntegrationTiming kHostTiming = {&HostMonotonicSeconds, &ThreadSleep};
// How long the loading thread pauses between looks at the queue while the main thread
// integrates.
constexpr double kIntegrationPollSeconds = 0.1;

PersistentManager::PersistentManager(int32_t cacheBlockCount)
    : m_CacheBlockCount(cacheBlockCount), m_Timing(kHostTiming)
{
}

PersistentManager::~PersistentManager()
{
    MainLock lock(*this);
    for (StreamEntry& entry : m_Stream)
        DeleteStream(entry.stream);
}

void PersistentManager::Lock()
{
    if (t_IntegrationDepth != 0 || t_MemoryFilesDepth != 0)
        ReportLogMessage("PersistentManager main lock taken while a later lock is held", 0, "", __LINE__,
                         kLogModeAssert, 0);
    m_Mutex.Lock();
}

void PersistentManager::Unlock()
{
    m_Mutex.Unlock();
}

void PersistentManager::AddStream()
{
    m_Stream.emplace_back();
    m_GlobalToLocalNameSpace.emplace_back();
    m_LocalToGlobalNameSpace.emplace_back();
}

void PersistentManager::DeleteStream(ObjectFile*& file)
{
    DeleteWithLabel(file, kMemSerialization);
}

int32_t PersistentManager::FindInNameSpace(const NameSpaceMap& map, int32_t key)
{
    const auto found = std::lower_bound(map.begin(), map.end(), key,
                                        [](const std::pair<int32_t, int32_t>& entry, int32_t k) { return entry.first < k; });
    return found != map.end() && found->first == key ? found->second : -1;
}

void PersistentManager::SetInNameSpace(NameSpaceMap& map, int32_t key, int32_t value)
{
    const auto found = std::lower_bound(map.begin(), map.end(), key,
                                        [](const std::pair<int32_t, int32_t>& entry, int32_t k) { return entry.first < k; });
    if (found != map.end() && found->first == key)
        found->second = value;
    else
        map.insert(found, {key, value});
}

int32_t PersistentManager::GetLocalFileID(int32_t fileIndex, int32_t other)
{
    MainLock lock(*this);
    if (fileIndex < 0 || static_cast<size_t>(fileIndex) >= m_Stream.size())
        return -1;
    return FindInNameSpace(m_GlobalToLocalNameSpace[fileIndex], other);
}

int32_t PersistentManager::GetGlobalFileIndex(int32_t fileIndex, int32_t localFileID)
{
    MainLock lock(*this);
    if (fileIndex < 0 || static_cast<size_t>(fileIndex) >= m_Stream.size())
        return -1;
    return FindInNameSpace(m_LocalToGlobalNameSpace[fileIndex], localFileID);
}

void PersistentManager::SetPathRemap(const std::string& from, const std::string& to)
{
    MainLock lock(*this);
    const auto found = std::lower_bound(m_PathRemaps.begin(), m_PathRemaps.end(), from, CaseInsensitiveLess{});
    const bool exists = found != m_PathRemaps.end() && StrICmp(found->first.c_str(), from.c_str()) == 0;
    if (to.empty())
    {
        if (exists)
            m_PathRemaps.erase(found);
        return;
    }
    if (!exists)
        m_PathRemaps.insert(found, {from, to});
}

std::string PersistentManager::RemapToAbsolutePath(const std::string& path) const
{
    const auto found = std::lower_bound(m_PathRemaps.begin(), m_PathRemaps.end(), path, CaseInsensitiveLess{});
    if (found != m_PathRemaps.end() && StrICmp(found->first.c_str(), path.c_str()) == 0)
        return found->second;
    return MakeAbsolutePath(path);
}

bool IsReservedBuiltinFileName(const std::string& name)
{
    for (const char* reserved : kReservedBuiltinFileNames)
    {
        if (StrICmp(name.c_str(), reserved) == 0)
            return true;
    }
    return false;
}

StreamEntry& PersistentManager::GetOrOpenFile(int32_t fileIndex)
{
    assert(fileIndex >= 0 && static_cast<size_t>(fileIndex) < m_Stream.size());
    if (m_Stream[fileIndex].stream != nullptr)
        return m_Stream[fileIndex];
    const std::string name = PathIDToPathName(fileIndex);
    if (name.empty())
        return m_Stream[fileIndex];
    const std::string path = RemapToAbsolutePath(name);
    if (!IsRegularFile(path))
        return m_Stream[fileIndex];

    const uint32_t options = IsReservedBuiltinFileName(name) ? kSerializedFileBuiltinResources : 0u;
    ObjectFile* file = NewWithLabel<ObjectFile>(kMemSerialization);
    m_Stream[fileIndex].stream = file;

    ResourceImageGroup images = {};
    for (int kind = 0; kind < kResourceImageKindCount; ++kind)
    {
        const std::string imagePath = path + "." + kResourceImageExtensions[kind];
        if (IsRegularFile(imagePath))
            images[kind] = NewWithLabel<ResourceImage>(kMemFile, imagePath,
                                                       kind == static_cast<int>(ResourceImageKind::Streamed));
    }

    if (file->OpenFromPath(path, images, kSerializedFileDiskBlockSize, static_cast<uint64_t>(m_CacheBlockCount),
                           options, 0))
    {
        InitializeStreamNameSpace(fileIndex);
        // The player's main data file holds the global managers; a file from memory (a
        // download) never does, whatever its name.
        if (IsMainDataFileName(name))
            file->AllowGlobalManagers();
    }
    else
        DeleteStream(m_Stream[fileIndex].stream);
    return m_Stream[fileIndex];
}

ObjectFile* PersistentManager::GetStreamByPath(const std::string& path)
{
    const int32_t index = InsertPathName(path, true);
    if (index == -1)
        return nullptr;
    return GetOrOpenFile(index).stream;
}

bool PersistentManager::IsSafeMemoryFileExternal(const std::string& path) const
{
    if (path.empty() || path[0] == '/')
        return false;
    size_t start = 0;
    while (start <= path.size())
    {
        size_t end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        if (path.compare(start, end - start, "..") == 0)
            return false;
        start = end + 1;
    }
    return true;
}

void PersistentManager::InitializeStreamNameSpace(int32_t fileIndex)
{
    ObjectFile& file = *m_Stream[fileIndex].stream;
    bool reportedUnsafe = false;
    int32_t localID = 0;
    for (const ExternalReference& reference : file.GetExternals())
    {
        ++localID;
        // A downloaded file must not make the engine open arbitrary local files: such a
        // reference stays unmapped, so whatever points through it loads as missing.
        if (file.IsMemoryFile() && !IsSafeMemoryFileExternal(reference.path))
        {
            if (!reportedUnsafe)
                ReportError(FormatString("The file '%s' loaded from memory refers to '%s', which is not a relative "
                                         "path inside the data folder; the reference is treated as missing.",
                                         PathIDToPathName(fileIndex).c_str(), reference.path.c_str()));
            reportedUnsafe = true;
            continue;
        }
        const int32_t global = InsertPathName(reference.path, true);
        if (global == -1)
            continue;
        SetInNameSpace(m_GlobalToLocalNameSpace[fileIndex], global, localID);
        SetInNameSpace(m_LocalToGlobalNameSpace[fileIndex], localID, global);
    }
    SetInNameSpace(m_GlobalToLocalNameSpace[fileIndex], fileIndex, 0);
    SetInNameSpace(m_LocalToGlobalNameSpace[fileIndex], 0, fileIndex);
}

bool PersistentManager::IsStreamOpen(const std::string& path)
{
    MainLock lock(*this);
    const int32_t index = InsertPathName(path, false);
    return index != -1 && m_Stream[index].stream != nullptr;
}

bool PersistentManager::LoadMemoryFile(const std::string& path, uint8_t* const* blocks, uint32_t offset,
                                       int32_t length)
{
    MainLock lock(*this);
    const int32_t index = InsertPathName(path, true);
    if (index == -1)
        return false;
    assert(m_Stream[index].stream == nullptr);
    DeleteStream(m_Stream[index].stream);
    uint32_t options = kSerializedFileReading;
    if (IsReservedBuiltinFileName(path))
        options |= kSerializedFileBuiltinResources;
    ObjectFile* file = NewWithLabel<ObjectFile>(kMemSerialization);
    m_Stream[index].stream = file;
    if (!file->OpenFromMemory(blocks, length, offset, options, path))
    {
        DeleteStream(m_Stream[index].stream);
        return false;
    }
    InitializeStreamNameSpace(index);
    MemoryFilesLock memoryLock(*this);
    m_MemoryFiles.insert(path);
    return true;
}

bool PersistentManager::IsMemoryFile(const std::string& path)
{
    MemoryFilesLock memoryLock(*this);
    return m_MemoryFiles.count(path) != 0;
}

void PersistentManager::CloseStream(int32_t fileIndex)
{
    DeleteStream(m_Stream[fileIndex].stream);
    m_GlobalToLocalNameSpace[fileIndex].clear();
    m_LocalToGlobalNameSpace[fileIndex].clear();
}

void PersistentManager::CloseFile(const std::string& path)
{
    MainLock lock(*this);
    const int32_t index = InsertPathName(path, false);
    if (index == -1 || m_Stream[index].stream == nullptr)
        return;
    CloseStream(index);
    MemoryFilesLock memoryLock(*this);
    m_MemoryFiles.erase(path);
}

void PersistentManager::UnloadNonMemoryStreams()
{
    MainLock lock(*this);
    int loaded = 0;
    int unloaded = 0;
    for (size_t index = 0; index < m_Stream.size(); ++index)
    {
        if (m_Stream[index].stream == nullptr)
            continue;
        if (m_Stream[index].stream->IsMemoryFile())
        {
            ++loaded;
            continue;
        }
        CloseStream(static_cast<int32_t>(index));
        ++unloaded;
    }
    ConsolePrintf("Unloading %d Unused Serialized files (Serialized files now loaded: %d / Dirty serialized files: "
                  "%d)\n",
                  unloaded, loaded, 0);
}

void PersistentManager::PushLoading(int32_t fileIndex)
{
    m_LoadingStack.push_back(fileIndex);
}

void PersistentManager::PopLoading()
{
    assert(!m_LoadingStack.empty());
    m_LoadingStack.pop_back();
}

Object* PersistentManager::LoadObject(int32_t instanceID)
{
    MainLock lock(*this);
    bool wasQueued = false;
    Object* integrated = nullptr;
    {
        IntegrationLock integrationLock(*this);
        if (const ThreadActivationEntry* queued = m_ThreadActivationQueue.Find(instanceID))
        {
            const ThreadActivationEntry entry = *queued;
            if (!entry.completed)
            {
                // Reading it a second time under the same ID would make two objects of one ID.
                ReportError("Internal thread activation error. Activating object that has not been fully thread "
                            "loaded.");
                return nullptr;
            }
            m_ThreadActivationQueue.RemoveLatest(instanceID);
            RegisterIntegrated(entry.object);
            wasQueued = true;
            integrated = entry.object;
        }
    }
    if (wasQueued)
    {
        if (integrated != nullptr)
            integrated->Awaken(AwakeMode::LoadedOnLoadingThread);
        return integrated;
    }

    // Another thread may have loaded it while this one waited for the lock.
    if (Object* loaded = FindObjectByInstanceIDLocked(instanceID))
        return loaded;

    SerializedObjectIdentifier identifier;
    if (!m_Remapper.InstanceIDToLocal(instanceID, identifier) || identifier.fileIndex == -1)
        return nullptr;
    const StreamEntry& entry = GetOrOpenFile(identifier.fileIndex);
    if (entry.stream == nullptr)
        return nullptr;
    Object* object = nullptr;
    PushLoading(identifier.fileIndex);
    entry.stream->ReadObject(identifier.localIdentifierInFile, instanceID, ObjectCreationMode::Default, true, nullptr,
                             object);
    PopLoading();
    if (object != nullptr)
        object->Awaken(AwakeMode::LoadedOnDemand);
    return object;
}

bool PersistentManager::ReloadFromDisk(Object& object)
{
    MainLock lock(*this);
    SerializedObjectIdentifier identifier;
    if (!m_Remapper.InstanceIDToLocal(object.GetInstanceID(), identifier))
    {
        ReportError("Trying to reload asset from disk that is not stored on disk");
        return false;
    }
    ObjectFile* file = identifier.fileIndex != -1 ? GetOrOpenFile(identifier.fileIndex).stream : nullptr;
    if (file == nullptr)
    {
        ReportError("Trying to reload asset but can't find object on disk");
        return false;
    }
    Object* target = &object;
    PushLoading(identifier.fileIndex);
    file->ReadObject(identifier.localIdentifierInFile, object.GetInstanceID(), ObjectCreationMode::Default, true,
                     nullptr, target);
    PopLoading();
    object.Awaken(AwakeMode::LoadedOnDemand);
    return true;
}

void PersistentManager::MakeObjectUnpersistent(int32_t instanceID, int32_t mode)
{
    Object* object = FindObjectByInstanceID(instanceID);
    if (object != nullptr && !object->IsPersistent())
        return;
    MainLock lock(*this);
    if (mode == 1)
    {
        SerializedObjectIdentifier identifier;
        if (m_Remapper.InstanceIDToLocal(instanceID, identifier) && identifier.fileIndex != -1)
        {
            if (ObjectFile* file = GetOrOpenFile(identifier.fileIndex).stream)
                file->MarkObjectDestroyed(identifier.localIdentifierInFile);
        }
    }
    m_Remapper.RemoveInstanceID(instanceID);
    if (object != nullptr)
        object->SetPersistent(false);
}

int32_t PersistentManager::FileReferenceToInstanceID(int32_t fileID, int32_t pathID)
{
    MainLock lock(*this);
    if (m_LoadingStack.empty() || pathID == 0)
        return 0;
    const int32_t current = m_LoadingStack.back();
    const int32_t fileIndex = fileID == 0 ? current : FindInNameSpace(m_LocalToGlobalNameSpace[current], fileID);
    if (fileIndex == -1)
        return 0;
    return m_Remapper.LocalToInstanceID(fileIndex, pathID);
}

FileReference PersistentManager::InstanceIDToFileReference(int32_t instanceID)
{
    MainLock lock(*this);
    SerializedObjectIdentifier identifier;
    if (m_LoadingStack.empty() || instanceID == 0 || !m_Remapper.InstanceIDToLocal(instanceID, identifier))
        return FileReference{};
    const int32_t current = m_LoadingStack.back();
    int32_t fileID = FindInNameSpace(m_GlobalToLocalNameSpace[current], identifier.fileIndex);
    if (fileID == -1)
    {
        ObjectFile* file = m_Stream[current].stream;
        if (file == nullptr)
            return FileReference{};
        ExternalReference reference;
        reference.path = PathIDToPathName(identifier.fileIndex);
        file->AddExternal(reference);
        fileID = static_cast<int32_t>(file->GetExternals().size());
        SetInNameSpace(m_GlobalToLocalNameSpace[current], identifier.fileIndex, fileID);
        SetInNameSpace(m_LocalToGlobalNameSpace[current], fileID, identifier.fileIndex);
    }
    return FileReference{fileID, identifier.localIdentifierInFile};
}

bool PersistentManager::InstanceIDToPathAndLocalID(int32_t instanceID, std::string& path, int32_t& localID)
{
    MainLock lock(*this);
    SerializedObjectIdentifier identifier;
    if (!m_Remapper.InstanceIDToLocal(instanceID, identifier) || identifier.fileIndex == -1)
        return false;
    path = PathIDToPathName(identifier.fileIndex);
    localID = identifier.localIdentifierInFile;
    return true;
}

int32_t PersistentManager::GetInstanceIDFromPathAndFileID(const std::string& path, int32_t localID)
{
    MainLock lock(*this);
    const int32_t index = InsertPathName(path, true);
    return m_Remapper.LocalToInstanceID(index, localID);
}

int32_t PersistentManager::GetSerializedClassID(const std::string& path, int32_t localID)
{
    MainLock lock(*this);
    const int32_t index = InsertPathName(path, true);
    if (index == -1)
        return -1;
    ObjectFile* file = GetOrOpenFile(index).stream;
    if (file == nullptr || !file->HasObject(localID))
        return -1;
    return file->GetClassID(localID);
}

bool PersistentManager::IsObjectAvailable(int32_t instanceID)
{
    MainLock lock(*this);
    {
        IntegrationLock integrationLock(*this);
        if (IsQueuedOrRequested(instanceID))
            return true;
    }
    SerializedObjectIdentifier identifier;
    if (!m_Remapper.InstanceIDToLocal(instanceID, identifier) || identifier.fileIndex == -1)
        return false;
    ObjectFile* file = GetOrOpenFile(identifier.fileIndex).stream;
    if (file == nullptr || !file->HasObject(identifier.localIdentifierInFile))
        return false;
    const ClassRecord* record = ClassRegistry::FindClass(file->GetClassID(identifier.localIdentifierInFile));
    return record != nullptr && !record->isAbstract;
}

bool PersistentManager::RemoveObjectsFromPath(const std::string& path)
{
    MainLock lock(*this);
    const int32_t index = InsertPathName(path, false);
    if (index == -1)
        return false;
    DynamicArray<int32_t> removed(kMemTempAlloc);
    m_Remapper.RemoveFile(index, removed);
    return true;
}

void PersistentManager::GetLoadedInstanceIDsOfFile(const std::string& path, InstanceIDSet& loaded)
{
    MainLock lock(*this);
    const int32_t index = InsertPathName(path, false);
    if (index != -1)
        m_Remapper.GetLoadedInstanceIDsOfFile(index, loaded);
}

void PersistentManager::ReserveLowInstanceIDs()
{
    m_Remapper.ReserveLowInstanceIDs();
}

// Threaded loading and main-thread integration.

namespace
{
// The integration mutex taken only when it is free; counted like the scoped holders.
bool TryLockCounted(RecursiveMutex& mutex)
{
    if (!mutex.TryLock())
        return false;
    ++t_IntegrationDepth;
    return true;
}

void UnlockCounted(RecursiveMutex& mutex)
{
    --t_IntegrationDepth;
    mutex.Unlock();
}

void StepProgress(LoadProgress* progress)
{
    if (progress != nullptr)
        StepLoadProgress(*progress);
}
} // namespace

ThreadActivationQueue::Ticket PersistentManager::AddToActivationQueue(int32_t instanceID)
{
    IntegrationLock integrationLock(*this);
    return m_ThreadActivationQueue.Add(instanceID);
}

Object* PersistentManager::FindInActivationQueue(int32_t instanceID)
{
    IntegrationLock integrationLock(*this);
    const ThreadActivationEntry* found = m_ThreadActivationQueue.Find(instanceID);
    return found != nullptr ? found->object : nullptr;
}

bool PersistentManager::IsQueuedOrRequested(int32_t instanceID)
{
    IntegrationLock integrationLock(*this);
    return m_ThreadActivationQueue.Contains(instanceID) || m_LoadedOnRequest.count(instanceID) != 0;
}

bool PersistentManager::IsLoadedOnRequest(int32_t instanceID)
{
    IntegrationLock integrationLock(*this);
    return m_LoadedOnRequest.count(instanceID) != 0;
}

void PersistentManager::ClearLoadedOnRequest()
{
    IntegrationLock integrationLock(*this);
    m_LoadedOnRequest.clear();
}

void PersistentManager::ExcludeLoadedOrQueued(int32_t* instanceIDs, int32_t count)
{
    {
        IntegrationLock integrationLock(*this);
        for (int32_t i = 0; i < count; ++i)
        {
            if (m_ThreadActivationQueue.Contains(instanceIDs[i]))
                instanceIDs[i] = 0;
        }
    }
    ObjectRegistryAutoLock registryLock;
    for (int32_t i = 0; i < count; ++i)
    {
        if (instanceIDs[i] != 0 && FindObjectByInstanceID(instanceIDs[i]) != nullptr)
            instanceIDs[i] = 0;
    }
}

Object* PersistentManager::ReadQueuedObject(ObjectFile& file, int32_t localID, int32_t instanceID,
                                            ThreadActivationQueue::Ticket entry, bool persistent)
{
    // The entry is looked up by its ticket after each step: reads of referenced objects queue
    // further entries meanwhile and may move it.
    Object* object = nullptr;
    file.ReadObject(localID, instanceID, ObjectCreationMode::FromLoadingThread, persistent, nullptr, object);
    {
        // Published before its awake so that references back to it, resolved there, find it.
        IntegrationLock integrationLock(*this);
        m_ThreadActivationQueue.Get(entry).object = object;
    }
    if (object != nullptr)
        object->AwakeOnLoadingThread();
    IntegrationLock integrationLock(*this);
    m_ThreadActivationQueue.Get(entry).completed = true;
    return object;
}

void PersistentManager::RegisterIntegrated(Object* object)
{
    if (object == nullptr)
        return;
    ObjectRegistryAutoLock registryLock;
    RegisterObjectWithClassIDLocked(object);
}

Object* PersistentManager::LoadObjectFromBackgroundThread(int32_t instanceID)
{
    MainLock lock(*this);
    if (Object* queued = FindInActivationQueue(instanceID))
        return queued;

    SerializedObjectIdentifier identifier;
    if (!m_Remapper.InstanceIDToLocal(instanceID, identifier) || identifier.fileIndex == -1)
        return nullptr;
    ObjectFile* file = GetOrOpenFile(identifier.fileIndex).stream;
    if (file == nullptr)
        return nullptr;

    PushLoading(identifier.fileIndex);
    const ThreadActivationQueue::Ticket entry = AddToActivationQueue(instanceID);
    {
        IntegrationLock integrationLock(*this);
        m_LoadedOnRequest.insert(instanceID);
    }
    const bool preallocated = m_Remapper.GetPreallocatedFileIndex() != -1 &&
                              instanceID >= m_Remapper.GetPreallocatedFirstID() &&
                              instanceID <= m_Remapper.GetPreallocatedLastID();
    // The entry stays where it is until integration, which waits for completed entries only.
    Object* object = ReadQueuedObject(*file, identifier.localIdentifierInFile, instanceID, entry, !preallocated);
    PopLoading();
    return object;
}

void PersistentManager::LoadObjectsThreaded(const int32_t* instanceIDs, int32_t count, LoadProgress* progress)
{
    if (count <= 0 || instanceIDs == nullptr)
        return;
    MainLock lock(*this);
    DynamicArray<int32_t> ids(kMemTempAlloc);
    ids.AssignRange(instanceIDs, instanceIDs + count);
    ExcludeLoadedOrQueued(ids.data(), count);

    for (int32_t i = 0; i < count; ++i)
    {
        const int32_t instanceID = ids[i];
        SerializedObjectIdentifier identifier;
        ObjectFile* file = nullptr;
        if (instanceID != 0 && !IsLoadedOnRequest(instanceID) && m_Remapper.InstanceIDToLocal(instanceID, identifier) &&
            identifier.fileIndex != -1)
            file = GetOrOpenFile(identifier.fileIndex).stream;
        if (file == nullptr)
        {
            StepProgress(progress);
            continue;
        }
        PushLoading(identifier.fileIndex);
        const ThreadActivationQueue::Ticket entry = AddToActivationQueue(instanceID);
        ReadQueuedObject(*file, identifier.localIdentifierInFile, instanceID, entry, true);
        StepProgress(progress);
        PopLoading();
    }
    ClearLoadedOnRequest();
}

void PersistentManager::LoadFileCompletelyThreaded(const std::string& path, const int32_t* localIDs,
                                                   int32_t* outInstanceIDs, int32_t count, bool preallocate,
                                                   LoadProgress* progress)
{
    MainLock lock(*this);
    const int32_t fileIndex = InsertPathName(path, true);
    if (fileIndex == -1)
        return;
    ObjectFile* file = GetOrOpenFile(fileIndex).stream;
    if (file == nullptr)
        return;

    std::vector<int32_t> listedLocalIDs;
    DynamicArray<int32_t> ownInstanceIDs(kMemTempAlloc);
    if (count == -1)
    {
        file->CollectObjectIDs(listedLocalIDs);
        count = static_cast<int32_t>(listedLocalIDs.size());
        localIDs = listedLocalIDs.data();
        if (progress != nullptr)
            progress->total += static_cast<float>(count);
        ownInstanceIDs.ResizeWithValue(static_cast<size_t>(count), 0);
        outInstanceIDs = ownInstanceIDs.data();
    }
    if (count <= 0 || localIDs == nullptr || outInstanceIDs == nullptr)
        return;

    if (preallocate)
    {
        int32_t largest = 0;
        for (int32_t i = 0; i < count; ++i)
            largest = std::max(largest, localIDs[i]);
        // A range that does not fit is reported by the remapper; the file is not read.
        if (!m_Remapper.SetPreallocatedRange(fileIndex, largest))
            return;
        for (int32_t i = 0; i < count; ++i)
            outInstanceIDs[i] = m_Remapper.PreallocatedInstanceID(localIDs[i]);
    }
    else
    {
        for (int32_t i = 0; i < count; ++i)
            outInstanceIDs[i] = m_Remapper.LocalToInstanceID(fileIndex, localIDs[i]);
        ExcludeLoadedOrQueued(outInstanceIDs, count);
    }

    PushLoading(fileIndex);
    for (int32_t i = 0; i < count; ++i)
    {
        const int32_t instanceID = outInstanceIDs[i];
        if (instanceID != 0 && !IsLoadedOnRequest(instanceID))
        {
            const ThreadActivationQueue::Ticket entry = AddToActivationQueue(instanceID);
            ReadQueuedObject(*file, localIDs[i], instanceID, entry, !preallocate);
        }
        StepProgress(progress);
    }
    PopLoading();
    ClearLoadedOnRequest();
    if (preallocate)
        m_Remapper.ClearPreallocatedRange();
}

void PersistentManager::WaitUntilIntegrated()
{
    m_AllowIntegration.store(true, std::memory_order_release);
    while (HasObjectsToIntegrate())
        m_Timing.sleep(kIntegrationPollSeconds);
    m_AllowIntegration.store(false, std::memory_order_release);
}

bool PersistentManager::HasObjectsToIntegrate()
{
    IntegrationLock integrationLock(*this);
    return !m_ThreadActivationQueue.IsEmpty();
}

void PersistentManager::IntegrateThreadedObjects(double timeLimitSeconds)
{
    if (!IsIntegrationAllowed() || !TryLockCounted(m_IntegrationMutex))
        return;
    if (m_ThreadActivationQueue.IsEmpty() || !IsIntegrationAllowed())
    {
        UnlockCounted(m_IntegrationMutex);
        return;
    }
    const double start = m_Timing.now();
    for (;;)
    {
        const ThreadActivationEntry& head = m_ThreadActivationQueue.Front();
        if (!head.completed)
        {
            ReportError("Stalling Integration because ThreadAwake for object is not completed");
            UnlockCounted(m_IntegrationMutex);
            return;
        }
        Object* object = head.object;
        m_ThreadActivationQueue.PopFront();
        RegisterIntegrated(object);
        // The awake may load further objects; it must not hold the integration mutex.
        UnlockCounted(m_IntegrationMutex);
        if (object != nullptr)
            object->Awaken(AwakeMode::LoadedOnLoadingThread);

        if (!IsIntegrationAllowed() || !TryLockCounted(m_IntegrationMutex))
            return;
        if (m_ThreadActivationQueue.IsEmpty() || m_Timing.now() - start > timeLimitSeconds)
        {
            UnlockCounted(m_IntegrationMutex);
            return;
        }
    }
}

void PersistentManager::ExtractAwakeQueue(LoadAwakeQueue& queue)
{
    IntegrationLock integrationLock(*this);
    queue.Reserve(m_ThreadActivationQueue.GetSize());
    m_ThreadActivationQueue.ForEach([&queue](const ThreadActivationEntry& entry) {
        if (entry.object != nullptr)
            queue.Add(entry.object);
    });
    m_ThreadActivationQueue.Clear();
}

void PersistentManager::IntegrateAllThreadedObjects()
{
    LoadAwakeQueue queue(kMemTempAlloc);
    {
        MainLock lock(*this);
        ExtractAwakeQueue(queue);
    }
    RegisterLoadedObjectIDs(queue);
    queue.AwakeAll(AwakeMode::LoadedOnLoadingThread);
}

void PersistentManager::AwakeQueueAfterLoad(LoadAwakeQueue& queue)
{
    queue.AwakeAll(AwakeMode::LoadedOnLoadingThread);
}

PersistentManager* GetPersistentManagerPtr()
{
    return g_PersistentManager;
}

PersistentManager& GetPersistentManager()
{
    assert(g_PersistentManager != nullptr);
    return *g_PersistentManager;
}

void InitPersistentManager()
{
    assert(g_PersistentManager == nullptr);
    g_PersistentManager = NewWithLabel<PathNamePersistentManager>(kMemManager, 2);
    SetPersistentManagerHooks(&kHooks);
}

void CleanupPersistentManager()
{
    SetPersistentManagerHooks(nullptr);
    PersistentManager* manager = g_PersistentManager;
    g_PersistentManager = nullptr;
    DeleteWithLabel(manager, kMemManager);
}
