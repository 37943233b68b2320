#pragma once

#include "Modules/Particles/EmissionModule.h"
#include "Runtime/Foundation/Math/Vector3.h"

#include <cstdint>

class ParticleSystem;

// One child system's emission settings for this frame, so that a trigger can count its particles
// without touching the child.
struct alignas(16) SubEmitterEmitInfo
{
    EmissionModule emission;
    float startDelay = 0.0f;
    // The child's cycle, or the largest float when it loops.
    float duration = 0.0f;
    ParticleSystem* system = nullptr;
};

// A trigger a parent simulated on a worker hands to the main thread.
struct SubEmitterEmitRequest
{
    float emissionGap;
    float toEmitAccumulator;
    Vector3f position;
    Vector3f velocity;
    int32_t type;
    int32_t index;
    int32_t amount;
    int32_t continuousAmount;
    float dt;
    float t;
    // Time since the trigger: the child catches it up when it receives the request.
    float age;
};
static_assert(sizeof(SubEmitterEmitRequest) == 60);

constexpr int32_t kMaxSubEmitQueueSize = 1024;
// Collisions and deaths fire a child's bursts at its time 0 and the rate's share of this step,
// over an emission length of 1.
constexpr float kInstantSubEmitStep = 1e-4f;
