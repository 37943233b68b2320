#include "Runtime/Textures/SubstanceSystem.h"

#include "Runtime/Foundation/Log/FormatString.h"
#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Foundation/Memory/MemoryHub.h"
#include "Runtime/Foundation/Threads/ThreadID.h"
#include "Runtime/Foundation/Threads/ThreadPriority.h"
#include "Runtime/Foundation/Threads/ThreadSleep.h"
#include "Runtime/Foundation/Utilities/PlatformServices.h"
#include "Runtime/Foundation/Utilities/StartupTable.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Serialize/LoadProgress.h"
#include "Runtime/Textures/PackSubstances.h"
#include "Runtime/Textures/ProceduralMaterial.h"
#include "Runtime/Textures/ProceduralTexture.h"

#include <algorithm>
#include <cstring>

namespace
{
SubstanceSystem* g_SubstanceSystem = nullptr;
// The kit's version word and context flags.
constexpr uint32_t kKitVersion = 0x10003;
constexpr double kPollSeconds = 0.001;
constexpr size_t kProcessorBytes = 4;
constexpr size_t kProcessorSlots = 32;
constexpr size_t kBudgetOffset = 72;

void ReportKitError(const char* message, int32_t instanceID)
{
    ReportLogMessage(message, 0, __FILE__, __LINE__, kLogModeError, instanceID);
}

SubstanceSystem* SystemOf(proceduralkit::Handle* handle)
{
    void* user = proceduralkit::GetContextUserData(proceduralkit::GetHandleContext(handle));
    return user != nullptr ? static_cast<SubstanceSystem*>(user) : g_SubstanceSystem;
}

template <class List, class Predicate>
bool AnyOf(RecursiveMutex& lock, const List& list, Predicate matches)
{
    RecursiveMutexAutoLock hold(lock);
    return std::any_of(list.begin(), list.end(), matches);
}
} // namespace

void FillSubstanceResourceRecord(uint8_t record[proceduralkit::kResourceRecordSize], int processorCount,
                                 int32_t processorUsage, uint64_t budget)
{
    std::memset(record, 0, proceduralkit::kResourceRecordSize);
    const int half = std::max(processorCount / 2, 1);
    for (size_t i = 0; i < kProcessorSlots; ++i)
    {
        const bool barred = (processorUsage == 1 && i > 0) || (processorUsage == 2 && static_cast<int>(i) >= half);
        record[kProcessorBytes + i] = barred ? 1 : 9;
    }
    std::memcpy(record + kBudgetOffset, &budget, sizeof(budget));
}

SubstanceSystem* GetSubstanceSystem()
{
    return g_SubstanceSystem;
}

void CreateSubstanceSystem()
{
    if (g_SubstanceSystem == nullptr)
        g_SubstanceSystem = new SubstanceSystem(true);
}

void CreateSubstanceSystemWithoutWorker()
{
    if (g_SubstanceSystem == nullptr)
        g_SubstanceSystem = new SubstanceSystem(false);
}

void DestroySubstanceSystem()
{
    // Materials destroyed during the system's own shutdown must not find it half gone.
    SubstanceSystem* system = g_SubstanceSystem;
    g_SubstanceSystem = nullptr;
    delete system;
}

namespace
{
// A process that started the engine but never cleaned it up (a test binary, an early exit) still
// has the worker, possibly only now starting: it must be joined before the run-time's memory is
// torn down under it.
const StartupShutdownRegistration s_StopWorkerAtRuntimeShutdown(nullptr, &DestroySubstanceSystem);
} // namespace

