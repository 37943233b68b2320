#pragma once

#include "Modules/Particles/ParticleSystemModule.h"

#include <cstddef>

class ParticleBuffer;

// Size over a particle's normalised age.
class SizeModule : public ParticleSystemModule
{
public:
    static constexpr uint32_t kRandomConstant = 0x8D2C8431;

    SizeModule() : ParticleSystemModule(false) {}
    static const char* GetTypeString() { return "SizeModule"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferEnabled(transfer);
        transfer.Transfer(curve, "curve");
    }
    // Multiplies the render sizes of particles [from, to); a curve below 0 gives size 0.
    void Update(const ParticleBuffer& particles, float* sizes, size_t from, size_t to) const;

    MinMaxCurve curve;
};

// Size over speed mapped from `range` onto 0..1.
class SizeBySpeedModule : public ParticleSystemModule
{
public:
    static constexpr uint32_t kRandomConstant = 0xF3857F6F;

    SizeBySpeedModule() : ParticleSystemModule(false) {}
    static const char* GetTypeString() { return "SizeBySpeedModule"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferEnabled(transfer);
        transfer.Transfer(curve, "curve");
        transfer.Transfer(range, "range", kVectorNodeMetaFlags);
    }
    void CheckConsistency() { range.x = std::min(range.x, range.y - 0.001f); }
    void Update(const ParticleBuffer& particles, float* sizes, size_t from, size_t to) const;

    MinMaxCurve curve;
    Vector2f range = Vector2f(0.0f, 1.0f);
};
