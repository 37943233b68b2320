#pragma once

#include "Modules/Particles/ParticleSystemModule.h"

// Angular velocity over a particle's normalised age.
class RotationModule : public ParticleSystemModule
{
public:
    RotationModule() : ParticleSystemModule(false) {}
    static const char* GetTypeString() { return "RotationModule"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferEnabled(transfer);
        transfer.Transfer(curve, "curve");
    }

    MinMaxCurve curve;
};

// Angular velocity over speed mapped from `range` onto 0..1.
class RotationBySpeedModule : public ParticleSystemModule
{
public:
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

    MinMaxCurve curve;
    Vector2f range = Vector2f(0.0f, 1.0f);
};
