// The frame of all listed systems: preparation, jobs over runs of systems, the shared raycast budget,
// completion and the delivery of collision messages.
#include "Modules/Particles/ParticleSystem.h"

#include "Modules/Particles/ParticleSystemManager.h"
#include "Runtime/Foundation/Jobs/JobScheduler.h"
#include "Runtime/Foundation/Threads/ProcessorPause.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageDefinition.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Player/QualitySettings.h"
#include "Runtime/Player/TimeManager.h"

#include <algorithm>
#include <atomic>
#include <thread>

namespace
{
constexpr int32_t kWorldCollision = 1;
// Quality 2 raycasts on one frame in five.
constexpr int32_t kLowQuality = 2;
constexpr int32_t kLowQualityInterval = 4;

float FrameDeltaTime()
{
    const TimeManager* time = GetTimeManagerIfExists();
    return time != nullptr ? time->GetDeltaTime() : 0.0f;
}

int32_t CurrentRaycastBudget()
{
    const QualitySettings* quality = GetQualitySettingsIfExists();
    return quality != nullptr && !quality->GetLevels().empty() ? quality->GetCurrent().particleRaycastBudget : 0;
}

JobScheduler* ParticleJobScheduler(const ParticleSystemManager& manager)
{
    return manager.jobScheduler != nullptr ? manager.jobScheduler : GetJobScheduler();
}

// A system's job costs about this many particles' worth besides its particles.
constexpr int64_t kSystemJobWeight = 64;
// Runs per thread, so that threads that finish early take the runs of those that were late.
constexpr int64_t kJobBatchesPerThread = 4;
// A run shorter than this (in particles) costs more to hand over than it gains.
constexpr int64_t kMinJobBatchWeight = 2048;

// Running jobs read the scheduling fields of every system, which a store takes from their caches
// even when it stores the same value.
template <class T> void StoreIfChanged(T& field, T value)
{
    if (field != value)
        field = value;
}

int64_t JobWeight(const ParticleSystem& system)
{
    return static_cast<int64_t>(system.GetParticleCount()) + kSystemJobWeight;
}

// Appends to the plan runs of [first, first + count) of about `target` weight each.
void AppendJobBatches(DynamicArray<ParticleSystemJobBatch>& batches, ParticleSystem* const* first, int32_t count,
                      int64_t target)
{
    ParticleSystemJobBatch batch{first, 0};
    int64_t weight = 0;
    for (int32_t i = 0; i < count; ++i)
    {
        ++batch.count;
        weight += JobWeight(*first[i]);
        if (weight >= target || i + 1 == count)
        {
            batches.push_back(batch);
            batch = ParticleSystemJobBatch{first + i + 1, 0};
            weight = 0;
        }
    }
}

// Jobs of about a few microseconds each would cost as much to hand to the workers as they save,
// so the frame's systems go to the jobs in runs of about equal work. Room for a run per system and
// for every system in the order is made before any job starts, so that nothing a running job
// reads moves; false when there was no room.
bool ReserveJobPlan(ParticleSystemManager& manager)
{
    const size_t count = manager.activeSystems.size();
    manager.jobOrder.ResizeUninitialized(count);
    manager.jobBatches.ResizeUninitialized(count);
    if (manager.jobOrder.size() != count || manager.jobBatches.size() != count)
        return false;
    manager.jobBatches.ResizeUninitialized(0);
    manager.preparationBatchCount = 0;
    manager.preparationSystemCount = 0;
    manager.preparationRuns = manager.jobBatches.data();
    manager.publishedPreparationRuns.store(0, std::memory_order_relaxed);
    manager.nextPreparationToHelp.store(0, std::memory_order_relaxed);
    manager.raycastBatchCount = 0;
    return true;
}

int64_t JobBatchWeight(const DynamicArray<ParticleSystem*>& systems, int32_t threads)
{
    int64_t total = 0;
    for (const ParticleSystem* system : systems)
        total += JobWeight(*system);
    return std::max(total / (std::max<int64_t>(threads, 1) * kJobBatchesPerThread), kMinJobBatchWeight);
}

// The systems not started during the preparation, after those that were: the raycasting systems'
// runs first, then the others'.
void PlanRemainingJobBatches(ParticleSystemManager& manager, size_t started, int64_t target)
{
    const DynamicArray<ParticleSystem*>& systems = manager.activeSystems;
    DynamicArray<ParticleSystem*>& order = manager.jobOrder;
    size_t raycasting = 0;
    for (const ParticleSystem* system : systems)
        raycasting += !system->jobStartedDuringPreparation && system->raycastCount > 0 ? 1 : 0;
    size_t nextRaycasting = started;
    size_t nextOther = started + raycasting;
    for (ParticleSystem* system : systems)
    {
        if (!system->jobStartedDuringPreparation)
            order[system->raycastCount > 0 ? nextRaycasting++ : nextOther++] = system;
    }
    DynamicArray<ParticleSystemJobBatch>& batches = manager.jobBatches;
    const size_t before = batches.size();
    AppendJobBatches(batches, order.data() + started, static_cast<int32_t>(raycasting), target);
    manager.raycastBatchCount = static_cast<int32_t>(batches.size() - before);
    AppendJobBatches(batches, order.data() + started + raycasting,
                     static_cast<int32_t>(nextOther - started - raycasting), target);
}

// Runs handed to the scheduler at once: each hand-over makes every waiting worker race for the
// new jobs, which slows the thread that prepares the next systems.
constexpr int32_t kJobBatchesPerSubmission = 4;

// Hands out runs of the systems prepared so far while the rest are being prepared: one run at a
// time until every worker has one, then a few at a time, as a run's simulation takes many times
// longer than its preparation.
class PreparationJobs
{
public:
    PreparationJobs(ParticleSystemManager& manager, JobScheduler* scheduler, int64_t target)
        : m_Manager(manager), m_Scheduler(scheduler), m_Target(target)
    {
    }

