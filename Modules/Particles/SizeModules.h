#pragma once

#include "Modules/Particles/ParticleSystemModule.h"

// Size over a particle's normalised age.
class SizeModule : public ParticleSystemModule
{
public:
    SizeModule() : ParticleSystemModule(false) {}
    static const char* GetTypeString() { return "SizeModule"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferEnabled(transfer);
        transfer.Transfer(curve, "curve");
    }

    MinMaxCurve curve;
};

// Size over speed mapped from `range` onto 0..1.
class SizeBySpeedModule : public ParticleSystemModule
{
public:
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

    MinMaxCurve curve;
    Vector2f range = Vector2f(0.0f, 1.0f);
};
