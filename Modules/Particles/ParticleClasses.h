#pragma once

#include "Modules/Particles/ParticleSystem.h"
#include "Modules/Particles/ParticleSystemRenderer.h"
#include "Runtime/Objects/ClassType.h"

template <>
struct ClassType<ParticleSystem::kClassID>
{
    using type = ParticleSystem;
};

template <>
struct ClassType<ParticleSystemRenderer::kClassID>
{
    using type = ParticleSystemRenderer;
};

// The particle classes' entries in the class registry.
void RegisterParticleClasses();
