#include "Modules/Particles/RotationModules.h"

#include "Modules/Particles/MinMaxCurveIntegrals.h"
#include "Modules/Particles/ParticleBuffer.h"
#include "Modules/Particles/ParticleModuleMath.h"

#include <algorithm>

void RotationModule::Update(const ParticleSystemMainState&, const ParticleSystemRuntimeState&,
                            ParticleBuffer& particles, size_t first, size_t end) const
{
    if (!particles.GetUsesRotationalSpeed())
        return;
    if (curve.minMaxState == MinMaxCurveMode::Scalar)
    {
        for (size_t i = first; i < end; ++i)
            particles.rotationalSpeed[i] += curve.scalar;
        return;
    }
    ForEachCurveValue(
        curve, kRandomConstant, particles, first, end, [&particles](size_t i) { return NormalizedAge(particles, i); },
        [&particles](size_t i, float value) { particles.rotationalSpeed[i] += value; });
}

void RotationModule::UpdateProcedural(const ParticleSystemRuntimeState&, ParticleBuffer& particles) const
{
    const MinMaxCurveIntegrals integrals(curve);
    const size_t count = particles.GetParticleCount();
    for (size_t i = 0; i < count; ++i)
    {
        const float r = ParticleRandomValue(particles.randomSeed[i], kRandomConstant);
        particles.rotation[i] += particles.startLifetime[i] * integrals.Integral(NormalizedAge(particles, i), r);
    }
}

void RotationBySpeedModule::Update(const ParticleSystemMainState&, const ParticleSystemRuntimeState&,
                                   ParticleBuffer& particles, size_t first, size_t end) const
{
    if (!particles.GetUsesRotationalSpeed())
        return;
    if (curve.minMaxState == MinMaxCurveMode::Scalar)
    {
        for (size_t i = first; i < end; ++i)
            particles.rotationalSpeed[i] += curve.scalar;
        return;
    }
    const RangeScaleOffset map = CalculateRangeScaleOffset(range.x, range.y);
    ForEachCurveValue(
        curve, kRandomConstant, particles, first, end,
        [&particles, map](size_t i) {
            return std::clamp(ParticleSpeed(particles, i) * map.scale + map.offset, 0.0f, 1.0f);
        },
        [&particles](size_t i, float value) { particles.rotationalSpeed[i] += value; });
}
