// The shell's controller poll at the end of the touch commit: joystick numbering, the buttons
// and axes each kind of pad reports, and the start button as a one-poll button 0.
#include "Classes/KestoGameControllers.h"
#include "Kits/Host/HostInput.h"
#include "Platform/iOS/InputManager.h"
#include "Platform/iOS/KeyNames.h"
#include "Platform/iOS/TouchInput.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/ObjectRegistry.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
class ShellGameControllerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Input = static_cast<InputManager*>(
            ClassRegistry::CreateObject(InputManager::kClassID, 0, kMemManager, ObjectCreationMode::Default));
        ASSERT_NE(m_Input, nullptr);
        SetGlobalManager(kInputManagerSlot, m_Input);
        InitTouchInput();
        KestoResetGameControllers();
        KestoLookUpGameControllerClass();
        SetGameControllerPoll(KestoPollGameControllers);
    }
    void TearDown() override
    {
        SetGameControllerPoll(nullptr);
        KestoResetGameControllers();
        ResetTouchInput();
        DeleteObject(m_Input);
    }

    void Send(HostInputEventKind kind, int32_t slot, int32_t code = 0, bool down = false, float value = 0.0f)
    {
        HostInputEvent event;
        event.kind = kind;
        event.id = slot;
        event.code = code;
        event.down = down;
        event.value = value;
        GetHostInput().Inject(event);
    }
    void Press(int32_t slot, int32_t button, bool down) { Send(HostInputEventKind::ControllerButton, slot, button, down); }

    // One frame's input step and its end.
    void Frame()
    {
        m_Input->ClearFrameState();
        CommitTouchFrame();
    }

    bool Held(const std::string& name) const { return m_Input->GetKey(KeyCodeFromName(name)); }
    bool WentDown(const std::string& name) const { return m_Input->GetKeyDown(KeyCodeFromName(name)); }

    InputManager* m_Input = nullptr;
};

TEST_F(ShellGameControllerTest, AnExtendedPadReportsItsSticksAndButtonsFourToFifteen)
{
    Send(HostInputEventKind::ControllerAdded, 0);
    for (int32_t axis = 0; axis < 4; ++axis)
        Send(HostInputEventKind::ControllerAxis, 0, axis, false, 0.25f * static_cast<float>(axis + 1));
    for (int32_t button = 4; button <= 15; ++button)
        Press(0, button, true);
    Frame();
    for (int32_t axis = 0; axis < 4; ++axis)
        EXPECT_FLOAT_EQ(m_Input->GetJoystickAxisValue(1, axis), 0.25f * static_cast<float>(axis + 1)) << axis;
    for (int32_t button = 4; button <= 15; ++button)
    {
        EXPECT_TRUE(Held("joystick 1 button " + std::to_string(button))) << button;
        EXPECT_TRUE(Held("joystick button " + std::to_string(button))) << button;
    }
    EXPECT_FALSE(Held("joystick 1 button 0"));
}

TEST_F(ShellGameControllerTest, AStandardPadNeverReportsTheSecondStickOrTheTriggers)
{
    // What was there before the pad stays untouched by its polls.
    m_Input->SetJoystickAxisValue(1, 2, 0.5f);
    m_Input->SetJoystickAxisValue(1, 3, 0.5f);
    m_Input->SetKeyState(KeyCodeFromName("joystick 1 button 10"), true);
    Send(HostInputEventKind::ControllerAdded, 0, 1);
    Send(HostInputEventKind::ControllerAxis, 0, 0, false, -1.0f);
    Press(0, 11, true);
    Press(0, 14, true);
    Frame();
    EXPECT_FLOAT_EQ(m_Input->GetJoystickAxisValue(1, 0), -1.0f);
    EXPECT_FLOAT_EQ(m_Input->GetJoystickAxisValue(1, 2), 0.5f);
    EXPECT_FLOAT_EQ(m_Input->GetJoystickAxisValue(1, 3), 0.5f);
    EXPECT_TRUE(Held("joystick 1 button 10"));
    EXPECT_FALSE(Held("joystick 1 button 11"));
    EXPECT_FALSE(Held("joystick button 11"));
    EXPECT_TRUE(Held("joystick 1 button 14"));
}

TEST_F(ShellGameControllerTest, AStartPressIsButtonZeroForExactlyOnePoll)
{
    struct Case
    {
        const char* name;
        int presses;
        bool reported;
    };
    const Case cases[] = {{"one press", 1, true}, {"two presses cancel out", 2, false}};
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        Send(HostInputEventKind::ControllerAdded, 0);
        // The pause handler is installed by the first poll.
        Frame();
        for (int i = 0; i < test.presses; ++i)
        {
            Press(0, 0, true);
            Press(0, 0, false);
        }
        Frame();
        EXPECT_EQ(WentDown("joystick 1 button 0"), test.reported);
        EXPECT_EQ(WentDown("joystick button 0"), test.reported);
        Frame();
        EXPECT_FALSE(Held("joystick 1 button 0"));
        EXPECT_FALSE(KestoControllerPauseFlag(0));
    }
}

TEST_F(ShellGameControllerTest, AFifthControllersStartPressReportsNothing)
{
    for (int32_t slot = 0; slot < 5; ++slot)
        Send(HostInputEventKind::ControllerAdded, slot);
    Frame();
    Press(4, 0, true);
    Press(3, 0, true);
    Frame();
    EXPECT_FALSE(Held("joystick 5 button 0"));
    EXPECT_TRUE(WentDown("joystick 4 button 0"));
    for (int32_t index = 0; index < 4; ++index)
        EXPECT_FALSE(KestoControllerPauseFlag(index)) << index;
}
} // namespace
