#pragma once

#include "ScriptingAPI/Core/EngineObjects.h"
#include "ScriptingAPI/Particles/ParticleSystem.h"

// The sample's one-shot effect script, as the game plays its explosions: plays the burst in
// Start and, once the burst answers that it is no longer alive, destroys its game object and
// logs that it did.
namespace Sample
{
struct BurstPlayer : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(BurstPlayer, KestoEngine::MonoBehaviour)

    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, KestoEngine::ParticleSystem*, burst)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, bool, finished)

    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Start)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Update)
};

// Named by RegisterSample so that this file's registrations are linked in.
void LinkSampleBurstPlayer();
} // namespace Sample
