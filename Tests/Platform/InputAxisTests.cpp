#include "Platform/iOS/InputManager.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Player/TimeManager.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{
constexpr int32_t kRight = 275;
constexpr int32_t kLeft = 276;
constexpr int32_t kSpace = 32;

class InputAxisTest : public ::testing::Test
{
protected:
    // One frame: the keys are reported held, the axes update over dt, the frame ends.
    void Frame(std::initializer_list<int32_t> held, float dt)
    {
        for (int32_t code = 1; code < kKeyCodeCount; ++code)
            m_Input.SetKeyState(code, false);
        for (const int32_t code : held)
            m_Input.SetKeyState(code, true);
        m_Input.UpdateAxes(dt);
        m_Input.ClearFrameState();
    }

    InputAxis& Axis(size_t index) { return m_Input.m_Axes[index]; }

    InputManager m_Input{kMemManager, ObjectCreationMode::Default};
};
} // namespace

TEST_F(InputAxisTest, TheDefaultAxesHaveTheirExactValues)
{
    struct Expected
    {
        const char* name;
        int32_t type, positive, negative, altPositive, altNegative;
        float gravity, dead, sensitivity;
        bool snap, invert;
        int32_t axis;
    };
    const Expected expected[] = {
        {"Horizontal", 0, 275, 276, 100, 97, 3.0f, 0.001f, 3.0f, true, false, 0},
        {"Vertical", 0, 273, 274, 119, 115, 3.0f, 0.001f, 3.0f, true, false, 0},
        {"Fire1", 0, 306, 0, 323, 0, 1000.0f, 0.001f, 1000.0f, false, false, 0},
        {"Fire2", 0, 308, 0, 324, 0, 1000.0f, 0.001f, 1000.0f, false, false, 0},
        {"Fire3", 0, 310, 0, 325, 0, 1000.0f, 0.001f, 1000.0f, false, false, 0},
        {"Jump", 0, 32, 0, 0, 0, 1000.0f, 0.001f, 1000.0f, false, false, 0},
        {"Mouse X", 1, 0, 0, 0, 0, 0.0f, 0.0f, 0.1f, false, false, 0},
        {"Mouse Y", 1, 0, 0, 0, 0, 0.0f, 0.0f, 0.1f, false, false, 1},
        {"Mouse ScrollWheel", 1, 0, 0, 0, 0, 0.0f, 0.0f, 0.1f, false, false, 2},
        {"Horizontal", 2, 0, 0, 0, 0, 0.0f, 0.19f, 1.0f, false, false, 0},
        {"Vertical", 2, 0, 0, 0, 0, 0.0f, 0.19f, 1.0f, false, true, 1},
        {"Fire1", 0, 330, 0, 0, 0, 1000.0f, 0.001f, 1000.0f, false, false, 0},
        {"Fire2", 0, 331, 0, 0, 0, 1000.0f, 0.001f, 1000.0f, false, false, 0},
        {"Fire3", 0, 332, 0, 0, 0, 1000.0f, 0.001f, 1000.0f, false, false, 0},
        {"Jump", 0, 333, 0, 0, 0, 1000.0f, 0.001f, 1000.0f, false, false, 0},
        {"Submit", 0, 13, 0, 330, 0, 1000.0f, 0.001f, 1000.0f, false, false, 0},
        {"Submit", 0, 271, 0, 32, 0, 1000.0f, 0.001f, 1000.0f, false, false, 0},
        {"Cancel", 0, 27, 0, 331, 0, 1000.0f, 0.001f, 1000.0f, false, false, 0},
    };
    ASSERT_EQ(m_Input.m_Axes.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i)
    {
        const InputAxis& axis = m_Input.m_Axes[i];
        const Expected& e = expected[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(axis.m_Name, e.name);
        EXPECT_EQ(axis.descriptiveName, "");
        EXPECT_EQ(axis.descriptiveNegativeName, "");
        EXPECT_EQ(axis.type, e.type);
        EXPECT_EQ(axis.positiveButton, e.positive);
        EXPECT_EQ(axis.negativeButton, e.negative);
        EXPECT_EQ(axis.altPositiveButton, e.altPositive);
        EXPECT_EQ(axis.altNegativeButton, e.altNegative);
        // The exact single-precision constants, not merely close ones.
        EXPECT_EQ(axis.gravity, e.gravity);
        EXPECT_EQ(axis.dead, e.dead);
        EXPECT_EQ(axis.sensitivity, e.sensitivity);
        EXPECT_EQ(axis.snap, e.snap);
        EXPECT_EQ(axis.invert, e.invert);
        EXPECT_EQ(axis.axis, e.axis);
        EXPECT_EQ(axis.joyNum, 0);
        EXPECT_EQ(axis.value, 0.0f);
    }

    // A reset brings the list back after any change.
    m_Input.m_Axes.resize(2);
    m_Input.m_Axes[0].m_Name = "Changed";
    m_Input.compositionString = "\xE3\x81\x82";
    m_Input.Reset();
    ASSERT_EQ(m_Input.m_Axes.size(), std::size(expected));
    EXPECT_EQ(m_Input.m_Axes[0].m_Name, "Horizontal");
    EXPECT_EQ(m_Input.compositionString, "");
}

TEST_F(InputAxisTest, ButtonAxesMoveBySensitivityFallByGravityAndSnap)
{
    InputAxis& horizontal = Axis(0);

    Frame({kRight}, 0.1f);
    EXPECT_FLOAT_EQ(m_Input.GetAxis("Horizontal"), 0.3f);
    EXPECT_EQ(m_Input.GetAxisRaw("Horizontal"), 1.0f);
    Frame({}, 0.1f);
    EXPECT_EQ(horizontal.value, 0.0f) << "gravity 3 over 0.1 s brings 0.3 back to exactly 0";
    EXPECT_EQ(m_Input.GetAxisRaw("Horizontal"), 0.0f);

    // Both directions: the value stays where it was and the raw reading is 0.
    horizontal.value = 0.45f;
    Frame({kRight, kLeft}, 0.1f);
    EXPECT_EQ(horizontal.value, 0.45f);
    EXPECT_EQ(horizontal.rawValue, 0.0f);

    // Snap: the opposite direction first jumps to 0, and moves on only in the next frame.
    horizontal.value = 0.6f;
    Frame({kLeft}, 0.1f);
    EXPECT_EQ(horizontal.value, 0.0f);
    EXPECT_EQ(horizontal.rawValue, -1.0f);
    Frame({kLeft}, 0.1f);
    EXPECT_FLOAT_EQ(horizontal.value, -0.3f);
    for (int i = 0; i < 10; ++i)
        Frame({kLeft}, 0.1f);
    EXPECT_EQ(horizontal.value, -1.0f) << "clamped at -1";

    // Without snap a reversal adds gravity to sensitivity while the value is on the other side.
    horizontal.snap = false;
    horizontal.value = -0.6f;
    Frame({kRight}, 0.1f);
    EXPECT_FLOAT_EQ(horizontal.value, 0.0f);
    horizontal.value = -0.9f;
    Frame({kRight}, 0.1f);
    EXPECT_FLOAT_EQ(horizontal.value, -0.3f);

    // A frame of no time moves no button axis, nor lets it fall back.
    horizontal.value = 0.5f;
    Frame({}, 0.0f);
    EXPECT_EQ(horizontal.value, 0.5f);
    Frame({kRight}, 0.0f);
    EXPECT_EQ(horizontal.value, 0.5f);

    // An inverted button axis reports the negated value and raw reading.
    horizontal.invert = true;
    horizontal.value = 0.0f;
    Frame({kRight}, 0.1f);
    EXPECT_FLOAT_EQ(horizontal.value, -0.3f);
    EXPECT_EQ(horizontal.rawValue, -1.0f);
    Frame({kRight}, 0.1f);
    EXPECT_FLOAT_EQ(horizontal.value, -0.6f);
}

TEST_F(InputAxisTest, JoystickAxesApplyTheDeadZoneAndInvert)
{
    struct Case
    {
        float position;
        float horizontal;
        float vertical;
    };
    const Case cases[] = {{0.1f, 0.0f, 0.0f}, {-0.18f, 0.0f, 0.0f}, {0.595f, 0.5f, -0.5f},
                          {-0.595f, -0.5f, 0.5f}, {2.0f, 1.0f, -1.0f}, {-3.0f, -1.0f, 1.0f}};
    for (const Case& c : cases)
    {
        m_Input.SetJoystickAxisValue(3, 0, c.position);
        m_Input.SetJoystickAxisValue(3, 1, c.position);
        m_Input.UpdateAxes(0.1f);
        EXPECT_FLOAT_EQ(Axis(9).value, c.horizontal) << c.position;
        EXPECT_FLOAT_EQ(Axis(10).value, c.vertical) << c.position;
    }
    // The raw field of the inverted axis holds the negated stick position; the raw reading
    // of a joystick axis is its processed value.
    m_Input.SetJoystickAxisValue(3, 1, 0.595f);
    m_Input.UpdateAxes(0.1f);
    EXPECT_FLOAT_EQ(Axis(10).rawValue, -0.595f);
    EXPECT_FLOAT_EQ(m_Input.GetAxisRaw("Vertical"), -0.5f);
}

TEST_F(InputAxisTest, JoystickRowZeroTakesTheStrongestControllerPerAxis)
{
    m_Input.SetJoystickAxisValue(0, 5, 0.9f);
    m_Input.SetJoystickAxisValue(2, 0, 0.4f);
    m_Input.SetJoystickAxisValue(5, 0, -0.7f);
    m_Input.SetJoystickAxisValue(7, 0, 0.7f);
    m_Input.SetJoystickAxisValue(11, 19, -0.2f);
    m_Input.UpdateAxes(0.0f);
    EXPECT_EQ(m_Input.GetJoystickAxisValue(0, 0), -0.7f) << "the lower row wins a tie";
    EXPECT_EQ(m_Input.GetJoystickAxisValue(0, 19), -0.2f);
    EXPECT_EQ(m_Input.GetJoystickAxisValue(0, 5), 0.0f) << "row 0 is rebuilt, not kept";
}

TEST_F(InputAxisTest, MouseAxesScaleTheMovementEvenWithoutTime)
{
    m_Input.mouseDelta = Vector2f(10.0f, -4.0f);
    m_Input.mouseScrollDelta = Vector2f(2.0f, 3.0f);
    m_Input.UpdateAxes(0.0f);
    EXPECT_FLOAT_EQ(m_Input.GetAxis("Mouse X"), 1.0f);
    EXPECT_FLOAT_EQ(m_Input.GetAxisRaw("Mouse X"), 1.0f) << "raw reading of a mouse axis is the scaled value";
    EXPECT_FLOAT_EQ(Axis(6).rawValue, 10.0f);
    EXPECT_FLOAT_EQ(m_Input.GetAxis("Mouse Y"), -0.4f);
    EXPECT_FLOAT_EQ(m_Input.GetAxis("Mouse ScrollWheel"), 0.3f);
    Axis(8).axis = 3;
    m_Input.UpdateAxes(0.0f);
    EXPECT_FLOAT_EQ(m_Input.GetAxis("Mouse ScrollWheel"), 0.2f);
}

TEST_F(InputAxisTest, LookupsTakeTheStrongestAxisOfTheNameAndKnowNoOtherName)
{
    Axis(0).value = 0.3f;
    Axis(9).value = -0.5f;
    EXPECT_EQ(m_Input.GetAxis("Horizontal"), -0.5f);
    Axis(0).value = 0.5f;
    EXPECT_EQ(m_Input.GetAxis("Horizontal"), 0.5f) << "equal magnitudes: the earlier axis";

    const ConsoleCapture capture;
    for (const char* unknown : {"horizontal", "Horizontal ", "", "Nothing", "Horizonta"})
    {
        EXPECT_EQ(m_Input.GetAxis(unknown), 0.0f) << unknown;
        EXPECT_EQ(m_Input.GetAxisRaw(unknown), 0.0f) << unknown;
        EXPECT_FALSE(m_Input.GetButtonDown(unknown)) << unknown;
    }
    EXPECT_TRUE(capture.Prints().empty()) << "silently: " << capture.Text();
}

TEST_F(InputAxisTest, ButtonDownSeesAnyOfTheFourKeysInTheFrameTheyGoDown)
{
    m_Input.SetKeyState(kLeft, true);
    EXPECT_TRUE(m_Input.GetButtonDown("Horizontal")) << "negative buttons count";
    m_Input.ClearFrameState();
    EXPECT_FALSE(m_Input.GetButtonDown("Horizontal")) << "held, but not down this frame";

    m_Input.SetKeyState(kSpace, true);
    EXPECT_TRUE(m_Input.GetButtonDown("Jump"));
    EXPECT_TRUE(m_Input.GetButtonDown("Submit")) << "the second Submit axis has space";
    // Axes of the mouse and joystick types never count, whatever their fields hold.
    Axis(6).positiveButton = kSpace;
    Axis(6).m_Name = "Mouse Jump";
    EXPECT_FALSE(m_Input.GetButtonDown("Mouse Jump"));
}

TEST(InputAxisTime, UpdateAxesReadsTheTimeManagersDelta)
{
    InputManager input(kMemManager, ObjectCreationMode::Default);
    input.SetKeyState(kRight, true);
    // Without a time manager no time passes.
    input.UpdateAxes();
    EXPECT_EQ(input.GetAxis("Horizontal"), 0.0f);

    struct Clock
    {
        double now = 100.0;
        static double Read(void* user) { return static_cast<Clock*>(user)->now; }
    } clock;
    TimeManager time(kMemManager, ObjectCreationMode::Default);
    time.SetRealtimeClock(RealtimeClock{&Clock::Read, &clock});
    time.ResetTime();
    SetGlobalManager(kTimeManagerSlot, &time);
    clock.now += 0.05;
    time.Update();
    clock.now += 0.1;
    time.Update();
    ASSERT_GT(time.GetDeltaTime(), 0.0f);
    input.UpdateAxes();
    EXPECT_FLOAT_EQ(input.GetAxis("Horizontal"), 3.0f * time.GetDeltaTime());
    SetGlobalManager(kTimeManagerSlot, nullptr);
}
