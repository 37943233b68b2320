// Scripts' input queries through the managed Input class and its bindings.
#include "Kits/ClassLibrary/System/String.h"
#include "Kits/Host/HostInput.h"
#include "Platform/iOS/TouchInput.h"
#include "ScriptingAPI/Application/Input.h"
#include "Tests/Bindings/AppApiTestSupport.h"

#include <climits>

namespace InputApiTests
{
using namespace KestoEngine;

namespace
{
class InputApiTest : public AppApiTest
{
protected:
    void SetUp() override
    {
        AppApiTest::SetUp();
        GetHostInput().Clear();
    }
    void TearDown() override
    {
        ResetTouchInput();
        GetHostInput().Clear();
        AppApiTest::TearDown();
    }
};

TEST_F(InputApiTest, KeyCodesOutsideTheTableRaiseAndNoneIsQuietlyUp)
{
    m_Input->SetKeyState(569, true);
    EXPECT_TRUE(Input::GetKeyInt(569));
    EXPECT_FALSE(Input::GetKey(KeyCode::None));
    EXPECT_FALSE(Input::GetKeyDownInt(0));
    EXPECT_FALSE(Input::GetKeyUpInt(0));

    using Query = bool (*)(int32_t);
    const Query queries[] = {&Input::GetKeyInt, &Input::GetKeyDownInt, &Input::GetKeyUpInt};
    for (Query query : queries)
    {
        for (int32_t code : {570, -1, INT_MIN, INT_MAX})
        {
            const RaisedException raised = CatchRaise([&] { query(code); });
            EXPECT_EQ(raised.className, "KestoEngine.KestoException") << code;
            EXPECT_EQ(raised.message, "Invalid KeyCode enum.") << code;
        }
    }
}

TEST_F(InputApiTest, KeyGoesDownIsHeldAndGoesUp)
{
    m_Input->SetKeyState(static_cast<int32_t>(KeyCode::A), true);
    EXPECT_TRUE(Input::GetKey(KeyCode::A));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::A));
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::A));
    EXPECT_FALSE(Input::GetKey(KeyCode::B));

    m_Input->ClearFrameState();
    EXPECT_TRUE(Input::GetKey(KeyCode::A));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::A));

    m_Input->SetKeyState(static_cast<int32_t>(KeyCode::A), false);
    EXPECT_FALSE(Input::GetKey(KeyCode::A));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::A));
}

TEST_F(InputApiTest, MouseButtonsAreTheirKeysAndButtonsOutsideTheTableAreUp)
{
    m_Input->SetKeyState(static_cast<int32_t>(KeyCode::Mouse0), true);
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_FALSE(Input::GetMouseButton(1));
    m_Input->SetKeyState(static_cast<int32_t>(KeyCode::Mouse0), false);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));

    // 246 reaches the last key; everything past it, or before key 0, is simply not pressed.
    m_Input->SetKeyState(569, true);
    EXPECT_TRUE(Input::GetMouseButton(246));
    for (int32_t button : {247, 1000, -324, INT_MIN, INT_MAX})
    {
        EXPECT_FALSE(Input::GetMouseButton(button)) << button;
        EXPECT_FALSE(Input::GetMouseButtonDown(button)) << button;
        EXPECT_FALSE(Input::GetMouseButtonUp(button)) << button;
    }
}

TEST_F(InputApiTest, AxesAndButtonsByName)
{
    EXPECT_EQ(Input::GetAxis(System::StringMembers::FromUTF8("No such axis")), 0.0f);
    EXPECT_EQ(Input::GetAxisRaw(nullptr), 0.0f);
    EXPECT_FALSE(Input::GetButtonDown(System::StringMembers::FromUTF8("Jump")));
    m_Input->SetKeyState(static_cast<int32_t>(KeyCode::Space), true);
    EXPECT_TRUE(Input::GetButtonDown(System::StringMembers::FromUTF8("Jump")));

    m_Input->SetKeyState(static_cast<int32_t>(KeyCode::RightArrow), true);
    StepFrame(0.1);
    m_Input->UpdateAxes();
    EXPECT_GT(Input::GetAxis(System::StringMembers::FromUTF8("Horizontal")), 0.0f);
    EXPECT_EQ(Input::GetAxisRaw(System::StringMembers::FromUTF8("Horizontal")), 1.0f);
}

