#include "Modules/Particles/ParticleEmitter.h"

#include "Modules/Particles/ParticleAnimator.h"
#include "Modules/Particles/ParticleRenderer.h"
#include "Modules/Particles/WorldParticleCollider.h"
#include "Runtime/Foundation/Math/Rotation.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GlobalCallbacks.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Player/TimeManager.h"

#include <algorithm>
#include <cmath>

KESTO_IMPLEMENT_OBJECT_TRANSFERS(ParticleEmitter)

namespace
{
constexpr uint32_t kEmissionSeed = 5;
constexpr float kTwoPi = 6.2831855f;
constexpr float kMaxEnergy = 1e20f;
// Frames shorter than this update nothing.
constexpr float kMinStepTime = 1e-4f;

Rand s_EmissionRand(kEmissionSeed);

// The emitters to update, in the order they were linked.
ParticleEmitter* s_FirstEmitter = nullptr;
ParticleEmitter* s_LastEmitter = nullptr;

void ReseedEmissionRand()
{
    s_EmissionRand.SetSeed(kEmissionSeed);
}

void InitializeParticleEmitterClass()
{
    ReseedEmissionRand();
    GetGlobalCallbacks()[GlobalCallbacks::kDidActivateLevel].Register(&ReseedEmissionRand);
    GetPlayerLoopHooks().legacyParticleEmitters = static_cast<void (*)()>(&ParticleEmitter::StepAllLegacy);
}

void CleanupParticleEmitterClass()
{
    GetGlobalCallbacks()[GlobalCallbacks::kDidActivateLevel].Unregister(&ReseedEmissionRand);
    GetPlayerLoopHooks().legacyParticleEmitters = nullptr;
    // Every remaining link is cleared.
    while (s_FirstEmitter != nullptr)
        s_FirstEmitter->SetInEmitterList(false);
}

Transform* TransformOf(Component& component)
{
    GameObject* gameObject = component.GetGameObject();
    return gameObject != nullptr ? gameObject->GetTransform() : nullptr;
}

float ClampEnergy(float value)
{
    return value > 0.0f ? std::min(value, kMaxEnergy) : 0.0f;
}

float CurrentDeltaTime()
{
    TimeManager* time = GetTimeManagerIfExists();
    return time != nullptr ? time->GetDeltaTime() : 0.0f;
}
} // namespace

ParticleEmitter::ParticleEmitter(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}

ParticleEmitter::~ParticleEmitter()
{
    SetInEmitterList(false);
}

void ParticleEmitter::RegisterClassCallbacks()
{
    ClassRegistration<ParticleEmitter>::RegisterClassCallbacks(&InitializeParticleEmitterClass, nullptr,
                                                               &CleanupParticleEmitterClass);
}

Rand& ParticleEmitter::GetEmissionRand()
{
    return s_EmissionRand;
}

void ParticleEmitter::ReseedAllGenerators()
{
    GetGlobalCallbacks()[GlobalCallbacks::kDidActivateLevel].Invoke();
}

// List ---------------------------------------------------------------------------------------------

void ParticleEmitter::SetInEmitterList(bool linked)
{
    if (linked == m_Linked)
        return;
    if (linked)
    {
        m_PreviousLink = s_LastEmitter;
        m_NextLink = nullptr;
        (s_LastEmitter != nullptr ? s_LastEmitter->m_NextLink : s_FirstEmitter) = this;
        s_LastEmitter = this;
    }
    else
    {
        (m_PreviousLink != nullptr ? m_PreviousLink->m_NextLink : s_FirstEmitter) = m_NextLink;
        (m_NextLink != nullptr ? m_NextLink->m_PreviousLink : s_LastEmitter) = m_PreviousLink;
        m_PreviousLink = m_NextLink = nullptr;
    }
    m_Linked = linked;
}

void ParticleEmitter::StepAllLegacy()
{
    StepAllLegacy(CurrentDeltaTime());
}

void ParticleEmitter::StepAllLegacy(float deltaTime)
{
    if (deltaTime < kMinStepTime)
        return;
    for (ParticleEmitter* emitter = s_FirstEmitter; emitter != nullptr;)
    {
        // An emitter's frame may destroy it (a collision handler, an autodestruct).
        ParticleEmitter* next = emitter->m_NextLink;
        emitter->UpdateParticleSystem(deltaTime);
        emitter = next;
    }
}

