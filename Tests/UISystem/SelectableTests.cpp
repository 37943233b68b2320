// Interactive controls: the look each pointer and selection state gives, the interactable flags
// of the canvas groups above a control, and the neighbour navigation finds.
#include "Runtime/Bindings/ScriptingObjectTo.h"
#include "Runtime/UI/CanvasGroup.h"
#include "ScriptingAPI/Canvas/Canvas.h"
#include "Tests/UISystem/UISystemFixture.h"
#include "UI/Controls/Selectable.h"
#include "UI/Controls/SelectableTypes.h"
#include "UI/EventSystems/BaseEventData.h"
#include "UI/EventSystems/EventSystem.h"
#include "UI/EventSystems/PointerEventData.h"

namespace UISystemTests
{
namespace
{
using KestoEngine::Color;
using KestoEngine::GameObject;
using KestoEngine::Vector2;
using KestoEngine::Vector3;
using KestoEngine::EventSystems::AxisEventData;
using KestoEngine::EventSystems::EventSystem;
using KestoEngine::EventSystems::MoveDirection;
using KestoEngine::EventSystems::PointerEventData;
using KestoEngine::UI::Navigation;
using KestoEngine::UI::Selectable;

constexpr float kByte = 1.0f / 255.0f;

std::vector<std::string>& AnimatorCalls()
{
    static std::vector<std::string> s_Calls;
    return s_Calls;
}

void RecordTriggers(KestoEngine::Component*, lintra::String* const (&resets)[4], lintra::String* trigger)
{
    std::string call;
    for (lintra::String* reset : resets)
        call += "-" + Utf8(reset) + " ";
    AnimatorCalls().push_back(call + "+" + Utf8(trigger));
}
} // namespace

class SelectableTest : public UISystemTest
{
protected:
    void SetUp() override
    {
        UISystemTest::SetUp();
        m_Canvas = NewCanvas("Canvas")->get_gameObject();
        m_System = NewObject("Event System")->AddComponent<EventSystem>();
        AnimatorCalls().clear();
    }

    void TearDown() override
    {
        KestoEngine::UI::SelectableAnimatorTrigger() = nullptr;
        UISystemTest::TearDown();
    }

    // A control on a plain graphic, `size` big, centred at `position`.
    Selectable* NewControl(const char* name, Vector2 position = Vector2(0.0f, 0.0f), Vector2 size = Vector2(20.0f, 20.0f),
                           GameObject* parent = nullptr)
    {
        auto* graphic = NewGraphic<PlainGraphic>(name, parent != nullptr ? parent : m_Canvas, size);
        graphic->get_rectTransform()->set_anchoredPosition(position);
        return graphic->get_gameObject()->AddComponent<Selectable>();
    }

    static Color Tint(Selectable* control)
    {
        return control->get_targetGraphic()->get_canvasRenderer()->GetColor();
    }

    PointerEventData* Pointer()
    {
        return PointerEventData::New(m_System);
    }

    GameObject* m_Canvas = nullptr;
    EventSystem* m_System = nullptr;
};

// Each state fades the graphic to its colour of the default block in one fade time, on the
// unscaled clock; the multiplier scales all four channels.
TEST_F(SelectableTest, EachStateFadesTheTargetGraphicToItsColour)
{
    const struct
    {
        const char* what;
        bool enter;
        bool press;
        bool disable;
        float multiplier;
        Color expected;
    } cases[] = {
        {"entered", true, false, false, 1.0f, Color(245 * kByte, 245 * kByte, 245 * kByte, 1.0f)},
        {"pressed", true, true, false, 1.0f, Color(200 * kByte, 200 * kByte, 200 * kByte, 1.0f)},
        {"disabled", false, false, true, 1.0f, Color(200 * kByte, 200 * kByte, 200 * kByte, 128 * kByte)},
        {"disabled, doubled", false, false, true, 2.0f, Color(400 * kByte, 400 * kByte, 400 * kByte, 256 * kByte)},
    };
    SetTimeScale(0.0f);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        Selectable* control = NewControl(c.what);
        KestoEngine::UI::ColorBlock colours = control->get_colors();
        colours.set_colorMultiplier(c.multiplier);
        control->set_colors(colours);
        StepFrame();
        StepFrame();
        EXPECT_EQ(Tint(control).r, c.multiplier) << "the normal look";
        // The fade takes its first step from the last frame's unscaled time as it starts.
        StepFrame(0.02);
        StepFrame(0.02);
        PointerEventData* pointer = Pointer();
        if (c.enter)
            control->OnPointerEnter(pointer);
        if (c.press)
            control->OnPointerDown(pointer);
        if (c.disable)
            control->set_interactable(false);
        StepFrame(0.03);
        EXPECT_GT(Tint(control).r, c.expected.r + 0.001f) << "half way through the fade";
        StepFrame(0.05);
        const Color tint = Tint(control);
        EXPECT_NEAR(tint.r, c.expected.r, 1e-4f);
        EXPECT_NEAR(tint.g, c.expected.g, 1e-4f);
        EXPECT_NEAR(tint.a, c.expected.a, 1e-4f);
        if (c.disable)
        {
            EXPECT_EQ(control->get_currentSelectionState(), Selectable::SelectionState::Normal) << "disabled is never stored";
        }
    }
}

