#pragma once

#include "Runtime/Foundation/Utilities/DynamicArray.h"

#include <cstdint>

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
};

// Made when the class starts up and gone at its clean-up; null outside that span.
void CreateParticleSystemManager();
void DestroyParticleSystemManager();
ParticleSystemManager* GetParticleSystemManager();
