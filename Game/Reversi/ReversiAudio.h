#pragma once

#include "Game/Shell/GameAudio.h"
#include "Kits/ClassLibrary/System/Random.h"
#include "ScriptingAPI/Core/EngineObjects.h"

struct ReversiResourceLoader;

// The Reversi scene's sounds, on "AudioController": the level music with its fade and the end
// music after it, the creatures' sounds (silenced by the scene's `b_muteMinionFX`), the potions'
// select, loop and use sounds, the stings and the panels' delayed slides. The settings come from
// the resource loader and are applied to every source each frame.
struct ReversiAudio : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(ReversiAudio, KestoEngine::MonoBehaviour)

    using ClipArray = Game::AudioClipArray;

    static constexpr float kMusicFadeOutRate = 0.3f; // volume per second
    static constexpr float kMusicStopVolume = 0.1f;
    static constexpr float kEndMusicDelay = 3.0f;
    static constexpr float kPotLoopDelay = 0.5f;
    static constexpr float kExplanationDelay = 1.5f;
    // Level progress at which the explanation panels still slide in with a sound.
    static constexpr int32_t kFirstExplainedLevel = 1;
    static constexpr int32_t kLastExplainedLevel = 25;
    static constexpr int32_t kUpgradeEntries = 5;

    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, bool, b_muteMusic)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, bool, b_muteMinionFX)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, float, f_minionVolume)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::AudioSource*, as_music)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, bool, b_fadeInMusic)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, bool, b_fadeOutMusic)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::AudioSource*, as_soundFX)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::AudioSource*, as_loopingSoundFX)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::AudioSource*, as_endMusic)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::AudioSource*, as_musicStingSource)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, ClipArray, acA_buttonSounds)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, ClipArray, acA_panelSlideSounds)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::AudioClip*, ac_playerQuibSelect)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, ClipArray, acA_playerQuibUpgrades)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, ClipArray, acA_playerQuibCheers)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::AudioClip*, ac_enemyTileSelect)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, ClipArray, acA_enemyQuibUpgrades)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, ClipArray, acA_enemyQuibGrunts)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, ClipArray, acA_potSelectSounds)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, ClipArray, acA_potUseSounds)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, ClipArray, acA_potLoopSounds)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::AudioClip*, ac_splashCelebrate)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::AudioClip*, ac_gameWinSting)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::AudioClip*, ac_gameLoseSting)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::AudioClip*, ac_winCheering)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::AudioClip*, ac_rubbleLoop)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, ReversiResourceLoader*, rrl_resourceLoader)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, System::Random*, r_generator)

    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Start)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Update)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, CheckAudioToggles)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, PlayMusic)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, PlayButtonSound)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, PlayPanelSlideIn0p5)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, PlayPanelSlideIn1)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, PlayPanelSlideIn1p5)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, PlayPanelSlideIn2)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, PlayPanelSlideOut0)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, PlayPanelSlideOut3)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, PlayConditionalExplanationSlideIn)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, PlayPlayerQuibSelect)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, PlayPlayerQuibUpgrade, int32_t numberUpgraded)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, PlayPlayerQuibCheer)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, PlayEnemyQuibSelect)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, PlayEnemyQuibUpgrade)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, PlayEnemyQuibGrunt)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, PlayPotSelectSound, int32_t type)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, PlayPotLoopSound, int32_t type)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, StopPotLoopSound)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, PlayPotUseSound, int32_t type)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, PlaySplashCelebrate)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, PlayGameWinSting)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, PlayGameLoseSting)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, StartEndMusic)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, PlayWinCheering)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, PlayRubbleLoop)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, StopLoopingFX)

    // The entry of `acA_playerQuibUpgrades` for a move of that many tiles, the placed disc included.
    static int32_t UpgradeEntry(int32_t numberUpgraded);
    // The one shots the panels' bindings start with a delay: entry 0 slides in, entry 1 out.
    void SlideLater(float seconds, int32_t entry, bool explanationOnly);
    void PlayCreature(KestoEngine::AudioClip* clip, const char* field);
    void PlayRandomCreature(ClipArray clips, const char* field);
    void PlayEffect(KestoEngine::AudioClip* clip, const char* field);
    // Stops the looping source and starts `clip` on it after `delay` seconds.
    void StartLoop(KestoEngine::AudioClip* clip, float delay);
};
