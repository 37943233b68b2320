// Presses, releases and clicks through the manager, the events' order and receivers, what is
// not hit, DoClick, and bindings by name, broken ones and those copied with a prefab.
#include "Tests/GuiKit/GuiKitFixture.h"

#include "Kits/GuiKit/dfLabel.h"
#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "ScriptingAPI/Core/Object.h"

#include <mutex>

using KestoEngine::Vector2;
using KestoEngine::Vector3;

namespace
{
std::vector<std::string> s_Logged;

void CaptureGuiLog(std::string& message, std::string&, std::string&, int, std::string&, int&, int, int)
{
    s_Logged.push_back(message);
}

// Collects the log while it lives.
class LogCapture
{
public:
    LogCapture()
    {
        s_Logged.clear();
        SetLogPreprocessor(&CaptureGuiLog);
    }
    ~LogCapture() { SetLogPreprocessor(&LogMessageStackTraceProvider); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    const std::vector<std::string>& Lines() const { return s_Logged; }
};

class GuiInputTest : public GuiKitTest
{
public:
    void SetUp() override
    {
        GuiKitTest::SetUp();
        manager = NewManager();
        panel = NewControl<dfPanel>("Panel", manager->get_gameObject(), Vector2(0.0f, 0.0f), Vector2(640.0f, 960.0f));
        // The button's rectangle: x from -220 to -120, y from 430 down to 390.
        button = NewControl<dfButton>("Button", panel->get_gameObject(), Vector2(100.0f, 50.0f), Vector2(100.0f, 40.0f));
        recorder = button->get_gameObject()->AddComponent<GuiEventRecorder>();
        listener = NewObject("Listener");
        listenerRecorder = listener->AddComponent<GuiEventRecorder>();
        manager->GetRenderOrder();
    }

    void Tap(Vector2 down, Vector2 up)
    {
        manager->GetRenderOrder();
        manager->Press(0, down);
        manager->Release(0, up);
    }

    static constexpr Vector2 kInside{-170.0f, 410.0f};
    static constexpr Vector2 kOutside{0.0f, 0.0f};

