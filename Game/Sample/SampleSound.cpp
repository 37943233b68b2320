#include "Game/Sample/SampleSound.h"

#include "Game/Sample/SampleLog.h"
#include "Kits/ClassLibrary/System/String.h"
#include "Kits/Lintra/LintraCast.h"
#include "Kits/Lintra/LintraHeap.h"
#include "Kits/Lintra/LintraStackTrace.h"
#include "ScriptingAPI/Application/Input.h"
#include "ScriptingAPI/Audio/AudioSource.h"
#include "ScriptingAPI/Core/Debug.h"
#include "ScriptingAPI/Core/Resources.h"

namespace Sample
{
// clang-format off
LINTRA_CLASS(SoundPlayer, "Assembly-CSharp.dll", "Sample", "SoundPlayer", KestoEngine::MonoBehaviour, lintra::kClassPublic)
LINTRA_END()
// clang-format on

void SoundPlayer::Update()
{
    LINTRA_FRAME_AT(&SoundPlayer::Update, "SoundPlayer.cs", 14);
    ++updates;
    if (updates == 60)
        KestoEngine::Debug::Log(SampleLine(
            this, System::StringMembers::Format(lintra::NewStringUTF8("frame {0} script filter heard {1} frames a block"),
                                                lintra::BoxValue(updates),
                                                lintra::BoxValue(filteredBlocks > 0 ? filteredLength : 0))));
    using KestoEngine::Input;
    const int32_t count = Input::get_touchCount();
    for (int32_t i = 0; i < count; ++i)
    {
        if (Input::GetTouch(i).get_phase() != KestoEngine::TouchPhase::Began)
            continue;
        auto* tap = lintra::As<KestoEngine::AudioClip>(KestoEngine::Resources::Load(
            lintra::NewStringUTF8("Sounds/Tap"), KestoEngine::TypeObjectOf<KestoEngine::AudioClip>()));
        GetComponent<KestoEngine::AudioSource>()->PlayOneShot(tap);
        KestoEngine::Debug::Log(SampleLine(
            this, System::StringMembers::Format(lintra::NewStringUTF8("frame {0} tap sound {1}"), lintra::BoxValue(updates),
                                                lintra::NewStringUTF8(tap != nullptr ? "played" : "missing"))));
    }
}

void SoundPlayer::OnAudioFilterRead(lintra::ArrayOf<float>* data, int32_t channels)
{
    LINTRA_FRAME_AT(&SoundPlayer::OnAudioFilterRead, "SoundPlayer.cs", 30);
    ++filteredBlocks;
    filteredLength = channels > 0 ? static_cast<int32_t>(data->Length()) / channels : 0;
}

void LinkSampleSound()
{
}
} // namespace Sample
