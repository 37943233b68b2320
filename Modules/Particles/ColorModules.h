#pragma once

#include "Modules/Particles/ParticleSystemModule.h"

// Tint over a particle's normalised age.
class ColorModule : public ParticleSystemModule
{
public:
    ColorModule() : ParticleSystemModule(false) {}
    static const char* GetTypeString() { return "ColorModule"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferEnabled(transfer);
        transfer.Transfer(gradient, "gradient");
    }

    MinMaxGradient gradient;
};

// Tint over speed mapped from `range` onto 0..1.
class ColorBySpeedModule : public ParticleSystemModule
{
public:
    ColorBySpeedModule() : ParticleSystemModule(false) {}
    static const char* GetTypeString() { return "ColorBySpeedModule"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferEnabled(transfer);
        transfer.Transfer(gradient, "gradient");
        transfer.Transfer(range, "range", kVectorNodeMetaFlags);
    }
    void CheckConsistency() { range.x = std::min(range.x, range.y - 0.001f); }

    MinMaxGradient gradient;
    Vector2f range = Vector2f(0.0f, 1.0f);
};
