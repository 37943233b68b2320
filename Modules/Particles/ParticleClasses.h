#pragma once

#include "Modules/Particles/EllipsoidParticleEmitter.h"
#include "Modules/Particles/MeshParticleEmitter.h"
#include "Modules/Particles/ParticleAnimator.h"
#include "Modules/Particles/ParticleEmitter.h"
#include "Modules/Particles/ParticleRenderer.h"
#include "Modules/Particles/ParticleSystem.h"
#include "Modules/Particles/ParticleSystemRenderer.h"
#include "Modules/Particles/WorldParticleCollider.h"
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

template <>
struct ClassType<ParticleEmitter::kClassID>
{
    using type = ParticleEmitter;
};

template <>
struct ClassType<EllipsoidParticleEmitter::kClassID>
{
    using type = EllipsoidParticleEmitter;
};

template <>
struct ClassType<MeshParticleEmitter::kClassID>
{
    using type = MeshParticleEmitter;
};

template <>
struct ClassType<ParticleAnimator::kClassID>
{
    using type = ParticleAnimator;
};

template <>
struct ClassType<WorldParticleCollider::kClassID>
{
    using type = WorldParticleCollider;
};

template <>
struct ClassType<ParticleRenderer::kClassID>
{
    using type = ParticleRenderer;
};

// The particle classes' entries in the class registry.
void RegisterParticleClasses();