SubstanceSystem::SubstanceSystem(bool startWorker)
{
    using namespace proceduralkit;
    if (CreateContext(&m_Context, this, kKitVersion, 0) != kOK)
        ReportKitError("Failed to create the substance context", 0);
    else
    {
        const struct
        {
            uint32_t type;
            void* function;
        } callbacks[] = {
            {kCallbackMalloc, reinterpret_cast<void*>(&SubstanceSystem::OnMalloc)},
            {kCallbackFree, reinterpret_cast<void*>(&SubstanceSystem::OnFree)},
            {kCallbackInputImage, reinterpret_cast<void*>(&SubstanceSystem::OnInputImage)},
            {kCallbackIgnored, reinterpret_cast<void*>(&SubstanceSystem::IgnoreCallback)},
            {kCallbackRaiseBudget, reinterpret_cast<void*>(&SubstanceSystem::RaiseProcessingBudget)},
            {kCallbackOutputCompleted, reinterpret_cast<void*>(&SubstanceSystem::OnOutputCompleted)},
        };
        for (const auto& callback : callbacks)
            if (RegisterCallback(m_Context, callback.type, callback.function) != kOK)
                ReportKitError(FormatString("Failed to register substance callback %u", callback.type).c_str(), 0);
    }
    if (startWorker)
    {
        m_Thread.SetName("KestoSubstanceThread");
        m_Thread.Run(&SubstanceSystem::ThreadMain, this);
        m_Thread.SetPriority(kLowPriority);
    }
}

SubstanceSystem::~SubstanceSystem()
{
    m_Quit.store(true, std::memory_order_release);
    if (m_Thread.HasThread())
    {
        m_Wake.Signal();
        m_Thread.WaitForExit(false);
    }
    for (RequestList* list : {&m_Pending, &m_Queue, &m_Finished})
    {
        for (SubstanceRequest* request : *list)
            FreeRequest(request);
        list->clear();
    }
    ReleaseCurrentOutputs();
    proceduralkit::ReleaseContext(m_Context);
    m_Context = nullptr;
}

void* SubstanceSystem::ThreadMain(void* argument)
{
    auto& system = *static_cast<SubstanceSystem*>(argument);
    while (!system.m_Quit.load(std::memory_order_acquire))
    {
        system.m_Wake.WaitForSignal();
        if (system.m_Quit.load(std::memory_order_acquire))
            break;
        for (int pass = 0; pass < kPassesPerWake; ++pass)
            system.ProcessNextRequest();
        int32_t expected = system.m_WakeFlag.load(std::memory_order_seq_cst);
        while (!system.m_WakeFlag.compare_exchange_weak(expected, 0, std::memory_order_seq_cst))
        {
        }
    }
    return nullptr;
}

void SubstanceSystem::FreeRequest(SubstanceRequest* request)
{
    if (request == nullptr)
        return;
    for (auto& [texture, output] : request->outputs)
        OnFree(output.pixels);
    delete request;
}

bool SubstanceSystem::IsEmpty()
{
    {
        RecursiveMutexAutoLock hold(m_LinkLock);
        if (!m_LinkList.empty())
            return false;
    }
    {
        RecursiveMutexAutoLock hold(m_PendingLock);
        if (!m_Pending.empty())
            return false;
    }
    {
        RecursiveMutexAutoLock hold(m_QueueLock);
        if (!m_Queue.empty())
            return false;
    }
    // The worker's request before the finished list: a request moves on from one to the other,
    // so looked at in its order it is found in one of them.
    {
        RecursiveMutexAutoLock hold(m_CurrentLock);
        if (m_Current != nullptr && m_Current != &m_DirectRequest)
            return false;
    }
    RecursiveMutexAutoLock hold(m_FinishedLock);
    return m_Finished.empty();
}

void SubstanceSystem::WakeWorker()
{
    int32_t expected = 0;
    if (m_WakeFlag.compare_exchange_strong(expected, 1, std::memory_order_seq_cst))
        m_Wake.Signal();
}