    size_t GetStartedCount() const { return m_Started; }

    void Add(ParticleSystem& system)
    {
        m_RunPreparedInJob = m_RunPreparedInJob || system.preparedInJob;
        StoreIfChanged(system.jobOrderIndex, static_cast<int32_t>(m_Started));
        StoreIfChanged(system.jobBatchIndex, static_cast<int32_t>(m_Manager.jobBatches.size()));
        m_Manager.jobOrder[m_Started++] = &system;
        m_Weight += JobWeight(system);
        if (m_Weight >= m_Target)
            EndRun();
    }

    // The last run, however short, and those held back.
    void Finish()
    {
        if (m_Started > m_RunStart)
            EndRun();
        Publish();
    }

private:
    void EndRun()
    {
        DynamicArray<ParticleSystemJobBatch>& batches = m_Manager.jobBatches;
        batches.push_back(ParticleSystemJobBatch{
            m_Manager.jobOrder.data() + m_RunStart, static_cast<int32_t>(m_Started - m_RunStart),
            m_RunPreparedInJob ? ParticleSystemJobBatch::kToPrepare : ParticleSystemJobBatch::kPrepared});
        m_RunPreparedInJob = false;
        m_Manager.preparationBatchCount = static_cast<int32_t>(batches.size());
        m_Manager.preparationSystemCount = static_cast<int32_t>(m_Started);
        m_Held[m_HeldCount++] = Job{&ParticleSystem::SimulateJobBatch, &batches[batches.size() - 1], nullptr};
        m_RunStart = m_Started;
        m_Weight = 0;
        if (m_HeldCount == kJobBatchesPerSubmission || m_Published < m_Scheduler->GetWorkerCount())
            Publish();
    }

    void Publish()
    {
        // Nothing is held when the frame has no scheduler.
        if (m_HeldCount == 0)
            return;
        m_Manager.publishedPreparationRuns.store(m_Manager.preparationBatchCount, std::memory_order_release);
        m_Scheduler->SubmitJobs(m_Manager.otherJobGroup, m_Held, m_HeldCount);
        m_Published += m_HeldCount;
        m_HeldCount = 0;
    }

