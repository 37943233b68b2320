#include "Modules/Particles/InitialModule.h"

#include "Modules/Particles/ParticleSystemMainState.h"

void InitialModule::CheckConsistency()
{
    startLifetime.scalar = std::clamp(startLifetime.scalar, kMinStartLifetime, kMaxStartLifetime);
    startLifetime.BuildOptimizedCurves();
    ClampCurveScalarAtLeast(startSize, 0.0f);
    maxNumParticles = std::max<int32_t>(maxNumParticles, 0);
}

void InitialModule::ResetSeed(const ParticleSystemMainState& mainState)
{
    m_Random.SetSeed(mainState.randomSeed != 0 ? mainState.randomSeed : GetParticleSeed());
}
