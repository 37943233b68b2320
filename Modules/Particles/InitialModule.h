#pragma once

#include "Modules/Particles/ParticleSystemModule.h"
#include "Modules/Particles/Rand.h"
#include "Runtime/Foundation/Math/ColorRGBA.h"
#include "Runtime/Foundation/Math/Matrix4x4.h"
#include "Runtime/Foundation/Math/Vector3.h"

#include <cstddef>

class ParticleBuffer;
struct ParticleSystemMainState;
struct ParticleSystemRuntimeState;
struct EmissionRecord;

// The start values of new particles and the cap on their number.
class InitialModule : public ParticleSystemModule
{
public:
    static constexpr float kMinStartLifetime = 0.05f;
    static constexpr float kMaxStartLifetime = 100000.0f;
    // The module constant of a particle's start-speed random value.
    static constexpr uint32_t kStartSpeedRandomConstant = 0x96AA4DE3u;

    InitialModule() : ParticleSystemModule(true) {}

    static const char* GetTypeString() { return "InitialModule"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        // Always on: whatever a file says is read over it and never consulted.
        enabled = true;
        TransferEnabled(transfer);
        transfer.Transfer(startLifetime, "startLifetime");
        transfer.Transfer(startSpeed, "startSpeed");
        transfer.Transfer(startColor, "startColor");
        transfer.Transfer(startSize, "startSize");
        transfer.Transfer(startRotation, "startRotation");
        transfer.Transfer(gravityModifier, "gravityModifier");
        transfer.Transfer(inheritVelocity, "inheritVelocity");
        transfer.Transfer(maxNumParticles, "maxNumParticles");
    }

    void CheckConsistency();
    // Start values for the particles from `first` to the buffer's end, emitted at system time
    // `emissionTime` from the matrix's position along its z axis (length 1; the emission step
    // applies the start speed).
    void Start(const ParticleSystemMainState& mainState, ParticleBuffer& particles, const Matrix4x4f& emissionMatrix,
               size_t first, float emissionTime);
    // Appends the particles of one emission record that are still alive, already aged: each
    // particle's remaining lifetime is its start lifetime less the time since its birth.
    void GenerateProcedural(const ParticleSystemMainState& mainState, const ParticleSystemRuntimeState& runtimeState,
                            ParticleBuffer& particles, const EmissionRecord& record);
    // Gravity for one step and the per-step accumulators cleared, over [first, end).
    void Update(const ParticleSystemMainState& mainState, const ParticleSystemRuntimeState& runtimeState,
                ParticleBuffer& particles, size_t first, size_t end, float dt) const;
    // The same with the system's gravity (GetGravity) already at hand.
    static void Update(ParticleBuffer& particles, size_t first, size_t end, const Vector3f& gravity, float dt);
    // Whether a step's velocity change from gravity is applied at all: below this it is lost in
    // the velocity anyway.
    static bool CountsAsGravityStep(const Vector3f& delta)
    {
        constexpr float kMinGravityStepSquared = 9.999999e-9f;
        return Dot(delta, delta) >= kMinGravityStepSquared;
    }
    // In simulation space; zero without a physics module.
    Vector3f GetGravity(const ParticleSystemMainState& mainState, const ParticleSystemRuntimeState& runtimeState) const;
    // From the main state's seed, or a fresh one from the global counter when that is 0.
    void ResetSeed(const ParticleSystemMainState& mainState);
    Rand& GetRandom() { return m_Random; }

    MinMaxCurve startLifetime;
    MinMaxCurve startSpeed;
    MinMaxGradient startColor;
    MinMaxCurve startSize;
    MinMaxCurve startRotation;
    float gravityModifier = 0.0f;
    float inheritVelocity = 0.0f;
    int32_t maxNumParticles = 1000;

private:
    // One new particle's values; its seed is the generator's next draw.
    void WriteParticle(ParticleBuffer& particles, size_t i, const Vector3f& position, const Vector3f& direction,
                       float startLifetimeValue, float remaining, float size, float rotation, const ColorRGBA& color);

    Rand m_Random;
};