void SubstanceSystem::QueueSubstance(ProceduralMaterial& material)
{
    if (material.HasFlag(ProceduralMaterial::kFlagBroken))
        return;
    if (material.GetSubstanceHandle() == nullptr)
    {
        const int32_t behavior = material.GetLoadingBehavior();
        if (IsPlayMode() && (behavior == 0 || behavior == 5))
            material.AddFlags(ProceduralMaterial::kFlagGenerateWhenLinked);
        QueueForLinking(material);
        return;
    }
    const auto ofMaterial = [&](const SubstanceRequest* request) { return request->material == &material; };
    if (AnyOf(m_QueueLock, m_Queue, ofMaterial))
        return;
    RecursiveMutexAutoLock pending(m_PendingLock);
    const auto found = std::find_if(m_Pending.begin(), m_Pending.end(), ofMaterial);
    SubstanceRequest* request = nullptr;
    if (found != m_Pending.end())
    {
        request = *found;
        m_Pending.erase(found);
    }
    else
    {
        request = new SubstanceRequest;
        request->material = &material;
    }
    RecursiveMutexAutoLock queue(m_QueueLock);
    m_Queue.push_back(request);
}

void SubstanceSystem::QueueForLinking(ProceduralMaterial& material)
{
    if (material.HasFlag(ProceduralMaterial::kFlagBroken) || material.GetSubstanceHandle() != nullptr)
        return;
    SubstanceRequest* pendingRequest = nullptr;
    {
        RecursiveMutexAutoLock pending(m_PendingLock);
        const auto found = std::find_if(m_Pending.begin(), m_Pending.end(),
                                        [&](const SubstanceRequest* request) { return request->material == &material; });
        if (found != m_Pending.end())
        {
            pendingRequest = *found;
            m_Pending.erase(found);
        }
    }
    if (pendingRequest != nullptr)
    {
        for (const auto& [name, value] : pendingRequest->values)
            material.SetInputValue(name, value);
        FreeRequest(pendingRequest);
    }
    RecursiveMutexAutoLock link(m_LinkLock);
    if (std::find(m_LinkList.begin(), m_LinkList.end(), &material) == m_LinkList.end())
        m_LinkList.push_back(&material);
}

void SubstanceSystem::QueueInputValue(ProceduralMaterial& material, const std::string& name, const SubstanceValue& value)
{
    if (material.HasFlag(ProceduralMaterial::kFlagBroken))
        return;
    if (material.GetSubstanceHandle() == nullptr)
    {
        material.SetInputValue(name, value);
        return;
    }
    const auto ofMaterial = [&](const SubstanceRequest* request) { return request->material == &material; };
    {
        RecursiveMutexAutoLock queue(m_QueueLock);
        const auto found = std::find_if(m_Queue.begin(), m_Queue.end(), ofMaterial);
        if (found != m_Queue.end())
        {
            (*found)->values[name] = value;
            return;
        }
    }
    RecursiveMutexAutoLock pending(m_PendingLock);
    const auto found = std::find_if(m_Pending.begin(), m_Pending.end(), ofMaterial);
    if (found != m_Pending.end())
    {
        (*found)->values[name] = value;
        return;
    }
    {
        RecursiveMutexAutoLock link(m_LinkLock);
        if (std::find(m_LinkList.begin(), m_LinkList.end(), &material) != m_LinkList.end())
        {
            material.SetInputValue(name, value);
            return;
        }
    }
    auto* request = new SubstanceRequest;
    request->material = &material;
    request->values[name] = value;
    m_Pending.push_back(request);
}

void SubstanceSystem::RegisterAnimatedMaterial(ProceduralMaterial& material)
{
    if (!material.HasFlag(ProceduralMaterial::kFlagAnimated))
        return;
    RecursiveMutexAutoLock hold(m_AnimationLock);
    if (std::find(m_Animated.begin(), m_Animated.end(), &material) == m_Animated.end())
        m_Animated.push_back(&material);
}

bool SubstanceSystem::IsAnimated(const ProceduralMaterial& material) const
{
    return std::find(m_Animated.begin(), m_Animated.end(), &material) != m_Animated.end();
}

