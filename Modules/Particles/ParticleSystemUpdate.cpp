// The work of one system for one frame: the preparation and completion on the main thread and
// the simulation proper between them, which runs as the system's job or directly for Simulate.
#include "Modules/Particles/ParticleSystem.h"

#include "Modules/Particles/ParticleIntegration.h"
#include "Modules/Particles/ParticleSystemRenderer.h"
#include "Runtime/Foundation/Memory/MemoryHub.h"

#include "Runtime/Foundation/Math/Matrix3x3.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Player/TimeManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
// Shorter steps are not run: a stopped or nearly stopped system stays as it is.
constexpr float kMinStepLength = 1e-5f;
// Half the diagonal of a unit quad, the farthest a particle's corner reaches from its centre.
constexpr float kSizeMarginFactor = 0.71f;

float FixedTimestep()
{
    const TimeManager* time = GetTimeManagerIfExists();
    return time != nullptr ? time->GetFixedDeltaTime() : TimeManager::kDefaultFixedTimestep;
}

float UpperEndOfRange(const MinMaxCurve& curve)
{
    float lowest;
    float highest;
    curve.GetRange(lowest, highest);
    return highest;
}
} // namespace

float ParticleSystem::GetStepLength(bool fixedTimeStep, float dt)
{
    if (fixedTimeStep)
        return FixedTimestep();
    if (dt <= kMaxStepLength)
        return dt;
    return dt / std::ceil(dt / kMaxStepLength);
}

void ParticleSystem::BeginUpdate(bool fixedTimeStep, float dt)
{
    ParticleSystemRuntimeState& state = *m_RuntimeState;
    GameObject* gameObject = GetGameObject();
    Transform* transform = gameObject != nullptr ? gameObject->GetTransform() : nullptr;
    if (transform != nullptr)
    {
        const Vector3f previous = state.localToWorld.GetPosition();
        Vector3f position;
        Quaternionf rotation;
        transform->GetPositionAndRotation(position, rotation);
        state.localToWorld.SetTR(position, rotation);
        state.worldToLocal.SetTRInverse(position, rotation);
        const Matrix3x3f scale = transform->GetWorldScale3x3();
        state.emitterScale = Vector3f(scale.Get(0, 0), scale.Get(1, 1), scale.Get(2, 2));
        if (state.playing && dt > kMinFrameDeltaTime)
            state.emitterVelocity =
                m_MainState->moveWithTransform ? Vector3f(0.0f, 0.0f, 0.0f) : (position - previous) / dt;
    }
    MergeStagingParticles();
    state.rendererMode = 0;
    if (ParticleSystemRenderer* renderer = gameObject != nullptr ? static_cast<ParticleSystemRenderer*>(
                                                                       gameObject->FindComponentExact(kRendererClassID))
                                                                 : nullptr)
    {
        state.rendererMode = renderer->m_RenderMode;
        state.rendererVelocityScale = renderer->m_VelocityScale;
        state.rendererLengthScale = renderer->m_LengthScale;
        // Mesh particles turn about their own axes, which both buffers then keep.
        if (state.rendererMode == static_cast<int32_t>(ParticleRenderMode::MeshParticles))
        {
            if (!m_Particles.GetUsesAxisOfRotation())
                m_Particles.SetUsesAxisOfRotation();
            if (!m_StagingParticles.GetUsesAxisOfRotation())
                m_StagingParticles.SetUsesAxisOfRotation();
        }
    }
    if (m_RotationModule->enabled || m_RotationBySpeedModule->enabled)
    {
        m_Particles.SetUsesRotationalSpeed();
        m_StagingParticles.SetUsesRotationalSpeed();
    }
    if (m_SubModule->enabled)
    {
        const int births = m_SubModule->GetSubEmitterCount(SubModule::kBirth);
        if (births > 0)
        {
            m_Particles.SetNumEmitAccumulators(births);
            m_StagingParticles.SetNumEmitAccumulators(births);
        }
    }
    const int subEmitters = SetupSubEmitters();
    if (state.queueSubEmits && subEmitters > 0)
    {
        const int64_t capacity =
            std::min<int64_t>(static_cast<int64_t>(EstimateSubEmitQueueSize(dt, fixedTimeStep)) * subEmitters,
                              kMaxSubEmitQueueSize);
        state.subEmitQueue = static_cast<SubEmitterEmitRequest*>(MemoryAllocate(
            sizeof(SubEmitterEmitRequest) * static_cast<size_t>(capacity), 16, kMemTempAlloc, 0, __FILE__, __LINE__));
        state.subEmitQueueCapacity = static_cast<int32_t>(capacity);
        state.subEmitQueueCount = 0;
    }
    if (m_CollisionModule->enabled)
        m_CollisionModule->BeginUpdate(*m_MainState, state);
    // The zones are read here, on the main thread, so that the job never touches the scene.
    if (m_ExternalForcesModule->enabled)
        m_ExternalForcesModule->PreUpdate(*m_MainState, state);
}

