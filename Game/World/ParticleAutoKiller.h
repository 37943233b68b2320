#pragma once

#include "ScriptingAPI/Core/EngineObjects.h"
#include "ScriptingAPI/Particles/ParticleSystem.h"


// A one-shot effect that removes its object once its particle system has nothing left alive.
namespace Game
{
struct ParticleAutoKiller : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(ParticleAutoKiller, KestoEngine::MonoBehaviour)

    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::ParticleSystem*, particleSystem)

    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Start)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, LateUpdate)
};
} // namespace Game
