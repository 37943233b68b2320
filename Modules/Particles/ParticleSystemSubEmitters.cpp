// Sub-emitters: the children's records for a frame, the trigger at a parent's particle, the
// queue a parent running as a job fills, and the emission of a trigger into the child.
#include "Modules/Particles/ParticleSystem.h"

#include "Runtime/Foundation/Math/Rotation.h"
#include "Runtime/Foundation/Memory/MemoryHub.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Player/TimeManager.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

namespace
{
constexpr float kLoopingDuration = std::numeric_limits<float>::max();
constexpr float kMinDirectionLength = 1e-5f;
constexpr float kMinCatchUpStep = 1e-4f;

SubEmitterEmitInfo* AllocateRecords(int count)
{
    if (count == 0)
        return nullptr;
    void* block = MemoryAllocate(sizeof(SubEmitterEmitInfo) * static_cast<size_t>(count), alignof(SubEmitterEmitInfo),
                                 kMemTempAlloc, 0, __FILE__, __LINE__);
    return static_cast<SubEmitterEmitInfo*>(block);
}

void FreeRecords(SubEmitterEmitInfo*& records, int64_t& count)
{
    // Most systems have none; a store would take the line from the cache of the thread that
    // simulated the system.
    if (records == nullptr && count == 0)
        return;
    for (int64_t i = 0; i < count; ++i)
        records[i].~SubEmitterEmitInfo();
    if (records != nullptr)
        MemoryFree(records, kMemTempAlloc);
    records = nullptr;
    count = 0;
}
} // namespace

int ParticleSystem::SetupSubEmitters()
{
    ParticleSystemRuntimeState& state = *m_RuntimeState;
    FreeSubEmitterRecords();
    if (!m_SubModule->enabled)
        return 0;
    SubEmitterEmitInfo** records[SubModule::kKindCount] = {&state.birthSubEmitters, &state.collisionSubEmitters,
                                                           &state.deathSubEmitters};
    int64_t* counts[SubModule::kKindCount] = {&state.birthSubEmitterCount, &state.collisionSubEmitterCount,
                                              &state.deathSubEmitterCount};
    int total = 0;
    for (int kind = 0; kind < SubModule::kKindCount; ++kind)
    {
        ParticleSystem* children[SubModule::kSubEmittersPerKind];
        const int n = m_SubModule->GetEmitters(kind, children);
        SubEmitterEmitInfo* kindRecords = AllocateRecords(n);
        for (int i = 0; i < n; ++i)
        {
            ParticleSystem& child = *children[i];
            SubEmitterEmitInfo* info = new (kindRecords + i) SubEmitterEmitInfo();
            info->emission = child.m_EmissionModule;
            info->startDelay = child.m_MainState->startDelay;
            info->duration = child.m_MainState->looping ? kLoopingDuration : child.m_MainState->lengthInSec;
            info->system = &child;
            // A child only ever emits what its parents trigger.
            child.m_RuntimeState->stopEmitting = true;
            child.m_RuntimeState->invalidateProcedural = true;
            child.m_RuntimeState->isSubEmitter = true;
        }
        *records[kind] = kindRecords;
        *counts[kind] = n;
        total += n;
    }
    return total;
}

void ParticleSystem::FreeSubEmitterRecords()
{
    ParticleSystemRuntimeState& state = *m_RuntimeState;
    FreeRecords(state.birthSubEmitters, state.birthSubEmitterCount);
    FreeRecords(state.collisionSubEmitters, state.collisionSubEmitterCount);
    FreeRecords(state.deathSubEmitters, state.deathSubEmitterCount);
    if (state.subEmitQueue == nullptr && state.subEmitQueueCount == 0 && state.subEmitQueueCapacity == 0)
        return;
    if (state.subEmitQueue != nullptr)
        MemoryFree(state.subEmitQueue, kMemTempAlloc);
    state.subEmitQueue = nullptr;
    state.subEmitQueueCount = 0;
    state.subEmitQueueCapacity = 0;
}

void ParticleSystem::GetParticleWorldPositionAndVelocity(const ParticleBuffer& particles, size_t index,
                                                         Vector3f& position, Vector3f& velocity) const
{
    position = particles.position[index];
    velocity = particles.velocity[index] + particles.animatedVelocity[index];
    if (m_MainState->moveWithTransform)
    {
        position = m_RuntimeState->localToWorld.MultiplyPoint3(position);
        velocity = m_RuntimeState->localToWorld.MultiplyVector3(velocity);
    }
}

uint64_t ParticleSystem::TriggerSubEmitter(ParticleEmissionState& emissionState, const SubEmitterEmitInfo& info,
                                           const ParticleBuffer& particles, int type, int index, size_t particleIndex,
                                           float t, float dt, float length)
{
    Vector3f position;
    Vector3f velocity;
    GetParticleWorldPositionAndVelocity(particles, particleIndex, position, velocity);
    const EmissionCounts counts =
        info.emission.Emit(emissionState, velocity, t, std::min(t + dt, length), dt, length);
    if (counts.total == 0)
        return 0;
    SubEmitterEmitRequest request;
    request.emissionGap = emissionState.emissionGap;
    request.toEmitAccumulator = emissionState.toEmitAccumulator;
    request.position = position;
    request.velocity = velocity;
    request.type = type;
    request.index = index;
    request.amount = static_cast<int32_t>(std::min<uint64_t>(counts.total, std::numeric_limits<int32_t>::max()));
    request.continuousAmount = static_cast<int32_t>(std::min<uint64_t>(counts.rate, request.amount));
    request.dt = dt;
    request.t = t;
    request.age = 0.0f;
    ParticleSystemRuntimeState& state = *m_RuntimeState;
    if (state.queueSubEmits)
    {
        // A job never writes another system: the main thread carries the request out.
        if (state.subEmitQueueCount >= state.subEmitQueueCapacity)
            return 0;
        state.subEmitQueue[state.subEmitQueueCount++] = request;
    }
    else
    {
        info.system->EmitFromRequest(request, true);
    }
    return counts.total;
}