// The animation transition resets the four triggers, normal first, then sets the state's one;
// a setter that stores the same value runs nothing.
TEST_F(SelectableTest, TheAnimationTransitionResetsAllTriggersAndSetsOneOnlyOnARealChange)
{
    Selectable* control = NewControl("Animated");
    control->set_transition(Selectable::Transition::Animation);
    EXPECT_TRUE(AnimatorCalls().empty()) << "without an animator the transition does nothing";
    KestoEngine::UI::SelectableAnimatorTrigger() = &RecordTriggers;

    control->set_interactable(true);
    EXPECT_TRUE(AnimatorCalls().empty());
    control->set_interactable(false);
    control->set_interactable(false);
    control->set_interactable(true);
    EXPECT_EQ(AnimatorCalls(), (std::vector<std::string>{"-Normal -Pressed -Highlighted -Disabled +Disabled",
                                                         "-Normal -Pressed -Highlighted -Disabled +Normal"}));
}

// The walk from the control up stops at the first object whose groups say stop: one that is not
// interactable, or one that ignores its parents.
TEST_F(SelectableTest, CanvasGroupsAboveDisableTheControlUntilOneIgnoresItsParents)
{
    const struct
    {
        const char* what;
        bool grandparentInteractable;
        bool parentIgnores;
        bool ownGroup; // a group on the control: not interactable, ignores parents
        bool interactable;
    } cases[] = {
        {"grandparent off", false, false, false, false},
        {"grandparent off, parent ignores", false, true, false, true},
        {"own group off", true, true, true, false},
        {"all on", true, false, false, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        GameObject* grandparent = NewObject("Grandparent", m_Canvas);
        GameObject* parent = NewObject("Parent", grandparent);
        auto group = [](GameObject* object) {
            return ScriptingObjectToCanvasGroup(lintra::As<KestoEngine::CanvasGroup>(object->AddComponent(Text("CanvasGroup"))));
        };
        group(grandparent)->SetInteractable(c.grandparentInteractable);
        group(parent)->SetIgnoreParentGroups(c.parentIgnores);
        Selectable* control = NewControl("Control", Vector2(0.0f, 0.0f), Vector2(20.0f, 20.0f), parent);
        if (c.ownGroup)
        {
            auto* own = group(control->get_gameObject());
            own->SetInteractable(false);
            own->SetIgnoreParentGroups(true);
        }
        control->OnCanvasGroupChanged();
        EXPECT_EQ(control->IsInteractable(), c.interactable);
    }
}

// The engine tells the control when a group above changes: enabling a group that is not
// interactable disables the control, disabling it again gives the interaction back.
TEST_F(SelectableTest, AGroupEnabledOrDisabledAboveReachesTheControlThroughTheEngine)
{
    GameObject* grandparent = NewObject("Grandparent", m_Canvas);
    GameObject* parent = NewObject("Parent", grandparent);
    Selectable* control = NewControl("Control", Vector2(0.0f, 0.0f), Vector2(20.0f, 20.0f), parent);
    ::CanvasGroup* group =
        ScriptingObjectToCanvasGroup(lintra::As<KestoEngine::CanvasGroup>(grandparent->AddComponent(Text("CanvasGroup"))));
    group->SetEnabled(false);
    group->SetInteractable(false);
    EXPECT_TRUE(control->IsInteractable());
    group->SetEnabled(true);
    EXPECT_FALSE(control->IsInteractable()) << "the group's enabling is told to the subtree";
    group->SetInteractable(true);
    group->SetEnabled(false);
    group->SetEnabled(true);
    EXPECT_TRUE(control->IsInteractable());
}

// Explicit links and missing axes go nowhere; the spatial search scores dot / distance squared
// from the control's edge, keeps the earlier of equals and never takes a candidate beside it.
TEST_F(SelectableTest, NavigationFollowsLinksAxesAndTheSpatialScore)
{
    Selectable* origin = NewControl("Origin");
    Selectable* ahead = NewControl("Ahead", Vector2(10.0f + 40.0f, 0.0f));
    Selectable* diagonal = NewControl("Diagonal", Vector2(10.0f + 30.0f * 0.70710678f, 30.0f * 0.70710678f));
    EXPECT_EQ(origin->FindSelectableOnRight(), ahead) << "1/40 beats cos45/30";
    (void)diagonal;

    Navigation vertical;
    vertical.set_mode(Navigation::Mode::Vertical);
    origin->set_navigation(vertical);
    EXPECT_EQ(origin->FindSelectableOnRight(), nullptr);
    EXPECT_EQ(origin->FindSelectableOnLeft(), nullptr);
    EXPECT_EQ(origin->FindSelectableOnUp(), diagonal);

    Navigation explicitLinks;
    explicitLinks.set_mode(Navigation::Mode::Explicit);
    explicitLinks.set_selectOnLeft(ahead);
    origin->set_navigation(explicitLinks);
    EXPECT_EQ(origin->FindSelectableOnLeft(), ahead);
    EXPECT_EQ(origin->FindSelectableOnDown(), nullptr) << "a null link goes nowhere";

    origin->set_navigation(Navigation::get_defaultNavigation());
    Selectable* firstBelow = NewControl("First Below", Vector2(-20.0f, -40.0f));
    Selectable* secondBelow = NewControl("Second Below", Vector2(20.0f, -40.0f));
    EXPECT_EQ(origin->FindSelectableOnDown(), firstBelow) << "equal scores: the one enabled first";
    Selectable* beside = NewControl("Beside", Vector2(-10.0f, 60.0f));
    for (Selectable* other : {ahead, diagonal, secondBelow})
        other->set_interactable(false);
    EXPECT_EQ(origin->FindSelectableOnLeft(), firstBelow);
    firstBelow->set_interactable(false);
    EXPECT_EQ(origin->FindSelectableOnLeft(), nullptr) << "dot zero from the left edge point is never chosen";
    EXPECT_EQ(origin->FindSelectableOnUp(), beside);
    firstBelow->set_interactable(true);

    AxisEventData* move = AxisEventData::New(m_System);
    move->set_moveDir(MoveDirection::None);
    m_System->SetSelectedGameObject(origin->get_gameObject());
    origin->OnMove(move);
    EXPECT_EQ(m_System->get_currentSelectedGameObject(), origin->get_gameObject());
    move->set_moveDir(MoveDirection::Down);
    origin->OnMove(move);
    EXPECT_EQ(m_System->get_currentSelectedGameObject(), firstBelow->get_gameObject());
}

// Pressed, dragged off and released elsewhere: highlighted while off, and still after the
// release because the press selected it, unless it does not navigate.
TEST_F(SelectableTest, APressDraggedOffStaysHighlightedThroughTheSelectionItMade)
{
    for (Navigation::Mode mode : {Navigation::Mode::Automatic, Navigation::Mode::None})
    {
        SCOPED_TRACE(static_cast<int>(mode));
        Selectable* control = NewControl("Pressed");
        Navigation navigation;
        navigation.set_mode(mode);
        control->set_navigation(navigation);
        PointerEventData* pointer = Pointer();
        control->OnPointerEnter(pointer);
        pointer->set_pointerPress(control->get_gameObject());
        control->OnPointerDown(pointer);
        EXPECT_EQ(control->get_currentSelectionState(), Selectable::SelectionState::Pressed);
        control->OnPointerExit(pointer);
        EXPECT_EQ(control->get_currentSelectionState(), Selectable::SelectionState::Highlighted);
        control->OnPointerUp(pointer);
        pointer->set_pointerPress(nullptr);
        control->OnPointerUp(pointer);
        EXPECT_EQ(control->get_currentSelectionState(), mode == Navigation::Mode::None ? Selectable::SelectionState::Normal
                                                                                       : Selectable::SelectionState::Highlighted);
        PointerEventData* right = Pointer();
        right->set_button(PointerEventData::InputButton::Right);
        control->OnPointerEnter(right);
        control->OnPointerDown(right);
        EXPECT_FALSE(control->get_isPointerDown()) << "only the left button presses";
        m_System->SetSelectedGameObject(nullptr);
    }
}
// What a scene file holds of a control: its navigation, transition, colour block, sprite state
// and trigger names are stored with it and read back.
TEST_F(SelectableTest, TheStoredFieldsKeepNavigationColoursAndTriggers)
{
    auto* control = static_cast<Selectable*>(ScriptingObjectNew(&lintra::ClassStorage<Selectable>()));
    control->ctor();
    control->m_Navigation.m_Mode = Navigation::Mode::Vertical;
    control->m_Transition = Selectable::Transition::Animation;
    control->m_Colors.m_PressedColor = Color(0.1f, 0.2f, 0.3f, 0.4f);
    control->m_Colors.m_FadeDuration = 0.25f;
    control->m_AnimationTriggers->m_PressedTrigger = Text("Squash");
    control->m_Interactable = false;
    auto* fresh = static_cast<Selectable*>(ScriptingObjectNew(&lintra::ClassStorage<Selectable>()));
    fresh->ctor();
    EXPECT_TRUE(StoreAndReadBack(control, fresh));
    EXPECT_EQ(fresh->m_Navigation.m_Mode, Navigation::Mode::Vertical);
    EXPECT_EQ(fresh->m_Transition, Selectable::Transition::Animation);
    EXPECT_EQ(fresh->m_Colors.m_PressedColor.g, 0.2f);
    EXPECT_EQ(fresh->m_Colors.m_PressedColor.a, 0.4f);
    EXPECT_EQ(fresh->m_Colors.m_FadeDuration, 0.25f);
    EXPECT_EQ(Utf8(fresh->m_AnimationTriggers->m_PressedTrigger), "Squash");
    EXPECT_EQ(Utf8(fresh->m_AnimationTriggers->m_NormalTrigger), "Normal");
    EXPECT_FALSE(fresh->m_Interactable);
}
} // namespace UISystemTests