    ParticleSystemManager& m_Manager;
    JobScheduler* m_Scheduler;
    int64_t m_Target;
    int64_t m_Weight = 0;
    bool m_RunPreparedInJob = false;
    size_t m_Started = 0;
    size_t m_RunStart = 0;
    Job m_Held[kJobBatchesPerSubmission];
    int32_t m_HeldCount = 0;
    int32_t m_Published = 0;
};

// Runs [begin, end) of the plan, handed over a few at a time.
void SubmitJobBatches(JobScheduler& scheduler, int32_t group, DynamicArray<ParticleSystemJobBatch>& batches,
                      int32_t begin, int32_t end)
{
    Job jobs[kJobBatchesPerSubmission * 4];
    constexpr int32_t kMost = static_cast<int32_t>(sizeof(jobs) / sizeof(jobs[0]));
    for (int32_t i = begin; i < end;)
    {
        const int32_t count = std::min(end - i, kMost);
        for (int32_t k = 0; k < count; ++k)
            jobs[k] = Job{&ParticleSystem::SimulateJobBatch, &batches[static_cast<size_t>(i + k)], nullptr};
        scheduler.SubmitJobs(group, jobs, count);
        i += count;
    }
}

// Prepares the run's systems that are prepared in their job unless another thread has claimed
// that; true when this thread did it.
bool TryPrepareJobBatch(ParticleSystemJobBatch& batch)
{
    std::atomic_ref<int32_t> preparation(batch.preparation);
    int32_t expected = ParticleSystemJobBatch::kToPrepare;
    if (preparation.load(std::memory_order_acquire) != expected ||
        !preparation.compare_exchange_strong(expected, ParticleSystemJobBatch::kPreparing, std::memory_order_acq_rel))
        return false;
    for (int32_t i = 0; i < batch.count; ++i)
    {
        if (batch.systems[i]->preparedInJob)
            batch.systems[i]->PrepareForFrame();
    }
    preparation.store(ParticleSystemJobBatch::kPrepared, std::memory_order_release);
    return true;
}

// Prepares the run as above, or waits until whichever thread claimed it has prepared it.
void PrepareJobBatch(ParticleSystemJobBatch& batch)
{
    if (TryPrepareJobBatch(batch))
        return;
    std::atomic_ref<int32_t> preparation(batch.preparation);
    // A run's preparation takes about a microsecond; the thread doing it was preempted when it
    // takes longer.
    constexpr std::chrono::microseconds kPreparationSpin{20};
    const auto prepared = [&preparation] {
        return preparation.load(std::memory_order_acquire) == ParticleSystemJobBatch::kPrepared;
    };
    while (!SpinUntil(prepared, kPreparationSpin))
        std::this_thread::yield();
}

// A job that has its own run prepared prepares those of the runs handed out so far that no thread
// has taken yet before it simulates: the preparations are short and the frame start waits for all
// of them, while the simulation can wait.
void HelpWithPreparations(ParticleSystemManager& manager)
{
    for (;;)
    {
        const int32_t published = manager.publishedPreparationRuns.load(std::memory_order_acquire);
        int32_t next = manager.nextPreparationToHelp.load(std::memory_order_relaxed);
        if (next >= published)
            return;
        if (manager.nextPreparationToHelp.compare_exchange_weak(next, next + 1, std::memory_order_relaxed))
            TryPrepareJobBatch(manager.preparationRuns[next]);
    }
}

// Every system is prepared before the frame goes on, as the scene a preparation reads (the
// transforms above all) may change from then on. The main thread takes the runs no job has
// started, from the last, while the workers take them from the first.
void FinishPreparationsInJobs(ParticleSystemManager& manager)
{
    for (int32_t i = manager.preparationBatchCount - 1; i >= 0; --i)
        PrepareJobBatch(manager.jobBatches[static_cast<size_t>(i)]);
}

// Whether the system was among this frame's systems started during the preparation (a system
// listed since keeps the fields of an earlier frame).
bool StartedDuringThisPreparation(const ParticleSystemManager& manager, const ParticleSystem& system)
{
    const int32_t index = system.jobOrderIndex;
    return system.jobStartedDuringPreparation && index >= 0 && index < manager.preparationSystemCount &&
           manager.jobOrder[static_cast<size_t>(index)] == &system;
}

// The frame's completion of a system: what its job left of it.
void CompleteSystem(const ParticleSystemManager& manager, ParticleSystem& system)
{
    if (system.preparedInJob && StartedDuringThisPreparation(manager, system))
        system.UpdateRendererBounds();
    else
        system.EndUpdate();
}

// The run of a system started during this frame's preparation whose completion reads no other
// system (none in the child objects, whose boxes its renderer takes in), or null.
ParticleSystemJobBatch* RunCompletableAlone(ParticleSystemManager& manager, ParticleSystem& system)
{
    const int32_t batch = system.jobBatchIndex;
    if (!StartedDuringThisPreparation(manager, system) || batch < 0 || batch >= manager.preparationBatchCount)
        return nullptr;
    GameObject* gameObject = system.GetGameObject();
    const Transform* transform = gameObject != nullptr ? gameObject->GetTransform() : nullptr;
    if (transform == nullptr || transform->GetChildCount() != 0)
        return nullptr;
    return &manager.jobBatches[static_cast<size_t>(batch)];
}

// While the workers finish the frame's last runs, the main thread completes the systems whose
// runs are done, in the list's order, as far as completing each reads no other system and its
// run ends soon; the count completed.
size_t CompleteSystemsOfFinishedRuns(ParticleSystemManager& manager)
{
    constexpr std::chrono::microseconds kRunEndSpin{200};
    DynamicArray<ParticleSystem*>& systems = manager.activeSystems;
    size_t completed = 0;
    for (; completed < systems.size(); ++completed)
    {
        ParticleSystem& system = *systems[completed];
        ParticleSystemJobBatch* batch = RunCompletableAlone(manager, system);
        if (batch == nullptr)
            break;
        std::atomic_ref<int32_t> simulated(batch->simulated);
        const auto done = [&simulated] { return simulated.load(std::memory_order_acquire) != 0; };
        // Most runs are done by the time their systems come up; the clock is read only for the others.
        if (!done() && !SpinUntil(done, kRunEndSpin))
            break;
        CompleteSystem(manager, system);
    }
    return completed;
}

// The systems that this frame's sub-emitting systems emit into: their parents' preparation
// writes their state.
void CollectSubEmitterChildren(ParticleSystemManager& manager)
{
    DynamicArray<ParticleSystem*>& children = manager.subEmitterChildren;
    children.ResizeUninitialized(0);
    for (ParticleSystem* system : manager.activeSystems)
    {
        const SubModule& module = system->GetSubModule();
        if (!module.enabled)
            continue;
        for (int kind = 0; kind < SubModule::kKindCount; ++kind)
        {
            ParticleSystem* emitters[SubModule::kSubEmittersPerKind];
            const int count = module.GetEmitters(kind, emitters);
            for (int i = 0; i < count; ++i)
                children.push_back(emitters[i]);
        }
    }
}

// The game object a collision names: the object itself or the one a component sits on.
GameObject* CollisionGameObject(int32_t instanceID)
{
    Object* object = FindObjectByInstanceID(instanceID);
    if (object == nullptr)
        return nullptr;
    if (object->GetClassID() == GameObject::kClassID)
        return static_cast<GameObject*>(object);
    if (IsDerivedFrom(object->GetClassID(), Component::kClassID))
        return static_cast<Component*>(object)->GetGameObject();
    return nullptr;
}
} // namespace

