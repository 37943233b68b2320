// Velocity over lifetime and force over lifetime, with their closed forms for procedural mode.
#include "Modules/Particles/VelocityModules.h"

#include "Modules/Particles/MinMaxCurveIntegrals.h"
#include "Modules/Particles/ModuleSpace.h"
#include "Modules/Particles/ParticleBuffer.h"
#include "Modules/Particles/ParticleModuleMath.h"
#include "Modules/Particles/ParticleSystemMainState.h"
#include "Modules/Particles/ParticleSystemRuntimeState.h"

#include <algorithm>

namespace
{
bool AllScalar(const MinMaxCurve& x, const MinMaxCurve& y, const MinMaxCurve& z)
{
    return x.minMaxState == MinMaxCurveMode::Scalar && y.minMaxState == MinMaxCurveMode::Scalar &&
           z.minMaxState == MinMaxCurveMode::Scalar;
}

// The box around the eight corners turned by the rotation part of the emitter's inverse.
void TurnBoxIntoEmitterSpace(Vector3f& minimum, Vector3f& maximum, const Matrix4x4f& emitterMatrix)
{
    Matrix4x4f inverse;
    Matrix4x4f::InvertAffine(emitterMatrix, inverse);
    Vector3f low(0.0f, 0.0f, 0.0f);
    Vector3f high(0.0f, 0.0f, 0.0f);
    for (int corner = 0; corner < 8; ++corner)
    {
        const Vector3f p((corner & 1) ? maximum.x : minimum.x, (corner & 2) ? maximum.y : minimum.y,
                         (corner & 4) ? maximum.z : minimum.z);
        const Vector3f q = inverse.MultiplyVector3(p);
        low = corner == 0 ? q : Vector3f(std::min(low.x, q.x), std::min(low.y, q.y), std::min(low.z, q.z));
        high = corner == 0 ? q : Vector3f(std::max(high.x, q.x), std::max(high.y, q.y), std::max(high.z, q.z));
    }
    minimum = low;
    maximum = high;
}
} // namespace

void VelocityModule::Update(const ParticleSystemMainState& mainState, const ParticleSystemRuntimeState& runtimeState,
                            ParticleBuffer& particles, size_t from, size_t to) const
{
    Matrix4x4f toSimulation;
    const bool turn =
        GetModuleToSimulationMatrix(!mainState.moveWithTransform, inWorldSpace, runtimeState.localToWorld, toSimulation);
    if (AllScalar(x, y, z))
    {
        Vector3f v(x.scalar, y.scalar, z.scalar);
        if (turn)
            v = toSimulation.MultiplyVector3(v);
        for (size_t i = from; i < to; ++i)
            particles.animatedVelocity[i] += v;
        return;
    }
    for (size_t i = from; i < to; ++i)
    {
        const float t = NormalizedAge(particles, i);
        const ParticleRandomTriple r = ParticleRandomValues3(particles.randomSeed[i], kRandomConstant);
        Vector3f v(x.Evaluate(t, r.x), y.Evaluate(t, r.y), z.Evaluate(t, r.z));
        if (turn)
            v = toSimulation.MultiplyVector3(v);
        particles.animatedVelocity[i] += v;
    }
}

void VelocityModule::UpdateProcedural(const ParticleSystemMainState& mainState,
                                      const ParticleSystemRuntimeState& runtimeState, ParticleBuffer& particles) const
{
    Matrix4x4f toSimulation;
    const bool turn =
        GetModuleToSimulationMatrix(!mainState.moveWithTransform, inWorldSpace, runtimeState.localToWorld, toSimulation);
    const MinMaxCurveIntegrals ix(x), iy(y), iz(z);
    const size_t count = particles.GetParticleCount();
    for (size_t i = 0; i < count; ++i)
    {
        const float t = NormalizedAge(particles, i);
        const float lifetime = particles.startLifetime[i];
        const ParticleRandomTriple r = ParticleRandomValues3(particles.randomSeed[i], kRandomConstant);
        Vector3f velocity(x.Evaluate(t, r.x), y.Evaluate(t, r.y), z.Evaluate(t, r.z));
        Vector3f displacement =
            Vector3f(ix.Integral(t, r.x), iy.Integral(t, r.y), iz.Integral(t, r.z)) * lifetime;
        if (turn)
        {
            velocity = toSimulation.MultiplyVector3(velocity);
            displacement = toSimulation.MultiplyVector3(displacement);
        }
        particles.position[i] += displacement;
        particles.animatedVelocity[i] += velocity;
    }
}

