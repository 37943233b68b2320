#pragma once
#include "Runtime/Foundation/Memory/LabelledStlAllocator.h"
#include "Runtime/Foundation/Threads/RecursiveMutex.h"
#include "Runtime/Objects/PersistentManagerHooks.h"
#include "Runtime/Serialize/InstanceIDRemapper.h"
#include "Runtime/Serialize/LoadProgress.h"
#include "Runtime/Serialize/ObjectFile.h"
#include "Runtime/Serialize/ThreadActivationQueue.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

// The single store through which every serialized file is known, opened and read. Every
// path name it hears of gets a file index for the run; a file is opened when something of it
// is first needed and stays open until closed. Per open file it keeps the tables that turn
// the file's own numbering of referenced files into file indices, and it owns the
// instance-ID remapper.
//
// Locks: the main mutex guards the file table, path names, remaps, the remapper, the loading
// stack and every read from a file; the integration mutex guards the objects that wait for
// main-thread integration; the memory-files mutex guards the set of files opened from
// memory. Order: main, then integration, then the object-registry lock; main, then
// memory-files. Neither of the two later mutexes is ever held while the main one is taken.

struct StreamEntry
{
    ObjectFile* stream = nullptr;
};

class LoadAwakeQueue;

// The clock of the per-frame integration budget and the pause of the loading thread while it
// waits for the main thread; replaceable so that a frame's budget can be driven step by step.
struct IntegrationTiming
{
    double (*now)();
    void (*sleep)(double seconds);
};

class PersistentManager
{
public:
    explicit PersistentManager(int32_t cacheBlockCount);
    virtual ~PersistentManager();
    PersistentManager(const PersistentManager&) = delete;
    PersistentManager& operator=(const PersistentManager&) = delete;

    // The file index of the path, registering it when create is set; -1 otherwise.
    virtual int32_t InsertPathName(const std::string& path, bool create) = 0;
    // The name as first registered; empty for an unknown index.
    virtual std::string PathIDToPathName(int32_t fileIndex) const = 0;

    // For callers that make several calls as one step.
    void Lock();
    void Unlock();

    void SetPathRemap(const std::string& from, const std::string& to);
    std::string RemapToAbsolutePath(const std::string& path) const;

    // The main mutex must be held.
    StreamEntry& GetOrOpenFile(int32_t fileIndex);
    ObjectFile* GetStreamByPath(const std::string& path);

    bool IsStreamOpen(const std::string& path);
    // Opens a serialized file held in the caller's memory blocks (which must outlive it) under
    // the path name. Its external references may name relative paths only, without "..".
    bool LoadMemoryFile(const std::string& path, uint8_t* const* blocks, uint32_t offset, int32_t length);
    bool IsMemoryFile(const std::string& path);
    void CloseFile(const std::string& path);
    void UnloadNonMemoryStreams();

    // Loading on the calling thread and file references.
    Object* LoadObject(int32_t instanceID);
    bool ReloadFromDisk(Object& object);
    // mode 0 forgets the file mapping; mode 1 also marks the object destroyed in its file.
    void MakeObjectUnpersistent(int32_t instanceID, int32_t mode);
    // Relative to the file on top of the loading stack; null results with an empty stack.
    int32_t FileReferenceToInstanceID(int32_t fileID, int32_t pathID);
    FileReference InstanceIDToFileReference(int32_t instanceID);
    int32_t GetInstanceIDFromPathAndFileID(const std::string& path, int32_t localID);
    int32_t GetSerializedClassID(const std::string& path, int32_t localID);
    bool IsObjectAvailable(int32_t instanceID);
    bool RemoveObjectsFromPath(const std::string& path);
    void GetLoadedInstanceIDsOfFile(const std::string& path, InstanceIDSet& loaded);
    void ReserveLowInstanceIDs();

    // The path and local ID an instance ID is mapped to; false for IDs not stored in a file.
    bool InstanceIDToPathAndLocalID(int32_t instanceID, std::string& path, int32_t& localID);

    // The local number by which file fileIndex refers to file other; -1 when it does not.
    int32_t GetLocalFileID(int32_t fileIndex, int32_t other);
    // The file index file fileIndex means by its local number; -1 when unknown.
    int32_t GetGlobalFileIndex(int32_t fileIndex, int32_t localFileID);
    size_t GetFileCount() const { return m_Stream.size(); }
    // The file whose references are being converted: pushed right before an object of it is
    // read (or written in its name) and popped right after, with the main mutex held.
    void PushLoading(int32_t fileIndex);
    void PopLoading();
    InstanceIDRemapper& GetRemapper() { return m_Remapper; }