void SubstanceSystem::LinkPendingMaterials()
{
    {
        RecursiveMutexAutoLock link(m_LinkLock);
        if (m_LinkList.empty())
            return;
    }
    RecursiveMutexAutoLock linking(m_LinkingLock);
    std::vector<ProceduralMaterial*> batch;
    {
        RecursiveMutexAutoLock link(m_LinkLock);
        batch = m_LinkList;
    }
    if (batch.empty())
        return;
    PackSubstances(batch);
    for (ProceduralMaterial* material : batch)
    {
        const int32_t behavior = material->GetLoadingBehavior();
        if (!material->HasFlag(ProceduralMaterial::kFlagBroken) &&
            (material->HasFlag(ProceduralMaterial::kFlagGenerateWhenLinked) || !IsPlayMode() ||
             (behavior != 0 && behavior != 5)))
            QueueSubstance(*material);
        RecursiveMutexAutoLock link(m_LinkLock);
        const auto found = std::find(m_LinkList.begin(), m_LinkList.end(), material);
        if (found != m_LinkList.end())
            m_LinkList.erase(found);
    }
    batch.back()->AddFlags(ProceduralMaterial::kFlagLastOfBatch);
}

void SubstanceSystem::ProcessNextRequest()
{
    LinkPendingMaterials();
    SubstanceRequest* request = nullptr;
    {
        RecursiveMutexAutoLock queue(m_QueueLock);
        if (m_Queue.empty())
            return;
        RecursiveMutexAutoLock current(m_CurrentLock);
        request = m_Queue.front();
        m_Queue.pop_front();
        m_Current = request;
    }
    ProceduralMaterial& material = *request->material;
    for (const auto& [name, value] : request->values)
        material.SetInputValue(name, value);
    m_OutputMap.clear();
    const bool produced = material.Generate(*request);
    if (material.HasFlag(ProceduralMaterial::kFlagLastOfBatch))
    {
        SetMemoryBudget(material, false, false);
        material.FreeInputImages();
        material.ClearFlags(ProceduralMaterial::kFlagLastOfBatch);
    }
    // Finished and no longer current in one step: once the main thread can take the request
    // from the finished list (and free it) nothing points at it as current, and a check of the
    // stages in their order never finds it in neither.
    RecursiveMutexAutoLock current(m_CurrentLock);
    if (produced)
    {
        RecursiveMutexAutoLock finished(m_FinishedLock);
        m_Finished.push_back(request);
    }
    else
        FreeRequest(request);
    m_Current = nullptr;
}

void SubstanceSystem::Update(bool flush)
{
    if (!IsEmpty())
        WakeWorker();
    {
        RecursiveMutexAutoLock pending(m_PendingLock);
        for (SubstanceRequest* request : m_Pending)
            FreeRequest(request);
        m_Pending.clear();
    }
    if (!m_Waiting.load(std::memory_order_acquire) && !flush)
    {
        RecursiveMutexAutoLock animation(m_AnimationLock);
        if (!m_Animated.empty())
        {
            const TimeManager* timeManager = GetTimeManagerIfExists();
            const float time = timeManager != nullptr ? static_cast<float>(timeManager->GetCurTime()) : 0.0f;
            for (ProceduralMaterial* material : m_Animated)
                material->UpdateAnimation(time);
        }
    }
    for (int integrated = 0; integrated < kMaxIntegrationsPerUpdate; ++integrated)
    {
        SubstanceRequest* request = nullptr;
        {
            RecursiveMutexAutoLock finished(m_FinishedLock);
            if (m_Finished.empty())
                break;
            request = m_Finished.front();
            m_Finished.pop_front();
        }
        for (auto& [texture, output] : request->outputs)
            if (texture != nullptr)
                texture->UploadGeneratedData(output);
        FreeRequest(request);
    }
    if (flush)
    {
        RecursiveMutexAutoLock queue(m_QueueLock);
        for (SubstanceRequest* request : m_Queue)
            FreeRequest(request);
        m_Queue.clear();
    }
}

