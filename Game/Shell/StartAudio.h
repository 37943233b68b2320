#pragma once

#include "Game/Shell/GameAudio.h"
#include "Game/Shell/GameManager.h"
#include "ScriptingAPI/Core/EngineObjects.h"

// The start screen's sounds, on "Start Manager": the music fading in, the sting as the screen
// opens and the button sound its controls' bindings call.
namespace Game
{
struct StartAudio : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(StartAudio, KestoEngine::MonoBehaviour)

    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::AudioSource*, as_music)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::AudioSource*, as_soundFX)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, bool, b_fadeInMusic)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, AudioClipArray, acA_buttonSounds)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::AudioClip*, ac_startupSting)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, GameManager*, gameManager)

    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Start)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Update)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, CheckAudioToggles)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, PlayButtonSound)
};
} // namespace Game
