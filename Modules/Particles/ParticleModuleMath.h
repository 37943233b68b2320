#pragma once

#include "Modules/Particles/MinMaxCurve.h"
#include "Modules/Particles/ParticleBuffer.h"
#include "Modules/Particles/Rand.h"
#include "Runtime/Foundation/Math/ColorRGBA.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

// How far through its life a particle is, 0 at birth and 1 at death. A particle born without a
// lifetime counts as at its end rather than dividing 0 by 0.
inline float NormalizedAge(const ParticleBuffer& particles, size_t i)
{
    const float start = particles.startLifetime[i];
    return start > 0.0f ? (start - particles.lifetime[i]) / start : 1.0f;
}

// c * (m + 1) >> 8 per channel: 255 leaves a channel as it is, 0 clears it.
inline ColorRGBA TintColor(ColorRGBA c, ColorRGBA m)
{
    const auto channel = [](uint8_t value, uint8_t tint) {
        return static_cast<uint8_t>((static_cast<uint32_t>(value) * (static_cast<uint32_t>(tint) + 1u)) >> 8);
    };
    return ColorRGBA(channel(c.r, m.r), channel(c.g, m.g), channel(c.b, m.b), channel(c.a, m.a));
}

// The first three draws of a particle's generator for one module, as 0..1 values.
struct ParticleRandomTriple
{
    float x;
    float y;
    float z;
};
inline ParticleRandomTriple ParticleRandomValues3(uint32_t particleSeed, uint32_t moduleConstant)
{
    Rand rand(particleSeed + moduleConstant);
    const float x = rand.GetFloat();
    const float y = rand.GetFloat();
    const float z = rand.GetFloat();
    return ParticleRandomTriple{x, y, z};
}

// The length of what moves a particle this step: its velocity plus what the modules animate.
inline float ParticleSpeed(const ParticleBuffer& particles, size_t i)
{
    return Magnitude(particles.velocity[i] + particles.animatedVelocity[i]);
}

// Calls apply(i, value) for particles [from, to) with the curve's value at time(i) and the
// particle's first random value for the module: a chunk at a time, so that a curve in its
// polynomial form is evaluated without branches, several particles per instruction.
template <class TimeOf, class Apply>
void ForEachCurveValue(const MinMaxCurve& curve, uint32_t moduleConstant, const ParticleBuffer& particles, size_t from,
                       size_t to, TimeOf time, Apply apply)
{
    constexpr size_t kChunk = 256;
    float times[kChunk];
    float values[kChunk];
    for (size_t start = from; start < to; start += kChunk)
    {
        const size_t n = std::min(kChunk, to - start);
        for (size_t k = 0; k < n; ++k)
            times[k] = time(start + k);
        curve.EvaluateParticles(times, particles.randomSeed.begin() + start, moduleConstant, values, n);
        for (size_t k = 0; k < n; ++k)
            apply(start + k, values[k]);
    }
}