bool ParticleSystem::IsActiveForSimulation()
{
    GameObject* gameObject = GetGameObject();
    return gameObject != nullptr && gameObject->IsActiveInHierarchy();
}

bool ParticleSystem::CanSimulateBeforeOthersArePrepared(const DynamicArray<ParticleSystem*>& subEmitterChildren) const
{
    // A world-colliding system's raycasts are known once every system is prepared; a sub-emitting
    // system and the systems it emits into are prepared together.
    if (m_CollisionModule->enabled && m_CollisionModule->type == kWorldCollision)
        return false;
    if (m_SubModule->enabled)
        return false;
    return std::find(subEmitterChildren.begin(), subEmitterChildren.end(), this) == subEmitterChildren.end();
}

bool ParticleSystem::CanBePreparedInJob()
{
    // Collision planes and force zones are other objects of the scene, read as they are prepared.
    if (m_CollisionModule->enabled || m_ExternalForcesModule->enabled || m_SubModule->enabled)
        return false;
    // A parent link is looked up and stored on its first use: done here, so that the job's walk
    // up the transforms only reads.
    GameObject* gameObject = GetGameObject();
    for (const Transform* walk = gameObject != nullptr ? gameObject->GetTransform() : nullptr; walk != nullptr;
         walk = walk->GetParent())
    {
    }
    return true;
}