    // Loading thread. Each holds the main mutex for its whole duration. Objects read here stay
    // out of the instance-ID map until the main thread integrates them.
    Object* LoadObjectFromBackgroundThread(int32_t instanceID);
    void LoadObjectsThreaded(const int32_t* instanceIDs, int32_t count, LoadProgress* progress);
    // A count of -1 reads every live object of the file (localIDs and outInstanceIDs unused).
    // With preallocation the objects get IDs of a range that is dropped afterwards: they are
    // the objects of a level, never looked up by their file again.
    void LoadFileCompletelyThreaded(const std::string& path, const int32_t* localIDs, int32_t* outInstanceIDs,
                                    int32_t count, bool preallocate, LoadProgress* progress);
    // Lets the per-frame integration run until the queue is empty. Holds no lock while pausing.
    void WaitUntilIntegrated();
    // Moves every queued object into the awake queue; the main mutex must be held.
    void ExtractAwakeQueue(LoadAwakeQueue& queue);

    // Main thread. Never waits for the integration mutex: a frame skips its turn instead.
    void IntegrateThreadedObjects(double timeLimitSeconds);
    void IntegrateAllThreadedObjects();
    static void AwakeQueueAfterLoad(LoadAwakeQueue& queue);
    bool HasObjectsToIntegrate();
    bool IsIntegrationAllowed() const { return m_AllowIntegration.load(std::memory_order_acquire); }

    void SetIntegrationTiming(const IntegrationTiming& timing) { m_Timing = timing; }
    IntegrationTiming GetIntegrationTiming() const { return m_Timing; }

protected:
    // Appends the entry of a new file index to every per-file table.
    void AddStream();

private:
    // (key, value) pairs sorted by key.
    using NameSpaceMap = std::vector<std::pair<int32_t, int32_t>, LabelledStlAllocator<std::pair<int32_t, int32_t>, kMemSerialization>>;
    using String = std::string;
    using PathRemaps = std::vector<std::pair<String, String>, LabelledStlAllocator<std::pair<String, String>, kMemSerialization>>;

    static int32_t FindInNameSpace(const NameSpaceMap& map, int32_t key);
    static void SetInNameSpace(NameSpaceMap& map, int32_t key, int32_t value);
    void InitializeStreamNameSpace(int32_t fileIndex);
    void CloseStream(int32_t fileIndex);
    void DeleteStream(ObjectFile*& file);
    // Whether a file opened from memory may name this external path.
    bool IsSafeMemoryFileExternal(const std::string& path) const;

    // Each under the integration mutex.
    ThreadActivationQueue::Ticket AddToActivationQueue(int32_t instanceID);
    Object* FindInActivationQueue(int32_t instanceID);
    bool IsQueuedOrRequested(int32_t instanceID);
    bool IsLoadedOnRequest(int32_t instanceID);
    void ClearLoadedOnRequest();
    void ExcludeLoadedOrQueued(int32_t* instanceIDs, int32_t count);
    // With the file index pushed: reads the object unregistered into the entry, runs its
    // loading-thread awake and marks the entry completed. Answers the object (or null).
    Object* ReadQueuedObject(ObjectFile& file, int32_t localID, int32_t instanceID, ThreadActivationQueue::Ticket entry,
                             bool persistent);
    // With the object-registry lock taken inside.
    static void RegisterIntegrated(Object* object);

    std::vector<StreamEntry, LabelledStlAllocator<StreamEntry, kMemSerialization>> m_Stream;
    std::vector<NameSpaceMap, LabelledStlAllocator<NameSpaceMap, kMemSerialization>> m_GlobalToLocalNameSpace;
    std::vector<NameSpaceMap, LabelledStlAllocator<NameSpaceMap, kMemSerialization>> m_LocalToGlobalNameSpace;
    InstanceIDRemapper m_Remapper;
    PathRemaps m_PathRemaps;
    int32_t m_CacheBlockCount;
    std::vector<int32_t, LabelledStlAllocator<int32_t, kMemSerialization>> m_LoadingStack;
    std::set<String, std::less<String>, LabelledStlAllocator<String, kMemSerialization>> m_MemoryFiles;

    RecursiveMutex m_Mutex;
    RecursiveMutex m_IntegrationMutex;
    RecursiveMutex m_MemoryFilesMutex;

    // The integration state of loading-thread reads, guarded by the integration mutex: the
    // entries in the order they were queued, and the latest entry of each ID. The flag is also
    // read without the mutex, as a hint, by the main thread's per-frame step.
    std::atomic<bool> m_AllowIntegration{false};
    InstanceIDSet m_LoadedOnRequest;
    ThreadActivationQueue m_ThreadActivationQueue;
    IntegrationTiming m_Timing;

    friend class MainLock;
    friend class IntegrationLock;
    friend class MemoryFilesLock;
};

// The manager of the run, null before InitPersistentManager and after CleanupPersistentManager.
PersistentManager* GetPersistentManagerPtr();
PersistentManager& GetPersistentManager();
// Creates the PathNamePersistentManager and connects it to the object model.
void InitPersistentManager();
void CleanupPersistentManager();

// True for the reserved names of the built-in resource files, in any letter case.
bool IsReservedBuiltinFileName(const std::string& name);