void ParticleSystem::Update(ParticleBuffer& particles, bool fixedTimeStep, int64_t raycastCount, float dt,
                            bool procedural)
{
    ParticleSystemRuntimeState& state = *m_RuntimeState;
    const ParticleSystemMainState& main = *m_MainState;
    state.raycastsLeft = raycastCount;
    const float sdt = std::max(main.speed, 0.0f) * dt;
    const float step = GetStepLength(fixedTimeStep, sdt);
    if (!(step >= kMinStepLength))
        return;
    if (state.playing)
    {
        state.accumulatedDt += sdt;
        if (m_EmissionModule.IsDistanceMode())
        {
            // Distance emission is asked once for the whole frame, also after the cycle ended.
            float end = state.accumulatedDt + state.t;
            end = main.looping ? std::fmod(end, main.lengthInSec) : std::min(main.lengthInSec, end);
            EmissionCounts counts;
            if (m_EmissionModule.enabled)
                counts = m_EmissionModule.Emit(state.emissionState, state.emitterVelocity, state.t, end, sdt,
                                               main.lengthInSec);
            EmitParticles(particles, counts.rate, counts.total, end, sdt, 0.0f);
        }
        StepUpdate(particles, 0, step, procedural);
        if (procedural)
            UpdateProcedural(particles);
    }
    UpdateBounds(particles, procedural);
}

void ParticleSystem::StepUpdate(ParticleBuffer& particles, size_t from, float step, bool procedural)
{
    ParticleSystemRuntimeState& state = *m_RuntimeState;
    const ParticleSystemMainState& main = *m_MainState;
    if (state.delayT > 0.0f)
    {
        // Only the time beyond what is left of the delay is simulated.
        const float left = state.delayT - state.accumulatedDt;
        state.accumulatedDt = left > 0.0f ? 0.0f : -left;
        state.delayT = std::max(left, 0.0f);
    }
    if (state.accumulatedDt < step)
        return;
    const int stepCount = static_cast<int>(state.accumulatedDt / step) - 1;
    int k = 0;
    while (state.accumulatedDt >= step)
    {
        const float t0 = state.t;
        state.t += step;
        for (int32_t q = 0; q < state.subEmitQueueCount; ++q)
            state.subEmitQueue[q].age += step;
        if (main.looping && state.t > main.lengthInSec)
        {
            state.t -= main.lengthInSec;
            ++state.numLoops;
        }
        if (!main.looping)
            state.t = std::min(main.lengthInSec, state.t);
        const float t1 = state.t;
        if (!main.looping && t1 >= main.lengthInSec)
        {
            state.needRestart = true;
            state.stopEmitting = true;
        }
        const float stepsRemaining = static_cast<float>(stepCount - k);
        if (procedural)
        {
            for (EmissionRecord& record : state.emissionRecords)
                record.age += step;
        }
        else
        {
            UpdateParticles(particles, from, step);
        }
        if (!m_EmissionModule.IsDistanceMode() && !state.stopEmitting)
        {
            EmissionCounts counts;
            if (m_EmissionModule.enabled)
                counts = m_EmissionModule.Emit(state.emissionState, state.emitterVelocity, t0, t1, step,
                                               main.lengthInSec);
            if (procedural)
                AddEmissionRecord(counts.rate, counts.total, t1, step);
            else
                EmitParticles(particles, counts.rate, counts.total, t1, step, stepsRemaining);
        }
        state.accumulatedDt -= step;
        MergeStagingParticles();
        // The spherical wind zones test the bounds of the previous step.
        if (!procedural && m_ExternalForcesModule->enabled)
            UpdateBounds(particles);
        ++k;
    }
}

