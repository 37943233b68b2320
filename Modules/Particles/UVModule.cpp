#include "Modules/Particles/UVModule.h"

#include "Modules/Particles/ParticleBuffer.h"
#include "Modules/Particles/ParticleModuleMath.h"
#include "Modules/Particles/Rand.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr uint32_t kFrameRandomConstant = 0x13740583u;
constexpr uint32_t kRowRandomConstant = 0xAF502044u;
} // namespace

void UVModule::Update(const ParticleBuffer& particles, float* frames, size_t from, size_t to) const
{
    const float h = (1.0f / static_cast<float>(tilesX * tilesY)) * static_cast<float>(tilesX);
    const float fixedRow = h * std::floor(static_cast<float>(tilesY) * h * static_cast<float>(rowIndex));
    ForEachCurveValue(
        frameOverTime, kFrameRandomConstant, particles, from, to,
        [&particles](size_t i) { return std::clamp(NormalizedAge(particles, i), 0.0f, 1.0f); },
        [&](size_t i, float c) {
            const float scaled = cycles * c;
            float u = scaled - std::floor(scaled);
            // Values just below 1 must not round up to a frame past the sheet.
            u = std::isfinite(u) ? std::clamp(u, 0.0f, 0.99999994f) : 0.0f;
            if (animationType == 0)
            {
                frames[i] = u;
                return;
            }
            float s = fixedRow;
            if (randomRow)
                s = h * std::floor(static_cast<float>(tilesY) *
                                   ParticleRandomValue(particles.randomSeed[i], kRowRandomConstant));
            s = std::min(s, 1.0f - h);
            frames[i] = std::min((1.0f - u) * s + u * (s + h), 0.99999994f);
        });
}
