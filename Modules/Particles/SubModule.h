#pragma once

#include "Modules/Particles/ParticleSystemModule.h"
#include "Runtime/Objects/PPtr.h"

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

    PPtr<ParticleSystem> subEmitters[3][kSubEmittersPerKind];
};
