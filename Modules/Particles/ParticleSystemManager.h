#pragma once

#include "Runtime/Foundation/Utilities/DynamicArray.h"

#include <cstdint>

class JobScheduler;
class ParticleSystem;

// The systems simulated each frame, appended at the end; a removal moves the last one into the
// freed slot.
struct ParticleSystemManager
{
    static constexpr size_t kInitialCapacity = 32;

    DynamicArray<ParticleSystem*> activeSystems;
    int32_t raycastJobGroup = 0;
    int32_t otherJobGroup = 0;
    bool jobsRunning = false;
    // Null: the engine's scheduler (the frame simulates on the main thread when there is none).
    // Benchmarks set one of their own to compare worker counts.
    JobScheduler* jobScheduler = nullptr;
    // Told on the thread of each system's job, before it simulates; for tests.
    void (*jobObserver)(ParticleSystem& system) = nullptr;
};

// Made when the class starts up and gone at its clean-up; null outside that span.
void CreateParticleSystemManager();
void DestroyParticleSystemManager();
ParticleSystemManager* GetParticleSystemManager();
