// The scroll bar: stepped values, the handle's anchors, drags and the page a press beside the
// handle makes.
#include "ScriptingAPI/Canvas/Canvas.h"
#include "Tests/UISystem/UISystemFixture.h"
#include "UI/Controls/Scrollbar.h"
#include "UI/EventSystems/EventSystem.h"
#include "UI/EventSystems/PointerEventData.h"

namespace UISystemTests
{
namespace
{
using KestoEngine::RectTransform;
using KestoEngine::Vector2;
using KestoEngine::Vector3;
using KestoEngine::EventSystems::EventSystem;
using KestoEngine::EventSystems::PointerEventData;
using KestoEngine::UI::Scrollbar;
} // namespace

class ScrollbarTest : public UISystemTest
{
protected:
    void SetUp() override
    {
        UISystemTest::SetUp();
        m_System = NewObject("Event System")->AddComponent<EventSystem>();
        auto* body = NewGraphic<PlainGraphic>("Scrollbar", NewCanvas("Canvas")->get_gameObject(), Vector2(200.0f, 20.0f));
        m_Bar = body->get_gameObject()->AddComponent<Scrollbar>();
        m_Area = NewGraphic<PlainGraphic>("Sliding Area", body->get_gameObject(), Vector2(200.0f, 20.0f))->get_rectTransform();
        m_Handle = NewGraphic<PlainGraphic>("Handle", m_Area->get_gameObject(), Vector2(0.0f, 0.0f))->get_rectTransform();
        m_Bar->set_handleRect(m_Handle);
    }

    PointerEventData* PointerAt(float x)
    {
        PointerEventData* pointer = PointerEventData::New(m_System);
        Vector3 world = m_Area->TransformPoint(Vector3(x, 0.0f, 0.0f));
        pointer->set_position(Vector2(world.x, world.y));
        return pointer;
    }

    EventSystem* m_System = nullptr;
    Scrollbar* m_Bar = nullptr;
    RectTransform* m_Area = nullptr;
    RectTransform* m_Handle = nullptr;
};

TEST_F(ScrollbarTest, StepsSnapTheValueAndTheHandleCoversItsSize)
{
    EXPECT_FLOAT_EQ(m_Handle->get_anchorMin().x, 0.8f) << "a fresh bar shows its handle at the end";
    m_Bar->set_numberOfSteps(3);
    const struct
    {
        float set;
        float read;
    } cases[] = {{0.3f, 0.5f}, {0.2f, 0.0f}, {0.8f, 1.0f}};
    for (const auto& c : cases)
    {
        m_Bar->set_value(c.set);
        EXPECT_EQ(m_Bar->get_value(), c.read) << c.set;
    }
    EXPECT_EQ(m_Bar->get_stepSize(), 0.5f);

    m_Bar->set_numberOfSteps(0);
    m_Bar->set_direction(Scrollbar::Direction::BottomToTop);
    m_Bar->set_value(0.5f);
    EXPECT_FLOAT_EQ(m_Handle->get_anchorMin().y, 0.4f);
    EXPECT_FLOAT_EQ(m_Handle->get_anchorMax().y, 0.6f);
    EXPECT_EQ(m_Handle->get_anchorMin().x, 0.0f);
    m_Bar->set_direction(Scrollbar::Direction::TopToBottom);
    m_Bar->set_value(0.0f);
    EXPECT_FLOAT_EQ(m_Handle->get_anchorMin().y, 0.8f);
    EXPECT_FLOAT_EQ(m_Handle->get_anchorMax().y, 1.0f);
}

TEST_F(ScrollbarTest, APressBesideTheHandlePagesAndAFullSizeBarIgnoresDrags)
{
    m_Bar->set_value(0.0f);
    StepFrame();
    m_Bar->OnPointerDown(PointerAt(90.0f));
    EXPECT_FLOAT_EQ(m_Bar->get_value(), 0.2f) << "the first page comes at once";
    m_Bar->OnBeginDrag(PointerAt(90.0f));
    m_Bar->OnDrag(PointerAt(0.0f));
    EXPECT_NEAR(m_Bar->get_value(), 0.5f, 1e-5f) << "the handle's corner follows the pointer";
    m_Bar->OnPointerUp(PointerAt(0.0f));

    m_Bar->set_size(1.0f);
    m_Bar->OnBeginDrag(PointerAt(0.0f));
    m_Bar->OnDrag(PointerAt(50.0f));
    EXPECT_NEAR(m_Bar->get_value(), 0.5f, 1e-5f);
}
TEST_F(ScrollbarTest, HeldBesideTheHandleItPagesOncePerFrameUntilADragStarts)
{
    m_Bar->set_value(0.0f);
    StepFrame();
    PointerEventData* held = PointerAt(90.0f);
    m_Bar->OnPointerDown(held);
    EXPECT_FLOAT_EQ(m_Bar->get_value(), 0.2f);
    StepFrame();
    EXPECT_FLOAT_EQ(m_Bar->get_value(), 0.2f) << "the next page waits for the end of the frame";
    EndFrame();
    EXPECT_FLOAT_EQ(m_Bar->get_value(), 0.4f) << "one page per frame";
    StepFrame();
    EndFrame();
    EXPECT_FLOAT_EQ(m_Bar->get_value(), 0.6f);
    m_Bar->OnBeginDrag(held);
    StepFrame();
    EndFrame();
    StepFrame();
    EndFrame();
    EXPECT_FLOAT_EQ(m_Bar->get_value(), 0.6f) << "a drag ends the paging";
}
} // namespace UISystemTests