void ParticleSystem::EmitParticles(ParticleBuffer& particles, uint64_t continuousAmount, uint64_t amount, float t,
                                   float dt, float stepsRemaining)
{
    if (amount == 0)
        return;
    ParticleSystemRuntimeState& state = *m_RuntimeState;
    const size_t from = particles.GetParticleCount();
    // Compared as unsigned counts: a cap below the live count cuts the buffer down to it.
    const uint64_t cap = static_cast<uint64_t>(std::max<int32_t>(m_InitialModule.maxNumParticles, 0));
    const uint64_t wanted = static_cast<uint64_t>(from) + std::min<uint64_t>(amount, cap);
    const size_t newCount = static_cast<size_t>(std::min(cap, wanted));
    particles.SetParticleCount(newCount);
    const Matrix4x4f emissionMatrix =
        m_MainState->moveWithTransform ? Matrix4x4f() : state.localToWorld;
    StartParticles(state.emissionState, emissionMatrix, particles, std::min(newCount, from), continuousAmount,
                   state.emitterVelocity, dt, t, stepsRemaining);
}

void ParticleSystem::StartParticles(ParticleEmissionState& emissionState, const Matrix4x4f& emissionMatrix,
                                    ParticleBuffer& particles, size_t first, uint64_t continuousAmount,
                                    const Vector3f& emitterVelocity, float dt, float t, float stepsRemaining)
{
    const ParticleSystemMainState& main = *m_MainState;
    m_InitialModule.Start(main, particles, emissionMatrix, first, t);
    if (m_ShapeModule.enabled)
        m_ShapeModule.Start(*m_RuntimeState, particles, emissionMatrix, first);
    const size_t emitted = particles.GetParticleCount();
    const Vector3f gravity = m_InitialModule.GetGravity(main, *m_RuntimeState);
    const float normalizedTime = t / main.lengthInSec;
    const Vector3f inherited = emitterVelocity * m_InitialModule.inheritVelocity;
    for (size_t i = first; i < emitted; ++i)
    {
        const float r = ParticleRandomValue(particles.randomSeed[i], InitialModule::kStartSpeedRandomConstant);
        particles.velocity[i] *= m_InitialModule.startSpeed.Evaluate(normalizedTime, r);
        particles.velocity[i] += inherited;
    }
    // Each rate-emitted particle was born at its share of the step and lives the rest of it now;
    // burst particles are born at the step's end.
    const bool rotationalSpeeds = particles.GetUsesRotationalSpeed();
    size_t i = first;
    while (i < particles.GetParticleCount())
    {
        const uint64_t j = i - first;
        const float frac = j < continuousAmount ? std::clamp((static_cast<float>(j) + emissionState.toEmitAccumulator) *
                                                                 emissionState.emissionGap,
                                                             0.0f, 1.0f)
                                                : 0.0f;
        const float age = frac * dt;
        UpdateModulesPreSimulation(particles, i, i + 1, age, gravity);
        particles.position[i] -= emitterVelocity * ((frac + stepsRemaining) * dt);
        particles.lifetime[i] -= age;
        if (particles.lifetime[i] < 0.0f)
        {
            KillParticle(particles, i);
            continue;
        }
        particles.position[i] += (particles.velocity[i] + particles.animatedVelocity[i]) * (frac * dt);
        if (rotationalSpeeds)
            particles.rotation[i] += particles.rotationalSpeed[i] * frac * dt;
        if (m_SubModule->enabled)
            m_SubModule->Update(*this, particles, i, i + 1, age);
        ++i;
    }
}

void ParticleSystem::UpdateParticles(ParticleBuffer& particles, size_t from, float dt)
{
    const Vector3f gravity = m_InitialModule.GetGravity(*m_MainState, *m_RuntimeState);
    // With no other module reading or changing live particles and nothing to fire at a death,
    // the module pass, the ageing and the move go over each particle in one sweep.
    const bool onlyInitialActs = !m_RotationModule->enabled && !m_VelocityModule->enabled && !m_ForceModule->enabled &&
                                 !m_ExternalForcesModule->enabled && !m_ClampVelocityModule->enabled &&
                                 !m_RotationBySpeedModule->enabled && !m_SubModule->enabled &&
                                 !m_CollisionModule->enabled && m_RuntimeState->deathSubEmitterCount == 0;
    if (onlyInitialActs)
    {
        const Vector3f delta = gravity * dt;
        AgeAndMoveParticles(particles, from, dt, delta, InitialModule::CountsAsGravityStep(delta));
        return;
    }
    UpdateModulesPreSimulation(particles, from, particles.GetParticleCount(), dt, gravity);
    IntegrateParticles(particles, from, dt);
    UpdateModulesPostSimulation(particles, from, dt);
}

