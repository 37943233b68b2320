#pragma once

#include "Modules/Particles/ParticleSystemModule.h"
#include "Modules/Particles/Rand.h"
#include "Runtime/Foundation/Math/Matrix4x4.h"
#include "Runtime/Foundation/Math/Vector3.h"

#include <cstddef>

class ParticleBuffer;
struct ParticleSystemMainState;
struct ParticleSystemRuntimeState;

// One wind zone as the particles see it for a frame, read on the main thread so that the
// threaded update never touches the scene.
struct ParticleWindRecord
{
    Vector3f position;
    // The zone's z axis in the world, not normalised.
    Vector3f direction;
    int32_t mode;
    float radius;
    float strength;
};

// Velocity added over a particle's normalised age, in world or the emitter's space.
class VelocityModule : public ParticleSystemModule
{
public:
    static constexpr uint32_t kRandomConstant = 0xE0FBD834;

    VelocityModule() : ParticleSystemModule(false) {}
    static const char* GetTypeString() { return "VelocityModule"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferEnabled(transfer);
        transfer.Transfer(x, "x");
        transfer.Transfer(y, "y");
        transfer.Transfer(z, "z");
        transfer.Transfer(inWorldSpace, "inWorldSpace");
        transfer.Align();
    }
    // Adds this step's velocity to the animated velocity of particles [from, to).
    void Update(const ParticleSystemMainState& mainState, const ParticleSystemRuntimeState& runtimeState,
                ParticleBuffer& particles, size_t from, size_t to) const;
    // Each live particle's displacement over its life so far added to its position, and the
    // velocity at its age to its animated velocity, in closed form.
    void UpdateProcedural(const ParticleSystemMainState& mainState, const ParticleSystemRuntimeState& runtimeState,
                          ParticleBuffer& particles) const;
    // The box the velocity can move a particle by in `time` seconds.
    void CalculateProceduralBounds(Vector3f& minimum, Vector3f& maximum, const Matrix4x4f& emitterMatrix,
                                   float time) const;

    MinMaxCurve x;
    MinMaxCurve y;
    MinMaxCurve z;
    bool inWorldSpace = false;
};

// Acceleration over a particle's normalised age.
class ForceModule : public ParticleSystemModule
{
public:
    static constexpr uint32_t kRandomConstant = 0x12460F3B;

    ForceModule() : ParticleSystemModule(false) {}
    static const char* GetTypeString() { return "ForceModule"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferEnabled(transfer);
        transfer.Transfer(x, "x");
        transfer.Transfer(y, "y");
        transfer.Transfer(z, "z");
        transfer.Transfer(inWorldSpace, "inWorldSpace");
        transfer.Transfer(randomizePerFrame, "randomizePerFrame");
        transfer.Align();
    }
    Rand& GetRandom() { return m_Random; }

    // Adds this step's acceleration times dt to the velocity of particles [first, end).
    void Update(const ParticleSystemMainState& mainState, const ParticleSystemRuntimeState& runtimeState,
                ParticleBuffer& particles, size_t first, size_t end, float dt);
    // The velocity and displacement the force has given each live particle over its life so far.
    void UpdateProcedural(const ParticleSystemMainState& mainState, const ParticleSystemRuntimeState& runtimeState,
                          ParticleBuffer& particles) const;
    void CalculateProceduralBounds(Vector3f& minimum, Vector3f& maximum, const Matrix4x4f& emitterMatrix,
                                   float time) const;

    MinMaxCurve x;
    MinMaxCurve y;
    MinMaxCurve z;
    bool inWorldSpace = false;
    bool randomizePerFrame = false;

private:
    // Seeded with 0 and never again; drawn from only with randomizePerFrame.
    Rand m_Random;
};

// The pull of the scene's wind zones.
class ExternalForcesModule : public ParticleSystemModule
{
public:
    ExternalForcesModule() : ParticleSystemModule(false) {}
    static const char* GetTypeString() { return "ExternalForcesModule"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferEnabled(transfer);
        transfer.Transfer(multiplier, "multiplier");
    }

    // The frame's wind records from the scene's zones; main thread.
    void PreUpdate(const ParticleSystemMainState& mainState, ParticleSystemRuntimeState& runtimeState) const;
    // Adds the wind of the frame's records to the velocity of particles [first, end).
    void Update(const ParticleSystemMainState& mainState, const ParticleSystemRuntimeState& runtimeState,
                ParticleBuffer& particles, size_t first, size_t end, float dt) const;
    static void EndUpdate(ParticleSystemRuntimeState& runtimeState);

    float multiplier = 1.0f;
};

// Pulls velocities above a limit back towards it, per axis or by magnitude.
class ClampVelocityModule : public ParticleSystemModule
{
public:
    static constexpr uint32_t kRandomConstant = 0x13371337;

    ClampVelocityModule() : ParticleSystemModule(false) {}
    static const char* GetTypeString() { return "ClampVelocityModule"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferEnabled(transfer);
        transfer.Transfer(x, "x");
        transfer.Transfer(y, "y");
        transfer.Transfer(z, "z");
        transfer.Transfer(magnitude, "magnitude");
        transfer.Transfer(separateAxis, "separateAxis");
        transfer.Transfer(inWorldSpace, "inWorldSpace");
        transfer.Align();
        transfer.Transfer(dampen, "dampen");
    }

    void CheckConsistency()
    {
        ClampCurveScalarAtLeast(x, 0.0f);
        ClampCurveScalarAtLeast(y, 0.0f);
        ClampCurveScalarAtLeast(z, 0.0f);
        ClampCurveScalarAtLeast(magnitude, 0.0f);
        dampen = std::clamp(dampen, 0.0f, 1.0f);
    }
    // Pulls the total velocity of particles [first, end) back towards the limit.
    void Update(const ParticleSystemMainState& mainState, const ParticleSystemRuntimeState& runtimeState,
                ParticleBuffer& particles, size_t first, size_t end) const;

    MinMaxCurve x;
    MinMaxCurve y;
    MinMaxCurve z;
    MinMaxCurve magnitude;
    bool inWorldSpace = false;
    bool separateAxis = false;
    float dampen = 1.0f;
};
