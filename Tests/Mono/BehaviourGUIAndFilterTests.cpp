// What the immediate-mode GUI, a camera's image-filter step, the audio module and the
// unloading of unused assets call on script behaviours, driven by recording callers in place of
// the modules that are not there yet.
#include "Kits/Lintra/LintraException.h"
#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Mono/ObjectGUIState.h"
#include "Runtime/Mono/ScriptBehaviourLists.h"
#include "Tests/Mono/BehaviourFixture.h"
#include "Tests/Mono/MonoManagerFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace guitests
{
using behaviourtests::Log;

struct PanelScript : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(PanelScript, KestoEngine::MonoBehaviour)
    static bool s_Throw;
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Start)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, OnGUI)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, OnRenderImage, lintra::Object* source, lintra::Object* destination)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, OnAudioFilterRead, lintra::ArrayOf<float>* data, int32_t channels)
};
bool PanelScript::s_Throw = false;

void PanelScript::Start()
{
    Log("Panel.Start");
}
void PanelScript::OnGUI()
{
    Log("Panel.OnGUI");
    if (s_Throw)
        lintra::Raise(lintra::ExceptionKind::Argument, "gui failed");
}
void PanelScript::OnRenderImage(lintra::Object* source, lintra::Object* destination)
{
    Log(source == nullptr && destination == nullptr ? "Panel.OnRenderImage null null" : "Panel.OnRenderImage objects");
}
void PanelScript::OnAudioFilterRead(lintra::ArrayOf<float>*, int32_t)
{
}

// clang-format off
LINTRA_CLASS(PanelScript, "Assembly-CSharp.dll", "", "PanelScript", KestoEngine::MonoBehaviour, lintra::kClassPublic)
LINTRA_END()
// clang-format on

// The recording GUI module, camera and audio module.
std::vector<std::string> s_Calls;
int32_t s_EventType = 0;
int s_Filters = 0;
int s_DSP = 0;

void BeginGUI(MonoBehaviour& behaviour, ObjectGUIState& state)
{
    s_Calls.push_back(&state == &behaviour.GetOrCreateGUIState() ? "begin own state" : "begin other state");
}
void EndGUI(MonoBehaviour&, bool afterException)
{
    s_Calls.push_back(afterException ? "end after exception" : "end");
}
int32_t EventType()
{
    return s_EventType;
}
void* CreateFilter(MonoBehaviour&)
{
    ++s_Filters;
    return &s_Filters;
}
void DestroyFilter(void* filter)
{
    s_Calls.push_back(filter == &s_Filters ? "filter freed" : "unknown filter freed");
}
void* FilterDSP(void* filter, bool create)
{
    if (create && s_DSP == 0)
        s_DSP = 1;
    return filter != nullptr && s_DSP != 0 ? &s_DSP : nullptr;
}
void SetBypass(void*, bool bypass)
{
    s_Calls.push_back(bypass ? "bypass on" : "bypass off");
}
std::vector<ImageFilter> s_CameraFilters;
void FilterJoined(MonoBehaviour& behaviour)
{
    s_CameraFilters.push_back(MakeScriptImageFilter(behaviour));
}
void FilterLeft(MonoBehaviour& behaviour)
{
    std::erase_if(s_CameraFilters, [&](const ImageFilter& filter) { return filter.behaviour == &behaviour; });
}
} // namespace guitests

namespace
{
using guitests::PanelScript;
using guitests::s_CameraFilters;
using guitests::s_Calls;
using guitests::s_DSP;
using guitests::s_EventType;
using guitests::s_Filters;
using Lines = std::vector<std::string>;

class BehaviourGUITest : public BehaviourTest
{
protected:
    void SetUp() override
    {
        BehaviourTest::SetUp();
        s_Calls.clear();
        s_EventType = 0;
        s_Filters = 0;
        s_DSP = 0;
        s_CameraFilters.clear();
        PanelScript::s_Throw = false;
        ScriptBehaviourSeams seams{};
        seams.beginGUIState = &guitests::BeginGUI;
        seams.endGUIState = &guitests::EndGUI;
        seams.currentGUIEventType = &guitests::EventType;
        seams.createAudioFilter = &guitests::CreateFilter;
        seams.destroyAudioFilter = &guitests::DestroyFilter;
        seams.audioFilterDSP = &guitests::FilterDSP;
        seams.setAudioDSPBypass = &guitests::SetBypass;
        seams.imageFilterJoined = &guitests::FilterJoined;
        seams.imageFilterLeft = &guitests::FilterLeft;
        SetScriptBehaviourSeams(seams);
    }
    void TearDown() override
    {
        BehaviourTest::TearDown();
        SetScriptBehaviourSeams(ScriptBehaviourSeams{});
    }
    std::vector<std::string> TakeCalls()
    {
        std::vector<std::string> calls;
        calls.swap(s_Calls);
        return calls;
    }
};
} // namespace

