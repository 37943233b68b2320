#pragma once

#include "Kits/ProceduralTextures/ProceduralKit.h"
#include "Runtime/Foundation/Threads/EngineThread.h"
#include "Runtime/Foundation/Threads/MachSemaphore.h"
#include "Runtime/Foundation/Threads/RecursiveMutex.h"
#include "Runtime/Textures/SubstanceInput.h"

#include <atomic>
#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <vector>

class ProceduralMaterial;
class ProceduralTexture;
class SubstanceArchive;
struct LoadProgress;

// One generation of one material: the input values to apply first and the images it produced.
struct SubstanceRequest
{
    ProceduralMaterial* material = nullptr;
    std::map<std::string, SubstanceValue> values;
    std::map<ProceduralTexture*, proceduralkit::OutputTexture> outputs;
};

// Bytes 4 to 35 of the kit's resource record say which processors the kit may use (9) or not
// (1); bytes 72 to 79 hold the memory budget. Usage 1: only the first processor; 2: the first
// half (at least one); anything else: all.
void FillSubstanceResourceRecord(uint8_t record[proceduralkit::kResourceRecordSize], int processorCount,
                                 int32_t processorUsage, uint64_t budget);

// The procedural texture system: links and generates materials on its worker thread
// "KestoSubstanceThread" and hands the images back to the main thread, which uploads them in
// Update. Materials reach the worker through the link list and the queue; values given to
// idle materials wait in the pending list until the next Update.
class SubstanceSystem
{
public:
    static constexpr int kPassesPerWake = 40;
    static constexpr int kMaxIntegrationsPerUpdate = 41;
    static constexpr uint64_t kProcessingDefaultBudget = 67108864;

    // startWorker false keeps the worker from starting (tests drive the passes themselves).
    explicit SubstanceSystem(bool startWorker = true);
    ~SubstanceSystem();
    SubstanceSystem(const SubstanceSystem&) = delete;
    SubstanceSystem& operator=(const SubstanceSystem&) = delete;

    proceduralkit::Context* GetContext() const { return m_Context; }
    int32_t GetLoadStamp() const { return m_LoadStamp.load(std::memory_order_acquire); }
    // A level load starts: the materials it creates take the new stamp.
    void BeginLoadStamp() { m_LoadStamp.fetch_add(1, std::memory_order_acq_rel); }

    // Requests of materials, archives and textures.
    void QueueSubstance(ProceduralMaterial& material);
    void QueueForLinking(ProceduralMaterial& material);
    void QueueInputValue(ProceduralMaterial& material, const std::string& name, const SubstanceValue& value);
    void RegisterAnimatedMaterial(ProceduralMaterial& material);
    void OnMaterialDestroyed(ProceduralMaterial& material);
    void OnProceduralTextureDestroyed(ProceduralTexture& texture);
    void OnArchiveDestroyed(SubstanceArchive& archive);

    // Main thread, once a frame (flush: a load is stopping, the queue is dropped).
    void Update(bool flush);
    bool IsLoadStampIdle();
    void WaitUntilIdle(LoadProgress* progress = nullptr);

    // The worker's steps; public so tests can run them on their own thread.
    void ProcessNextRequest();
    void LinkPendingMaterials();

    // Budgets of the kit for a material: processing while it is generated, idle otherwise.
    void SetMemoryBudget(ProceduralMaterial& material, bool processing, bool raise);
    void ApplyCurrentMaterialBudget();
    void SetProcessorUsage(int32_t usage) { m_ProcessorUsage = usage; }

    // The images of the current generation: output UID → texture, and the texture's image.
    void ClearOutputMap() { m_OutputMap.clear(); }
    void MapOutput(uint32_t linkedUID, ProceduralTexture* texture) { m_OutputMap[linkedUID] = texture; }
    std::map<ProceduralTexture*, proceduralkit::OutputTexture>& GetCurrentOutputs();
    void SetCurrentOutputs(const std::map<ProceduralTexture*, proceduralkit::OutputTexture>& outputs);
    // Outside a worker generation: makes material current with an empty request of its own.
    void SetCurrentMaterial(ProceduralMaterial* material);
    ProceduralMaterial* GetCurrentMaterial();
    // Frees the pixels of the current outputs and forgets them.
    void ReleaseCurrentOutputs();

    // What tests look at.
    size_t GetQueuedCount();
    size_t GetPendingCount();
    size_t GetFinishedCount();
    size_t GetLinkListCount();
    bool IsAnimated(const ProceduralMaterial& material) const;

    // The kit callbacks.
    static void* OnMalloc(size_t size, size_t alignment);
    static void OnFree(void* block);
    static void OnInputImage(proceduralkit::Handle* handle, uint32_t inputIndex,
                             proceduralkit::InputImageDescription* description);
    static void IgnoreCallback(proceduralkit::Handle* handle);
    static void RaiseProcessingBudget(proceduralkit::Handle* handle);
    static void OnOutputCompleted(proceduralkit::Handle* handle, uint32_t outputIndex);

private:
    using RequestList = std::list<SubstanceRequest*>;

    static void* ThreadMain(void* system);
    bool IsEmpty();
    void WakeWorker();
    static void FreeRequest(SubstanceRequest* request);
    void RemoveMaterialRequests(const ProceduralMaterial& material);
    // Waits while the worker generates a material the predicate names.
    template <class Predicate>
    void WaitWhileCurrent(Predicate matches);

    proceduralkit::Context* m_Context = nullptr;
    std::atomic<int32_t> m_LoadStamp{0};
    std::map<uint32_t, ProceduralTexture*> m_OutputMap;
    RequestList m_Pending;
    RequestList m_Queue;
    RequestList m_Finished;
    std::vector<ProceduralMaterial*> m_LinkList;
    std::vector<ProceduralMaterial*> m_Animated;
    SubstanceRequest* m_Current = nullptr;
    SubstanceRequest m_DirectRequest;
    ProceduralMaterial* m_LastBudgeted = nullptr;
    int32_t m_ProcessorUsage = 1;
    std::atomic<bool> m_Waiting{false};
    std::atomic<bool> m_Quit{false};
    std::atomic<int32_t> m_WakeFlag{0};
    MachSemaphore m_Wake;
    RecursiveMutex m_QueueLock;
    RecursiveMutex m_FinishedLock;
    RecursiveMutex m_CurrentLock;
    RecursiveMutex m_LinkLock;
    RecursiveMutex m_PendingLock;
    RecursiveMutex m_BudgetLock;
    RecursiveMutex m_LinkingLock;
    RecursiveMutex m_AnimationLock;
    EngineThread m_Thread;
};

// The one system, made by the SubstanceArchive class start-up; null before and after.
SubstanceSystem* GetSubstanceSystem();
void CreateSubstanceSystem();
// Tests that run the worker's passes themselves.
void CreateSubstanceSystemWithoutWorker();
void DestroySubstanceSystem();
