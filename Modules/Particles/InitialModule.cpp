#include "Modules/Particles/InitialModule.h"

#include "Modules/Particles/ParticleBuffer.h"
#include "Modules/Particles/ParticleSystemMainState.h"
#include "Modules/Particles/ParticleSystemRuntimeState.h"
#include "Runtime/Player/ModuleInterfaces.h"

#include <algorithm>

void InitialModule::CheckConsistency()
{
    startLifetime.scalar = std::clamp(startLifetime.scalar, kMinStartLifetime, kMaxStartLifetime);
    startLifetime.BuildOptimizedCurves();
    ClampCurveScalarAtLeast(startSize, 0.0f);
    maxNumParticles = std::max<int32_t>(maxNumParticles, 0);
}

void InitialModule::ResetSeed(const ParticleSystemMainState& mainState)
{
    m_Random.SetSeed(mainState.randomSeed != 0 ? mainState.randomSeed : GetParticleSeed());
}

void InitialModule::Start(const ParticleSystemMainState& mainState, ParticleBuffer& particles,
                          const Matrix4x4f& emissionMatrix, size_t first, float emissionTime)
{
    const size_t count = particles.GetParticleCount();
    if (first >= count)
        return;
    const float t = emissionTime / mainState.lengthInSec;
    const int t16 = MinMaxGradient::ToTime16(t);
    PackedGradient upper;
    PackedGradient lower;
    const bool gradientMode = startColor.minMaxState == MinMaxGradientMode::Gradient ||
                              startColor.minMaxState == MinMaxGradientMode::TwoGradients;
    if (gradientMode)
        startColor.BuildOptimized(upper, lower);
    const Vector3f position = emissionMatrix.GetPosition();
    const Vector3f direction = emissionMatrix.GetAxisZ();
    for (size_t i = first; i < count; ++i)
    {
        // Lifetime, size and rotation share one factor, the colour takes the byte of the same draw.
        const uint32_t draw = m_Random.Get();
        const float r = Rand::ToFloat(draw);
        const ColorRGBA color = startColor.Evaluate(t16, Rand::ToByte(draw), upper, lower);
        const float size = startSize.Evaluate(t, r);
        const float lifetime = std::max(startLifetime.Evaluate(t, r), 0.0f);
        WriteParticle(particles, i, position, direction, lifetime, lifetime, size, startRotation.Evaluate(t, r), color);
    }
}

void InitialModule::WriteParticle(ParticleBuffer& particles, size_t i, const Vector3f& position,
                                  const Vector3f& direction, float startLifetimeValue, float remaining, float size,
                                  float rotation, const ColorRGBA& color)
{
    particles.position[i] = position;
    particles.velocity[i] = direction;
    particles.animatedVelocity[i] = Vector3f(0.0f, 0.0f, 0.0f);
    particles.lifetime[i] = remaining;
    particles.startLifetime[i] = startLifetimeValue;
    particles.size[i] = std::max(size, 0.0f);
    particles.rotation[i] = rotation;
    if (particles.GetUsesRotationalSpeed())
        particles.rotationalSpeed[i] = 0.0f;
    particles.color[i] = color;
    particles.randomSeed[i] = m_Random.Get();
    if (particles.GetUsesAxisOfRotation())
        particles.axisOfRotation[i] = Vector3f(0.0f, 0.0f, 1.0f);
    for (int a = 0; a < particles.GetNumEmitAccumulators(); ++a)
        particles.emitAccumulator[a][i] = 0.0f;
}

void InitialModule::GenerateProcedural(const ParticleSystemMainState& mainState,
                                       const ParticleSystemRuntimeState& runtimeState, ParticleBuffer& particles,
                                       const EmissionRecord& record)
{
    const Matrix4x4f identity;
    const Matrix4x4f& emissionMatrix = mainState.moveWithTransform ? identity : runtimeState.localToWorld;
    const float t = record.emitTime / mainState.lengthInSec;
    const int t16 = MinMaxGradient::ToTime16(t);
    PackedGradient upper;
    PackedGradient lower;
    if (startColor.minMaxState == MinMaxGradientMode::Gradient ||
        startColor.minMaxState == MinMaxGradientMode::TwoGradients)
        startColor.BuildOptimized(upper, lower);
    const Vector3f position = emissionMatrix.GetPosition();
    const Vector3f direction = emissionMatrix.GetAxisZ();
    for (int32_t k = 0; k < record.amount; ++k)
    {
        const uint32_t draw = m_Random.Get();
        const float r = Rand::ToFloat(draw);
        const float lifetime = std::max(startLifetime.Evaluate(t, r), 0.0f);
        const float elapsed =
            record.age + (k < record.continuousAmount
                              ? (static_cast<float>(k) + record.toEmitAccumulator) * record.spacing
                              : 0.0f);
        const float remaining = lifetime - elapsed;
        if (remaining < 0.0f)
            continue;
        const size_t i = particles.GetParticleCount();
        particles.SetParticleCount(i + 1);
        WriteParticle(particles, i, position, direction, lifetime, remaining, startSize.Evaluate(t, r),
                      startRotation.Evaluate(t, r), startColor.Evaluate(t16, Rand::ToByte(draw), upper, lower));
    }
}

Vector3f InitialModule::GetGravity(const ParticleSystemMainState& mainState,
                                   const ParticleSystemRuntimeState& runtimeState) const
{
    IPhysics* physics = GetIPhysics();
    if (physics == nullptr)
        return Vector3f(0.0f, 0.0f, 0.0f);
    const Vector3f gravity = physics->GetGravity() * gravityModifier;
    if (!mainState.moveWithTransform)
        return gravity;
    // Into the emitter's space; a degenerate emitter gives no gravity.
    Matrix4x4f worldToLocal;
    if (!Matrix4x4f::InvertAffine(runtimeState.localToWorld, worldToLocal))
        return Vector3f(0.0f, 0.0f, 0.0f);
    return worldToLocal.MultiplyVector3(gravity);
}

void InitialModule::Update(const ParticleSystemMainState& mainState, const ParticleSystemRuntimeState& runtimeState,
                           ParticleBuffer& particles, size_t first, size_t end, float dt) const
{
    Update(particles, first, end, GetGravity(mainState, runtimeState), dt);
}

void InitialModule::Update(ParticleBuffer& particles, size_t first, size_t end, const Vector3f& gravity, float dt)
{
    const Vector3f delta = gravity * dt;
    if (CountsAsGravityStep(delta))
    {
        for (size_t i = first; i < end; ++i)
            particles.velocity[i] += delta;
    }
    for (size_t i = first; i < end; ++i)
        particles.animatedVelocity[i] = Vector3f(0.0f, 0.0f, 0.0f);
    if (particles.GetUsesRotationalSpeed())
    {
        for (size_t i = first; i < end; ++i)
            particles.rotationalSpeed[i] = 0.0f;
    }
}
