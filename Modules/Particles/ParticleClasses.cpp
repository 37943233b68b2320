#include "Modules/Particles/ParticleClasses.h"

#include "Runtime/Objects/ClassRegistration.h"

void RegisterParticleClasses()
{
    AddClassCallbacksOfAll<ParticleSystem, ParticleSystemRenderer>();
    // The older emitter, animator, collider and renderer; each base before the classes on it.
    AddClassCallbacksOfAll<ParticleEmitter, EllipsoidParticleEmitter, MeshParticleEmitter, ParticleAnimator,
                           WorldParticleCollider, ParticleRenderer>();
}
