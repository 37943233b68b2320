#include "Game/Sample/SampleEffectWatcher.h"

#include "Game/Sample/SampleLog.h"
#include "Kits/ClassLibrary/System/String.h"
#include "Kits/Lintra/LintraCast.h"
#include "Kits/Lintra/LintraStackTrace.h"
#include "ScriptingAPI/Application/Time.h"
#include "ScriptingAPI/Core/Debug.h"
#include "ScriptingAPI/Particles/ParticleSystem.h"

namespace Sample
{
// clang-format off
LINTRA_CLASS(EffectWatcher, "Assembly-CSharp.dll", "Sample", "EffectWatcher", KestoEngine::MonoBehaviour, lintra::kClassPublic)
LINTRA_END()
// clang-format on

void EffectWatcher::Start()
{
    LINTRA_FRAME_AT(&EffectWatcher::Start, "EffectWatcher.cs", 14);
    effect = GetComponent<KestoEngine::ParticleSystem>();
    effect->set_startColor(KestoEngine::Color(1.0f, 0.8f, 0.25f, 1.0f));
    effect->Play();
    LogAlive("started");
}

void EffectWatcher::Update()
{
    LINTRA_FRAME_AT(&EffectWatcher::Update, "EffectWatcher.cs", 22);
    watched += KestoEngine::Time::get_deltaTime();
    if (reported || watched < 1.0f)
        return;
    reported = true;
    LogAlive("after a second");
}

void EffectWatcher::OnApplicationQuit()
{
    LINTRA_FRAME_AT(&EffectWatcher::OnApplicationQuit, "EffectWatcher.cs", 31);
    LogAlive("at quit");
}

void EffectWatcher::LogAlive(const char* when)
{
    using System::StringMembers::Format;
    lintra::String* text = Format(lintra::NewStringUTF8("Effect {0}: alive {1}"), lintra::NewStringUTF8(when),
                                  lintra::BoxValue(effect->IsAlive()));
    KestoEngine::Debug::Log(SampleLine(this, text));
}

void LinkSampleEffectWatcher()
{
}
} // namespace Sample
