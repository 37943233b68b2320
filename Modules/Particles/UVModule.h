#pragma once

#include "Modules/Particles/ParticleSystemModule.h"

#include <cmath>

class ParticleBuffer;

// Texture-sheet animation: which tile of a sheet a particle shows over its life.
class UVModule : public ParticleSystemModule
{
public:
    UVModule() : ParticleSystemModule(false) {}
    static const char* GetTypeString() { return "UVModule"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferEnabled(transfer);
        transfer.Transfer(frameOverTime, "frameOverTime");
        transfer.Transfer(tilesX, "tilesX");
        transfer.Transfer(tilesY, "tilesY");
        transfer.Transfer(animationType, "animationType");
        transfer.Transfer(rowIndex, "rowIndex");
        transfer.Transfer(cycles, "cycles");
        transfer.Transfer(randomRow, "randomRow");
        transfer.Align();
    }

    void CheckConsistency()
    {
        animationType = std::clamp<int32_t>(animationType, 0, 1);
        tilesX = std::max<int32_t>(tilesX, 1);
        tilesY = std::max<int32_t>(tilesY, 1);
        // Not a number counts as one cycle, so the truncation below stays defined.
        cycles = std::isnan(cycles) ? 1.0f : std::max(std::trunc(cycles), 1.0f);
        rowIndex = tilesY < 2 ? 0 : std::clamp<int32_t>(rowIndex, 0, tilesY - 1);
        frameOverTime.scalar = std::clamp(frameOverTime.scalar, 0.0f, 1.0f);
        frameOverTime.BuildOptimizedCurves();
    }

    // Frame values in [0, 1) for particles [from, to): the tile (times the tile count) each shows.
    void Update(const ParticleBuffer& particles, float* frames, size_t from, size_t to) const;

    MinMaxCurve frameOverTime;
    int32_t tilesX = 1;
    int32_t tilesY = 1;
    int32_t animationType = 0;
    int32_t rowIndex = 0;
    float cycles = 1.0f;
    bool randomRow = true;
};
