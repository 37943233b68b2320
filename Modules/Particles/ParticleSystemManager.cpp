#include "Modules/Particles/ParticleSystemManager.h"

#include <memory>

namespace
{
std::unique_ptr<ParticleSystemManager> s_Manager;
} // namespace

void CreateParticleSystemManager()
{
    if (s_Manager != nullptr)
        return;
    s_Manager = std::make_unique<ParticleSystemManager>();
    s_Manager->activeSystems.Reserve(ParticleSystemManager::kInitialCapacity);
}

void DestroyParticleSystemManager()
{
    s_Manager.reset();
}

ParticleSystemManager* GetParticleSystemManager()
{
    return s_Manager.get();
}
