#pragma once

#include "Modules/Particles/ParticleSystem.h"
#include "Runtime/Objects/ClassType.h"

template <>
struct ClassType<ParticleSystem::kClassID>
{
    using type = ParticleSystem;
};

// The particle classes' entries in the class registry.
void RegisterParticleClasses();
