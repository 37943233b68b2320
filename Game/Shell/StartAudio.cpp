#include "Game/Shell/StartAudio.h"

#include "ScriptingAPI/Application/Time.h"

namespace Game
{
// clang-format off
LINTRA_CLASS(StartAudio, "Assembly-CSharp.dll", "", "StartAudio", KestoEngine::MonoBehaviour, lintra::kClassPublic)
LINTRA_END()
// clang-format on

namespace
{
constexpr const char* kName = "StartAudio";
}

void StartAudio::Start()
{
    gameManager = FindAudioSettings(kName);
    SetAudioSource(as_music, {kName, "as_music"});
    CheckAudioToggles();
    b_fadeInMusic = true;
    PlayAudioOneShot(as_soundFX, {kName, "as_soundFX"}, ac_startupSting, {kName, "ac_startupSting"});
}

void StartAudio::Update()
{
    CheckAudioToggles();
    if (b_fadeInMusic)
        FadeInAudioStep(as_music, KestoEngine::Time::get_deltaTime());
}

void StartAudio::CheckAudioToggles()
{
    ApplyAudioSettings(gameManager, {as_soundFX}, as_music);
}

void StartAudio::PlayButtonSound()
{
    PlayAudioEntry(as_soundFX, {kName, "as_soundFX"}, acA_buttonSounds, 0, {kName, "acA_buttonSounds"});
}
} // namespace Game
