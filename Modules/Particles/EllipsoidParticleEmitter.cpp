#include "Modules/Particles/EllipsoidParticleEmitter.h"

#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/GlobalCallbacks.h"

#include <algorithm>
#include <cmath>

KESTO_IMPLEMENT_OBJECT_TRANSFERS(EllipsoidParticleEmitter)

namespace
{
constexpr uint32_t kEllipsoidSeed = 3;
constexpr float kTwoPi = 6.2831855f;

Rand s_EllipsoidRand(kEllipsoidSeed);

void ReseedEllipsoidRand()
{
    s_EllipsoidRand.SetSeed(kEllipsoidSeed);
}

void InitializeEllipsoidClass()
{
    ReseedEllipsoidRand();
    GetGlobalCallbacks()[GlobalCallbacks::kDidActivateLevel].Register(&ReseedEllipsoidRand);
}

void CleanupEllipsoidClass()
{
    GetGlobalCallbacks()[GlobalCallbacks::kDidActivateLevel].Unregister(&ReseedEllipsoidRand);
}

// The unit direction of v, or zero for one too short to have a direction.
Vector3f DirectionOrZero(const Vector3f& v, float length)
{
    return length > 1e-5f ? v / length : Vector3f();
}
} // namespace

void EllipsoidParticleEmitter::RegisterClassCallbacks()
{
    ClassRegistration<EllipsoidParticleEmitter>::RegisterClassCallbacks(&InitializeEllipsoidClass, nullptr,
                                                                        &CleanupEllipsoidClass);
}

Rand& EllipsoidParticleEmitter::GetRand()
{
    return s_EllipsoidRand;
}

void EllipsoidParticleEmitter::SetupParticles(ParticleArray& particles, const Vector3f& baseVelocity,
                                              const Matrix3x3f& matrix, size_t firstIndex)
{
    for (size_t i = firstIndex; i < particles.size(); ++i)
    {
        SetupParticle(particles[i], baseVelocity, matrix);
        m_Info.GrowBounds(particles[i].position);
    }
}

void EllipsoidParticleEmitter::SetupParticle(Particle& particle, const Vector3f& baseVelocity, const Matrix3x3f& matrix)
{
    Rand& rand = s_EllipsoidRand;
    InitParticleEnergy(particle, m_StepTime, rand);
    InitParticlePosition(particle, baseVelocity, m_StepTime, rand);

    const float z = 1.0f - 2.0f * rand.GetFloat();
    const float phi = kTwoPi * (1.0f - rand.GetFloat());
    const float rho = std::sqrt(std::max(0.0f, 1.0f - z * z));
    const float t = std::pow(RangedRandom(rand, m_MinEmitterRange, 1.0f), 0.33333334f);
    const Vector3f offset(rho * std::cos(phi) * m_Ellipsoid.x * t, rho * std::sin(phi) * m_Ellipsoid.y * t,
                          z * m_Ellipsoid.z * t);
    particle.position += matrix.MultiplyVector3(offset);

    particle.velocity = baseVelocity;
    InitParticleSpin(particle, matrix, rand);

    // Tangent terms: around y, around z in the (x, y) plane, and outward.
    const float x = offset.x, y = offset.y, w = offset.z;
    const Vector3f a = DirectionOrZero(Vector3f(w, 0.0f, -x), std::sqrt(x * x + w * w)) * m_TangentVelocity.x;
    const Vector3f b = DirectionOrZero(Vector3f(x, 0.0f, -y), std::sqrt(x * x + y * y)) * m_TangentVelocity.y;
    const Vector3f c = DirectionOrZero(offset, Magnitude(offset)) * m_TangentVelocity.z;
    particle.velocity += matrix.MultiplyVector3(a);
    particle.velocity += matrix.MultiplyVector3(b);
    particle.velocity += matrix.MultiplyVector3(c);

    InitParticleLook(particle, rand);
}
