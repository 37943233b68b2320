#include "Game/Sample/SampleWaveConductor.h"

#include "Game/Sample/SampleLog.h"
#include "Kits/ClassLibrary/System/String.h"
#include "Kits/Lintra/LintraCast.h"
#include "Kits/Lintra/LintraStackTrace.h"
#include "ScriptingAPI/Core/Debug.h"
#include "ScriptingAPI/Core/Transform.h"

namespace Sample
{
namespace
{
const char* const kWaveName = "Sample Wave";
constexpr int32_t kReportedUpdate = 3;
} // namespace

// clang-format off
LINTRA_CLASS(WaveConductor, "Assembly-CSharp.dll", "Sample", "WaveConductor", KestoEngine::MonoBehaviour, lintra::kClassPublic)
LINTRA_END()
// clang-format on

void WaveConductor::Start()
{
    LINTRA_FRAME_AT(&WaveConductor::Start, "WaveConductor.cs", 12);
    using System::StringMembers::Format;
    waving = GetComponent<KestoEngine::Animation>();
    KestoEngine::AnimationState* wave = waving->get_Item(lintra::NewStringUTF8(kWaveName));
    wave->AddMixingTransform(get_transform());
    lintra::String* text =
        Format(lintra::NewStringUTF8("{0} playing {1}, length {2:F2}, layer {3}"), wave->get_name(),
               lintra::BoxValue(waving->IsPlaying(lintra::NewStringUTF8(kWaveName))),
               lintra::BoxValue(wave->get_length()), lintra::BoxValue(wave->get_layer()));
    KestoEngine::Debug::Log(SampleLine(this, text));
}

void WaveConductor::Update()
{
    LINTRA_FRAME_AT(&WaveConductor::Update, "WaveConductor.cs", 24);
    using System::StringMembers::Format;
    if (++updates != kReportedUpdate)
        return;
    KestoEngine::AnimationState* wave = waving->get_Item(lintra::NewStringUTF8(kWaveName));
    lintra::String* text = Format(lintra::NewStringUTF8("{0} in update {1}: weight {2:F2}, moving {3}"),
                                  wave->get_name(), lintra::BoxValue(updates), lintra::BoxValue(wave->get_weight()),
                                  lintra::BoxValue(wave->get_time() > 0.0f && waving->get_isPlaying()));
    KestoEngine::Debug::Log(SampleLine(this, text));
}

void LinkSampleWaveConductor()
{
}
} // namespace Sample
