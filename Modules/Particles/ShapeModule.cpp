#include "Modules/Particles/ShapeModule.h"

#include "Modules/Particles/ParticleSystemMainState.h"

void ShapeModule::ResetSeed(const ParticleSystemMainState& mainState)
{
    m_Random.SetSeed(mainState.randomSeed != 0 ? mainState.randomSeed : GetParticleSeed());
}
