#include "Game/Shell/WorldAudio.h"

#include "Kits/ClassLibrary/System/Collections/IteratorBlock.h"
#include "ScriptingAPI/Application/Time.h"
#include "ScriptingAPI/Core/YieldInstructions.h"

namespace Game
{
// clang-format off
LINTRA_CLASS(WorldAudio, "Assembly-CSharp.dll", "", "WorldAudio", KestoEngine::MonoBehaviour, lintra::kClassPublic)
LINTRA_END()
// clang-format on

namespace
{
constexpr const char* kName = "WorldAudio";

System::Collections::IteratorBlock SlideInLater(WorldAudio* self)
{
    co_yield AudioDelay(WorldAudio::kPanelSlideInDelay);
    PlayAudioEntry(self->as_soundFX, {kName, "as_soundFX"}, self->acA_panelSlideSounds, 0, {kName, "acA_panelSlideSounds"});
}
} // namespace

void WorldAudio::Start()
{
    gameManager = FindAudioSettings(kName);
    SetAudioSource(as_music, {kName, "as_music"});
    SetAudioSource(as_waterLoop, {kName, "as_waterLoop"});
    SetAudioSource(as_soundFX, {kName, "as_soundFX"});
    CheckAudioToggles();
    b_fadeInMusic = true;
}

void WorldAudio::Update()
{
    CheckAudioToggles();
    if (b_fadeInMusic)
    {
        // The water rises with the music, in the frames the music rises.
        const float rise = FadeInAudioStep(as_music, KestoEngine::Time::get_deltaTime());
        if (rise > 0.0f && as_waterLoop != nullptr)
            as_waterLoop->set_volume(as_waterLoop->get_volume() + rise);
    }
    if (as_waterLoop != nullptr && as_waterLoop->get_volume() > kWaterLoopCap)
        as_waterLoop->set_volume(kWaterLoopCap);
}

void WorldAudio::CheckAudioToggles()
{
    ApplyAudioSettings(gameManager, {as_soundFX, as_waterLoop}, as_music);
}

void WorldAudio::PlayEffect(KestoEngine::AudioClip* clip, const char* field)
{
    PlayAudioOneShot(as_soundFX, {kName, "as_soundFX"}, clip, {kName, field});
}

void WorldAudio::PlayButtonSound()
{
    PlayAudioEntry(as_soundFX, {kName, "as_soundFX"}, acA_buttonSounds, 0, {kName, "acA_buttonSounds"});
}

void WorldAudio::PlayPanelSlideIn()
{
    StartCoroutine(SlideInLater(this));
}

void WorldAudio::PlayPanelSlideOut()
{
    PlayAudioEntry(as_soundFX, {kName, "as_soundFX"}, acA_panelSlideSounds, 1, {kName, "acA_panelSlideSounds"});
}

void WorldAudio::PlayTileSelected()
{
    PlayEffect(ac_worldTileSelect, "ac_worldTileSelect");
}

void WorldAudio::PlayTileZoom()
{
    PlayEffect(ac_worldTileZoom, "ac_worldTileZoom");
}

void WorldAudio::PlayTileUpgraded()
{
    PlayEffect(ac_worldTileUpgrade, "ac_worldTileUpgrade");
}

void WorldAudio::PlayBubbleSelected()
{
    PlayEffect(ac_balloonSelect, "ac_balloonSelect");
}

void WorldAudio::PlayRankUp()
{
    PlayEffect(ac_rankUp, "ac_rankUp");
}

void WorldAudio::PlayTreePop()
{
    PlayEffect(ac_treePop, "ac_treePop");
}

void WorldAudio::PlayBirdCall()
{
    PlayEffect(ac_birdCall, "ac_birdCall");
}
} // namespace Game
