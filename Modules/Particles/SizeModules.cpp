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
    ForEachCurveValue(
        curve, kRandomConstant, particles, from, to, [&particles](size_t i) { return NormalizedAge(particles, i); },
        [sizes](size_t i, float value) { sizes[i] *= std::max(value, 0.0f); });
}

void SizeBySpeedModule::Update(const ParticleBuffer& particles, float* sizes, size_t from, size_t to) const
{
    const RangeScaleOffset map = CalculateRangeScaleOffset(range.x, range.y);
    ForEachCurveValue(
        curve, kRandomConstant, particles, from, to,
        [&particles, map](size_t i) {
            return std::clamp(ParticleSpeed(particles, i) * map.scale + map.offset, 0.0f, 1.0f);
        },
        [sizes](size_t i, float value) { sizes[i] *= std::max(value, 0.0f); });
}