void ParticleSystem::PrepareForFrame()
{
    m_RuntimeState->queueSubEmits = true;
    BeginUpdate(false, jobDeltaTime);
}

void ParticleSystem::StartFrameSimulation()
{
    ParticleSystemManager* manager = GetParticleSystemManager();
    if (manager == nullptr)
        return;
    const float dt = FrameDeltaTime();
    if (dt < kMinFrameDeltaTime)
        return;
    // A level's first frame may begin while this frame's jobs still run; they finish first.
    WaitForJobs();
    DynamicArray<ParticleSystem*>& systems = manager->activeSystems;
    JobScheduler* scheduler = ParticleJobScheduler(*manager);
    const bool withJobs = scheduler != nullptr && ReserveJobPlan(*manager);
    const int32_t threads = scheduler != nullptr ? scheduler->GetWorkerCount() + 1 : 1;
    const int64_t target = JobBatchWeight(systems, threads);
    // The workers start on the first systems while the main thread prepares the others.
    const bool duringPreparation = withJobs && scheduler->GetWorkerCount() >= 1;
    manager->raycastJobGroup = -1;
    manager->otherJobGroup = duringPreparation ? scheduler->BeginGroup(static_cast<int32_t>(systems.size())) : -1;
    if (duringPreparation)
        CollectSubEmitterChildren(*manager);
    PreparationJobs preparationJobs(*manager, scheduler, target);
    for (size_t i = 0; i < systems.size();)
    {
        ParticleSystem& system = *systems[i];
        if (system.IsActiveForSimulation())
        {
            const bool early = duringPreparation && manager->otherJobGroup >= 0 &&
                               system.CanSimulateBeforeOthersArePrepared(manager->subEmitterChildren);
            // The main thread's own share of the preparation is the systems' order and what the
            // others depend on; the workers prepare the rest as they take them.
            const bool inJob = early && system.CanBePreparedInJob();
            StoreIfChanged(system.jobDeltaTime, dt);
            StoreIfChanged(system.jobStartedDuringPreparation, early);
            StoreIfChanged(system.preparedInJob, inJob);
            if (!inJob)
                system.PrepareForFrame();
            if (early)
            {
                // It gets no raycasts; the budget pass leaves a zero as it is.
                if (system.raycastCount != 0)
                    system.raycastCount = 0;
                preparationJobs.Add(system);
            }
            ++i;
        }
        else
        {
            system.RemoveFromManager(); // the last system moved into this slot is visited next
        }
    }
    preparationJobs.Finish();
    manager->jobsRunning = true;
    ShareRaycastBudget();

    if (!withJobs)
    {
        // No scheduler in this program (or no room for the plan): every system is simulated here, now.
        for (ParticleSystem* system : systems)
            SimulateJob(system);
        return;
    }
    PlanRemainingJobBatches(*manager, preparationJobs.GetStartedCount(), target);
    DynamicArray<ParticleSystemJobBatch>& batches = manager->jobBatches;
    const int32_t first = manager->preparationBatchCount;
    const int32_t raycastBatches = manager->raycastBatchCount;
    manager->raycastJobGroup = scheduler->BeginGroup(raycastBatches);
    if (manager->otherJobGroup < 0)
        manager->otherJobGroup = scheduler->BeginGroup(static_cast<int32_t>(batches.size()) - first - raycastBatches);
    SubmitJobBatches(*scheduler, manager->raycastJobGroup, batches, first, first + raycastBatches);
    SubmitJobBatches(*scheduler, manager->otherJobGroup, batches, first + raycastBatches,
                     static_cast<int32_t>(batches.size()));
    FinishPreparationsInJobs(*manager);
    // No physics query may still be running when the main thread goes on.
    if (manager->raycastJobGroup >= 0)
        scheduler->WaitForGroup(manager->raycastJobGroup);
    manager->raycastJobGroup = -1;
}

