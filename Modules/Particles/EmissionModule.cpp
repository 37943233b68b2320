#include "Modules/Particles/EmissionModule.h"

#include <algorithm>
#include <cmath>

namespace
{
// More particles than any system can hold; a rate a file sets absurdly high (or not a number)
// must not reach an undefined float-to-integer conversion.
constexpr float kMaxAmount = 2147483648.0f;
constexpr float kMinAmountForGap = 0.0001f;
constexpr float kBurstEndTolerance = 0.0001f;

float RateAt(const MinMaxCurve& rate, float normalizedTime)
{
    // The upper curve or constant: random rate modes emit at their upper bound.
    return std::max(rate.Evaluate(normalizedTime, 1.0f), 0.0f);
}
} // namespace

EmissionCounts EmissionModule::Emit(ParticleEmissionState& state, const Vector3f& emitterVelocity, float timeBefore,
                                    float timeAfter, float dt, float duration) const
{
    const float after = std::max(timeAfter, 0.0f);
    const float before = std::max(timeBefore, 0.0f);
    const bool wrapped = after < before;
    float amount;
    if (IsDistanceMode())
        amount = Magnitude(emitterVelocity) * RateAt(rate, timeAfter / duration) * dt;
    else if (wrapped)
        amount = after * RateAt(rate, after / duration) + (duration - before) * RateAt(rate, 1.0f);
    else
        amount = (after - before) * RateAt(rate, after / duration);
    if (!(amount >= 0.0f))
        amount = 0.0f;
    amount = std::min(amount, kMaxAmount);

    state.emissionGap = amount >= kMinAmountForGap ? 1.0f / amount : 1.0f;
    const float owed = amount + state.toEmitAccumulator;
    const uint64_t whole = static_cast<uint64_t>(owed);
    state.toEmitAccumulator = owed - static_cast<float>(whole);

    EmissionCounts counts;
    counts.rate = whole;
    counts.total = whole;
    if (IsDistanceMode())
        return counts;
    const int bursts = std::min<int>(m_BurstCount, kMaxBursts);
    for (int i = 0; i < bursts; ++i)
    {
        const float time = burstTime[i];
        const bool due = wrapped ? (time >= 0.0f && time < after) ||
                                       (time >= before && time < duration + kBurstEndTolerance)
                                 : time >= before && time < after;
        if (due)
            counts.total += burstParticleCount[i];
    }
    return counts;
}