void ParticleSystem::UpdateModulesPreSimulation(ParticleBuffer& particles, size_t from, size_t to, float dt)
{
    UpdateModulesPreSimulation(particles, from, to, dt, m_InitialModule.GetGravity(*m_MainState, *m_RuntimeState));
}

void ParticleSystem::UpdateModulesPreSimulation(ParticleBuffer& particles, size_t from, size_t to, float dt,
                                                const Vector3f& gravity)
{
    const ParticleSystemMainState& main = *m_MainState;
    const ParticleSystemRuntimeState& state = *m_RuntimeState;
    InitialModule::Update(particles, from, to, gravity, dt);
    if (m_RotationModule->enabled)
        m_RotationModule->Update(main, state, particles, from, to);
    if (m_VelocityModule->enabled)
        m_VelocityModule->Update(main, state, particles, from, to);
    if (m_ForceModule->enabled)
        m_ForceModule->Update(main, state, particles, from, to, dt);
    if (m_ExternalForcesModule->enabled)
        m_ExternalForcesModule->Update(main, state, particles, from, to, dt);
    if (m_ClampVelocityModule->enabled)
        m_ClampVelocityModule->Update(main, state, particles, from, to);
    if (m_RotationBySpeedModule->enabled)
        m_RotationBySpeedModule->Update(main, state, particles, from, to);
}

void ParticleSystem::UpdateModulesPostSimulation(ParticleBuffer& particles, size_t from, float dt)
{
    if (m_SubModule->enabled)
        m_SubModule->Update(*this, particles, from, particles.GetParticleCount(), dt);
    if (m_CollisionModule->enabled)
        m_CollisionModule->Update(*this, particles, from, dt);
}

void ParticleSystem::IntegrateParticles(ParticleBuffer& particles, size_t from, float dt)
{
    size_t i = from;
    while (i < particles.GetParticleCount())
    {
        particles.lifetime[i] -= dt;
        if (particles.lifetime[i] < 0.0f)
            KillParticle(particles, i); // the particle moved in is tested next
        else
            ++i;
    }
    const size_t count = particles.GetParticleCount();
    for (i = from; i < count; ++i)
        particles.position[i] += (particles.velocity[i] + particles.animatedVelocity[i]) * dt;
    if (particles.GetUsesRotationalSpeed())
    {
        for (i = from; i < count; ++i)
            particles.rotation[i] += particles.rotationalSpeed[i] * dt;
    }
}

void ParticleSystem::KillParticle(ParticleBuffer& particles, size_t index)
{
    const ParticleSystemRuntimeState& state = *m_RuntimeState;
    for (int64_t k = 0; k < state.deathSubEmitterCount; ++k)
    {
        // Each death fires the child's bursts at its time 0 from a fresh state.
        ParticleEmissionState emission;
        TriggerSubEmitter(emission, state.deathSubEmitters[k], particles, SubModule::kDeath, static_cast<int>(k), index,
                          0.0f, kInstantSubEmitStep, 1.0f);
    }
    particles.KillParticle(index);
}

