#pragma once

#include "Modules/Particles/ParticleSystemModule.h"
#include "Modules/Particles/ParticleSystemRuntimeState.h"
#include "Runtime/Foundation/Math/Vector3.h"

#include <cstdint>

// What one interval owes: every particle due, and the rate-emitted part of them (the rest are
// bursts, emitted at the interval's end).
struct EmissionCounts
{
    uint64_t total = 0;
    uint64_t rate = 0;
};

// How many particles a system emits: a rate over time or distance, and up to four bursts.
class EmissionModule : public ParticleSystemModule
{
public:
    static constexpr int kMaxBursts = 4;
    static constexpr int32_t kTypeTime = 0;
    static constexpr int32_t kTypeDistance = 1;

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

    // The particles due between two system times of a loop (`after` below `before` when the
    // interval wrapped); updates the carried fraction in `state`. Any type but distance is
    // time mode.
    EmissionCounts Emit(ParticleEmissionState& state, const Vector3f& emitterVelocity, float timeBefore,
                        float timeAfter, float dt, float duration) const;
    bool IsDistanceMode() const { return m_Type == kTypeDistance; }

    int32_t m_Type = 0;
    MinMaxCurve rate;
    float burstTime[kMaxBursts] = {0.0f, 0.0f, 0.0f, 0.0f};
    uint16_t burstParticleCount[kMaxBursts] = {30, 30, 30, 30};
    uint8_t m_BurstCount = 0;
};