bool SubstanceSystem::IsLoadStampIdle()
{
    const int32_t stamp = GetLoadStamp();
    const auto ofStamp = [stamp](const ProceduralMaterial* material) { return material->GetLoadStamp() == stamp; };
    const auto requestOfStamp = [&](const SubstanceRequest* request) { return ofStamp(request->material); };
    // The stages in the order a request passes them, so that one moving on meanwhile is found
    // in the next.
    if (AnyOf(m_LinkLock, m_LinkList, ofStamp) || AnyOf(m_PendingLock, m_Pending, requestOfStamp) ||
        AnyOf(m_QueueLock, m_Queue, requestOfStamp))
        return false;
    {
        RecursiveMutexAutoLock current(m_CurrentLock);
        if (m_Current != nullptr && m_Current != &m_DirectRequest && m_Current->material != nullptr &&
            ofStamp(m_Current->material))
            return false;
    }
    return !AnyOf(m_FinishedLock, m_Finished, requestOfStamp);
}

void SubstanceSystem::WaitUntilIdle(LoadProgress* progress)
{
    m_Waiting.store(true, std::memory_order_release);
    const auto linkListSize = [this] {
        RecursiveMutexAutoLock link(m_LinkLock);
        return static_cast<float>(m_LinkList.size());
    };
    float remaining = linkListSize();
    if (progress != nullptr)
        progress->total += remaining;
    while (!IsLoadStampIdle())
    {
        if (IsMainThread())
            Update(false);
        if (progress != nullptr)
        {
            const float now = linkListSize();
            progress->done = std::min(progress->done + (remaining - now), progress->total);
            if (progress->progressOut != nullptr)
                *progress->progressOut =
                    progress->total == 0.0f ? 1.0f : progress->done * progress->maxProgress / progress->total;
            remaining = now;
        }
        ThreadSleep(kPollSeconds);
    }
    m_Waiting.store(false, std::memory_order_release);
}

template <class Predicate>
void SubstanceSystem::WaitWhileCurrent(Predicate matches)
{
    for (;;)
    {
        {
            RecursiveMutexAutoLock current(m_CurrentLock);
            if (m_Current == nullptr || m_Current == &m_DirectRequest || m_Current->material == nullptr ||
                !matches(*m_Current->material))
                return;
        }
        ThreadSleep(kPollSeconds);
    }
}

void SubstanceSystem::RemoveMaterialRequests(const ProceduralMaterial& material)
{
    const auto ofMaterial = [&](const SubstanceRequest* request) { return request->material == &material; };
    {
        RecursiveMutexAutoLock animation(m_AnimationLock);
        m_Animated.erase(std::remove(m_Animated.begin(), m_Animated.end(), &material), m_Animated.end());
        RecursiveMutexAutoLock linking(m_LinkingLock);
        RecursiveMutexAutoLock link(m_LinkLock);
        m_LinkList.erase(std::remove(m_LinkList.begin(), m_LinkList.end(), &material), m_LinkList.end());
    }
    const auto discard = [&](RecursiveMutex& lock, RequestList& list) {
        RecursiveMutexAutoLock hold(lock);
        for (auto it = list.begin(); it != list.end();)
            if (ofMaterial(*it))
            {
                FreeRequest(*it);
                it = list.erase(it);
            }
            else
                ++it;
    };
    discard(m_PendingLock, m_Pending);
    discard(m_QueueLock, m_Queue);
    // Batch partners share one kit handle: the worker may be inside it for another material.
    const LinkedSubstance* linked = material.GetLinkedSubstance();
    WaitWhileCurrent([&](const ProceduralMaterial& current) {
        return &current == &material || (linked != nullptr && current.GetLinkedSubstance() == linked);
    });
    discard(m_FinishedLock, m_Finished);
    RecursiveMutexAutoLock budget(m_BudgetLock);
    if (m_LastBudgeted == &material)
        m_LastBudgeted = nullptr;
}

