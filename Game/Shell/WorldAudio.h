#pragma once

#include "Game/Shell/GameAudio.h"
#include "Game/Shell/GameManager.h"
#include "ScriptingAPI/Core/EngineObjects.h"

// The world map's sounds, on "AudioController": the music and the ambient water loop fading in
// together (the water no louder than half), and one effect for each world event.
namespace Game
{
struct WorldAudio : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(WorldAudio, KestoEngine::MonoBehaviour)

    // The water loop is ambience under the music: never above half volume.
    static constexpr float kWaterLoopCap = 0.5f;
    static constexpr float kPanelSlideInDelay = 0.5f;

    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::AudioSource*, as_music)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::AudioSource*, as_waterLoop)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::AudioSource*, as_soundFX)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, AudioClipArray, acA_buttonSounds)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, AudioClipArray, acA_panelSlideSounds)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::AudioClip*, ac_worldTileSelect)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::AudioClip*, ac_worldTileZoom)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::AudioClip*, ac_worldTileUpgrade)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::AudioClip*, ac_treePop)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::AudioClip*, ac_balloonSelect)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::AudioClip*, ac_rankUp)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::AudioClip*, ac_birdCall)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, bool, b_fadeInMusic)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, GameManager*, gameManager)

    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Start)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Update)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, CheckAudioToggles)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, PlayButtonSound)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, PlayPanelSlideIn)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, PlayPanelSlideOut)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, PlayTileSelected)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, PlayTileZoom)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, PlayTileUpgraded)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, PlayBubbleSelected)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, PlayRankUp)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, PlayTreePop)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, PlayBirdCall)

    // A one shot of that clip field on the effects source.
    void PlayEffect(KestoEngine::AudioClip* clip, const char* field);
};
} // namespace Game