// Life cycle ---------------------------------------------------------------------------------------

void ParticleEmitter::Awaken(AwakeMode mode)
{
    Base::Awaken(mode);
    GameObject* gameObject = GetGameObject();
    const bool active = gameObject != nullptr && gameObject->IsActiveInHierarchy();
    if (active)
        ResetEmitterPosition();
    if (m_OneShot)
        ClearParticles();
    SetInEmitterList(active);
}

void ParticleEmitter::Deactivate(int32_t mode)
{
    Base::Deactivate(mode);
    m_Info.emitEverEnabled = false;
    SetInEmitterList(false);
}

void ParticleEmitter::ClearParticles()
{
    m_Particles.ResizeUninitialized(0);
    GameObject* gameObject = GetGameObject();
    SetInEmitterList(gameObject != nullptr && gameObject->IsActiveInHierarchy());
}

void ParticleEmitter::ResetEmitterPosition()
{
    Transform* transform = TransformOf(*this);
    m_EmitterPosition = m_UseWorldSpace && transform != nullptr ? transform->GetPosition() : Vector3f();
    m_PreviousEmitterPosition = m_EmitterPosition;
}

// Frame ----------------------------------------------------------------------------------------------

void ParticleEmitter::UpdateParticleSystem(float deltaTime)
{
    GameObject* gameObject = GetGameObject();
    if (gameObject == nullptr || !gameObject->IsActiveInHierarchy() || !m_Enabled)
        return;
    m_Info.maxEmitterParticleSize = m_MaxSize;
    m_Info.maxParticleSize = m_MaxSize;
    m_Info.maxEnergy = ClampEnergy(m_MaxEnergy);
    m_Info.useWorldSpace = m_UseWorldSpace;
    if (m_Emit)
        m_Info.emitEverEnabled = true;
    m_Info.emitEnabled = m_Emit;

    auto* animator = static_cast<ParticleAnimator*>(gameObject->FindComponentDerivedFrom(ParticleAnimator::kClassID));
    if (m_Emit && !(animator != nullptr && m_OneShot && m_Particles.empty() && animator->ShouldAutodestruct(m_Info)))
        TimedEmit(deltaTime);
    if (animator != nullptr)
        animator->UpdateAnimator(m_Particles, m_Info, deltaTime);
    // The animator may have handed the game object to delayed destruction only; it is still here.
    if (auto* collider =
            static_cast<WorldParticleCollider*>(gameObject->FindComponentDerivedFrom(WorldParticleCollider::kClassID)))
        collider->UpdateParticleCollider(m_Particles, m_Info, deltaTime);
    if (auto* renderer = static_cast<ParticleRenderer*>(gameObject->FindComponentDerivedFrom(ParticleRenderer::kClassID)))
        renderer->RequestUpdate();
}

uint32_t ParticleEmitter::CalculateMaxParticleCount() const
{
    constexpr float kMax = static_cast<float>(kMaxLegacyParticles);
    // Single precision throughout: a whole product n gives n + 1.
    const float cap = m_OneShot ? std::min(m_MaxEmission, kMax) + 0.5f
                                : std::min(m_MaxEmission * m_MaxEnergy, kMax) + 0.99999994f;
    // Written so that a value that is not a number gives 0 as well.
    return cap > 0.0f ? static_cast<uint32_t>(cap) : 0u;
}

void ParticleEmitter::TimedEmit(float deltaTime)
{
    m_StepTime = deltaTime;
    const uint32_t cap = CalculateMaxParticleCount();
    m_Particles.Reserve(cap);
    float rate = RangedRandom(s_EmissionRand, m_MinEmission, m_MaxEmission);
    if (static_cast<float>(cap) < rate)
        rate = static_cast<float>(cap);

    uint32_t count = 0;
    if (m_OneShot)
    {
        if (m_Particles.empty())
        {
            const float burst = rate + 0.5f;
            count = burst > 0.0f ? static_cast<uint32_t>(burst) : 0u;
        }
    }
    else
    {
        const float v = rate * deltaTime + m_EmissionFraction;
        count = v > 0.0f ? static_cast<uint32_t>(v) : 0u;
        m_EmissionFraction = v - static_cast<float>(count);
    }
    const size_t room = m_Particles.capacity() - m_Particles.size();
    count = static_cast<uint32_t>(std::min<size_t>(count, room));

    if (m_UseWorldSpace)
    {
        m_PreviousEmitterPosition = m_EmitterPosition;
        Transform* transform = TransformOf(*this);
        m_EmitterPosition = transform != nullptr ? transform->GetPosition() : Vector3f();
    }
    else
    {
        m_PreviousEmitterPosition = m_EmitterPosition = Vector3f();
    }
    if (count >= 1)
        Emit(count, CalcInvDeltaTime(deltaTime));
}