void* ParticleSystem::SimulateJobBatch(void* data)
{
    ParticleSystemJobBatch& batch = *static_cast<ParticleSystemJobBatch*>(data);
    PrepareJobBatch(batch);
    if (ParticleSystemManager* manager = GetParticleSystemManager(); manager != nullptr)
        HelpWithPreparations(*manager);
    for (int32_t i = 0; i < batch.count; ++i)
    {
        ParticleSystem* system = batch.systems[i];
        SimulateJob(system);
        if (system->preparedInJob)
            system->EndUpdateOwnState();
    }
    std::atomic_ref<int32_t>(batch.simulated).store(1, std::memory_order_release);
    return nullptr;
}

void* ParticleSystem::SimulateJob(void* data)
{
    ParticleSystem& system = *static_cast<ParticleSystem*>(data);
    if (ParticleSystemManager* manager = GetParticleSystemManager(); manager != nullptr && manager->jobObserver)
        manager->jobObserver(system);
    system.Update(system.m_Particles, false, system.raycastCount, system.jobDeltaTime);
    return nullptr;
}

void ParticleSystem::WaitForJobs()
{
    ParticleSystemManager* manager = GetParticleSystemManager();
    if (manager == nullptr || !manager->jobsRunning)
        return;
    size_t completed = 0;
    if (JobScheduler* scheduler = ParticleJobScheduler(*manager); scheduler != nullptr && manager->otherJobGroup >= 0)
    {
        scheduler->RunUnclaimedJobs(manager->otherJobGroup);
        completed = CompleteSystemsOfFinishedRuns(*manager);
        scheduler->WaitForGroup(manager->otherJobGroup);
    }
    manager->otherJobGroup = -1;
    // Cleared before any completion that may reach a script (which must find nothing to do when
    // it waits again). Every system prepared this frame is completed, even when the frame time
    // changed since.
    manager->jobsRunning = false;
    DynamicArray<ParticleSystem*>& systems = manager->activeSystems;
    for (size_t i = completed; i < systems.size(); ++i)
        CompleteSystem(*manager, *systems[i]);
}

void ParticleSystem::CompleteFrameSimulation()
{
    WaitForJobs();
    ParticleSystemManager* manager = GetParticleSystemManager();
    if (manager == nullptr)
        return;
    DynamicArray<ParticleSystem*>& systems = manager->activeSystems;
    // Scripts answering the messages may play, stop or destroy systems, so the list is read
    // afresh at every turn.
    for (size_t i = 0; i < systems.size(); ++i)
    {
        ParticleSystem& system = *systems[i];
        if (!system.IsActiveForSimulation() || !system.m_CollisionModule->collisionMessages)
            continue;
        system.m_Particles.FlipCollisionEventBuffers();
        system.DeliverCollisionEvents();
    }
    for (size_t i = 0; i < systems.size();)
    {
        ParticleSystem& system = *systems[i];
        ParticleSystemRuntimeState& state = *system.m_RuntimeState;
        if (state.playing && state.stopEmitting && system.GetParticleCount() == 0)
        {
            state.playing = false;
            system.RemoveFromManager();
        }
        else
        {
            ++i;
        }
    }
}