void SubstanceSystem::OnMaterialDestroyed(ProceduralMaterial& material)
{
    if (material.HasFlag(ProceduralMaterial::kFlagRemoved))
        return;
    RemoveMaterialRequests(material);
    {
        RecursiveMutexAutoLock current(m_CurrentLock);
        if (m_DirectRequest.material == &material)
            m_DirectRequest.material = nullptr;
    }
    material.AddFlags(ProceduralMaterial::kFlagRemoved);
}

void SubstanceSystem::OnProceduralTextureDestroyed(ProceduralTexture& texture)
{
    if (ProceduralMaterial* material = texture.GetMaterial())
        OnMaterialDestroyed(*material);
}

void SubstanceSystem::OnArchiveDestroyed(SubstanceArchive& archive)
{
    std::vector<ProceduralMaterial*> materials;
    const auto collect = [&](ProceduralMaterial* material) {
        if (material != nullptr && material->GetPackage() == &archive &&
            std::find(materials.begin(), materials.end(), material) == materials.end())
            materials.push_back(material);
    };
    {
        RecursiveMutexAutoLock animation(m_AnimationLock);
        for (ProceduralMaterial* material : m_Animated)
            collect(material);
    }
    {
        RecursiveMutexAutoLock link(m_LinkLock);
        for (ProceduralMaterial* material : m_LinkList)
            collect(material);
    }
    for (auto [lock, list] : {std::pair{&m_PendingLock, &m_Pending}, std::pair{&m_QueueLock, &m_Queue},
                              std::pair{&m_FinishedLock, &m_Finished}})
    {
        RecursiveMutexAutoLock hold(*lock);
        for (SubstanceRequest* request : *list)
            collect(request->material);
    }
    for (ProceduralMaterial* material : materials)
        RemoveMaterialRequests(*material);
    WaitWhileCurrent([&](const ProceduralMaterial& current) { return current.GetPackage() == &archive; });
}

void SubstanceSystem::SetMemoryBudget(ProceduralMaterial& material, bool processing, bool raise)
{
    proceduralkit::Handle* handle = material.GetSubstanceHandle();
    if (handle == nullptr)
        return;
    uint8_t record[proceduralkit::kResourceRecordSize];
    if (raise)
        material.SetProcessingCacheSize(material.GetProcessingCacheSize() + 1);
    uint64_t budget = GetProceduralCacheBudget(processing ? material.GetProcessingCacheSize() : material.GetIdleCacheSize());
    if (processing && budget == 1)
        budget = kProcessingDefaultBudget;
    FillSubstanceResourceRecord(record, QueryProcessorCount(), m_ProcessorUsage, budget);
    if (proceduralkit::SetResources(handle, record) != proceduralkit::kOK)
        ReportKitError("Failed to set substance memory budget", material.GetInstanceID());
    if (!raise && proceduralkit::ApplyResources(handle) != proceduralkit::kOK)
        ReportKitError("Failed to update substance memory budget", material.GetInstanceID());
}

void SubstanceSystem::ApplyCurrentMaterialBudget()
{
    RecursiveMutexAutoLock budget(m_BudgetLock);
    ProceduralMaterial* current = GetCurrentMaterial();
    if (current == nullptr)
        return;
    if (m_LastBudgeted != nullptr && m_LastBudgeted->GetSubstanceHandle() != current->GetSubstanceHandle())
        SetMemoryBudget(*m_LastBudgeted, false, false);
    m_LastBudgeted = current;
    SetMemoryBudget(*current, true, false);
}

std::map<ProceduralTexture*, proceduralkit::OutputTexture>& SubstanceSystem::GetCurrentOutputs()
{
    RecursiveMutexAutoLock current(m_CurrentLock);
    return m_Current != nullptr ? m_Current->outputs : m_DirectRequest.outputs;
}

void SubstanceSystem::SetCurrentOutputs(const std::map<ProceduralTexture*, proceduralkit::OutputTexture>& outputs)
{
    GetCurrentOutputs() = outputs;
}

void SubstanceSystem::SetCurrentMaterial(ProceduralMaterial* material)
{
    RecursiveMutexAutoLock current(m_CurrentLock);
    m_DirectRequest.material = material;
    m_Current = material != nullptr ? &m_DirectRequest : nullptr;
}

