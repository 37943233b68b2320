// KestoEngine.Display as scripts and the engine use it: the placeholder list, the engine's
// rebuild and its displays-updated call, and the screen queries through the engine's bindings.
#include "Kits/ClassLibrary/System/Delegate.h"
#include "Kits/Lintra/LintraException.h"
#include "Kits/Lintra/LintraHeap.h"
#include "Platform/iOS/ScreenManagerIPhone.h"
#include "Runtime/Mono/ScriptingBackend.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "ScriptingAPI/Application/Display.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace DisplayApiTests
{
using namespace KestoEngine;

namespace
{
std::vector<std::string> s_Heard;

// A game script listening for display changes.
struct DisplayListener : lintra::Object
{
    LINTRA_OBJECT(DisplayListener, lintra::Object)
    static void First() { s_Heard.push_back("first " + std::to_string(Display::get_displays()->Length())); }
    static void Second() { s_Heard.push_back("second"); }
};

// clang-format off
LINTRA_CLASS(DisplayListener, "Assembly-CSharp.dll", "", "DisplayListener", lintra::Object, lintra::kClassPublic)
    LINTRA_METHOD(First, lintra::kMethodPublic)
    LINTRA_METHOD(Second, lintra::kMethodPublic)
LINTRA_END()
// clang-format on

template <auto Function>
Display::DisplaysUpdatedDelegate* Listener()
{
    return System::NewDelegate<Display::DisplaysUpdatedDelegate, Function>(nullptr);
}

// The engine's calls, through the methods it looks up by name.
void EngineCall(const char* method, lintra::Array* handles = nullptr)
{
    ScriptingInvocation invocation(&lintra::ClassStorage<Display>(), method);
    if (handles != nullptr)
        invocation.AddArray(handles);
    ScriptingException exception = nullptr;
    invocation.Invoke(&exception);
    ASSERT_EQ(exception, nullptr) << method;
}

// The list as the engine builds it: an array of System.IntPtr.
lintra::ArrayOf<System::IntPtr>* Handles(std::initializer_list<intptr_t> values)
{
    ScriptingClass intPtr = ScriptingClassFromName(ScriptingGetCorlib(), "System", "IntPtr");
    auto* handles = static_cast<lintra::ArrayOf<System::IntPtr>*>(ScriptingArrayNew(intPtr, static_cast<int>(values.size())));
    int32_t i = 0;
    for (intptr_t value : values)
        handles->Elements()[i++].m_value = value;
    return handles;
}

std::vector<intptr_t> ListedHandles()
{
    std::vector<intptr_t> listed;
    lintra::ArrayOf<Display*>* displays = Display::get_displays();
    for (int32_t i = 0; i < displays->Length(); ++i)
        listed.push_back(displays->Elements()[i]->nativeDisplay);
    return listed;
}

class DisplayApiTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // Back to one main screen and no listeners, as a fresh run has.
        Display::RecreateDisplayList(Handles({0}));
        Display::onDisplaysUpdated = nullptr;
        s_Heard.clear();
    }
};

TEST_F(DisplayApiTest, ThePlaceholderStandsForTheMainScreenUntilTheEngineRebuilds)
{
    ASSERT_EQ(ListedHandles(), std::vector<intptr_t>{0});
    Display* placeholder = Display::get_main();
    ASSERT_NE(placeholder, nullptr);

    EngineCall("RecreateDisplayList", Handles({7, 9}));
    EXPECT_EQ(ListedHandles(), (std::vector<intptr_t>{7, 9}));
    EXPECT_EQ(Display::get_main(), Display::get_displays()->Elements()[0]);
    EXPECT_NE(Display::get_main(), placeholder);
    EXPECT_EQ(placeholder->nativeDisplay, 0) << "earlier displays keep their handles";
}

TEST_F(DisplayApiTest, SubscribersHearOneCallInOrderAndSeeTheNewList)
{
    EngineCall("FireDisplaysUpdated");
    EXPECT_TRUE(s_Heard.empty());

    Display::add_onDisplaysUpdated(Listener<&DisplayListener::First>());
    Display::add_onDisplaysUpdated(Listener<&DisplayListener::Second>());
    EngineCall("RecreateDisplayList", Handles({3, 4, 5}));
    EngineCall("FireDisplaysUpdated");
    EXPECT_EQ(s_Heard, (std::vector<std::string>{"first 3", "second"}));

    s_Heard.clear();
    Display::remove_onDisplaysUpdated(Listener<&DisplayListener::First>());
    Display::FireDisplaysUpdated();
    EXPECT_EQ(s_Heard, std::vector<std::string>{"second"});
}

// An empty list would leave main naming a display that is gone: the list and main stay.
TEST_F(DisplayApiTest, AnEmptyListRaisesAndKeepsTheListAndTheMainDisplay)
{
    Display::RecreateDisplayList(Handles({3, 4}));
    Display* main = Display::get_main();
    try
    {
        Display::RecreateDisplayList(Handles({}));
        ADD_FAILURE() << "nothing was raised";
    }
    catch (lintra::ManagedException& thrown)
    {
        EXPECT_EQ(lintra::ClassFullName(thrown.Get()->klass), "System.ArgumentException");
    }
    ASSERT_EQ(Display::get_displays()->Length(), 2);
    EXPECT_EQ(Display::get_main(), main);
    EXPECT_EQ(Display::get_displays()->At(0), main);
}

TEST_F(DisplayApiTest, ScreenQueriesGoThroughTheEngine)
{
    ScreenState& screen = GetScreenState();
    const ScreenState saved = screen;
    screen.systemWidth = 1136;
    screen.systemHeight = 640;
    Display* main = Display::get_main();
    EXPECT_EQ(main->get_systemWidth(), 1136);
    EXPECT_EQ(main->get_systemHeight(), 640);
    EXPECT_EQ(main->get_renderingWidth(), 1136);
    EXPECT_EQ(main->get_renderingHeight(), 640);
    EXPECT_EQ(main->get_colorBuffer().m_BufferPtr, 0);
    EXPECT_EQ(main->get_depthBuffer().m_RenderTextureInstanceID, 0);

    main->SetRenderingResolution(568, 320);
    EXPECT_TRUE(GetScreenManagerIPhone().HasPendingResolution());
    EXPECT_EQ(GetScreenManagerIPhone().GetPendingResolution().width, 568);
    main->Activate();
    main->Activate(1024, 768, 30);
    screen = saved;
}
} // namespace
} // namespace DisplayApiTests
