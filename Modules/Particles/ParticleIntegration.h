#pragma once
// The per-step sweeps over a system's whole particle arrays, written four particles a step.

#include "Runtime/Foundation/Math/Vector3.h"

#include <cstddef>

class ParticleBuffer;

// One sweep over the particles from `from` on, for a system whose only module acting on live
// particles is the initial one: each particle gains `gravityStep` (when `applyGravity`), has its
// step accumulators cleared, ages by dt and is either killed (the last particle moves into its
// slot and is taken next) or moved along its velocity. Each particle gets exactly the values that
// the module pass, the ageing pass and the move pass give one after the other, with the same
// particles surviving in the same order; the arrays are walked once instead of three times.
void AgeAndMoveParticles(ParticleBuffer& particles, size_t from, float dt, const Vector3f& gravityStep,
                         bool applyGravity);

// The lowest and highest coordinates of positions[0 .. count), count at least 1, as comparing them
// one after the other with std::min and std::max from the first gives (a NaN coordinate after the
// first is passed over).
void PositionBounds(const Vector3f* positions, size_t count, Vector3f& low, Vector3f& high);