void ParticleSystem::EmitFromRequest(const SubEmitterEmitRequest& request, bool toStaging)
{
    if (request.amount < 1)
        return;
    ParticleSystemRuntimeState& state = *m_RuntimeState;
    const ParticleSystemMainState& main = *m_MainState;
    const float length = Magnitude(request.velocity);
    const Vector3f direction =
        length > kMinDirectionLength ? request.velocity / length : Vector3f(0.0f, 0.0f, 0.0f);
    const float d = std::fabs(direction.z);
    const Vector3f up = Vector3f(0.0f, 1.0f, 0.0f) * d + Vector3f(0.0f, 0.0f, 1.0f) * (1.0f - d);
    Quaternionf rotation;
    if (!LookRotationToQuaternion(direction, up, rotation))
        rotation = Quaternionf::identity();
    Matrix4x4f emissionMatrix;
    emissionMatrix.SetTR(request.position, rotation);
    Vector3f velocity = request.velocity;
    if (main.moveWithTransform)
    {
        emissionMatrix = state.worldToLocal * emissionMatrix;
        velocity = state.worldToLocal.MultiplyVector3(velocity);
    }
    const float t = main.looping ? std::fmod(request.t, main.lengthInSec) : request.t;
    ParticleBuffer& target = toStaging ? m_StagingParticles : m_Particles;
    const size_t from = target.GetParticleCount();
    const uint64_t cap = static_cast<uint64_t>(std::max<int32_t>(m_InitialModule.maxNumParticles, 0));
    const size_t newCount = static_cast<size_t>(std::min<uint64_t>(cap, from + static_cast<uint64_t>(request.amount)));
    target.SetParticleCount(newCount);
    const size_t first = std::min(newCount, from);
    ParticleEmissionState emission;
    emission.emissionGap = request.emissionGap;
    emission.toEmitAccumulator = request.toEmitAccumulator;
    StartParticles(emission, emissionMatrix, target, first, static_cast<uint64_t>(request.continuousAmount), velocity,
                   request.dt, t, 0.0f);
    if (first == 0)
        StartIfNeeded();
    // The child simulates the time that passed since the trigger.
    const TimeManager* time = GetTimeManagerIfExists();
    const float step = time != nullptr ? time->GetFixedDeltaTime() : TimeManager::kDefaultFixedTimestep;
    if (step > kMinCatchUpStep)
    {
        float age = request.age;
        while (age >= step)
        {
            age -= step;
            UpdateParticles(target, first, step);
        }
    }
}

void ParticleSystem::StartIfNeeded()
{
    if (!IsActiveForSimulation())
        return;
    m_RuntimeState->playing = true;
    m_RuntimeState->stopEmitting = true;
    AddToManager();
}

void ParticleSystem::ProcessSubEmitterQueue()
{
    ParticleSystemRuntimeState& state = *m_RuntimeState;
    ParticleSystem* lists[SubModule::kKindCount][SubModule::kSubEmittersPerKind];
    int counts[SubModule::kKindCount];
    for (int kind = 0; kind < SubModule::kKindCount; ++kind)
        counts[kind] = m_SubModule->GetEmitters(kind, lists[kind]);
    // The queue may be this system's own (a system that is its own child): the count is read at
    // each turn and a child's catch-up that queues again only adds behind.
    for (int32_t i = 0; i < state.subEmitQueueCount; ++i)
    {
        const SubEmitterEmitRequest request = state.subEmitQueue[i];
        if (request.type < 0 || request.type >= SubModule::kKindCount)
            continue;
        if (request.index < 0 || request.index >= counts[request.type])
            continue;
        lists[request.type][request.index]->EmitFromRequest(request, false);
    }
    state.subEmitQueueCount = 0;
}

int32_t ParticleSystem::EstimateSubEmitQueueSize(float dt, bool fixedTimeStep)
{
    const ParticleSystemMainState& main = *m_MainState;
    const ParticleSystemRuntimeState& state = *m_RuntimeState;
    const float step = GetStepLength(fixedTimeStep, dt);
    int64_t n = static_cast<int64_t>(m_Particles.GetParticleCount());
    if (!(step <= dt) || !(step > 0.0f))
        return static_cast<int32_t>(std::min<int64_t>(n + 5, kMaxSubEmitQueueSize));
    // A scratch state: the estimate leaves no trace in the real one.
    ParticleEmissionState scratch = state.emissionState;
    int64_t total = 0;
    float c = state.t;
    float r = dt;
    do
    {
        r -= step;
        float end;
        float length;
        if (main.looping)
        {
            end = std::fmod(c + step, main.lengthInSec);
            length = step;
        }
        else
        {
            end = std::min(main.lengthInSec, c + step);
            length = end - c;
        }
        if (m_EmissionModule.enabled)
            n += static_cast<int64_t>(std::min<uint64_t>(
                m_EmissionModule.Emit(scratch, state.emitterVelocity, c, end, length, main.lengthInSec).total,
                kMaxSubEmitQueueSize));
        total += n;
        c = end;
        // The queue holds at most this many anyway.
        if (total > kMaxSubEmitQueueSize)
            break;
    } while (r >= step);
    return static_cast<int32_t>(std::min<int64_t>(total + 5 + n, kMaxSubEmitQueueSize));
}
