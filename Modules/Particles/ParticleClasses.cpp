#include "Modules/Particles/ParticleClasses.h"

#include "Runtime/Objects/ClassRegistration.h"

void RegisterParticleClasses()
{
    AddClassCallbacksOfAll<ParticleSystem, ParticleSystemRenderer>();
}