void ParticleSystem::UpdateBounds(const ParticleBuffer& particles, bool procedural)
{
    ParticleSystemRuntimeState& state = *m_RuntimeState;
    const size_t count = particles.GetParticleCount();
    if (count == 0)
    {
        state.minAABB = Vector3f(0.0f, 0.0f, 0.0f);
        state.maxAABB = Vector3f(0.0f, 0.0f, 0.0f);
        return;
    }
    Vector3f low;
    Vector3f high;
    if (procedural)
        GetProceduralBounds(low, high);
    else
        PositionBounds(particles.position.data(), count, low, high);
    if (!procedural && state.rendererMode == static_cast<int32_t>(ParticleRenderMode::Stretched))
    {
        // The tail of a stretched particle reaches back along its velocity.
        for (size_t i = 0; i < count; ++i)
        {
            const Vector3f v = particles.velocity[i] + particles.animatedVelocity[i];
            const float speed = Magnitude(v);
            if (!(speed > 0.0f))
                continue;
            const float k = state.rendererVelocityScale + state.rendererLengthScale * particles.size[i] / speed;
            const Vector3f p = particles.position[i] - v * k;
            low = Vector3f(std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z));
            high = Vector3f(std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z));
        }
    }
    float margin = kSizeMarginFactor * UpperEndOfRange(m_InitialModule.startSize);
    if (m_SizeModule->enabled)
        margin *= UpperEndOfRange(m_SizeModule->curve);
    if (m_SizeBySpeedModule->enabled)
        margin *= UpperEndOfRange(m_SizeBySpeedModule->curve);
    margin = std::max(margin, 0.0f);
    const Vector3f grow(margin, margin, margin);
    state.minAABB = low - grow;
    state.maxAABB = high + grow;
}

void ParticleSystem::MergeStagingParticles()
{
    const size_t staged = m_StagingParticles.GetParticleCount();
    if (staged == 0)
        return;
    const size_t count = m_Particles.GetParticleCount();
    m_Particles.SetParticleCount(count + staged);
    m_Particles.CopyFromBuffer(m_StagingParticles, count, m_Particles.GetUsesAxisOfRotation(),
                               m_Particles.GetNumEmitAccumulators() > 0);
    m_StagingParticles.SetParticleCount(0);
}

void ParticleSystem::EndUpdate()
{
    EndUpdateOwnState();
    UpdateRendererBounds();
}

void ParticleSystem::EndUpdateOwnState()
{
    if (m_RuntimeState->subEmitQueueCount > 0)
        ProcessSubEmitterQueue();
    FreeSubEmitterRecords();
    CollisionModule::EndUpdate(*m_RuntimeState);
    ExternalForcesModule::EndUpdate(*m_RuntimeState);
    MergeStagingParticles();
}

void ParticleSystem::UpdateRendererBounds()
{
    GameObject* gameObject = GetGameObject();
    auto* renderer = gameObject != nullptr
                         ? static_cast<ParticleSystemRenderer*>(gameObject->FindComponentExact(kRendererClassID))
                         : nullptr;
    if (renderer == nullptr)
        return;
    Vector3f low;
    Vector3f high;
    renderer->AccumulateBounds(*this, low, high, true);
    renderer->SetLocalBounds(AABB((low + high) * 0.5f, (high - low) * 0.5f));
}

void ParticleSystem::UpdateModulesForRendering(const ParticleBuffer& particles, ParticleRenderData& renderData,
                                               size_t from, size_t to) const
{
    to = std::min({to, renderData.capacity, particles.GetParticleCount()});
    if (from >= to)
        return;
    std::copy(particles.color.begin() + from, particles.color.begin() + to, renderData.colors + from);
    std::copy(particles.size.begin() + from, particles.size.begin() + to, renderData.sizes + from);
    if (m_ColorModule->enabled)
        m_ColorModule->Update(particles, renderData.colors, from, to);
    if (m_ColorBySpeedModule->enabled)
        m_ColorBySpeedModule->Update(particles, renderData.colors, from, to);
    if (m_SizeModule->enabled)
        m_SizeModule->Update(particles, renderData.sizes, from, to);
    if (m_SizeBySpeedModule->enabled)
        m_SizeBySpeedModule->Update(particles, renderData.sizes, from, to);
    if (m_UVModule->enabled)
    {
        if (renderData.sheetFrames == nullptr)
        {
            renderData.sheetFrames = static_cast<float*>(
                MemoryAllocate(renderData.capacity * sizeof(float), 16, kMemTempAlloc, 0, __FILE__, __LINE__));
            std::fill_n(renderData.sheetFrames, from, 0.0f);
        }
        m_UVModule->Update(particles, renderData.sheetFrames, from, to);
    }
    else if (renderData.sheetFrames != nullptr)
    {
        std::fill(renderData.sheetFrames + from, renderData.sheetFrames + to, 0.0f);
    }
}
