#include "Game/Reversi/ReversiAudio.h"

#include "Game/Reversi/ReversiResourceLoader.h"
#include "Game/Reversi/ReversiSceneObjects.h"
#include "Kits/ClassLibrary/System/Collections/IteratorBlock.h"
#include "ScriptingAPI/Application/Time.h"
#include "ScriptingAPI/Core/YieldInstructions.h"

#include <algorithm>

// clang-format off
LINTRA_CLASS(ReversiAudio, "Assembly-CSharp.dll", "", "ReversiAudio", KestoEngine::MonoBehaviour, lintra::kClassPublic)
LINTRA_END()
// clang-format on

namespace
{
constexpr const char* kName = "ReversiAudio";

Game::AudioField Field(const char* name)
{
    return {kName, name};
}

System::Collections::IteratorBlock SlideAfter(ReversiAudio* self, float seconds, int32_t entry, bool explanationOnly)
{
    co_yield Game::AudioDelay(seconds);
    if (explanationOnly)
    {
        // The explanation panels sound only in the early levels, as they were when the panel came.
        const int32_t progress = self->rrl_resourceLoader != nullptr ? self->rrl_resourceLoader->GetLevelProgress() : 0;
        if (progress < ReversiAudio::kFirstExplainedLevel || progress > ReversiAudio::kLastExplainedLevel)
            co_return;
    }
    Game::PlayAudioEntry(self->as_soundFX, Field("as_soundFX"), self->acA_panelSlideSounds, entry,
                         Field("acA_panelSlideSounds"));
}
} // namespace

void ReversiAudio::Start()
{
    rrl_resourceLoader = FindSceneComponent<ReversiResourceLoader>("ResourceController", "ReversiResourceLoader");
    b_fadeInMusic = false;
    b_fadeOutMusic = false;
    f_minionVolume = b_muteMinionFX ? 0.0f : 1.0f;
    Game::SetAudioSource(as_music, Field("as_music"));
    Game::SetAudioSource(as_soundFX, Field("as_soundFX"));
    Game::SetAudioSource(as_loopingSoundFX, Field("as_loopingSoundFX"));
    Game::SetAudioSource(as_endMusic, Field("as_endMusic"));
    Game::SetAudioSource(as_musicStingSource, Field("as_musicStingSource"));
    CheckAudioToggles();
}

void ReversiAudio::Update()
{
    CheckAudioToggles();
    const float deltaTime = KestoEngine::Time::get_deltaTime();
    if (b_fadeInMusic)
        Game::FadeInAudioStep(as_music, deltaTime);
    if (b_fadeOutMusic && as_music != nullptr)
    {
        float volume = as_music->get_volume();
        if (volume > 0.0f)
        {
            volume -= kMusicFadeOutRate * deltaTime;
            as_music->set_volume(volume);
        }
        if (volume <= kMusicStopVolume)
        {
            as_music->Stop();
            if (as_endMusic != nullptr)
                as_endMusic->PlayDelayed(kEndMusicDelay);
            b_fadeOutMusic = false;
        }
    }
    // Last, so that no fade of this frame is heard.
    if (b_muteMusic)
    {
        if (as_music != nullptr)
            as_music->set_volume(0.0f);
        if (as_endMusic != nullptr)
            as_endMusic->set_volume(0.0f);
    }
}

void ReversiAudio::CheckAudioToggles()
{
    // Without the resource loader (reported in Start) the sources keep the scene's settings.
    if (rrl_resourceLoader == nullptr)
        return;
    const bool effectsMuted = !rrl_resourceLoader->GetSoundFXEnabled();
    const bool musicMuted = !rrl_resourceLoader->GetMusicEnabled();
    Game::MuteAudioSource(as_soundFX, effectsMuted);
    Game::MuteAudioSource(as_loopingSoundFX, effectsMuted);
    Game::MuteAudioSource(as_music, musicMuted);
    Game::MuteAudioSource(as_endMusic, musicMuted);
    Game::MuteAudioSource(as_musicStingSource, musicMuted);
}

void ReversiAudio::PlayMusic()
{
    if (Game::SetAudioSource(as_music, Field("as_music")) == nullptr || as_music->get_isPlaying())
        return;
    as_music->Play();
    b_fadeInMusic = true;
}

void ReversiAudio::PlayButtonSound()
{
    Game::PlayAudioEntry(as_soundFX, Field("as_soundFX"), acA_buttonSounds, 0, Field("acA_buttonSounds"));
}

void ReversiAudio::SlideLater(float seconds, int32_t entry, bool explanationOnly)
{
    StartCoroutine(SlideAfter(this, seconds, entry, explanationOnly));
}

void ReversiAudio::PlayPanelSlideIn0p5()
{
    SlideLater(0.5f, 0, false);
}

void ReversiAudio::PlayPanelSlideIn1()
{
    SlideLater(1.0f, 0, false);
}

void ReversiAudio::PlayPanelSlideIn1p5()
{
    SlideLater(1.5f, 0, false);
}

void ReversiAudio::PlayPanelSlideIn2()
{
    SlideLater(2.0f, 0, false);
}