void ParticleEmitter::Emit(uint32_t count, float invDeltaTime)
{
    if (count == 0)
        return;
    if (m_FirstFrame)
    {
        ResetEmitterPosition();
        m_FirstFrame = false;
    }
    const size_t oldSize = m_Particles.size();
    const size_t newSize = std::min(oldSize + count, kMaxLegacyParticles);
    if (newSize == oldSize)
        return;
    m_Particles.ResizeWithValue(newSize, Particle{});
    if (m_Particles.size() != newSize)
        return;
    Vector3f baseVelocity;
    Matrix3x3f matrix;
    CalcOffsets(invDeltaTime, baseVelocity, matrix);
    SetupParticles(m_Particles, baseVelocity, matrix, oldSize);
}

void ParticleEmitter::CalcOffsets(float invDeltaTime, Vector3f& baseVelocity, Matrix3x3f& matrix)
{
    Transform* transform = TransformOf(*this);
    if (m_UseWorldSpace)
    {
        m_EmitterPosition = transform != nullptr ? transform->GetPosition() : Vector3f();
        if (transform != nullptr)
            QuaternionToMatrix3x3(transform->GetRotation(), matrix);
        else
            matrix.SetIdentity();
        baseVelocity = matrix.MultiplyVector3(m_LocalVelocity) + m_WorldVelocity +
                       (m_EmitterPosition - m_PreviousEmitterPosition) * invDeltaTime * m_EmitterVelocityScale;
    }
    else
    {
        matrix.SetIdentity();
        baseVelocity = m_LocalVelocity +
                       (transform != nullptr ? transform->InverseTransformDirection(m_WorldVelocity) : m_WorldVelocity);
    }
}

// Birth steps ----------------------------------------------------------------------------------------

void ParticleEmitter::InitParticleEnergy(Particle& particle, float deltaTime, Rand& rand) const
{
    particle.startEnergy = ClampEnergy(RangedRandom(rand, m_MinEnergy, m_MaxEnergy));
    // The animator running in the same frame takes the frame's time off again.
    particle.energy = particle.startEnergy + deltaTime + 0.001f;
}

void ParticleEmitter::InitParticlePosition(Particle& particle, const Vector3f& baseVelocity, float deltaTime,
                                           Rand& rand) const
{
    const float r = rand.GetFloat();
    const float r2 = rand.GetFloat();
    // As if born at a random moment of the frame along the emitter's move.
    particle.position = m_PreviousEmitterPosition + baseVelocity * (deltaTime * (1.0f - r)) +
                        (m_EmitterPosition - m_PreviousEmitterPosition) * r2;
}

void ParticleEmitter::InitParticleSpin(Particle& particle, const Matrix3x3f& matrix, Rand& rand) const
{
    const float z = 1.0f - 2.0f * rand.GetFloat();
    const float phi = kTwoPi * (1.0f - rand.GetFloat());
    const float rho = std::pow(rand.GetFloat(), 0.33333334f);
    const float ring = std::sqrt(std::max(0.0f, 1.0f - z * z));
    const Vector3f ball(rho * ring * std::cos(phi), rho * ring * std::sin(phi), rho * z);
    particle.velocity += matrix.MultiplyVector3(
        Vector3f(ball.x * m_RndVelocity.x, ball.y * m_RndVelocity.y, ball.z * m_RndVelocity.z));
    particle.rotation = m_RndRotation ? kTwoPi * (1.0f - rand.GetFloat()) : 0.0f;
    particle.angularVelocity =
        (m_AngularVelocity + m_RndAngularVelocity * (1.0f - 2.0f * rand.GetFloat())) / 360.0f * 2.0f * 3.1415927f;
}

void ParticleEmitter::InitParticleLook(Particle& particle, Rand& rand) const
{
    particle.color = ColorRGBA(255, 255, 255, 255);
    particle.size = RangedRandom(rand, m_MinSize, m_MaxSize);
}
