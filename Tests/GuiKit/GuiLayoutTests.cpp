// Layout at 640 x 960: positions through the transform, the parent's corner and the screen's,
// visibility and opacity up the chain, the manager's size, and the render order.
#include "Tests/GuiKit/GuiKitFixture.h"

#include "Kits/GuiKit/dfLabel.h"

#include <cmath>
#include <limits>

using KestoEngine::Vector2;
using KestoEngine::Vector3;

namespace
{
constexpr float kPixel = 2.0f / 960.0f;

void ExpectNear(Vector3 actual, Vector3 expected, const std::string& what)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-3f) << what;
}
} // namespace

TEST_F(GuiKitTest, PositionsFollowTheParentsCornerTheScreenAndTheTransform)
{
    dfGUIManager* manager = NewManager();
    KestoEngine::GameObject* root = manager->get_gameObject();
    dfPanel* panel = NewControl<dfPanel>("Panel", root, Vector2(100.0f, 50.0f), Vector2(300.0f, 200.0f));
    dfButton* button = NewControl<dfButton>("Button", panel->get_gameObject(), Vector2(10.0f, 20.0f), Vector2(80.0f, 40.0f));

    struct Case
    {
        const char* what;
        dfControl* control;
        Vector3 position;
        Vector3 relative;
    };
    const Case cases[] = {
        // The screen's top-left corner is (-320, 480).
        {"panel", panel, Vector3(-220.0f, 430.0f, 0.0f), Vector3(100.0f, 50.0f, 0.0f)},
        {"button", button, Vector3(-210.0f, 410.0f, 0.0f), Vector3(10.0f, 20.0f, 0.0f)},
    };
    for (const Case& entry : cases)
    {
        ExpectNear(entry.control->get_Position(), entry.position, entry.what);
        ExpectNear(entry.control->get_RelativePosition(), entry.relative, entry.what);
        ExpectNear(entry.control->get_transform()->get_position(), entry.position * kPixel, entry.what);
    }

    // Scripts move the object: the control follows, and its children with it.
    panel->get_transform()->set_position(Vector3(0.0f, 0.0f, 0.0f));
    ExpectNear(panel->get_Position(), Vector3(0.0f, 0.0f, 0.0f), "moved panel");
    ExpectNear(panel->get_RelativePosition(), Vector3(320.0f, 480.0f, 0.0f), "moved panel");
    ExpectNear(button->get_Position(), Vector3(10.0f, -20.0f, 0.0f), "button of the moved panel");
    ExpectNear(button->get_RelativePosition(), Vector3(10.0f, 20.0f, 0.0f), "button of the moved panel");

    // Rotating and scaling the object keeps its position.
    button->get_transform()->Rotate(Vector3(0.0f, 0.0f, 30.0f));
    button->get_transform()->set_localScale(Vector3(1.1f, 1.1f, 1.0f));
    ExpectNear(button->get_Position(), Vector3(10.0f, -20.0f, 0.0f), "rotated and scaled button");

    // A moved manager carries its controls.
    manager->get_transform()->set_position(Vector3(5.0f, 0.0f, 0.0f));
    ExpectNear(panel->get_Position(), Vector3(0.0f, 0.0f, 0.0f), "panel of the moved manager");
    ExpectNear(panel->get_transform()->get_position(), Vector3(5.0f, 0.0f, 0.0f), "panel of the moved manager");

    // Position and RelativePosition set and read back.
    for (const Vector3 value : {Vector3(-320.0f, 480.0f, 0.0f), Vector3(12.5f, -7.25f, 0.0f), Vector3(300.0f, -470.0f, 0.0f)})
    {
        button->set_Position(value);
        ExpectNear(button->get_Position(), value, "position round trip");
        button->set_RelativePosition(value);
        ExpectNear(button->get_RelativePosition(), value, "relative round trip");
    }
}

TEST_F(GuiKitTest, ACardAtMinusHalfWidthAndHalfHeightIsCentred)
{
    dfGUIManager* manager = NewManager();
    dfPanel* card = NewControl<dfPanel>("Card", manager->get_gameObject(), Vector2(0.0f, 0.0f), Vector2(400.0f, 600.0f));
    card->set_Position(Vector3(-0.5f * card->get_Width(), 0.5f * card->get_Height(), 0.0f));
    ExpectNear(card->get_RelativePosition(), Vector3(120.0f, 180.0f, 0.0f), "card");
    ExpectNear(card->get_transform()->get_position(), Vector3(-200.0f * kPixel, 300.0f * kPixel, 0.0f), "card");
    // Its centre is the screen's.
    EXPECT_TRUE(card->HitTest(Vector2(0.0f, 0.0f)));
    EXPECT_TRUE(card->HitTest(Vector2(-199.0f, 299.0f)));
    EXPECT_FALSE(card->HitTest(Vector2(-201.0f, 0.0f)));
    EXPECT_FALSE(card->HitTest(Vector2(0.0f, -301.0f)));
}

TEST_F(GuiKitTest, TheFixedSizeIsTheScreenSize)
{
    dfGUIManager* manager = NewManager();
    EXPECT_EQ(manager->GetScreenSize(), Vector2(640.0f, 960.0f));
    manager->set_FixedWidth(768);
    manager->set_FixedHeight(1024);
    EXPECT_EQ(manager->GetScreenSize(), Vector2(768.0f, 1024.0f));
    // A child at relative (0, 0) sits at the new corner.
    dfPanel* panel = NewControl<dfPanel>("Panel", manager->get_gameObject(), Vector2(0.0f, 0.0f), Vector2(10.0f, 10.0f));
    ExpectNear(panel->get_Position(), Vector3(-384.0f, 512.0f, 0.0f), "corner of 768 x 1024");
    manager->set_FixedHeight(-5);
    EXPECT_EQ(manager->get_FixedHeight(), 1);
}

