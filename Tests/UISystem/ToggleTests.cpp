// Check boxes and radio groups: who sends what when a member switches, the last member that
// cannot switch off, and the check mark's fade.
#include "Kits/ClassLibrary/System/LambdaDelegate.h"
#include "ScriptingAPI/Canvas/Canvas.h"
#include "Tests/UISystem/UISystemFixture.h"
#include "UI/Controls/Toggle.h"
#include "UI/EventSystems/EventSystem.h"
#include "UI/EventSystems/PointerEventData.h"

#include <functional>

namespace UISystemTests
{
namespace
{
using KestoEngine::GameObject;
using KestoEngine::Vector2;
using KestoEngine::EventSystems::EventSystem;
using KestoEngine::EventSystems::PointerEventData;
using KestoEngine::UI::Toggle;
using KestoEngine::UI::ToggleGroup;

std::string RaisedMessage(const std::function<void()>& call)
{
    try
    {
        call();
    }
    catch (lintra::ManagedException& thrown)
    {
        lintra::Object* exception = thrown.Get();
        return lintra::ClassFullName(exception->klass) + ": " +
               Utf8(const_cast<lintra::String*>(lintra::ExceptionMessage(exception)));
    }
    return "";
}
} // namespace

class ToggleTest : public UISystemTest
{
protected:
    void SetUp() override
    {
        UISystemTest::SetUp();
        m_Canvas = NewCanvas("Canvas")->get_gameObject();
        m_System = NewObject("Event System")->AddComponent<EventSystem>();
        m_Group = NewObject("Group", m_Canvas)->AddComponent<ToggleGroup>();
        ClearTrace();
    }

    // A toggle with a check mark, its value changes traced as "<name>: on" or "<name>: off".
    Toggle* NewToggle(const char* name, ToggleGroup* group)
    {
        auto* graphic = NewGraphic<PlainGraphic>(name, m_Canvas, Vector2(20.0f, 20.0f));
        Toggle* toggle = graphic->get_gameObject()->AddComponent<Toggle>();
        toggle->graphic = NewGraphic<PlainGraphic>("Check", graphic->get_gameObject(), Vector2(10.0f, 10.0f));
        toggle->onValueChanged->AddListener(System::DelegateFromLambda<KestoEngine::Events::KestoAction<bool>>(
            [name](bool on) { Trace().push_back(std::string(name) + (on ? ": on" : ": off")); }));
        toggle->set_group(group);
        return toggle;
    }

    static std::vector<std::string> Values()
    {
        std::vector<std::string> kept;
        for (const std::string& line : Trace())
        {
            if (line.find(": on") != std::string::npos || line.find(": off") != std::string::npos)
                kept.push_back(line);
        }
        return kept;
    }

    void Click(Toggle* toggle)
    {
        toggle->OnPointerClick(PointerEventData::New(m_System));
    }

    GameObject* m_Canvas = nullptr;
    EventSystem* m_System = nullptr;
    ToggleGroup* m_Group = nullptr;
};

TEST_F(ToggleTest, SwitchingAMemberOnTurnsEveryOtherOffBeforeItsOwnEvent)
{
    Toggle* a = NewToggle("A", m_Group);
    Toggle* b = NewToggle("B", m_Group);
    Toggle* c = NewToggle("C", m_Group);
    a->set_isOn(true);
    // Switched on while disabled, it leaves the group alone: two members are on.
    c->set_enabled(false);
    c->set_isOn(true);
    c->set_enabled(true);
    EXPECT_TRUE(a->get_isOn());
    ClearTrace();
    Click(b);
    EXPECT_EQ(Values(), (std::vector<std::string>{"A: off", "C: off", "B: on"}));
    EXPECT_FALSE(a->get_isOn());
    EXPECT_FALSE(c->get_isOn());

    ClearTrace();
    Click(b);
    EXPECT_TRUE(b->get_isOn()) << "the last member on cannot switch off";
    EXPECT_EQ(Values(), (std::vector<std::string>{"B: on"}));

    m_Group->SetAllTogglesOff();
    EXPECT_FALSE(b->get_isOn());
    EXPECT_FALSE(m_Group->get_allowSwitchOff());

    m_Group->set_allowSwitchOff(true);
    b->set_isOn(true);
    ClearTrace();
    Click(b);
    EXPECT_FALSE(b->get_isOn());
    EXPECT_EQ(Values(), (std::vector<std::string>{"B: off"}));
    ClearTrace();
    b->Set(false, true);
    EXPECT_TRUE(Values().empty()) << "the current value sends nothing";
}

TEST_F(ToggleTest, AMemberMovedToAnotherGroupSwitchesThatGroupsOthersOff)
{
    ToggleGroup* other = NewObject("Other", m_Canvas)->AddComponent<ToggleGroup>();
    Toggle* there = NewToggle("There", other);
    there->set_isOn(true);
    Toggle* moving = NewToggle("Moving", m_Group);
    moving->set_isOn(true);
    moving->set_group(other);
    EXPECT_FALSE(there->get_isOn());
    EXPECT_FALSE(m_Group->m_Toggles->Contains(moving));
    EXPECT_TRUE(other->m_Toggles->Contains(moving));
}

TEST_F(ToggleTest, NotifyingAToggleThatIsNoMemberRaisesAndChangesNothing)
{
    Toggle* member = NewToggle("Member", m_Group);
    member->set_isOn(true);
    Toggle* stranger = NewToggle("Stranger", nullptr);
    EXPECT_EQ(RaisedMessage([&] { m_Group->NotifyToggleOn(stranger); }),
              "System.ArgumentException: Toggle Stranger (KestoEngine.UI.Toggle) is not part of ToggleGroup Group "
              "(KestoEngine.UI.ToggleGroup)");
    EXPECT_TRUE(member->get_isOn());
    EXPECT_EQ(m_Group->m_Toggles->get_Count(), 1);
}

// Fade takes 0.1 s of unscaled time; None jumps.
TEST_F(ToggleTest, TheCheckMarkFadesOrJumps)
{
    SetTimeScale(0.0f);
    for (Toggle::ToggleTransition transition : {Toggle::ToggleTransition::Fade, Toggle::ToggleTransition::None})
    {
        SCOPED_TRACE(static_cast<int>(transition));
        Toggle* toggle = NewToggle("Box", nullptr);
        toggle->toggleTransition = transition;
        StepFrame(0.02);
        StepFrame(0.02);
        auto alpha = [&] { return toggle->graphic->get_canvasRenderer()->GetColor().a; };
        EXPECT_EQ(alpha(), 0.0f);
        toggle->set_isOn(true);
        StepFrame(0.03);
        if (transition == Toggle::ToggleTransition::None)
            EXPECT_EQ(alpha(), 1.0f);
        else
        {
            EXPECT_GT(alpha(), 0.1f);
            EXPECT_LT(alpha(), 0.9f);
        }
        StepFrame(0.06);
        EXPECT_EQ(alpha(), 1.0f);
    }
}
} // namespace UISystemTests
