#include "Game/Sample/SampleBurstPlayer.h"

#include "Game/Sample/SampleLog.h"
#include "Kits/ClassLibrary/System/String.h"
#include "Kits/Lintra/LintraCast.h"
#include "Kits/Lintra/LintraStackTrace.h"
#include "ScriptingAPI/Application/Time.h"
#include "ScriptingAPI/Core/Debug.h"
#include "ScriptingAPI/Core/Object.h"

namespace Sample
{
// clang-format off
LINTRA_CLASS(BurstPlayer, "Assembly-CSharp.dll", "Sample", "BurstPlayer", KestoEngine::MonoBehaviour, lintra::kClassPublic)
LINTRA_END()
// clang-format on

void BurstPlayer::Start()
{
    LINTRA_FRAME_AT(&BurstPlayer::Start, "BurstPlayer.cs", 12);
    burst = GetComponent<KestoEngine::ParticleSystem>();
    burst->Play();
    KestoEngine::Debug::Log(SampleLine(this, lintra::NewStringUTF8("Burst played")));
}

void BurstPlayer::Update()
{
    LINTRA_FRAME_AT(&BurstPlayer::Update, "BurstPlayer.cs", 19);
    if (finished || burst->IsAlive())
        return;
    finished = true;
    using System::StringMembers::Format;
    lintra::String* text = Format(lintra::NewStringUTF8("Burst over after {0:F2} s, destroyed"),
                                  lintra::BoxValue(KestoEngine::Time::get_timeSinceLevelLoad()));
    KestoEngine::Debug::Log(SampleLine(this, text));
    KestoEngine::Object::Destroy(get_gameObject());
}

void LinkSampleBurstPlayer()
{
}
} // namespace Sample
