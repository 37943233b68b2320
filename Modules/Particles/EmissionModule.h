#pragma once

#include "Modules/Particles/ParticleSystemModule.h"

// How many particles a system emits: a rate over time or distance, and up to four bursts.
class EmissionModule : public ParticleSystemModule
{
public:
    static constexpr int kMaxBursts = 4;

    EmissionModule() : ParticleSystemModule(true) {}

    static const char* GetTypeString() { return "EmissionModule"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferEnabled(transfer);
        transfer.Transfer(m_Type, "m_Type");
        transfer.Transfer(rate, "rate");
        static constexpr const char* kCountNames[kMaxBursts] = {"cnt0", "cnt1", "cnt2", "cnt3"};
        static constexpr const char* kTimeNames[kMaxBursts] = {"time0", "time1", "time2", "time3"};
        for (int i = 0; i < kMaxBursts; ++i)
            transfer.Transfer(burstParticleCount[i], kCountNames[i]);
        for (int i = 0; i < kMaxBursts; ++i)
            transfer.Transfer(burstTime[i], kTimeNames[i]);
        transfer.Transfer(m_BurstCount, "m_BurstCount");
        transfer.Align();
    }

    void CheckConsistency()
    {
        ClampCurveScalarAtLeast(rate, 0.0f);
        // Only four bursts exist; a larger stored count would index past them.
        m_BurstCount = std::min<uint8_t>(m_BurstCount, kMaxBursts);
        for (int i = 0; i < m_BurstCount; ++i)
            burstTime[i] = std::max(burstTime[i], 0.0f);
    }

    int32_t m_Type = 0;
    MinMaxCurve rate;
    float burstTime[kMaxBursts] = {0.0f, 0.0f, 0.0f, 0.0f};
    uint16_t burstParticleCount[kMaxBursts] = {30, 30, 30, 30};
    uint8_t m_BurstCount = 0;
};
