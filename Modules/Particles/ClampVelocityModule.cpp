#include "Modules/Particles/VelocityModules.h"

#include "Modules/Particles/ModuleSpace.h"
#include "Modules/Particles/ParticleBuffer.h"
#include "Modules/Particles/ParticleModuleMath.h"
#include "Modules/Particles/ParticleSystemMainState.h"
#include "Modules/Particles/ParticleSystemRuntimeState.h"

#include <cmath>

namespace
{
// Slower than this a velocity has no direction left to keep.
constexpr float kMinLimitedSpeed = 0.00001f;
} // namespace

void ClampVelocityModule::Update(const ParticleSystemMainState& mainState,
                                 const ParticleSystemRuntimeState& runtimeState, ParticleBuffer& particles,
                                 size_t first, size_t end) const
{
    const float keep = 1.0f - dampen;
    const auto limited = [this, keep](float speed, float limit) {
        return speed <= limit ? speed : limit * dampen + keep * speed;
    };
    if (separateAxis)
    {
        Matrix4x4f toSimulation;
        Matrix4x4f toModule;
        const bool turn = GetModuleSimulationMatrices(!mainState.moveWithTransform, inWorldSpace,
                                                      runtimeState.localToWorld, toSimulation, toModule);
        for (size_t i = first; i < end; ++i)
        {
            const float t = NormalizedAge(particles, i);
            const ParticleRandomTriple r = ParticleRandomValues3(particles.randomSeed[i], kRandomConstant);
            const Vector3f total = particles.velocity[i] + particles.animatedVelocity[i];
            Vector3f v = turn ? toModule.MultiplyVector3(total) : total;
            const auto axis = [&limited](float value, float limit) {
                return std::copysign(limited(std::fabs(value), limit), value);
            };
            v = Vector3f(axis(v.x, x.Evaluate(t, r.x)), axis(v.y, y.Evaluate(t, r.y)), axis(v.z, z.Evaluate(t, r.z)));
            if (turn)
                v = toSimulation.MultiplyVector3(v);
            particles.velocity[i] = v - particles.animatedVelocity[i];
        }
        return;
    }
    ForEachCurveValue(
        magnitude, kRandomConstant, particles, first, end, [&particles](size_t i) { return NormalizedAge(particles, i); },
        [&particles, &limited](size_t i, float limit) {
            const Vector3f total = particles.velocity[i] + particles.animatedVelocity[i];
            const float speed = Magnitude(total);
            const Vector3f unit = speed > kMinLimitedSpeed ? total / speed : Vector3f(0.0f, 0.0f, 0.0f);
            particles.velocity[i] = unit * limited(speed, limit) - particles.animatedVelocity[i];
        });
}
