// Procedural mode, where the particles follow from the emissions alone, and the culling of
// systems no camera sees, which that makes possible.
#include "Modules/Particles/ParticleSystem.h"

#include "Modules/Particles/ParticleSystemRenderer.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Player/TimeManager.h"

#include <algorithm>

namespace
{
bool CurvesFit(const MinMaxCurve& x, const MinMaxCurve& y, const MinMaxCurve& z)
{
    return x.FitsPolynomialCurves() && y.FitsPolynomialCurves() && z.FitsPolynomialCurves();
}

double CurrentGameTime()
{
    const TimeManager* time = GetTimeManagerIfExists();
    return time != nullptr ? time->GetCurTime() : 0.0;
}

void Widen(Vector3f& minimum, Vector3f& maximum, const Vector3f& p)
{
    minimum = Vector3f(std::min(minimum.x, p.x), std::min(minimum.y, p.y), std::min(minimum.z, p.z));
    maximum = Vector3f(std::max(maximum.x, p.x), std::max(maximum.y, p.y), std::max(maximum.z, p.z));
}
} // namespace

bool ParticleSystem::CheckSupportsProcedural() const
{
    const MinMaxCurveMode lifetimeMode = m_InitialModule.startLifetime.minMaxState;
    if (!m_MainState->moveWithTransform)
        return false;
    if (lifetimeMode != MinMaxCurveMode::Scalar && lifetimeMode != MinMaxCurveMode::Curve)
        return false;
    if (m_EmissionModule.IsDistanceMode())
        return false;
    if (m_ExternalForcesModule->enabled || m_ClampVelocityModule->enabled || m_RotationBySpeedModule->enabled ||
        m_CollisionModule->enabled || m_SubModule->enabled)
        return false;
    if (m_RotationModule->enabled && !m_RotationModule->curve.FitsPolynomialCurves())
        return false;
    if (m_VelocityModule->enabled && !CurvesFit(m_VelocityModule->x, m_VelocityModule->y, m_VelocityModule->z))
        return false;
    if (m_ForceModule->enabled &&
        (!CurvesFit(m_ForceModule->x, m_ForceModule->y, m_ForceModule->z) || m_ForceModule->randomizePerFrame))
        return false;
    return true;
}

bool ParticleSystem::IsProcedural()
{
    GameObject* gameObject = GetGameObject();
    const auto* renderer = gameObject != nullptr ? static_cast<const ParticleSystemRenderer*>(
                                                       gameObject->FindComponentExact(kRendererClassID))
                                                 : nullptr;
    // The tails of stretched particles need each particle's own velocity history.
    if (renderer != nullptr && renderer->m_RenderMode == static_cast<int32_t>(ParticleRenderMode::Stretched))
        return false;
    return m_RuntimeState->supportsProcedural && !m_RuntimeState->invalidateProcedural;
}

void ParticleSystem::AddEmissionRecord(uint64_t continuousAmount, uint64_t amount, float t, float dt)
{
    ParticleSystemRuntimeState& state = *m_RuntimeState;
    uint64_t sum = 0;
    for (const EmissionRecord& record : state.emissionRecords)
        sum += static_cast<uint64_t>(record.amount);
    const uint64_t cap = static_cast<uint64_t>(std::max<int32_t>(m_InitialModule.maxNumParticles, 0));
    const uint64_t n = std::min(cap, sum + amount);
    if (n <= sum)
        return;
    EmissionRecord record;
    record.emitTime = t;
    record.age = 0.0f;
    record.toEmitAccumulator = state.emissionState.toEmitAccumulator;
    record.spacing = state.emissionState.emissionGap * dt;
    record.amount = static_cast<int32_t>(n - sum);
    record.continuousAmount = static_cast<int64_t>(std::min<uint64_t>(continuousAmount, INT64_MAX));
    state.emissionRecords.push_back(record);
}