void VelocityModule::CalculateProceduralBounds(Vector3f& minimum, Vector3f& maximum, const Matrix4x4f& emitterMatrix,
                                               float time) const
{
    x.GetIntegralRange(minimum.x, maximum.x);
    y.GetIntegralRange(minimum.y, maximum.y);
    z.GetIntegralRange(minimum.z, maximum.z);
    minimum *= time;
    maximum *= time;
    if (inWorldSpace)
        TurnBoxIntoEmitterSpace(minimum, maximum, emitterMatrix);
}

void ForceModule::Update(const ParticleSystemMainState& mainState, const ParticleSystemRuntimeState& runtimeState,
                         ParticleBuffer& particles, size_t first, size_t end, float dt)
{
    Matrix4x4f toSimulation;
    const bool turn =
        GetModuleToSimulationMatrix(!mainState.moveWithTransform, inWorldSpace, runtimeState.localToWorld, toSimulation);
    if (AllScalar(x, y, z))
    {
        Vector3f f(x.scalar, y.scalar, z.scalar);
        if (turn)
            f = toSimulation.MultiplyVector3(f);
        for (size_t i = first; i < end; ++i)
            particles.velocity[i] += f * dt;
        return;
    }
    for (size_t i = first; i < end; ++i)
    {
        const float t = NormalizedAge(particles, i);
        ParticleRandomTriple r;
        if (randomizePerFrame)
        {
            r.x = m_Random.GetFloat();
            r.y = m_Random.GetFloat();
            r.z = m_Random.GetFloat();
        }
        else
        {
            r = ParticleRandomValues3(particles.randomSeed[i], kRandomConstant);
        }
        Vector3f f(x.Evaluate(t, r.x), y.Evaluate(t, r.y), z.Evaluate(t, r.z));
        if (turn)
            f = toSimulation.MultiplyVector3(f);
        particles.velocity[i] += f * dt;
    }
}

void ForceModule::UpdateProcedural(const ParticleSystemMainState& mainState,
                                   const ParticleSystemRuntimeState& runtimeState, ParticleBuffer& particles) const
{
    Matrix4x4f toSimulation;
    const bool turn =
        GetModuleToSimulationMatrix(!mainState.moveWithTransform, inWorldSpace, runtimeState.localToWorld, toSimulation);
    const MinMaxCurveIntegrals ix(x), iy(y), iz(z);
    const size_t count = particles.GetParticleCount();
    for (size_t i = 0; i < count; ++i)
    {
        const float a = NormalizedAge(particles, i);
        const float lifetime = particles.startLifetime[i];
        const ParticleRandomTriple r = ParticleRandomValues3(particles.randomSeed[i], kRandomConstant);
        Vector3f velocity = Vector3f(ix.Integral(a, r.x), iy.Integral(a, r.y), iz.Integral(a, r.z)) * lifetime;
        Vector3f displacement =
            Vector3f(ix.DoubleIntegral(a, r.x), iy.DoubleIntegral(a, r.y), iz.DoubleIntegral(a, r.z)) *
            (lifetime * lifetime);
        if (turn)
        {
            velocity = toSimulation.MultiplyVector3(velocity);
            displacement = toSimulation.MultiplyVector3(displacement);
        }
        particles.velocity[i] += velocity;
        particles.position[i] += displacement;
    }
}

void ForceModule::CalculateProceduralBounds(Vector3f& minimum, Vector3f& maximum, const Matrix4x4f& emitterMatrix,
                                            float time) const
{
    x.GetDoubleIntegralRange(minimum.x, maximum.x);
    y.GetDoubleIntegralRange(minimum.y, maximum.y);
    z.GetDoubleIntegralRange(minimum.z, maximum.z);
    minimum *= time * time;
    maximum *= time * time;
    if (inWorldSpace)
        TurnBoxIntoEmitterSpace(minimum, maximum, emitterMatrix);
}
