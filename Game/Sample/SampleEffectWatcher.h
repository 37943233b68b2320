#pragma once

#include "ScriptingAPI/Core/EngineObjects.h"
#include "ScriptingAPI/Particles/ParticleSystem.h"

// The sample's effect script, as the game's effect scripts use their particle systems: tints
// the effect and plays it (with the systems below it) in Start, asks whether it is alive after a
// second and when the application quits, and logs each answer.
namespace Sample
{
struct EffectWatcher : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(EffectWatcher, KestoEngine::MonoBehaviour)

    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, KestoEngine::ParticleSystem*, effect)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, float, watched)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, bool, reported)

    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Start)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Update)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, OnApplicationQuit)

    void LogAlive(const char* when);
};

// Named by RegisterSample so that this file's registrations are linked in.
void LinkSampleEffectWatcher();
} // namespace Sample
