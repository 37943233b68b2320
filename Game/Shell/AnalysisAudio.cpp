#include "Game/Shell/AnalysisAudio.h"

#include "ScriptingAPI/Application/Time.h"

namespace Game
{
// clang-format off
LINTRA_CLASS(AnalysisAudio, "Assembly-CSharp.dll", "", "AnalysisAudio", KestoEngine::MonoBehaviour, lintra::kClassPublic)
LINTRA_END()
// clang-format on

namespace
{
constexpr const char* kName = "AnalysisAudio";
}

void AnalysisAudio::Start()
{
    gameManager = FindAudioSettings(kName);
    SetAudioSource(as_music, {kName, "as_music"});
    CheckAudioToggles();
    b_fadeInMusic = true;
}

void AnalysisAudio::Update()
{
    CheckAudioToggles();
    if (b_fadeInMusic)
        FadeInAudioStep(as_music, KestoEngine::Time::get_deltaTime());
}

void AnalysisAudio::CheckAudioToggles()
{
    ApplyAudioSettings(gameManager, {}, as_music);
}
} // namespace Game