void ReversiAudio::PlayPanelSlideOut0()
{
    Game::PlayAudioEntry(as_soundFX, Field("as_soundFX"), acA_panelSlideSounds, 1, Field("acA_panelSlideSounds"));
}

void ReversiAudio::PlayPanelSlideOut3()
{
    SlideLater(3.0f, 1, false);
}

void ReversiAudio::PlayConditionalExplanationSlideIn()
{
    SlideLater(kExplanationDelay, 0, true);
}

int32_t ReversiAudio::UpgradeEntry(int32_t numberUpgraded)
{
    if (numberUpgraded <= 3)
        return 0;
    return std::min((numberUpgraded - 2) / 2, kUpgradeEntries - 1);
}

void ReversiAudio::PlayCreature(KestoEngine::AudioClip* clip, const char* field)
{
    Game::PlayAudioOneShot(as_soundFX, Field("as_soundFX"), clip, Field(field), f_minionVolume);
}

void ReversiAudio::PlayRandomCreature(ClipArray clips, const char* field)
{
    if (clips == nullptr || clips->Length() == 0)
    {
        Game::AudioClipEntry(clips, 0, Field(field));
        return;
    }
    Game::PlayAudioEntry(as_soundFX, Field("as_soundFX"), clips, Game::DrawAudioEntry(r_generator, clips->Length()),
                         Field(field), f_minionVolume);
}

void ReversiAudio::PlayEffect(KestoEngine::AudioClip* clip, const char* field)
{
    Game::PlayAudioOneShot(as_soundFX, Field("as_soundFX"), clip, Field(field));
}

void ReversiAudio::PlayPlayerQuibSelect()
{
    PlayCreature(ac_playerQuibSelect, "ac_playerQuibSelect");
}

void ReversiAudio::PlayPlayerQuibUpgrade(int32_t numberUpgraded)
{
    Game::PlayAudioEntry(as_soundFX, Field("as_soundFX"), acA_playerQuibUpgrades, UpgradeEntry(numberUpgraded),
                         Field("acA_playerQuibUpgrades"), f_minionVolume);
}

void ReversiAudio::PlayPlayerQuibCheer()
{
    PlayRandomCreature(acA_playerQuibCheers, "acA_playerQuibCheers");
}

void ReversiAudio::PlayEnemyQuibSelect()
{
    PlayCreature(ac_enemyTileSelect, "ac_enemyTileSelect");
}

void ReversiAudio::PlayEnemyQuibUpgrade()
{
    PlayRandomCreature(acA_enemyQuibUpgrades, "acA_enemyQuibUpgrades");
}

void ReversiAudio::PlayEnemyQuibGrunt()
{
    PlayRandomCreature(acA_enemyQuibGrunts, "acA_enemyQuibGrunts");
}

void ReversiAudio::PlayPotSelectSound(int32_t type)
{
    Game::PlayAudioEntry(as_soundFX, Field("as_soundFX"), acA_potSelectSounds, type, Field("acA_potSelectSounds"));
}

void ReversiAudio::StartLoop(KestoEngine::AudioClip* clip, float delay)
{
    if (clip == nullptr || Game::SetAudioSource(as_loopingSoundFX, Field("as_loopingSoundFX")) == nullptr)
        return;
    as_loopingSoundFX->Stop();
    as_loopingSoundFX->set_clip(clip);
    // The source's own loop setting repeats it.
    as_loopingSoundFX->PlayDelayed(delay);
}

void ReversiAudio::PlayPotLoopSound(int32_t type)
{
    StartLoop(Game::AudioClipEntry(acA_potLoopSounds, type, Field("acA_potLoopSounds")), kPotLoopDelay);
}

void ReversiAudio::StopPotLoopSound()
{
    if (Game::SetAudioSource(as_loopingSoundFX, Field("as_loopingSoundFX")) != nullptr)
        as_loopingSoundFX->Stop();
}

void ReversiAudio::PlayPotUseSound(int32_t type)
{
    Game::PlayAudioEntry(as_soundFX, Field("as_soundFX"), acA_potUseSounds, type, Field("acA_potUseSounds"));
}

void ReversiAudio::PlaySplashCelebrate()
{
    PlayEffect(ac_splashCelebrate, "ac_splashCelebrate");
}

void ReversiAudio::PlayGameWinSting()
{
    Game::PlayAudioOneShot(as_musicStingSource, Field("as_musicStingSource"), ac_gameWinSting, Field("ac_gameWinSting"));
}

void ReversiAudio::PlayGameLoseSting()
{
    Game::PlayAudioOneShot(as_musicStingSource, Field("as_musicStingSource"), ac_gameLoseSting, Field("ac_gameLoseSting"));
}

void ReversiAudio::StartEndMusic()
{
    b_fadeInMusic = false;
    b_fadeOutMusic = true;
}

void ReversiAudio::PlayWinCheering()
{
    PlayEffect(ac_winCheering, "ac_winCheering");
}

void ReversiAudio::PlayRubbleLoop()
{
    StartLoop(Game::SetAudioClip(ac_rubbleLoop, Field("ac_rubbleLoop")), 0.0f);
}

void ReversiAudio::StopLoopingFX()
{
    StopPotLoopSound();
}
