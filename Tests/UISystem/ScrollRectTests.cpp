// The scroll view: the rubber band and the spring back, coasting after a fling, clamped edges,
// small content placed by its pivot, the wheel on one axis, the scroll bars both ways and a view
// without content.
#include "Kits/ClassLibrary/System/LambdaDelegate.h"
#include "ScriptingAPI/Canvas/Canvas.h"
#include "Tools/Fixtures/ScriptFieldStreams.h"
#include "Tests/UISystem/UISystemFixture.h"
#include "UI/Controls/ScrollRect.h"
#include "UI/Controls/Scrollbar.h"
#include "UI/EventSystems/EventSystem.h"
#include "UI/EventSystems/PointerEventData.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace UISystemTests
{
namespace
{
using KestoEngine::RectTransform;
using KestoEngine::Vector2;
using KestoEngine::Vector3;
using KestoEngine::EventSystems::EventSystem;
using KestoEngine::EventSystems::PointerEventData;
using KestoEngine::UI::ScrollRect;
using KestoEngine::UI::Scrollbar;
using MovementType = KestoEngine::UI::ScrollRect::MovementType;
} // namespace

class ScrollRectTest : public UISystemTest
{
protected:
    // A 400 x 400 view holding a 400 x 800 content hung from its top edge.
    void SetUp() override
    {
        UISystemTest::SetUp();
        m_Canvas = NewCanvas("Canvas")->get_gameObject();
        m_System = NewObject("Event System")->AddComponent<EventSystem>();
        auto* view = NewGraphic<PlainGraphic>("Scroll View", m_Canvas, Vector2(400.0f, 400.0f));
        m_View = view->get_rectTransform();
        m_Scroll = view->get_gameObject()->AddComponent<ScrollRect>();
        m_Content = NewGraphic<PlainGraphic>("Content", view->get_gameObject(), Vector2(400.0f, 800.0f))->get_rectTransform();
        Hang(m_Content, Vector2(0.5f, 1.0f));
        m_Scroll->set_content(m_Content);
        m_Scroll->get_onValueChanged()->AddListener(System::DelegateFromLambda<KestoEngine::Events::KestoAction<Vector2>>(
            [](Vector2 position) { Trace().push_back("position " + std::to_string(position.x) + " " + std::to_string(position.y)); }));
        // The clock measures real frames from the third on.
        for (int frame = 0; frame < 3; ++frame)
            StepFrame();
        ClearTrace();
    }

    // Anchored and pivoted at the same point of the view, at an anchored position of zero.
    static void Hang(RectTransform* rect, Vector2 point)
    {
        rect->set_anchorMin(point);
        rect->set_anchorMax(point);
        rect->set_pivot(point);
        rect->set_anchoredPosition(Vector2(0.0f, 0.0f));
    }

    // A left-button pointer over the view's local point.
    PointerEventData* PointerAt(Vector2 local)
    {
        PointerEventData* pointer = PointerEventData::New(m_System);
        const Vector3 world = m_View->TransformPoint(Vector3(local.x, local.y, 0.0f));
        pointer->set_position(Vector2(world.x, world.y));
        return pointer;
    }

    void Drag(Vector2 from, Vector2 to)
    {
        m_Scroll->OnInitializePotentialDrag(PointerAt(from));
        m_Scroll->OnBeginDrag(PointerAt(from));
        m_Scroll->OnDrag(PointerAt(to));
    }

    void Scroll(Vector2 delta)
    {
        PointerEventData* wheel = PointerAt(Vector2(0.0f, 0.0f));
        wheel->set_scrollDelta(delta);
        m_Scroll->OnScroll(wheel);
    }

    // A frame of the player: time and the canvases, then the scroll view's late update.
    void Frame(double seconds)
    {
        StepFrame(seconds);
        m_Scroll->LateUpdate();
    }

    float ContentTop() { return m_Content->get_anchoredPosition().y; }

    KestoEngine::GameObject* m_Canvas = nullptr;
    EventSystem* m_System = nullptr;
    RectTransform* m_View = nullptr;
    RectTransform* m_Content = nullptr;
    ScrollRect* m_Scroll = nullptr;
};

TEST_F(ScrollRectTest, TheRubberBandNearsTheViewSizeAsTheStretchGrows)
{
    const struct
    {
        float stretch, view, pull;
    } cases[] = {{200.0f, 400.0f, 86.27451f}, {-200.0f, 400.0f, -86.27451f}, {100.0f, 300.0f, 46.478873f},
                 {0.0f, 400.0f, 0.0f}, {1e9f, 400.0f, 400.0f}};
    for (const auto& c : cases)
        EXPECT_NEAR(ScrollRect::RubberDelta(c.stretch, c.view), c.pull, 1e-3f) << c.stretch << " past " << c.view;
}

TEST_F(ScrollRectTest, AnElasticDragPastTheEdgeStretchesAndSpringsBackAfterRelease)
{
    Drag(Vector2(0.0f, 100.0f), Vector2(0.0f, -100.0f));
    EXPECT_NEAR(ContentTop(), -86.2745f, 1e-3f) << "pulled 200 down past the top edge of a 400-unit view";
    m_Scroll->OnEndDrag(PointerAt(Vector2(0.0f, -100.0f)));

    float previous = ContentTop();
    for (int frame = 0; frame < 30; ++frame)
    {
        Frame(0.02);
        EXPECT_GE(ContentTop(), previous - 1e-3f) << "the spring only closes the gap, frame " << frame;
        previous = ContentTop();
    }
    EXPECT_NEAR(ContentTop(), 0.0f, 0.5f) << "back at the edge after 0.6 s with a smoothing time of 0.1 s";
    EXPECT_LT(std::abs(ContentTop()), 86.0f);
}

TEST_F(ScrollRectTest, AFlingCoastsDeceleratingAndStopsBelowOneUnitPerSecond)
{
    m_Scroll->set_velocity(Vector2(0.0f, 500.0f));
    Frame(0.5);
    EXPECT_NEAR(m_Scroll->get_velocity().y, 183.7f, 0.1f) << "0.135 of the speed is left after a second";
    EXPECT_NEAR(ContentTop(), 183.7f * 0.5f, 0.1f);
    int frames = 1;
    while (m_Scroll->get_velocity().y != 0.0f && frames < 20)
    {
        Frame(0.5);
        ++frames;
    }
    EXPECT_EQ(frames, 7) << "500 x 0.135^3 is still above 1, 500 x 0.135^3.5 below";
    const float stopped = ContentTop();
    Frame(0.5);
    EXPECT_EQ(ContentTop(), stopped);
}

TEST_F(ScrollRectTest, DragMeasuresTheVelocityAndAFrameOfNoTimeLeavesItFinite)
{
    Drag(Vector2(0.0f, 0.0f), Vector2(0.0f, 10.0f));
    Frame(0.05);
    const float measured = m_Scroll->get_velocity().y;
    EXPECT_NEAR(measured, 100.0f, 1e-3f) << "10 units in the frame, half of the new speed taken";
    m_Scroll->OnDrag(PointerAt(Vector2(0.0f, 20.0f)));
    Frame(0.0);
    EXPECT_EQ(m_Scroll->get_velocity().y, measured);
    m_Scroll->OnEndDrag(PointerAt(Vector2(0.0f, 20.0f)));
    Frame(0.05);
    EXPECT_TRUE(std::isfinite(ContentTop()));
    EXPECT_GT(ContentTop(), 20.0f) << "coasting on after the release";
}

TEST_F(ScrollRectTest, AClampedViewNeverLetsAnEdgePass)
{
    m_Scroll->set_movementType(MovementType::Clamped);
    const struct
    {
        const char* how;
        Vector2 dragTo, wheel, fling;
        float top;
    } cases[] = {
        {"drag down", {0.0f, -300.0f}, {}, {}, 0.0f},
        {"drag up", {0.0f, 900.0f}, {}, {}, 400.0f},
        {"wheel up", {}, {0.0f, 300.0f}, {}, 0.0f},
        {"wheel down", {}, {0.0f, -2000.0f}, {}, 400.0f},
        {"fling down", {}, {}, {0.0f, -3000.0f}, 0.0f},
        {"fling up", {}, {}, {0.0f, 5000.0f}, 400.0f},
    };
    for (const auto& c : cases)
    {
        m_Content->set_anchoredPosition(Vector2(0.0f, 200.0f));
        m_Scroll->StopMovement();
        if (c.dragTo != Vector2(0.0f, 0.0f))
        {
            Drag(Vector2(0.0f, 0.0f), c.dragTo);
            m_Scroll->OnEndDrag(PointerAt(c.dragTo));
        }
        if (c.wheel != Vector2(0.0f, 0.0f))
            Scroll(c.wheel);
        m_Scroll->set_velocity(c.fling);
        for (int frame = 0; frame < 10; ++frame)
        {
            Frame(0.1);
            EXPECT_GE(ContentTop(), -1e-3f) << c.how << ": the top edge stays at or above the view's";
            EXPECT_LE(ContentTop(), 400.0f + 1e-3f) << c.how << ": the bottom edge stays at or below the view's";
        }
        EXPECT_NEAR(ContentTop(), c.top, 1e-3f) << c.how;
    }
}

TEST_F(ScrollRectTest, SmallContentSettlesAtItsPivotsCornerAndReadsZero)
{
    for (const MovementType type : {MovementType::Elastic, MovementType::Clamped})
    {
        m_Scroll->set_movementType(type);
        m_Content->set_sizeDelta(Vector2(200.0f, 100.0f));
        Hang(m_Content, Vector2(0.0f, 1.0f));
        m_Content->set_anchoredPosition(Vector2(50.0f, -70.0f));
        if (type == MovementType::Clamped)
            Scroll(Vector2(0.0f, 1.0f));
        for (int frame = 0; frame < 40; ++frame)
            Frame(0.05);
        const char* name = type == MovementType::Elastic ? "elastic" : "clamped";
        EXPECT_NEAR(m_Content->get_anchoredPosition().x, 0.0f, 0.05f) << name;
        EXPECT_NEAR(m_Content->get_anchoredPosition().y, 0.0f, 0.05f) << name;
        EXPECT_EQ(m_Scroll->get_normalizedPosition(), Vector2(0.0f, 0.0f)) << name;
    }
}

TEST_F(ScrollRectTest, AOneAxisViewTurnsTheLargerWheelDeltaOntoItsAxis)
{
    m_Scroll->set_movementType(MovementType::Unrestricted);
    const struct
    {
        bool horizontal, vertical;
        Vector2 wheel, moved;
    } cases[] = {
        {false, true, {-30.0f, 10.0f}, {0.0f, -30.0f}},
        {false, true, {5.0f, 20.0f}, {0.0f, -20.0f}},
        {true, false, {5.0f, 20.0f}, {-20.0f, 0.0f}},
        {true, false, {30.0f, -10.0f}, {30.0f, 0.0f}},
        {true, true, {30.0f, -10.0f}, {30.0f, 10.0f}},
    };
    for (const auto& c : cases)
    {
        m_Scroll->set_horizontal(c.horizontal);
        m_Scroll->set_vertical(c.vertical);
        m_Content->set_anchoredPosition(Vector2(0.0f, 0.0f));
        Scroll(c.wheel);
        EXPECT_EQ(m_Content->get_anchoredPosition(), c.moved) << c.wheel.x << ", " << c.wheel.y;
        EXPECT_EQ(m_Scroll->get_velocity(), Vector2(0.0f, 0.0f)) << "a wheel step leaves no inertia";
    }
}

TEST_F(ScrollRectTest, TheScrollBarsFollowAndWritingBackWithinAHundredthMovesNothing)
{
    auto* barBody = NewGraphic<PlainGraphic>("Scrollbar", m_Canvas, Vector2(20.0f, 400.0f));
    auto* bar = barBody->get_gameObject()->AddComponent<Scrollbar>();
    auto* area = NewGraphic<PlainGraphic>("Sliding Area", barBody->get_gameObject(), Vector2(20.0f, 400.0f));
    bar->set_handleRect(NewGraphic<PlainGraphic>("Handle", area->get_gameObject(), Vector2(0.0f, 0.0f))->get_rectTransform());
    bar->set_direction(Scrollbar::Direction::BottomToTop);
    m_Scroll->set_verticalScrollbar(bar);
    m_Content->set_anchoredPosition(Vector2(0.0f, 100.0f));
    Frame(0.1);
    EXPECT_FLOAT_EQ(bar->get_size(), 0.5f) << "the view shows half the content";
    EXPECT_FLOAT_EQ(bar->get_value(), 0.75f) << "100 of the 400 hidden units scrolled";
    EXPECT_EQ(std::count(Trace().begin(), Trace().end(), "position 0.000000 0.750000"), 1) << "reported once";

    bar->set_value(0.25f);
    EXPECT_NEAR(ContentTop(), 300.0f, 1e-3f) << "the bar moves the content";
    m_Scroll->set_velocity(Vector2(0.0f, 40.0f));
    bar->set_value(0.25f + 0.005f / 400.0f);
    EXPECT_NEAR(ContentTop(), 300.0f, 1e-3f);
    EXPECT_EQ(m_Scroll->get_velocity(), Vector2(0.0f, 40.0f)) << "a change within 0.01 units keeps the velocity";
    bar->set_value(0.5f);
    EXPECT_EQ(m_Scroll->get_velocity(), Vector2(0.0f, 0.0f)) << "a real move stops the coasting on its axis";

    // The bar let go stops moving the content; the view no longer drives it.
    m_Scroll->set_verticalScrollbar(nullptr);
    bar->set_value(1.0f);
    EXPECT_NEAR(ContentTop(), 200.0f, 1e-3f);
}

TEST_F(ScrollRectTest, AViewWithoutContentIgnoresDragAndWheelAndItsLateUpdateDoesNothing)
{
    m_Scroll->set_content(nullptr);
    EXPECT_FALSE(m_Scroll->IsActive());
    Drag(Vector2(0.0f, 0.0f), Vector2(0.0f, 50.0f));
    EXPECT_FALSE(m_Scroll->m_Dragging);
    Scroll(Vector2(0.0f, 40.0f));
    m_Scroll->m_Dragging = true;
    m_Scroll->OnEndDrag(PointerAt(Vector2(0.0f, 0.0f)));
    EXPECT_FALSE(m_Scroll->m_Dragging) << "the end of a drag still clears the flag";
    m_Scroll->set_velocity(Vector2(0.0f, 100.0f));
    m_Scroll->set_verticalNormalizedPosition(0.5f);
    Frame(0.1);
    EXPECT_EQ(m_Scroll->get_velocity(), Vector2(0.0f, 100.0f));
    EXPECT_EQ(m_Content->get_anchoredPosition(), Vector2(0.0f, 0.0f));
    EXPECT_TRUE(Trace().empty()) << "no value change is reported";
}

TEST_F(ScrollRectTest, OnlyTheLeftButtonDrags)
{
    PointerEventData* right = PointerAt(Vector2(0.0f, 0.0f));
    right->set_button(PointerEventData::InputButton::Right);
    m_Scroll->OnBeginDrag(right);
    EXPECT_FALSE(m_Scroll->m_Dragging);
    right->set_position(right->get_position() + Vector2(0.0f, 50.0f));
    m_Scroll->OnDrag(right);
    EXPECT_EQ(ContentTop(), 0.0f);
}
// What a scene file holds of a scroll view: its axes, movement, elasticity, inertia and
// sensitivity are kept.
TEST_F(ScrollRectTest, TheStoredFieldsKeepTheMovementSettings)
{
    m_Scroll->set_horizontal(false);
    m_Scroll->set_movementType(MovementType::Clamped);
    m_Scroll->set_elasticity(0.3f);
    m_Scroll->set_inertia(false);
    m_Scroll->set_decelerationRate(0.5f);
    m_Scroll->set_scrollSensitivity(12.0f);
    ScriptingClass klass = m_Scroll->klass;
    const std::vector<uint8_t> bytes = WriteScriptFields(m_Scroll, klass);
    auto* fresh = static_cast<ScrollRect*>(ScriptingObjectNew(klass));
    fresh->ctor();
    const ScriptFieldReadResult read = ReadScriptFields(bytes, fresh, klass);
    EXPECT_FALSE(read.failed);
    EXPECT_EQ(read.position, bytes.size());
    EXPECT_FALSE(fresh->get_horizontal());
    EXPECT_TRUE(fresh->get_vertical());
    EXPECT_EQ(fresh->get_movementType(), MovementType::Clamped);
    EXPECT_EQ(fresh->get_elasticity(), 0.3f);
    EXPECT_FALSE(fresh->get_inertia());
    EXPECT_EQ(fresh->get_decelerationRate(), 0.5f);
    EXPECT_EQ(fresh->get_scrollSensitivity(), 12.0f);
    EXPECT_EQ(fresh->get_content(), m_Content) << "the content reference is stored";
}
} // namespace UISystemTests
