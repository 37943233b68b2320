#pragma once

#include "Game/Shell/GameAudio.h"
#include "Game/Shell/GameManager.h"
#include "ScriptingAPI/Core/EngineObjects.h"

// The slide-analysis scene's music, fading in and following the music setting.
namespace Game
{
struct AnalysisAudio : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(AnalysisAudio, KestoEngine::MonoBehaviour)

    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::AudioSource*, as_music)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, bool, b_fadeInMusic)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, GameManager*, gameManager)

    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Start)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Update)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, CheckAudioToggles)
};
} // namespace Game
