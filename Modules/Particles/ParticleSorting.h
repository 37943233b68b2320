#pragma once

#include "Modules/Particles/ParticleRenderData.h"
#include "Runtime/Foundation/Math/Matrix4x4.h"

#include <cstddef>
#include <cstdint>

class ParticleBuffer;

// A particle's index and its 32-bit sort key; after sorting the key becomes its destination.
struct ParticleSortKey
{
    uint32_t index;
    int32_t key;
};

// Keys for sort modes 1 to 3 (distance along the matrix's view axis, age, negated age), scaled by
// 40000 and truncated toward zero; false for any other mode.
bool ComputeParticleSortKeys(ParticleSortKey* keys, const Matrix4x4f& matrix, const ParticleBuffer& particles,
                             int32_t sortMode);
// Reorders the buffer (and, with moveRenderData, the render data alongside) in place so that
// the particle at j moves to keys[j].key.
void ApplyParticleSortPermutation(ParticleSortKey* keys, size_t count, ParticleBuffer& particles,
                                  ParticleRenderData* renderData, bool moveRenderData);
// Puts the particles in the sort mode's draw order: farthest first, youngest first or oldest
// first. Sort modes outside 1 to 3 leave the order as it is.
void SortParticles(const Matrix4x4f& matrix, ParticleBuffer& particles, int32_t sortMode,
                   ParticleRenderData* renderData, bool moveRenderData);
