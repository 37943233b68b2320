#pragma once

#include "Game/Shell/GameAudio.h"
#include "Game/Shell/GameManager.h"
#include "ScriptingAPI/Core/EngineObjects.h"

// The story screens' sounds: the music fading in and the click of their buttons.
namespace Game
{
struct StoryAudio : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(StoryAudio, KestoEngine::MonoBehaviour)

    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::AudioSource*, as_music)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::AudioSource*, as_soundFX)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::AudioClip*, ac_buttonClick)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, bool, b_fadeInMusic)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, GameManager*, gameManager)

    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Start)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Update)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, CheckAudioToggles)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, PlayButtonClick)
};
} // namespace Game
