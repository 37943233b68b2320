#include "Game/Sample/SampleKits.h"

#include "Game/Sample/SampleLog.h"
#include "Kits/ClassLibrary/System/String.h"
#include "Kits/Json/JsonNode.h"
#include "Kits/Lintra/LintraCast.h"
#include "Kits/Lintra/LintraHeap.h"
#include "Kits/Lintra/LintraStackTrace.h"
#include "Kits/Prefs/Prefs.h"
#include "Kits/TweenKit/Tween.h"
#include "ScriptingAPI/Application/Display.h"
#include "ScriptingAPI/Core/Debug.h"
#include "ScriptingAPI/Core/Transform.h"

namespace Sample
{
// clang-format off
LINTRA_CLASS(KitsDemo, "Assembly-CSharp.dll", "Sample", "KitsDemo", KestoEngine::MonoBehaviour, lintra::kClassPublic)
LINTRA_END()
// clang-format on

namespace
{
// Named apart from the other sample scripts' helpers: the library may compile as one unit.
lintra::String* KitsText(const char* text)
{
    return lintra::NewStringUTF8(text);
}
} // namespace

void KitsDemo::Start()
{
    LINTRA_FRAME_AT(&KitsDemo::Start, "KitsDemo.cs", 14);
    using System::StringMembers::Concat;
    using System::StringMembers::Format;
    Json::JsonNode* answer = Json::JsonNode::Parse(KitsText(R"({"data":[{"permission":"publish_actions","status":"granted"}]})"));
    lintra::String* status = answer->get_Item(KitsText("data"))->get_Item(0)->get_Item(KitsText("status"))->get_Value();
    KestoEngine::Debug::Log(SampleLine(this, Concat(KitsText("permission "), status)));

    lintra::String* runsKey = KitsText("Sample.Runs");
    const int32_t runs = Kits::Prefs::GetInt(runsKey, 0) + 1;
    Kits::Prefs::SetInt(runsKey, runs);
    Kits::Prefs::Flush();
    KestoEngine::Debug::Log(SampleLine(this, Format(KitsText("run {0} saved"), lintra::BoxValue(runs))));

    // An external screen, when one is connected: its size, and a rendering size of half of it.
    lintra::ArrayOf<KestoEngine::Display*>* displays = KestoEngine::Display::get_displays();
    if (displays != nullptr && displays->Length() > 1)
    {
        KestoEngine::Display* external = displays->At(1);
        const int32_t width = external->get_systemWidth(), height = external->get_systemHeight();
        external->SetRenderingResolution(width / 2, height / 2);
        KestoEngine::Debug::Log(SampleLine(this, Format(KitsText("display 2 of {0}: {1}x{2}"),
                                                        lintra::BoxValue(displays->Length()),
                                                        lintra::BoxValue(width), lintra::BoxValue(height))));
    }

    KestoEngine::Vector3 up = get_transform()->get_position();
    startY = up.y;
    up.y += 1.0f;
    Kits::TweenConfig* config = Kits::TweenConfig::New()
                                    ->position(up)
                                    ->setEaseType(Kits::EaseType::QuadInOut)
                                    ->setIterations(2, Kits::LoopType::PingPong);
    bounce = Kits::Tween::To(this, 0.25f, config);
}

void KitsDemo::Update()
{
    LINTRA_FRAME_AT(&KitsDemo::Update, "KitsDemo.cs", 30);
    if (bounce == nullptr || reported)
        return;
    if (!rising && get_transform()->get_position().y > startY)
    {
        rising = true;
        KestoEngine::Debug::Log(SampleLine(this, "bounce rising"));
    }
    if (bounce->get_state() != Kits::TweenState::Removed)
        return;
    reported = true;
    lintra::String* where = get_transform()->get_position().ToString(KitsText("F2"));
    KestoEngine::Debug::Log(SampleLine(this, System::StringMembers::Concat(KitsText("bounce done at "), where)));
}

void LinkSampleKits()
{
}
} // namespace Sample
