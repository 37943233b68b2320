#include "Modules/Particles/ParticleAnimator.h"

#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GlobalCallbacks.h"
#include "Runtime/Objects/Transform.h"

#include <cmath>
#include <limits>

KESTO_IMPLEMENT_OBJECT_TRANSFERS(ParticleAnimator)

namespace
{
constexpr uint32_t kAnimatorSeed = 2;
// Due at the next delayed-call pass.
constexpr float kDestroyAtOnce = -100.0f;

Rand s_AnimatorRand(kAnimatorSeed);

void ReseedAnimatorRand()
{
    s_AnimatorRand.SetSeed(kAnimatorSeed);
}

void InitializeAnimatorClass()
{
    ReseedAnimatorRand();
    GetGlobalCallbacks()[GlobalCallbacks::kDidActivateLevel].Register(&ReseedAnimatorRand);
}

void CleanupAnimatorClass()
{
    GetGlobalCallbacks()[GlobalCallbacks::kDidActivateLevel].Unregister(&ReseedAnimatorRand);
}

// Moves each channel of a toward b by w/256, two channels per operation.
uint32_t BlendColor(uint32_t a, uint32_t b, uint32_t w)
{
    const uint32_t low = ((a & 0x00FF00FFu) + ((w * ((b & 0x00FF00FFu) - (a & 0x00FF00FFu))) >> 8)) & 0x00FF00FFu;
    const uint32_t high =
        (w * (((b >> 8) & 0x00FF00FFu) - ((a & 0xFF00FF00u) >> 8)) + (a & 0xFF00FF00u)) & 0xFF00FF00u;
    return low | high;
}
} // namespace

ParticleAnimator::ParticleAnimator(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode)
{
    const uint8_t alphas[kColorKeys] = {10, 180, 255, 180, 10};
    for (int i = 0; i < kColorKeys; ++i)
        m_ColorAnimation[i] = ColorRGBA(255, 255, 255, alphas[i]);
}

void ParticleAnimator::RegisterClassCallbacks()
{
    ClassRegistration<ParticleAnimator>::RegisterClassCallbacks(&InitializeAnimatorClass, nullptr,
                                                                &CleanupAnimatorClass);
}

Rand& ParticleAnimator::GetRand()
{
    return s_AnimatorRand;
}

bool ParticleAnimator::ShouldAutodestruct(const ParticleEmitterInfo& info) const
{
    return m_Autodestruct != kAutodestructOff && IsPlayMode() &&
           (m_Autodestruct == kAutodestructParticlesSeen || (info.emitEverEnabled && !info.emitEnabled));
}

void ParticleAnimator::UpdateAnimator(ParticleArray& particles, ParticleEmitterInfo& info, float deltaTime)
{
    if (particles.empty())
    {
        if (ShouldAutodestruct(info))
            DestroyObjectDelayed(GetGameObject(), kDestroyAtOnce);
        return;
    }
    if (m_Autodestruct == kAutodestructWaiting)
        m_Autodestruct = kAutodestructParticlesSeen;
    if (m_StopSimulation)
        return;
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    info.boundsMin = Vector3f(kInfinity, kInfinity, kInfinity);
    info.boundsMax = Vector3f(-kInfinity, -kInfinity, -kInfinity);
    AnimateParticles(particles, info, deltaTime);
    info.maxParticleSize = m_SizeGrow >= 0.0f ? info.maxEmitterParticleSize * std::pow(m_SizeGrow + 1.0f, info.maxEnergy)
                                              : info.maxEmitterParticleSize;
}

void ParticleAnimator::AnimateParticles(ParticleArray& particles, ParticleEmitterInfo& info, float deltaTime)
{
    GameObject* gameObject = GetGameObject();
    Transform* transform = gameObject != nullptr ? gameObject->GetTransform() : nullptr;
    Vector3f axis;
    if (info.useWorldSpace)
        axis = m_WorldRotationAxis + (transform != nullptr ? transform->TransformDirection(m_LocalRotationAxis)
                                                           : m_LocalRotationAxis);
    else
        axis = (transform != nullptr ? transform->InverseTransformDirection(m_WorldRotationAxis) : m_WorldRotationAxis) +
               m_LocalRotationAxis;
    axis *= deltaTime;
    const Vector3f force = m_Force * deltaTime;
    const Vector3f rndForce = m_RndForce * deltaTime;
    const float damp = std::pow(m_Damping, deltaTime);
    const float growth = std::pow(m_SizeGrow + 1.0f, deltaTime);
    // Energy runs down, so the table runs from death to birth.
    uint32_t colors[kColorKeys];
    for (int i = 0; i < kColorKeys; ++i)
        colors[i] = m_ColorAnimation[kColorKeys - 1 - i].GetPacked();

    Rand& rand = s_AnimatorRand;
    for (size_t i = 0; i < particles.size();)
    {
        Particle& p = particles[i];
        p.energy -= deltaTime;
        if (!(p.energy > 0.0f))
        {
            KillLegacyParticle(particles, i);
            continue;
        }
        if (m_DoesAnimateColor)
        {
            float f = p.energy * 4.0f / p.startEnergy;
            // Also catches a start energy of 0 (an infinite or undefined f).
            if (!(f < 3.99999f))
                f = 3.99999f;
            const int k = static_cast<int>(f);
            const uint32_t w = static_cast<uint32_t>((f - static_cast<float>(k)) * 255.0f + 0.5f);
            p.color = ColorRGBA::FromPacked(BlendColor(colors[k], colors[k + 1], w));
        }
        const float rx = 1.0f - 2.0f * rand.GetFloat();
        const float ry = 1.0f - 2.0f * rand.GetFloat();
        const float rz = 1.0f - 2.0f * rand.GetFloat();
        p.velocity = p.velocity * damp + force + Vector3f(rndForce.x * rx, rndForce.y * ry, rndForce.z * rz);
        p.velocity += Cross(axis, p.velocity);
        p.position += p.velocity * deltaTime;
        p.size *= growth;
        info.GrowBounds(p.position);
        p.rotation += p.angularVelocity * deltaTime;
        ++i;
    }
}
