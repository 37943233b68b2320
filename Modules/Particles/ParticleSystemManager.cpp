#include "Modules/Particles/ParticleSystemManager.h"

namespace
{
// A plain pointer: the manager lives from the class's start-up to its clean-up, and a program that
// ends without the clean-up keeps it reachable rather than freeing it after the memory hub is gone.
ParticleSystemManager* s_Manager = nullptr;
} // namespace

void CreateParticleSystemManager()
{
    if (s_Manager != nullptr)
        return;
    s_Manager = new ParticleSystemManager();
    s_Manager->activeSystems.Reserve(ParticleSystemManager::kInitialCapacity);
    s_Manager->jobOrder.Reserve(ParticleSystemManager::kInitialCapacity);
    s_Manager->jobBatches.Reserve(ParticleSystemManager::kInitialCapacity);
}

void DestroyParticleSystemManager()
{
    delete s_Manager;
    s_Manager = nullptr;
}

ParticleSystemManager* GetParticleSystemManager()
{
    return s_Manager;
}
