#pragma once

#include "Modules/Particles/ParticleSystemModule.h"
#include "Runtime/Objects/PPtr.h"

class ParticleBuffer;
class ParticleSystem;

// Other systems that emit at a particle's birth, collision or death.
class SubModule : public ParticleSystemModule
{
public:
    enum Kind
    {
        kBirth = 0,
        kCollision = 1,
        kDeath = 2,
    };
    static constexpr int kSubEmittersPerKind = 2;

    SubModule() : ParticleSystemModule(false) {}
    static const char* GetTypeString() { return "SubModule"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferEnabled(transfer);
        transfer.Transfer(subEmitters[kBirth][0], "subEmitterBirth");
        transfer.Transfer(subEmitters[kBirth][1], "subEmitterBirth1");
        transfer.Transfer(subEmitters[kCollision][0], "subEmitterCollision");
        transfer.Transfer(subEmitters[kCollision][1], "subEmitterCollision1");
        transfer.Transfer(subEmitters[kDeath][0], "subEmitterDeath");
        transfer.Transfer(subEmitters[kDeath][1], "subEmitterDeath1");
    }

    static constexpr int kKindCount = 3;
    static constexpr int kMaxSubEmitters = kKindCount * kSubEmittersPerKind;

    // Birth children first, then collision, then death, missing references skipped.
    int GetSubEmitters(ParticleSystem* (&systems)[kMaxSubEmitters]) const;
    // The children of one kind in field order, missing references skipped.
    int GetEmitters(int kind, ParticleSystem* (&systems)[kSubEmittersPerKind]) const;
    int GetBirthEmitters(ParticleSystem* (&systems)[kSubEmittersPerKind]) const { return GetEmitters(kBirth, systems); }
    int GetCollisionEmitters(ParticleSystem* (&systems)[kSubEmittersPerKind]) const
    {
        return GetEmitters(kCollision, systems);
    }
    int GetDeathEmitters(ParticleSystem* (&systems)[kSubEmittersPerKind]) const { return GetEmitters(kDeath, systems); }
    int GetSubEmitterCount(int kind) const;
    // Birth emission of particles [from, to) over a step of dt: each birth child emits while a
    // particle's age lies within the child's delay and duration.
    void Update(ParticleSystem& system, ParticleBuffer& particles, size_t from, size_t to, float dt) const;

    PPtr<ParticleSystem> subEmitters[kKindCount][kSubEmittersPerKind];
};