TEST_F(BehaviourGUITest, TheGUIPassCallsOnGUIInsideTheBehavioursOwnStateAndAnswersWhetherTheEventWasUsed)
{
    MonoBehaviour* panel = MakeScript("PanelScript");
    TakeLog();
    TakeCalls();
    ASSERT_TRUE(panel->GetGUINode().IsInList());

    // The first OnGUI runs the start methods before it.
    EXPECT_FALSE(DoGUIOnScriptBehaviours(0));
    EXPECT_EQ(TakeLog(), (Lines{"Panel.Start", "Panel.OnGUI"}));
    EXPECT_EQ(TakeCalls(), (Lines{"begin own state", "end"}));

    s_EventType = kGUIEventUsed;
    EXPECT_TRUE(DoGUIOnScriptBehaviours(0));
    EXPECT_EQ(TakeLog(), Lines{"Panel.OnGUI"});
    TakeCalls();

    // An exception the GUI does not claim is logged; the state is cleared, the event unused.
    PanelScript::s_Throw = true;
    LogEntryCapture log;
    EXPECT_FALSE(panel->DoGUI(1, 0));
    EXPECT_EQ(TakeCalls(), (Lines{"begin own state", "end after exception"}));
    const std::vector<LoggedEntry> entries = log.Entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_NE(entries[0].message.find("gui failed"), std::string::npos);
    EXPECT_EQ(entries[0].type, LogType::Exception);

    // A disabled behaviour has left the GUI list.
    panel->SetEnabled(false);
    TakeLog();
    EXPECT_FALSE(DoGUIOnScriptBehaviours(0));
    EXPECT_EQ(TakeLog(), Lines{});
}

TEST_F(BehaviourGUITest, ACamerasFilterStepRunsOnRenderImageThroughTheFilterTheScriptHandedIt)
{
    MonoBehaviour* panel = MakeScript("PanelScript");
    TakeLog();
    ASSERT_EQ(s_CameraFilters.size(), 1u);
    const ImageFilter filter = s_CameraFilters[0];
    EXPECT_EQ(filter.behaviour, panel);
    EXPECT_FALSE(filter.transformsToLDR);
    EXPECT_FALSE(filter.opaque);

    // The camera's step: source and destination render textures (none here).
    filter.render(filter.behaviour, nullptr, nullptr);
    EXPECT_EQ(TakeLog(), (Lines{"Panel.Start", "Panel.OnRenderImage null null"}));

    panel->SetEnabled(false);
    EXPECT_TRUE(s_CameraFilters.empty());
}

TEST_F(BehaviourGUITest, TheAudioFilterAndItsDSPAreMadeOnFirstUseAndBypassedWhileTheScriptIsNotRunning)
{
    MonoBehaviour* panel = MakeScript("PanelScript");
    // Joining made the filter and its DSP to switch the bypass off.
    EXPECT_EQ(s_Filters, 1);
    EXPECT_EQ(panel->GetAudioFilterDSP(), &s_DSP);
    EXPECT_EQ(panel->GetOrCreateAudioFilterDSP(), &s_DSP);
    EXPECT_EQ(s_Filters, 1) << "made once";
    panel->SetEnabled(false);
    EXPECT_EQ(TakeCalls(), (Lines{"bypass off", "bypass on"}));
    Destroy(panel);
    EXPECT_EQ(TakeCalls(), Lines{"filter freed"});

    // A script without OnAudioFilterRead gets no filter.
    MonoBehaviour* life = MakeScript("LifeScript");
    EXPECT_EQ(life->GetOrCreateAudioFilterDSP(), nullptr);
    EXPECT_EQ(s_Filters, 1);
}

TEST_F(BehaviourGUITest, PreparingAScriptComponentForUnloadCallsNothingAndKeepsItConnected)
{
    MonoBehaviour* panel = MakeScript("PanelScript");
    TakeLog();
    EXPECT_TRUE(panel->PrepareForUnload());
    EXPECT_EQ(TakeLog(), Lines{});
}