void ParticleSystem::DeliverCollisionEvents()
{
    const int32_t selfID = GetInstanceID();
    int32_t lastDelivered = -1;
    // The receivers may destroy either side; both are looked up again before each message.
    for (size_t i = 0;; ++i)
    {
        const DynamicArray<ParticleCollisionEvent>& events = m_Particles.GetReadCollisionEvents();
        if (i >= events.size())
            return;
        const int32_t otherID = events[i].otherInstanceID;
        if (otherID == lastDelivered)
            continue;
        GameObject* other = CollisionGameObject(otherID);
        GameObject* self = GetGameObject();
        if (other == nullptr || self == nullptr)
            continue;
        lastDelivered = otherID;
        self->SendMessageToComponents(kOnParticleCollision, MessagePayload::ObjectPointer(other, GameObject::kClassID));
        if (FindObjectByInstanceID(selfID) != this)
            return;
        other = CollisionGameObject(otherID);
        self = GetGameObject();
        if (other != nullptr && self != nullptr)
            other->SendMessageToComponents(kOnParticleCollision,
                                           MessagePayload::ObjectPointer(self, GameObject::kClassID));
        if (FindObjectByInstanceID(selfID) != this)
            return;
    }
}

bool ParticleSystem::NeedsRaycastBudget()
{
    GameObject* gameObject = GetGameObject();
    return gameObject != nullptr && gameObject->IsActiveInHierarchy() && m_CollisionModule->enabled &&
           m_CollisionModule->type == kWorldCollision && raycastCountdown == 0;
}

void ParticleSystem::ShareRaycastBudget()
{
    ParticleSystemManager* manager = GetParticleSystemManager();
    if (manager == nullptr)
        return;
    DynamicArray<ParticleSystem*>& systems = manager->activeSystems;
    int64_t sharers = 0;
    for (ParticleSystem* system : systems)
    {
        const int32_t quality = system->m_CollisionModule->quality;
        if (quality != system->lastCollisionQuality)
        {
            system->raycastInterval = quality == kLowQuality ? kLowQualityInterval : 0;
            system->raycastCountdown = system->raycastInterval;
            system->lastCollisionQuality = quality;
        }
        // Left alone when already zero: the job of a system started during the preparation may be
        // reading it.
        if (system->raycastCount != 0)
            system->raycastCount = 0;
    }
    for (ParticleSystem* system : systems)
    {
        if (!system->NeedsRaycastBudget())
            continue;
        if (system->m_CollisionModule->quality < 1)
            system->raycastCount = static_cast<int32_t>(system->GetParticleCount());
        else
            ++sharers;
    }
    if (sharers > 0)
    {
        int64_t budget = CurrentRaycastBudget();
        const int64_t share = std::max<int64_t>(budget / sharers, 0);
        const auto isSharer = [](ParticleSystem& system) {
            return system.NeedsRaycastBudget() && system.m_CollisionModule->quality >= 1;
        };
        for (ParticleSystem* system : systems)
        {
            if (!isSharer(*system))
                continue;
            system->raycastCount =
                static_cast<int32_t>(std::min<int64_t>(share, static_cast<int64_t>(system->GetParticleCount())));
            budget = std::max<int64_t>(budget - system->raycastCount, 0);
        }
        for (ParticleSystem* system : systems)
        {
            if (!isSharer(*system))
                continue;
            const int64_t extra =
                std::min<int64_t>(static_cast<int64_t>(system->GetParticleCount()) - system->raycastCount, budget);
            system->raycastCount += static_cast<int32_t>(extra);
            budget -= extra;
        }
    }
    for (ParticleSystem* system : systems)
    {
        if (system->raycastCountdown > 0)
            --system->raycastCountdown;
        else
            StoreIfChanged(system->raycastCountdown, system->raycastInterval);
    }
}
