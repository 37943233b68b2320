// Render plug-in delegates: hooks reach only the delegates that answer them, the array delegate
// fans them out in order and stops at a member that is not a render delegate, and life-cycle
// notifications arrive once the main display is known.
#include "Classes/KestoAppController.h"
#include "Classes/KestoDisplaySurface.h"
#include "Classes/KestoShell.h"
#include "Classes/RenderPluginDelegate.h"
#include "Kits/Host/HostApplication.h"
#include "Kits/Host/HostNotificationCenter.h"
#include "Kits/Host/HostProcessExit.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace render_plugin_delegate_tests
{
// Appends "<name> <hook>" for every hook it hears; answers the optional hooks it was given.
class RecordingDelegate : public RenderPluginDelegate
{
public:
    RecordingDelegate(std::string name, std::vector<std::string>& heard, std::set<KestoSelector> answers)
        : m_Name(std::move(name)), m_Heard(heard), m_Answers(std::move(answers))
    {
    }

    bool Answers(KestoSelector selector) const override
    {
        return RenderPluginDelegate::Answers(selector) || m_Answers.count(selector) != 0;
    }
    void MainDisplayInited(KestoDisplaySurfaceBase* surface) override
    {
        RenderPluginDelegate::MainDisplayInited(surface);
        Log("mainDisplayInited");
    }
    void OnOrientationChange(int orientation) override { Log("onOrientationChange " + std::to_string(orientation)); }
    void OnFrameResolved() override { Log("onFrameResolved"); }
    void DidBecomeActive(const HostNotification&) override { Log("didBecomeActive"); }

private:
    void Log(const std::string& hook) { m_Heard.push_back(m_Name + " " + hook); }

    std::string m_Name;
    std::vector<std::string>& m_Heard;
    std::set<KestoSelector> m_Answers;
};

// Not a render delegate: it only listens to the life cycle.
class PlainListener : public ILifeCycleListener
{
};

std::vector<int> g_Exits;
void RecordExit(int status)
{
    g_Exits.push_back(status);
}

TEST(RenderPluginDelegate, ArrayCallsOnlyTheMembersThatAnswerInOrder)
{
    std::vector<std::string> heard;
    auto answering = std::make_shared<RecordingDelegate>(
        "answering", heard, std::set<KestoSelector>{KestoSelector::OnFrameResolved, KestoSelector::OnOrientationChange});
    auto silent = std::make_shared<RecordingDelegate>("silent", heard, std::set<KestoSelector>{});
    RenderPluginArrayDelegate array;
    array.SetDelegateArray({answering, silent});

    KestoDisplaySurfaceBase surface;
    HostNotificationCenter center;
    EXPECT_TRUE(KestoSendMessage(array, KestoSelector::MainDisplayInited, KestoMessageArgument::Pointer(&surface)));
    EXPECT_TRUE(KestoSendMessage(array, KestoSelector::OnFrameResolved));
    EXPECT_TRUE(KestoSendMessage(array, KestoSelector::OnOrientationChange, KestoMessageArgument::Integer(3)));
    // The array delegate itself hears nothing of the life cycle.
    EXPECT_FALSE(KestoSendMessage(array, KestoSelector::DidBecomeActive));
    EXPECT_EQ(heard, (std::vector<std::string>{"answering mainDisplayInited", "silent mainDisplayInited",
                                               "answering onFrameResolved", "answering onOrientationChange 3"}));
    EXPECT_EQ(array.GetMainDisplaySurface(), &surface);
    EXPECT_EQ(answering->GetMainDisplaySurface(), &surface);
}

TEST(RenderPluginDelegate, AMemberThatIsNotARenderDelegateStopsTheNextHook)
{
    const HostExitFunction previous = GetHostExitFunction();
    SetHostExitFunction(RecordExit);
    g_Exits.clear();
    std::vector<std::string> heard;
    RenderPluginArrayDelegate array;
    array.SetDelegateArray({std::make_shared<PlainListener>(),
                            std::make_shared<RecordingDelegate>("after", heard, std::set<KestoSelector>{
                                                                                    KestoSelector::OnFrameResolved})});
    ConsoleCapture console;
    array.OnFrameResolved();
    SetHostExitFunction(previous);
    EXPECT_EQ(g_Exits, std::vector<int>{kKestoShellAssertionExitStatus});
    EXPECT_TRUE(console.Contains("only render delegates can be added to RenderPluginArrayDelegate"));
    EXPECT_TRUE(heard.empty());
}

// Hooks go only where a delegate is set and answers them; without one nothing is sent.
TEST(RenderPluginDelegate, TheControllersDelegateGetsOnlyTheHooksItAnswers)
{
    EXPECT_FALSE(KestoRenderDelegatePerform(KestoSelector::OnFrameResolved));
    std::vector<std::string> heard;
    {
        KestoAppController controller;
        controller.SetRenderDelegate(std::make_shared<RecordingDelegate>(
            "plug-in", heard, std::set<KestoSelector>{KestoSelector::OnOrientationChange}));
        EXPECT_FALSE(KestoRenderDelegatePerform(KestoSelector::OnFrameResolved));
        KestoRenderDelegatePerformWithArg(KestoSelector::OnOrientationChange, KestoMessageArgument::Integer(4));
    }
    EXPECT_EQ(heard, std::vector<std::string>{"plug-in onOrientationChange 4"});
}

// A listener registered on the centre hears the notifications it answers, with no object filter,
// and none after it is gone.
TEST(RenderPluginDelegate, LifeCycleListenersHearWhatTheyAnswerUntilTheyGo)
{
    HostNotificationCenter& center = KestoApplicationNotificationCenter();
    const size_t observers = center.GetObserverCount();
    std::vector<std::string> heard;
    {
        auto delegate = std::make_shared<RecordingDelegate>(
            "plug-in", heard, std::set<KestoSelector>{KestoSelector::DidBecomeActive});
        center.Post(kHostApplicationDidBecomeActiveNotification, nullptr);
        EXPECT_TRUE(heard.empty()) << "not before the main display";
        KestoDisplaySurfaceBase surface;
        delegate->MainDisplayInited(&surface);
        int poster = 0;
        center.Post(kHostApplicationDidBecomeActiveNotification, &poster);
        center.Post(kHostApplicationWillResignActiveNotification, &poster);
    }
    center.Post(kHostApplicationDidBecomeActiveNotification, nullptr);
    EXPECT_EQ(heard, (std::vector<std::string>{"plug-in mainDisplayInited", "plug-in didBecomeActive"}));
    EXPECT_EQ(center.GetObserverCount(), observers);
}
} // namespace render_plugin_delegate_tests
