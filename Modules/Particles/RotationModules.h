#pragma once

#include "Modules/Particles/ParticleSystemModule.h"

#include <cstddef>

class ParticleBuffer;
struct ParticleSystemMainState;
struct ParticleSystemRuntimeState;

// Angular velocity over a particle's normalised age.
class RotationModule : public ParticleSystemModule
{
public:
    static constexpr uint32_t kRandomConstant = 0x6AED452E;

    RotationModule() : ParticleSystemModule(false) {}
    static const char* GetTypeString() { return "RotationModule"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferEnabled(transfer);
        transfer.Transfer(curve, "curve");
    }
    // Adds this step's angular velocity to particles [first, end) when the buffer keeps speeds.
    void Update(const ParticleSystemMainState& mainState, const ParticleSystemRuntimeState& runtimeState,
                ParticleBuffer& particles, size_t first, size_t end) const;
    // The rotation each live particle has gained over its life so far, in closed form.
    void UpdateProcedural(const ParticleSystemRuntimeState& runtimeState, ParticleBuffer& particles) const;

    MinMaxCurve curve;
};

// Angular velocity over speed mapped from `range` onto 0..1.
class RotationBySpeedModule : public ParticleSystemModule
{
public:
    // -557535583 as the generator adds it.
    static constexpr uint32_t kRandomConstant = 0xDEC4AEA1;

    RotationBySpeedModule() : ParticleSystemModule(false) {}
    static const char* GetTypeString() { return "RotationBySpeedModule"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferEnabled(transfer);
        transfer.Transfer(curve, "curve");
        transfer.Transfer(range, "range", kVectorNodeMetaFlags);
    }
    void CheckConsistency() { range.y = std::max(range.y, range.x + 0.001f); }
    void Update(const ParticleSystemMainState& mainState, const ParticleSystemRuntimeState& runtimeState,
                ParticleBuffer& particles, size_t first, size_t end) const;

    MinMaxCurve curve;
    Vector2f range = Vector2f(0.0f, 1.0f);
};
