#pragma once

#include <cstdint>

// How a ParticleSystemRenderer draws each particle (its serialized m_RenderMode).
enum class ParticleRenderMode : int32_t
{
    Billboard = 0,
    Stretched = 1,
    HorizontalBillboard = 2,
    VerticalBillboard = 3,
    MeshParticles = 4,
};

// The order a ParticleSystemRenderer draws particles in (its serialized m_SortMode).
enum class ParticleSortMode : int32_t
{
    SortNone = 0,
    SortByDistance = 1,
    SortByAgeOldestOnTop = 2,
    SortByAgeYoungestOnTop = 3,
};
