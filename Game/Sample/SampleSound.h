#pragma once

#include "ScriptingAPI/Core/EngineObjects.h"

// The sample application's sound script: the audio source on its game object plays the music
// on awake; each touch that begins plays the tap effect (the resource "Sounds/Tap") once on it.
namespace Sample
{
struct SoundPlayer : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(SoundPlayer, KestoEngine::MonoBehaviour)

    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, int32_t, updates)

    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Update)
};

void LinkSampleSound();
} // namespace Sample