    dfGUIManager* manager = nullptr;
    dfPanel* panel = nullptr;
    dfButton* button = nullptr;
    GuiEventRecorder* recorder = nullptr;
    KestoEngine::GameObject* listener = nullptr;
    GuiEventRecorder* listenerRecorder = nullptr;
};
} // namespace

TEST_F(GuiInputTest, APressAndReleaseInsideDeliverDownUpClickAndTheBoundMethodOnceInOrder)
{
    Bind(button, "Click", listener, "GuiEventRecorder", "Plain");
    Tap(kInside, kInside);
    EXPECT_EQ(GuiEvents(), (std::vector<std::string>{"Button: OnMouseDown", "Button: OnMouseUp", "Button: OnClick",
                                                     "Listener: Plain()"}));
    EXPECT_EQ(recorder->lastControl, button);
    ASSERT_NE(recorder->lastArgs, nullptr);
    EXPECT_EQ(recorder->lastArgs->Source, button);
    EXPECT_EQ(recorder->lastArgs->Position, kInside);
}

TEST_F(GuiInputTest, AReleaseOutsideGivesNoClick)
{
    Bind(button, "Click", listener, "GuiEventRecorder", "Plain");
    Tap(kInside, kOutside);
    EXPECT_EQ(GuiEvents(), (std::vector<std::string>{"Button: OnMouseDown", "Button: OnMouseUp"}));
    // A press outside that ends inside presses the panel, not the button.
    GuiEvents().clear();
    Tap(kOutside, kInside);
    EXPECT_EQ(GuiEvents(), std::vector<std::string>{});
}

TEST_F(GuiInputTest, HiddenInactiveNonInteractiveAndCoveredControlsAreNotHit)
{
    struct Case
    {
        const char* what;
        void (*change)(GuiInputTest&);
        void (*undo)(GuiInputTest&);
    };
    const Case cases[] = {
        {"hidden", [](GuiInputTest& t) { t.button->Hide(); }, [](GuiInputTest& t) { t.button->Show(); }},
        {"parent hidden", [](GuiInputTest& t) { t.panel->Hide(); }, [](GuiInputTest& t) { t.panel->Show(); }},
        {"inactive", [](GuiInputTest& t) { t.button->get_gameObject()->SetActive(false); },
         [](GuiInputTest& t) { t.button->get_gameObject()->SetActive(true); }},
        {"not interactive", [](GuiInputTest& t) { t.button->set_IsInteractive(false); },
         [](GuiInputTest& t) { t.button->set_IsInteractive(true); }},
        {"covered",
         [](GuiInputTest& t) {
             dfPanel* cover =
                 t.NewControl<dfPanel>("Cover", t.panel->get_gameObject(), Vector2(90.0f, 40.0f), Vector2(200.0f, 100.0f));
             cover->set_ZOrder(1);
         },
         [](GuiInputTest&) { KestoEngine::Object::DestroyImmediate(KestoEngine::GameObject::Find(GuiText("Cover"))); }},
    };
    for (const Case& entry : cases)
    {
        entry.change(*this);
        GuiEvents().clear();
        Tap(kInside, kInside);
        EXPECT_EQ(GuiEvents(), std::vector<std::string>{}) << entry.what;
        entry.undo(*this);
    }
    // Undone, the button takes the press again.
    GuiEvents().clear();
    Tap(kInside, kInside);
    EXPECT_EQ(GuiEvents().size(), 3u);
}

TEST_F(GuiInputTest, OfTwoManagersOnlyAnActiveOneTakesInput)
{
    dfGUIManager* overlay = NewManager("Overlay Root");
    dfButton* okay = NewControl<dfButton>("Okay", overlay->get_gameObject(), Vector2(0.0f, 0.0f), Vector2(640.0f, 960.0f));
    okay->get_gameObject()->AddComponent<GuiEventRecorder>();
    for (const bool overlayActive : {true, false})
    {
        overlay->get_gameObject()->SetActive(overlayActive);
        GuiEvents().clear();
        for (dfGUIManager* each : {manager, overlay})
        {
            each->GetRenderOrder();
            each->Press(0, kInside);
            each->Release(0, kInside);
        }
        const std::vector<std::string> okayEvents = {"Okay: OnMouseDown", "Okay: OnMouseUp", "Okay: OnClick"};
        std::vector<std::string> expected = {"Button: OnMouseDown", "Button: OnMouseUp", "Button: OnClick"};
        if (overlayActive)
            expected.insert(expected.end(), okayEvents.begin(), okayEvents.end());
        EXPECT_EQ(GuiEvents(), expected) << (overlayActive ? "overlay active" : "overlay inactive");
    }
}

TEST_F(GuiInputTest, DoClickTakesTheClickPathWithoutAPointer)
{
    Bind(button, "Click", listener, "GuiEventRecorder", "Plain");
    button->DoClick();
    EXPECT_EQ(GuiEvents(), (std::vector<std::string>{"Button: OnClick", "Listener: Plain()"}));
    EXPECT_EQ(recorder->lastArgs->Source, button);
}

TEST_F(GuiInputTest, ABoundMethodWithTheEventsArgumentsReceivesThem)
{
    Bind(button, "Click", listener, "GuiEventRecorder", "Handle");
    Bind(button, "MouseDown", listener, "GuiEventRecorder", "Plain");
    Tap(kInside, kInside);
    EXPECT_EQ(GuiEvents(), (std::vector<std::string>{"Button: OnMouseDown", "Listener: Plain()", "Button: OnMouseUp",
                                                     "Button: OnClick", "Listener: Handle(control, args)"}));
    EXPECT_EQ(listenerRecorder->lastControl, button);
    ASSERT_NE(listenerRecorder->lastArgs, nullptr);
    EXPECT_EQ(listenerRecorder->lastArgs->Position, kInside);
}

TEST_F(GuiInputTest, ABrokenBindingLogsOneErrorNamingItAndDoesNothingElse)
{
    struct Case
    {
        const char* what;
        bool withTarget;
        const char* component;
        const char* method;
        const char* error;
    };
    const Case cases[] = {
        {"no target", false, "GuiEventRecorder", "Plain", "the target object is missing"},
        {"no component", true, "NoSuchScript", "Plain", "GUI binding of \"Click\" to Listener.NoSuchScript.Plain: the component is missing"},
        {"no method", true, "GuiEventRecorder", "NoSuchMethod", "GUI binding of \"Click\" to Listener.GuiEventRecorder.NoSuchMethod: the method is missing"},
    };
    for (const Case& entry : cases)
    {
        dfEventBinding* binding = Bind(button, "Click", entry.withTarget ? listener : nullptr, entry.component, entry.method);
        LogCapture log;
        GuiEvents().clear();
        Tap(kInside, kInside);
        Tap(kInside, kInside);
        EXPECT_EQ(GuiEvents().size(), 6u) << entry.what;
        ASSERT_EQ(log.Lines().size(), 1u) << entry.what;
        EXPECT_NE(log.Lines()[0].find(entry.error), std::string::npos) << log.Lines()[0];
        KestoEngine::Object::DestroyImmediate(binding);
    }
}

TEST_F(GuiInputTest, BindingsInAPrefabPointIntoTheCopy)
{
    KestoEngine::GameObject* prefab = NewObject("Popup");
    dfButton* prefabButton = NewControl<dfButton>("Ok", prefab, Vector2(0.0f, 0.0f), Vector2(100.0f, 40.0f));
    prefab->AddComponent<GuiEventRecorder>();
    Bind(prefabButton, "Click", prefab, "GuiEventRecorder", "Plain");

    auto* copy = lintra::Cast<KestoEngine::GameObject>(KestoEngine::Object::Instantiate(prefab));
    Remember(copy);
    copy->set_name(GuiText("Popup copy"));
    copy->get_transform()->SetParent(manager->get_gameObject()->get_transform(), false);
    dfButton* copied = copy->get_transform()->GetComponentInChildren<dfButton>();
    ASSERT_NE(copied, nullptr);
    ASSERT_NE(copied, prefabButton);
    dfEventBinding* binding = copied->get_gameObject()->GetComponent<dfEventBinding>();
    ASSERT_NE(binding, nullptr);
    EXPECT_EQ(binding->sourceComponent, copied);
    EXPECT_EQ(binding->targetObject, copy);

    copied->DoClick();
    EXPECT_EQ(GuiEvents(), std::vector<std::string>{"Popup copy: Plain()"});
}

TEST_F(GuiInputTest, AControlWithoutAManagerIsReportedOnce)
{
    KestoEngine::GameObject* loose = NewObject("Loose");
    dfLabel* label = loose->AddComponent<dfLabel>();
    LogCapture log;
    label->Start();
    label->Start();
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find("GUI control \"Loose\" has no dfGUIManager above it"), std::string::npos);
    // Under a manager nothing is said.
    button->Start();
    EXPECT_EQ(log.Lines().size(), 1u);
}
