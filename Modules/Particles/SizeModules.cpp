#include "Modules/Particles/SizeModules.h"

#include "Modules/Particles/ParticleBuffer.h"
#include "Modules/Particles/ParticleModuleMath.h"

#include <algorithm>

void SizeModule::Update(const ParticleBuffer& particles, float* sizes, size_t from, size_t to) const
{
    if (curve.minMaxState == MinMaxCurveMode::Scalar)
    {
        const float factor = std::max(curve.scalar, 0.0f);
        for (size_t i = from; i < to; ++i)
            sizes[i] *= factor;
        return;
    }
    for (size_t i = from; i < to; ++i)
    {
        const float r = ParticleRandomValue(particles.randomSeed[i], kRandomConstant);
        sizes[i] *= std::max(curve.Evaluate(NormalizedAge(particles, i), r), 0.0f);
    }
}

void SizeBySpeedModule::Update(const ParticleBuffer& particles, float* sizes, size_t from, size_t to) const
{
    const RangeScaleOffset map = CalculateRangeScaleOffset(range.x, range.y);
    for (size_t i = from; i < to; ++i)
    {
        const float t = std::clamp(ParticleSpeed(particles, i) * map.scale + map.offset, 0.0f, 1.0f);
        const float r = ParticleRandomValue(particles.randomSeed[i], kRandomConstant);
        sizes[i] *= std::max(curve.Evaluate(t, r), 0.0f);
    }
}
