// The value slider: clamping and whole numbers, the anchors of its fill and handle, and the
// value a press, a drag or a move gives.
#include "Kits/ClassLibrary/System/LambdaDelegate.h"
#include "ScriptingAPI/Canvas/Canvas.h"
#include "Tests/UISystem/UISystemFixture.h"
#include "UI/Controls/Slider.h"
#include "UI/Core/Image.h"
#include "UI/EventSystems/BaseEventData.h"
#include "UI/EventSystems/EventSystem.h"
#include "UI/EventSystems/PointerEventData.h"

namespace UISystemTests
{
namespace
{
using KestoEngine::GameObject;
using KestoEngine::RectTransform;
using KestoEngine::Vector2;
using KestoEngine::Vector3;
using KestoEngine::EventSystems::AxisEventData;
using KestoEngine::EventSystems::EventSystem;
using KestoEngine::EventSystems::MoveDirection;
using KestoEngine::EventSystems::PointerEventData;
using KestoEngine::UI::Image;
using KestoEngine::UI::Slider;
} // namespace

class SliderTest : public UISystemTest
{
protected:
    void SetUp() override
    {
        UISystemTest::SetUp();
        m_Canvas = NewCanvas("Canvas")->get_gameObject();
        m_System = NewObject("Event System")->AddComponent<EventSystem>();
        ClearTrace();
    }

    // A 200 by 20 slider with a fill area and a handle area of its size; the handle is 20 wide.
    Slider* NewSlider()
    {
        auto* body = NewGraphic<PlainGraphic>("Slider", m_Canvas, Vector2(200.0f, 20.0f));
        Slider* slider = body->get_gameObject()->AddComponent<Slider>();
        auto* fillArea = NewGraphic<PlainGraphic>("Fill Area", body->get_gameObject(), Vector2(200.0f, 20.0f));
        m_Fill = NewGraphic<Image>("Fill", fillArea->get_gameObject(), Vector2(0.0f, 0.0f));
        m_HandleArea = NewGraphic<PlainGraphic>("Handle Area", body->get_gameObject(), Vector2(200.0f, 20.0f))->get_rectTransform();
        m_Handle = NewGraphic<PlainGraphic>("Handle", m_HandleArea->get_gameObject(), Vector2(20.0f, 0.0f))->get_rectTransform();
        slider->set_fillRect(m_Fill->get_rectTransform());
        slider->set_handleRect(m_Handle);
        slider->get_onValueChanged()->AddListener(System::DelegateFromLambda<KestoEngine::Events::KestoAction<float>>(
            [](float value) { Trace().push_back("value " + std::to_string(value)); }));
        return slider;
    }

    // A left-button pointer over the handle area's local point (x, 0).
    PointerEventData* PointerAt(float x)
    {
        PointerEventData* pointer = PointerEventData::New(m_System);
        Vector3 world = m_HandleArea->TransformPoint(Vector3(x, 0.0f, 0.0f));
        pointer->set_position(Vector2(world.x, world.y));
        return pointer;
    }

    GameObject* m_Canvas = nullptr;
    EventSystem* m_System = nullptr;
    Image* m_Fill = nullptr;
    RectTransform* m_HandleArea = nullptr;
    RectTransform* m_Handle = nullptr;
};

TEST_F(SliderTest, ValuesAreClampedRoundedAndStepped)
{
    Slider* slider = NewSlider();
    EXPECT_EQ(slider->get_value(), 1.0f) << "the default is full";
    EXPECT_EQ(m_Fill->get_rectTransform()->get_anchorMax().x, 1.0f);

    slider->set_maxValue(3.0f);
    slider->set_minValue(1.0f);
    slider->set_wholeNumbers(true);
    slider->set_value(1.5f);
    EXPECT_EQ(slider->get_value(), 2.0f);
    EXPECT_EQ(slider->get_stepSize(), 1.0f);
    slider->set_value(-2.5f);
    EXPECT_EQ(slider->get_value(), 1.0f);

    ClearTrace();
    slider->set_value(1.0f);
    EXPECT_TRUE(Trace().empty()) << "the same value sends nothing";

    slider->set_wholeNumbers(false);
    slider->set_minValue(0.0f);
    slider->set_maxValue(20.0f);
    slider->set_value(10.0f);
    AxisEventData* move = AxisEventData::New(m_System);
    move->set_moveDir(MoveDirection::Left);
    slider->OnMove(move);
    EXPECT_FLOAT_EQ(slider->get_value(), 8.0f) << "a tenth of the range";

    slider->set_minValue(20.0f);
    EXPECT_EQ(slider->get_value(), 20.0f);
    EXPECT_EQ(slider->get_normalizedValue(), 0.0f) << "an empty range reads 0";
}

TEST_F(SliderTest, TheFillAndHandleAnchorsShowTheValueAlongTheDirection)
{
    Slider* slider = NewSlider();
    slider->set_direction(Slider::Direction::TopToBottom);
    slider->set_value(0.3f);
    RectTransform* fill = m_Fill->get_rectTransform();
    EXPECT_FLOAT_EQ(fill->get_anchorMin().y, 0.7f);
    EXPECT_FLOAT_EQ(fill->get_anchorMax().y, 1.0f);
    EXPECT_EQ(fill->get_anchorMin().x, 0.0f);
    EXPECT_FLOAT_EQ(m_Handle->get_anchorMin().y, 0.7f);
    EXPECT_FLOAT_EQ(m_Handle->get_anchorMax().y, 0.7f);

    m_Fill->set_type(Image::Type::Filled);
    slider->set_value(0.4f);
    EXPECT_EQ(fill->get_anchorMin(), Vector2(0.0f, 0.0f));
    EXPECT_EQ(fill->get_anchorMax(), Vector2(1.0f, 1.0f));
    EXPECT_FLOAT_EQ(m_Fill->get_fillAmount(), 0.4f);
}

// On the handle a press keeps the value and dragging keeps where it grabbed; beside it a press jumps.
TEST_F(SliderTest, APressOnTheHandleKeepsTheValueAndBesideItJumps)
{
    Slider* slider = NewSlider();
    slider->set_value(0.5f);
    StepFrame();
    slider->OnPointerDown(PointerAt(5.0f));
    EXPECT_EQ(slider->get_value(), 0.5f);
    slider->OnDrag(PointerAt(55.0f));
    EXPECT_FLOAT_EQ(slider->get_value(), 0.75f);
    slider->OnPointerUp(PointerAt(55.0f));

    slider->OnPointerDown(PointerAt(-50.0f));
    EXPECT_FLOAT_EQ(slider->get_value(), 0.25f);

    PointerEventData* right = PointerAt(90.0f);
    right->set_button(PointerEventData::InputButton::Right);
    slider->OnPointerDown(right);
    slider->OnDrag(right);
    EXPECT_FLOAT_EQ(slider->get_value(), 0.25f) << "only the left button drags";
}
} // namespace UISystemTests