void ParticleSystem::UpdateProcedural(ParticleBuffer& particles)
{
    const ParticleSystemMainState& main = *m_MainState;
    ParticleSystemRuntimeState& state = *m_RuntimeState;
    particles.SetParticleCount(0);
    const Matrix4x4f identity;
    const Matrix4x4f& emissionMatrix = main.moveWithTransform ? identity : state.localToWorld;
    const Vector3f gravity = m_InitialModule.GetGravity(main, state);
    DynamicArray<EmissionRecord>& records = state.emissionRecords;
    size_t k = 0;
    while (k < records.size())
    {
        const EmissionRecord& record = records[k];
        const size_t first = particles.GetParticleCount();
        m_InitialModule.GenerateProcedural(main, state, particles, record);
        const size_t end = particles.GetParticleCount();
        if (end == first)
        {
            // Every particle of this emission has died: the record goes.
            records[k] = records[records.size() - 1];
            records.ResizeUninitialized(records.size() - 1);
            continue;
        }
        if (m_ShapeModule.enabled)
            m_ShapeModule.Start(state, particles, emissionMatrix, first);
        const float normalizedTime = record.emitTime / main.lengthInSec;
        for (size_t i = first; i < end; ++i)
        {
            const float r = ParticleRandomValue(particles.randomSeed[i], InitialModule::kStartSpeedRandomConstant);
            particles.velocity[i] *= m_InitialModule.startSpeed.Evaluate(normalizedTime, r);
            // The particle's own time since birth: its lifetime was shortened by exactly that.
            const float age = particles.startLifetime[i] - particles.lifetime[i];
            particles.position[i] += particles.velocity[i] * age + gravity * (0.5f * age * age);
            particles.velocity[i] += gravity * age;
        }
        ++k;
    }
    if (m_RotationModule->enabled)
        m_RotationModule->UpdateProcedural(state, particles);
    if (m_VelocityModule->enabled)
        m_VelocityModule->UpdateProcedural(main, state, particles);
    if (m_ForceModule->enabled)
        m_ForceModule->UpdateProcedural(main, state, particles);
}

void ParticleSystem::GetProceduralBounds(Vector3f& minimum, Vector3f& maximum) const
{
    const ParticleSystemMainState& main = *m_MainState;
    const ParticleSystemRuntimeState& state = *m_RuntimeState;
    float lowestLifetime;
    float lifetime;
    m_InitialModule.startLifetime.GetRange(lowestLifetime, lifetime);
    float lowestSpeed;
    float highestSpeed;
    m_InitialModule.startSpeed.GetRange(lowestSpeed, highestSpeed);
    const float nearest = lowestSpeed * lifetime;
    const float farthest = highestSpeed * lifetime;
    minimum = Vector3f(0.0f, 0.0f, 0.0f);
    maximum = minimum;
    Widen(minimum, maximum, Vector3f(0.0f, 0.0f, nearest));
    Widen(minimum, maximum, Vector3f(0.0f, 0.0f, farthest));
    if (m_ShapeModule.enabled)
        m_ShapeModule.GetBounds(minimum, maximum, state.emitterScale, nearest, farthest);
    const Vector3f fall = m_InitialModule.GetGravity(main, state) * (0.5f * lifetime * lifetime);
    maximum += Vector3f(std::max(fall.x, 0.0f), std::max(fall.y, 0.0f), std::max(fall.z, 0.0f));
    minimum += Vector3f(std::min(fall.x, 0.0f), std::min(fall.y, 0.0f), std::min(fall.z, 0.0f));
    const auto addOffsets = [&](const auto& module) {
        Vector3f low(0.0f, 0.0f, 0.0f);
        Vector3f high(0.0f, 0.0f, 0.0f);
        module.CalculateProceduralBounds(low, high, state.localToWorld, lifetime);
        minimum += low;
        maximum += high;
    };
    if (m_VelocityModule->enabled)
        addOffsets(*m_VelocityModule);
    if (m_ForceModule->enabled)
        addOffsets(*m_ForceModule);
}

void ParticleSystem::Cull()
{
    ParticleSystemRuntimeState& state = *m_RuntimeState;
    state.culled = true;
    // The renderer keeps its last box, so that a camera can see it again.
    Clear(false);
    state.cullTime = CurrentGameTime();
    RemoveFromManager();
}

void ParticleSystem::CullIfInvisible()
{
    GameObject* gameObject = GetGameObject();
    const auto* renderer = gameObject != nullptr ? static_cast<const ParticleSystemRenderer*>(
                                                       gameObject->FindComponentExact(kRendererClassID))
                                                 : nullptr;
    if (renderer == nullptr || !renderer->IsInScene() || m_RuntimeState->culled || !IsProcedural())
        return;
    Cull();
}

void ParticleSystem::RestoreFromCulling()
{
    ParticleSystemRuntimeState& state = *m_RuntimeState;
    if (!state.culled)
        return;
    state.culled = false;
    if (state.stopEmitting || !state.playing || !IsPlayMode() || !IsProcedural())
        return;
    const double away = CurrentGameTime() - state.cullTime;
    const float elapsed = static_cast<float>(away + static_cast<double>(state.numLoops) * m_MainState->lengthInSec +
                                             static_cast<double>(state.t));
    Simulate(true, elapsed);
    Play(true);
}
