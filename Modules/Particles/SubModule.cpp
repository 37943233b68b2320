#include "Modules/Particles/SubModule.h"

#include "Modules/Particles/ParticleSystem.h"
#include "Modules/Particles/SubEmitterRecords.h"

#include <algorithm>

int SubModule::GetEmitters(int kind, ParticleSystem* (&systems)[kSubEmittersPerKind]) const
{
    if (kind < 0 || kind >= kKindCount)
        return 0;
    int count = 0;
    for (const PPtr<ParticleSystem>& reference : subEmitters[kind])
    {
        if (ParticleSystem* system = reference)
            systems[count++] = system;
    }
    return count;
}

int SubModule::GetSubEmitters(ParticleSystem* (&systems)[kMaxSubEmitters]) const
{
    int count = 0;
    for (int kind = 0; kind < kKindCount; ++kind)
    {
        ParticleSystem* ofKind[kSubEmittersPerKind];
        const int n = GetEmitters(kind, ofKind);
        for (int i = 0; i < n; ++i)
            systems[count++] = ofKind[i];
    }
    return count;
}

int SubModule::GetSubEmitterCount(int kind) const
{
    ParticleSystem* systems[kSubEmittersPerKind];
    return GetEmitters(kind, systems);
}

void SubModule::Update(ParticleSystem& system, ParticleBuffer& particles, size_t from, size_t to, float dt) const
{
    const ParticleSystemRuntimeState& state = system.GetRuntimeState();
    const int children = static_cast<int>(std::min<int64_t>(state.birthSubEmitterCount, particles.GetNumEmitAccumulators()));
    for (int i = 0; i < children; ++i)
    {
        const SubEmitterEmitInfo& info = state.birthSubEmitters[i];
        DynamicArray<float>& carried = particles.emitAccumulator[i];
        for (size_t j = from; j < to; ++j)
        {
            const float age = std::max(particles.startLifetime[j] - particles.lifetime[j] - dt, 0.0f) - info.startDelay;
            if (!(age >= 0.0f && age < info.duration))
                continue;
            ParticleEmissionState emission;
            emission.toEmitAccumulator = carried[j];
            system.TriggerSubEmitter(emission, info, particles, kBirth, i, j, age, dt, info.duration);
            carried[j] = emission.toEmitAccumulator;
        }
    }
}
