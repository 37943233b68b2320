#pragma once

#include "ScriptingAPI/Core/EngineObjects.h"

// The sample application's sound script: the audio source on its game object plays the music
// on awake; each touch that begins plays the tap effect (the resource "Sounds/Tap") once on it.
// It also listens in on the source's sound as a script filter, leaving the samples as they are,
// and says at its 60th update whether blocks have reached it.
namespace Sample
{
struct SoundPlayer : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(SoundPlayer, KestoEngine::MonoBehaviour)

    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, int32_t, updates)
    // Written on the mixer's thread, read in Update.
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, int32_t, filteredBlocks)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, int32_t, filteredLength)

    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Update)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, OnAudioFilterRead, lintra::ArrayOf<float>* data, int32_t channels)
};

void LinkSampleSound();
} // namespace Sample
