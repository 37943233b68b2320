#pragma once

#include <string>

// Seeds of the legacy particle reader (folder/legacy_particle_read): a first byte picking the
// ellipsoid emitter, the mesh emitter, the animator, the collider or the renderer, then the
// object's bytes as the engine writes them.
bool WriteLegacyParticleSeeds(const std::string& folder);