TEST_F(InputApiTest, TouchesOfTheFrame)
{
    EXPECT_EQ(Input::get_touchCount(), 0);
    lintra::ArrayOf<KestoEngine::Touch>* none = Input::get_touches();
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->Length(), 0);

    // Two touches begin through the shell's entry point; the second one's slot is finger 1.
    InitTouchInput();
    KestoTouch down[2];
    for (KestoTouch& touch : down)
    {
        touch.touch = &touch;
        touch.x = touch.previousX = 10.0f;
        touch.y = touch.previousY = 20.0f;
        touch.tapCount = 2;
    }
    const void* const all[] = {&down[0], &down[1]};
    ProcessTouchEvents(nullptr, down, 2, all, 2);
    down[0].phase = KestoTouchPhase::Ended;
    ProcessTouchEvents(nullptr, down, 1, all, 2);
    CommitTouchFrame();
    CommitTouchFrame();

    ASSERT_EQ(Input::get_touchCount(), 2);
    const KestoEngine::Touch touch = Input::GetTouch(1);
    EXPECT_EQ(touch.get_fingerId(), 1);
    EXPECT_EQ(touch.get_position().x, 10.0f);
    EXPECT_EQ(touch.get_position().y, 20.0f);
    EXPECT_EQ(touch.get_tapCount(), 2);
    EXPECT_EQ(touch.get_phase(), KestoEngine::TouchPhase::Stationary);
    lintra::ArrayOf<KestoEngine::Touch>* touches = Input::get_touches();
    ASSERT_EQ(touches->Length(), 2);
    EXPECT_EQ(touches->Elements()[0].get_phase(), KestoEngine::TouchPhase::Ended);

    for (int32_t index : {2, -1, INT_MIN})
    {
        const RaisedException raised = CatchRaise([&] { Input::GetTouch(index); });
        EXPECT_EQ(raised.className, "KestoEngine.KestoException") << index;
        EXPECT_EQ(raised.message, "Index out of bounds.") << index;
    }
}

TEST_F(InputApiTest, PointerTextAndComposition)
{
    m_Input->mousePosition = Vector2f(3.0f, 4.0f);
    m_Input->mouseScrollDelta = Vector2f(0.0f, -1.0f);
    m_Input->inputString = "hi";
    m_Input->compositionString = "ka";
    EXPECT_EQ(Input::get_mousePosition(), Vector3(3.0f, 4.0f, 0.0f));
    EXPECT_EQ(Input::get_mouseScrollDelta().y, -1.0f);
    EXPECT_EQ(System::StringMembers::ToUTF8(Input::get_inputString()), "hi");
    EXPECT_EQ(System::StringMembers::ToUTF8(Input::get_compositionString()), "ka");

    Input::set_compositionCursorPos(Vector2(5.0f, 6.0f));
    EXPECT_EQ(m_Input->compositionCursorPos.x, 5.0f);
    EXPECT_EQ(m_Input->compositionCursorPos.y, 6.0f);
    Input::set_imeCompositionMode(IMECompositionMode::Off);
    EXPECT_EQ(m_Input->imeCompositionMode, 2);
    Input::set_simulateMouseWithTouches(false);
    EXPECT_FALSE(m_Input->simulateMouseWithTouches);
    EXPECT_FALSE(Input::get_mousePresent());
    EXPECT_TRUE(Input::get_touchSupported());
}
} // namespace
} // namespace InputApiTests