ProceduralMaterial* SubstanceSystem::GetCurrentMaterial()
{
    RecursiveMutexAutoLock current(m_CurrentLock);
    return m_Current != nullptr ? m_Current->material : nullptr;
}

void SubstanceSystem::ReleaseCurrentOutputs()
{
    auto& outputs = GetCurrentOutputs();
    for (auto& [texture, output] : outputs)
        OnFree(output.pixels);
    outputs.clear();
}

size_t SubstanceSystem::GetQueuedCount()
{
    RecursiveMutexAutoLock hold(m_QueueLock);
    return m_Queue.size();
}

size_t SubstanceSystem::GetPendingCount()
{
    RecursiveMutexAutoLock hold(m_PendingLock);
    return m_Pending.size();
}

size_t SubstanceSystem::GetFinishedCount()
{
    RecursiveMutexAutoLock hold(m_FinishedLock);
    return m_Finished.size();
}

size_t SubstanceSystem::GetLinkListCount()
{
    RecursiveMutexAutoLock hold(m_LinkLock);
    return m_LinkList.size();
}

void* SubstanceSystem::OnMalloc(size_t size, size_t alignment)
{
    void* block = MemoryAllocate(size, static_cast<int>(alignment), kMemSubstance, 0, __FILE__, __LINE__);
    if (block == nullptr)
        ReportKitError("Could not allocate memory in OnMalloc (SubstanceSystem)", 0);
    return block;
}

void SubstanceSystem::OnFree(void* block)
{
    if (block != nullptr)
        MemoryFree(block, kMemSubstance);
}

void SubstanceSystem::OnInputImage(proceduralkit::Handle* handle, uint32_t inputIndex,
                                   proceduralkit::InputImageDescription* description)
{
    SubstanceSystem* system = SystemOf(handle);
    ProceduralMaterial* material = system != nullptr ? system->GetCurrentMaterial() : nullptr;
    if (material != nullptr && description != nullptr)
        material->ApplyTextureInput(inputIndex, *description);
}

void SubstanceSystem::IgnoreCallback(proceduralkit::Handle*) {}

void SubstanceSystem::RaiseProcessingBudget(proceduralkit::Handle* handle)
{
    SubstanceSystem* system = SystemOf(handle);
    ProceduralMaterial* material = system != nullptr ? system->GetCurrentMaterial() : nullptr;
    if (material != nullptr && material->GetProcessingCacheSize() != 3)
        system->SetMemoryBudget(*material, true, true);
}

void SubstanceSystem::OnOutputCompleted(proceduralkit::Handle* handle, uint32_t outputIndex)
{
    SubstanceSystem* system = SystemOf(handle);
    proceduralkit::OutputDescription description;
    if (system == nullptr || proceduralkit::GetOutputDescription(handle, outputIndex, &description) != proceduralkit::kOK)
        return;
    const auto found = system->m_OutputMap.find(description.uid);
    if (found == system->m_OutputMap.end() || found->second == nullptr)
        return;
    ProceduralTexture* texture = found->second;
    if (texture->GetLinkedUID() != description.uid)
    {
        ReportLogMessage(FormatString("Received Substance output %08x with no associated texture", description.uid).c_str(),
                         0, __FILE__, __LINE__, kLogModeWarning, 0);
        return;
    }
    proceduralkit::OutputTexture& slot = system->GetCurrentOutputs()[texture];
    OnFree(slot.pixels);
    slot = proceduralkit::OutputTexture();
    if (proceduralkit::RetrieveOutput(handle, outputIndex, proceduralkit::kRetrieveHandOver, 1, &slot) !=
        proceduralkit::kOK)
    {
        ProceduralMaterial* material = system->GetCurrentMaterial();
        ReportKitError("Failed to retrieve substance texture data", material != nullptr ? material->GetInstanceID() : 0);
    }
}
