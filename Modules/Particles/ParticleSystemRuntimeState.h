#pragma once

#include "Runtime/Foundation/Math/Matrix4x4.h"
#include "Runtime/Foundation/Math/Vector3.h"
#include "Runtime/Foundation/Utilities/DynamicArray.h"

#include <cstdint>

struct SubEmitterEmitInfo;
struct SubEmitterEmitRequest;
struct ParticleWindRecord;
struct ParticleCollisionPlane;

// What procedural mode remembers of one emission.
struct EmissionRecord
{
    // The cycle time at the end of the emitting step, and the time since.
    float emitTime;
    float age;
    float toEmitAccumulator;
    // Between two rate-emitted particles.
    float spacing;
    int32_t amount;
    int64_t continuousAmount;
};

// The Emission module's carried state: the spacing of the last emission's particles and the
// fraction of a particle owed to the next one.
struct ParticleEmissionState
{
    float emissionGap = 0.0f;
    float toEmitAccumulator = 0.0f;

    void Clear() { *this = ParticleEmissionState{}; }
};

// The mutable state of one system's simulation; it has no serialized fields.
struct ParticleSystemRuntimeState
{
    float accumulatedDt = 0.0f;
    float delayT = 0.0f;
    bool playing = false;
    bool needRestart = true;
    bool stopEmitting = false;
    int64_t raycastsLeft = 0;
    int64_t raycastStart = 0;
    bool isSubEmitter = false;
    bool queueSubEmits = false;
    bool supportsProcedural = true;
    bool invalidateProcedural = false;
    bool culled = false;
    double cullTime = 0.0;
    int32_t numLoops = 0;
    Matrix4x4f localToWorld;
    Matrix4x4f worldToLocal;
    Vector3f emitterVelocity = Vector3f(0.0f, 0.0f, 0.0f);
    Vector3f emitterScale = Vector3f(1.0f, 1.0f, 1.0f);
    Vector3f minAABB = Vector3f(0.0f, 0.0f, 0.0f);
    Vector3f maxAABB = Vector3f(0.0f, 0.0f, 0.0f);
    float t = 0.0f;
    // The renderer's stretching as the frame's preparation found it: the bounds add the tails of
    // stretched particles (render mode 1).
    int32_t rendererMode = 0;
    float rendererVelocityScale = 0.0f;
    float rendererLengthScale = 0.0f;

    // This frame's records, alive between the preparation and the completion of one frame.
    SubEmitterEmitInfo* birthSubEmitters = nullptr;
    int64_t birthSubEmitterCount = 0;
    SubEmitterEmitInfo* collisionSubEmitters = nullptr;
    int64_t collisionSubEmitterCount = 0;
    SubEmitterEmitInfo* deathSubEmitters = nullptr;
    int64_t deathSubEmitterCount = 0;
    ParticleWindRecord* windZones = nullptr;
    int64_t windZoneCount = 0;
    ParticleCollisionPlane* collisionPlanes = nullptr;
    int64_t collisionPlaneCount = 0;
    SubEmitterEmitRequest* subEmitQueue = nullptr;
    int32_t subEmitQueueCount = 0;
    int32_t subEmitQueueCapacity = 0;

    DynamicArray<EmissionRecord> emissionRecords;
    ParticleEmissionState emissionState;
};