TEST_F(GuiKitTest, VisibilityNeedsTheFlagVisibleParentsAndAnActiveObject)
{
    dfGUIManager* manager = NewManager();
    dfPanel* panel = NewControl<dfPanel>("Panel", manager->get_gameObject(), Vector2(0.0f, 0.0f), Vector2(100.0f, 100.0f));
    dfLabel* label = NewControl<dfLabel>("Label", panel->get_gameObject(), Vector2(0.0f, 0.0f), Vector2(50.0f, 20.0f));
    struct Case
    {
        const char* what;
        bool labelFlag, panelFlag, labelActive, panelActive;
        bool visible;
    };
    const Case cases[] = {
        {"all shown", true, true, true, true, true},
        {"label hidden", false, true, true, true, false},
        {"panel hidden", true, false, true, true, false},
        {"label inactive", true, true, false, true, false},
        {"panel inactive", true, true, true, false, false},
    };
    for (const Case& entry : cases)
    {
        entry.labelFlag ? label->Show() : label->Hide();
        panel->set_IsVisible(entry.panelFlag);
        label->get_gameObject()->SetActive(entry.labelActive);
        panel->get_gameObject()->SetActive(entry.panelActive);
        EXPECT_EQ(label->get_IsVisible(), entry.labelFlag) << entry.what;
        EXPECT_EQ(label->GetIsVisibleInHierarchy(), entry.visible) << entry.what;
    }
}

TEST_F(GuiKitTest, OpacityMultipliesUpTheChainAndValuesAreClamped)
{
    dfGUIManager* manager = NewManager();
    dfPanel* panel = NewControl<dfPanel>("Panel", manager->get_gameObject(), Vector2(0.0f, 0.0f), Vector2(100.0f, 100.0f));
    dfButton* button = NewControl<dfButton>("Button", panel->get_gameObject(), Vector2(0.0f, 0.0f), Vector2(50.0f, 20.0f));
    panel->set_Opacity(0.5f);
    button->set_Opacity(0.5f);
    EXPECT_FLOAT_EQ(button->CalculateOpacity(), 0.25f);
    EXPECT_FLOAT_EQ(panel->CalculateOpacity(), 0.5f);

    struct Case
    {
        float given, kept;
    };
    const Case opacities[] = {{1.5f, 1.0f}, {-0.25f, 0.0f}, {std::numeric_limits<float>::quiet_NaN(), 0.0f}, {0.75f, 0.75f}};
    for (const Case& entry : opacities)
    {
        button->set_Opacity(entry.given);
        EXPECT_EQ(button->get_Opacity(), entry.kept) << entry.given;
    }
    button->set_Size(Vector2(-10.0f, 30.0f));
    EXPECT_EQ(button->get_Size(), Vector2(0.0f, 30.0f));
    button->set_Width(-1.0f);
    button->set_Height(-2.0f);
    EXPECT_EQ(button->get_Size(), Vector2(0.0f, 0.0f));
}

TEST_F(GuiKitTest, RenderOrderIsDepthFirstWithSiblingsByZOrder)
{
    dfGUIManager* manager = NewManager();
    KestoEngine::GameObject* root = manager->get_gameObject();
    dfPanel* back = NewControl<dfPanel>("Back", root, Vector2(0.0f, 0.0f), Vector2(10.0f, 10.0f));
    dfPanel* front = NewControl<dfPanel>("Front", root, Vector2(0.0f, 0.0f), Vector2(10.0f, 10.0f));
    dfLabel* inFront = NewControl<dfLabel>("InFront", front->get_gameObject(), Vector2(0.0f, 0.0f), Vector2(5.0f, 5.0f));
    dfLabel* inBackLate = NewControl<dfLabel>("InBackLate", back->get_gameObject(), Vector2(0.0f, 0.0f), Vector2(5.0f, 5.0f));
    dfLabel* inBackEarly = NewControl<dfLabel>("InBackEarly", back->get_gameObject(), Vector2(0.0f, 0.0f), Vector2(5.0f, 5.0f));
    dfLabel* tie = NewControl<dfLabel>("Tie", back->get_gameObject(), Vector2(0.0f, 0.0f), Vector2(5.0f, 5.0f));
    front->set_ZOrder(2);
    back->set_ZOrder(1);
    inBackLate->set_ZOrder(5);
    inBackEarly->set_ZOrder(3);
    tie->set_ZOrder(5);
    // Controls under a plain object are still found.
    KestoEngine::GameObject* group = NewObject("Group", root);
    dfLabel* grouped = NewControl<dfLabel>("Grouped", group, Vector2(0.0f, 0.0f), Vector2(5.0f, 5.0f));

    std::vector<std::string> order;
    lintra::List<dfControl*>* list = manager->GetRenderOrder();
    for (int32_t i = 0; i < list->get_Count(); ++i)
        order.push_back(GuiUtf8(list->get_Item(i)->get_gameObject()->get_name()));
    EXPECT_EQ(order, (std::vector<std::string>{"Grouped", "Back", "InBackEarly", "InBackLate", "Tie", "Front", "InFront"}));
    (void)inFront;
    (void)grouped;
}
