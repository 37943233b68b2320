#pragma once

#include "Modules/Particles/ParticleSystemModule.h"

#include <cstddef>

class ParticleBuffer;

// A gradient's key table at a 16-bit time, in integer arithmetic; fewer than two keys give opaque
// white.
ColorRGBA EvaluateGradientKeyTable(const PackedGradient& table, int time16);
// The colour of a particle gradient at a 16-bit time for a particle's random byte, from the key
// tables MinMaxGradient::BuildOptimized made.
ColorRGBA EvaluateGradientKeyTables(const MinMaxGradient& gradient, const PackedGradient& upper,
                                    const PackedGradient& lower, int time16, uint8_t randomByte);

// Tint over a particle's normalised age.
class ColorModule : public ParticleSystemModule
{
public:
    static constexpr uint32_t kRandomConstant = 0x591BC05C;

    ColorModule() : ParticleSystemModule(false) {}
    static const char* GetTypeString() { return "ColorModule"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferEnabled(transfer);
        transfer.Transfer(gradient, "gradient");
    }
    // Tints the render colours of particles [first, end); the stored colours stay as they are.
    void Update(const ParticleBuffer& particles, ColorRGBA* colors, size_t first, size_t end) const;

    MinMaxGradient gradient;
};

// Tint over speed mapped from `range` onto 0..1.
class ColorBySpeedModule : public ParticleSystemModule
{
public:
    static constexpr uint32_t kRandomConstant = 0x40EB95E4;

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
    void Update(const ParticleBuffer& particles, ColorRGBA* colors, size_t first, size_t end) const;

    MinMaxGradient gradient;
    Vector2f range = Vector2f(0.0f, 1.0f);
};
