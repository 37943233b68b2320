#pragma once

#include "Runtime/Foundation/Math/ColorRGBA.h"
#include "Runtime/Foundation/Math/Vector3.h"
#include "Runtime/Foundation/Utilities/DynamicArray.h"

#include <cstddef>

// One particle of the older emitter, animator, collider and renderer components. Positions and
// velocities are in the simulation space: the world, or the emitter's position-and-rotation frame.
struct Particle
{
    Vector3f position;
    Vector3f velocity;
    float size;
    float rotation;
    float angularVelocity;
    // Seconds of life left; alive while above 0.
    float energy;
    float startEnergy;
    ColorRGBA color;
};

// What the emitter tells its animator, collider and renderer each frame.
struct ParticleEmitterInfo
{
    Vector3f boundsMin = Vector3f(0.0f, 0.0f, 0.0f);
    Vector3f boundsMax = Vector3f(0.0f, 0.0f, 0.0f);
    float maxEmitterParticleSize = 0.0f;
    float maxParticleSize = 0.0f;
    float maxEnergy = 0.0f;
    bool useWorldSpace = true;
    // m_Emit has been on in some frame since the emitter was last deactivated.
    bool emitEverEnabled = false;
    bool emitEnabled = false;

    void GrowBounds(const Vector3f& point)
    {
        boundsMin = Vector3f(point.x < boundsMin.x ? point.x : boundsMin.x, point.y < boundsMin.y ? point.y : boundsMin.y,
                             point.z < boundsMin.z ? point.z : boundsMin.z);
        boundsMax = Vector3f(point.x > boundsMax.x ? point.x : boundsMax.x, point.y > boundsMax.y ? point.y : boundsMax.y,
                             point.z > boundsMax.z ? point.z : boundsMax.z);
    }
};

using ParticleArray = DynamicArray<Particle, 16>;

// No emitter ever holds more.
constexpr size_t kMaxLegacyParticles = 16250;

// Removes particle i by moving the last one into its place; order is not kept.
inline void KillLegacyParticle(ParticleArray& particles, size_t i)
{
    particles[i] = particles[particles.size() - 1];
    particles.ResizeUninitialized(particles.size() - 1);
}
