// The push button: which clicks invoke it, and the pressed look a submit shows for one fade.
#include "Kits/ClassLibrary/System/LambdaDelegate.h"
#include "Runtime/Bindings/ScriptingObjectTo.h"
#include "Runtime/UI/CanvasGroup.h"
#include "ScriptingAPI/Canvas/Canvas.h"
#include "Tests/UISystem/UISystemFixture.h"
#include "UI/Controls/Button.h"
#include "UI/EventSystems/BaseEventData.h"
#include "UI/EventSystems/EventSystem.h"
#include "UI/EventSystems/ExecuteEvents.h"
#include "UI/EventSystems/PointerEventData.h"

namespace UISystemTests
{
namespace
{
using KestoEngine::GameObject;
using KestoEngine::Vector2;
using KestoEngine::EventSystems::BaseEventData;
using KestoEngine::EventSystems::EventSystem;
using KestoEngine::EventSystems::ExecuteEvents;
using KestoEngine::EventSystems::PointerEventData;
using KestoEngine::UI::Button;
using KestoEngine::UI::Selectable;

void TraceTrigger(KestoEngine::Component* owner, lintra::String* const (&)[4], lintra::String* trigger)
{
    Trace().push_back(Utf8(owner->get_gameObject()->get_name()) + " look: " + Utf8(trigger));
}

// The clicks and looks, without the graphics' own tracing.
std::vector<std::string> ButtonTrace()
{
    std::vector<std::string> kept;
    for (const std::string& line : Trace())
    {
        if (line.find("geometry") == std::string::npos)
            kept.push_back(line);
    }
    return kept;
}
} // namespace

class ButtonTest : public UISystemTest
{
protected:
    void SetUp() override
    {
        UISystemTest::SetUp();
        m_Canvas = NewCanvas("Canvas")->get_gameObject();
        m_System = NewObject("Event System")->AddComponent<EventSystem>();
        ClearTrace();
    }

    void TearDown() override
    {
        KestoEngine::UI::SelectableAnimatorTrigger() = nullptr;
        UISystemTest::TearDown();
    }

    Button* NewButton(GameObject* parent, const char* name = "Button")
    {
        auto* graphic = NewGraphic<PlainGraphic>(name, parent, Vector2(40.0f, 20.0f));
        Button* button = graphic->get_gameObject()->AddComponent<Button>();
        button->get_onClick()->AddListener(
            System::DelegateFromLambda<KestoEngine::Events::KestoAction<>>([] { Trace().push_back("click"); }));
        return button;
    }

    GameObject* m_Canvas = nullptr;
    EventSystem* m_System = nullptr;
};

// Only a left click on an interactable button outside a disabling group invokes the event;
// the event system's click reaches the button through its handler.
TEST_F(ButtonTest, OnlyALeftClickOnAnInteractableButtonInvokesIt)
{
    const struct
    {
        const char* what;
        PointerEventData::InputButton button;
        bool interactable;
        bool groupInteractable;
        bool clicked;
    } cases[] = {
        {"left", PointerEventData::InputButton::Left, true, true, true},
        {"right", PointerEventData::InputButton::Right, true, true, false},
        {"middle", PointerEventData::InputButton::Middle, true, true, false},
        {"not interactable", PointerEventData::InputButton::Left, false, true, false},
        {"in a disabling group", PointerEventData::InputButton::Left, true, false, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        GameObject* parent = NewObject("Group", m_Canvas);
        auto* group = lintra::As<KestoEngine::CanvasGroup>(parent->AddComponent(Text("CanvasGroup")));
        ScriptingObjectToCanvasGroup(group)->SetInteractable(c.groupInteractable);
        Button* button = NewButton(parent);
        button->OnCanvasGroupChanged();
        button->set_interactable(c.interactable);
        PointerEventData* pointer = PointerEventData::New(m_System);
        pointer->set_button(c.button);
        ClearTrace();
        ExecuteEvents::Execute(button->get_gameObject(), pointer, ExecuteEvents::get_pointerClickHandler());
        EXPECT_EQ(ButtonTrace(), c.clicked ? std::vector<std::string>{"click"} : std::vector<std::string>{});
    }
}

// A submit clicks, shows the pressed look, and after one fade of unscaled time the current look;
// a listener that disables the button stops both.
TEST_F(ButtonTest, ASubmitShowsThePressedLookForOneFadeUnlessAListenerDisablesTheButton)
{
    SetTimeScale(0.0f);
    StepFrame(0.02);
    StepFrame(0.02);
    KestoEngine::UI::SelectableAnimatorTrigger() = &TraceTrigger;
    Button* button = NewButton(m_Canvas);
    button->set_transition(Selectable::Transition::Animation);
    ClearTrace();
    ExecuteEvents::Execute(button->get_gameObject(), BaseEventData::New(m_System), ExecuteEvents::get_submitHandler());
    const std::vector<std::string> pressed{"click", "Button look: Pressed"};
    EXPECT_EQ(ButtonTrace(), pressed);
    StepFrame(0.05);
    StepFrame(0.06);
    EXPECT_EQ(ButtonTrace(), pressed) << "the sum reached the fade: the next frame ends it";
    StepFrame(0.02);
    EXPECT_EQ(ButtonTrace(), (std::vector<std::string>{"click", "Button look: Pressed", "Button look: Normal"}));

    Button* disabling = NewButton(m_Canvas, "Disabling");
    disabling->set_transition(Selectable::Transition::Animation);
    disabling->get_onClick()->AddListener(
        System::DelegateFromLambda<KestoEngine::Events::KestoAction<>>([disabling] { disabling->set_interactable(false); }));
    ClearTrace();
    disabling->OnSubmit(BaseEventData::New(m_System));
    StepFrame(0.2);
    EXPECT_EQ(ButtonTrace(), (std::vector<std::string>{"click", "Disabling look: Disabled"}));
}
} // namespace UISystemTests
