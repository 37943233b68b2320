#include "Game/Shell/StoryAudio.h"

#include "ScriptingAPI/Application/Time.h"

namespace Game
{
// clang-format off
LINTRA_CLASS(StoryAudio, "Assembly-CSharp.dll", "", "StoryAudio", KestoEngine::MonoBehaviour, lintra::kClassPublic)
LINTRA_END()
// clang-format on

namespace
{
constexpr const char* kName = "StoryAudio";
}

void StoryAudio::Start()
{
    gameManager = FindAudioSettings(kName);
    SetAudioSource(as_music, {kName, "as_music"});
    SetAudioSource(as_soundFX, {kName, "as_soundFX"});
    CheckAudioToggles();
    b_fadeInMusic = true;
}

void StoryAudio::Update()
{
    CheckAudioToggles();
    if (b_fadeInMusic)
        FadeInAudioStep(as_music, KestoEngine::Time::get_deltaTime());
}

void StoryAudio::CheckAudioToggles()
{
    ApplyAudioSettings(gameManager, {as_soundFX}, as_music);
}

void StoryAudio::PlayButtonClick()
{
    PlayAudioOneShot(as_soundFX, {kName, "as_soundFX"}, ac_buttonClick, {kName, "ac_buttonClick"});
}
} // namespace Game
