// The on-screen keyboard from the engine's object through the shell's controller to the
// system keyboard: typing, Done and Cancel, the hidden input field, the keyboard leaving the
// view, a second keyboard, a level change, a rotation and the toolbar's touches.
#include "Classes/KeyboardDelegate.h"
#include "Classes/KestoWindowInput.h"
#include "Kits/Host/HostInput.h"
#include "Kits/Host/HostTextInput.h"
#include "Platform/iOS/OnScreenKeyboard.h"
#include "Platform/iOS/ScreenManagerIPhone.h"
#include "Platform/iOS/ShellInterface.h"
#include "Platform/iOS/TouchInput.h"
#include "Runtime/Foundation/Log/Console.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <memory>
#include <string>

namespace
{
constexpr int32_t kDefaultType = 0;
constexpr int32_t kNumberPad = 4;

class ShellKeyboardTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GetHostSystemKeyboard().SetWindowSize(320.0, 480.0);
        InstallKestoKeyboardFunctions();
        KeyboardDelegate::Initialize();
        InitTouchInput();
    }
    void TearDown() override
    {
        OnScreenKeyboard::SetInputHidden(false);
        KeyboardDelegate::Destroy();
        SetKestoKeyboardFunctions(KestoKeyboardFunctions());
        ResetTouchInput();
    }

    static std::unique_ptr<OnScreenKeyboard> Open(const std::string& text, int32_t type = kDefaultType,
                                                  bool multiline = false)
    {
        return std::make_unique<OnScreenKeyboard>(text, type, true, multiline, false, false, "name");
    }

    // What the user does, as the host input delivers it at the start of a frame.
    static void Do(HostInputEventKind kind, int32_t code = 0, const char* text = "", float value = 0.0f)
    {
        HostInputEvent event;
        event.kind = kind;
        event.code = code;
        event.value = value;
        std::snprintf(event.text, sizeof(event.text), "%s", text);
        GetHostInput().Inject(event);
        GetHostInput().BeginFrame(0.0);
    }
    static void Type(const char* text) { Do(HostInputEventKind::Text, 0, text); }
    static void Return() { Do(HostInputEventKind::KeyboardAction, 0); }
    static void TapDone() { Do(HostInputEventKind::KeyboardAction, 1); }
    static void TapCancel() { Do(HostInputEventKind::KeyboardAction, 2); }
    static void MoveKeyboardTo(float y) { Do(HostInputEventKind::KeyboardAction, 3, "", y); }

    static KeyboardDelegate& Delegate() { return KeyboardDelegate::Instance(); }
};

TEST_F(ShellKeyboardTest, TypedTextEndsWithDoneAndCancelGivesBackTheOpeningText)
{
    struct Case
    {
        const char* name;
        void (*end)();
        bool canceled;
        const char* text;
    };
    const Case cases[] = {
        {"Done", TapDone, false, "abc"},
        {"Return", Return, false, "abc"},
        {"Cancel", TapCancel, true, "start"},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        std::unique_ptr<OnScreenKeyboard> keyboard = Open(test.canceled ? "start" : "");
        EXPECT_TRUE(keyboard->IsActive());
        EXPECT_FALSE(keyboard->IsDone());
        EXPECT_TRUE(GetHostSystemKeyboard().IsShown());
        EXPECT_EQ(Delegate().GetFieldToolbar().GetFrame(), (HostRect{0.0, 480.0 - 216.0 - 48.0, 320.0, 48.0}));
        Type("abc");
        test.end();
        EXPECT_TRUE(keyboard->IsDone());
        EXPECT_FALSE(keyboard->IsActive());
        EXPECT_EQ(keyboard->WasCanceled(), test.canceled);
        EXPECT_EQ(keyboard->GetText(), test.text);
        EXPECT_FALSE(GetHostSystemKeyboard().IsShown());
        EXPECT_EQ(Delegate().QueryArea(), HostRect());
    }
}

TEST_F(ShellKeyboardTest, HiddenInputHidesADefaultKeyboardsFieldButNotANumberPads)
{
    OnScreenKeyboard::SetInputHidden(true);
    std::unique_ptr<OnScreenKeyboard> keyboard = Open("", kDefaultType);
    EXPECT_TRUE(Delegate().GetFieldToolbar().IsHidden());
    EXPECT_EQ(Delegate().GetTextField().returnKeyType, kHostReturnKeyDone);
    // Only the keyboard itself is left on screen.
    EXPECT_EQ(Delegate().QueryArea(), (HostRect{0.0, 264.0, 320.0, 216.0}));
    EXPECT_FALSE(GetHostSystemKeyboard().TapToolbarItem(HostBarItemKind::Done)) << "the Done item is hidden";

    keyboard = Open("", kNumberPad);
    EXPECT_FALSE(Delegate().GetFieldToolbar().IsHidden());
    EXPECT_EQ(Delegate().GetTextField().returnKeyType, kHostReturnKeyDefault);
    EXPECT_EQ(Delegate().QueryArea(), (HostRect{0.0, 216.0, 320.0, 264.0}));

    // A change while a keyboard is open applies at once.
    OnScreenKeyboard::SetInputHidden(false);
    keyboard = Open("", kDefaultType);
    EXPECT_FALSE(Delegate().GetFieldToolbar().IsHidden());
    OnScreenKeyboard::SetInputHidden(true);
    EXPECT_TRUE(Delegate().GetFieldToolbar().IsHidden());
}

TEST_F(ShellKeyboardTest, MovedBelowTheViewWhileEditingItStaysActiveWithItsToolbarHidden)
{
    std::unique_ptr<OnScreenKeyboard> keyboard = Open("");
    MoveKeyboardTo(480.0f);
    EXPECT_TRUE(keyboard->IsActive());
    EXPECT_TRUE(Delegate().GetFieldToolbar().IsHidden());
    EXPECT_FALSE(keyboard->IsDone());
    // Back on screen, the toolbar follows it.
    MoveKeyboardTo(300.0f);
    EXPECT_FALSE(Delegate().GetFieldToolbar().IsHidden());
    EXPECT_EQ(Delegate().GetFieldToolbar().GetFrame().y, 300.0 - 48.0);
}

TEST_F(ShellKeyboardTest, ASecondKeyboardEndsTheFirstAndALevelChangeHidesIt)
{
    std::unique_ptr<OnScreenKeyboard> first = Open("one");
    Type("!");
    std::unique_ptr<OnScreenKeyboard> second = Open("two", kDefaultType, true);
    // Both objects ask the one shell keyboard: the new edit is open and empty of the old text.
    EXPECT_TRUE(second->IsActive());
    EXPECT_FALSE(second->IsDone());
    EXPECT_EQ(second->GetText(), "two");
    EXPECT_TRUE(Delegate().GetTextField().GetSuperview() == nullptr) << "the first editor's toolbar is gone";
    EXPECT_TRUE(Delegate().GetTextView().IsFirstResponder());

    OnScreenKeyboard::Hide();
    EXPECT_FALSE(second->IsActive());
    EXPECT_TRUE(second->IsDone());
    EXPECT_FALSE(OnScreenKeyboard::IsVisible());
}

TEST_F(ShellKeyboardTest, ItComesUpAgainAfterARotation)
{
    std::unique_ptr<OnScreenKeyboard> keyboard = Open("");
    KeyboardDelegate::StartReorientation();
    // The toolbar is left alone while turning.
    OnScreenKeyboard::SetInputHidden(true);
    EXPECT_FALSE(Delegate().GetFieldToolbar().IsHidden());
    OnScreenKeyboard::SetInputHidden(false);
    GetHostSystemKeyboard().SetWindowSize(480.0, 320.0);
    KeyboardDelegate::FinishReorientation();
    EXPECT_TRUE(keyboard->IsActive());
    EXPECT_TRUE(Delegate().GetTextField().IsFirstResponder());
    EXPECT_FALSE(Delegate().GetFieldToolbar().IsHidden());
    EXPECT_EQ(Delegate().QueryArea(), (HostRect{0.0, 56.0, 480.0, 264.0}));
}

TEST_F(ShellKeyboardTest, TheMultiLineEditorSitsOnTheKeyboardAndIsSmallerOnDenseScreens)
{
    EXPECT_EQ(KeyboardEditorHeightForDPI(326.0f), 75.0);
    EXPECT_EQ(KeyboardEditorHeightForDPI(300.0f), 100.0);
    EXPECT_EQ(KeyboardEditorHeightForDPI(163.0f), 100.0);
    std::unique_ptr<OnScreenKeyboard> keyboard = Open("", kDefaultType, true);
    const HostRect& editor = Delegate().GetTextView().GetFrame();
    EXPECT_EQ(editor.y + editor.height, 264.0);
    EXPECT_EQ(editor.width, 320.0);
}

TEST_F(ShellKeyboardTest, QueriesBeforeAnyKeyboardAnswerFalseAndEmpty)
{
    KeyboardDelegate::Destroy();
    EXPECT_FALSE(KestoKeyboardIsActive());
    EXPECT_FALSE(KestoKeyboardIsDone());
    EXPECT_FALSE(KestoKeyboardWasCanceled());
    std::string text = "x";
    KestoKeyboardGetText(text);
    EXPECT_EQ(text, "");
    KestoKeyboardHide();
    EXPECT_EQ(KeyboardDelegate::InstanceIfExists(), nullptr);
}

TEST_F(ShellKeyboardTest, ATouchStartingOnTheToolbarIsNeverReported)
{
    KestoSetSystemScreenSize(320, 480, 1);
    std::unique_ptr<OnScreenKeyboard> keyboard = Open("");
    // The game view is the whole 320 x 480 screen; injected positions count from the bottom.
    struct Case
    {
        float y;
        uint32_t reported;
    };
    // The toolbar spans window y 216 to 264 (screen y 216 to 264 from the bottom as well).
    const Case cases[] = {{240.0f, 0u}, {400.0f, 1u}};
    for (const Case& test : cases)
    {
        HostInputEvent down;
        down.kind = HostInputEventKind::TouchDown;
        down.id = 1;
        down.x = 100.0f;
        down.y = test.y;
        GetHostInput().Inject(down);
        KestoDeliverInjectedTouches();
        CommitTouchFrame();
        EXPECT_EQ(GetTouchCount(), test.reported) << test.y;
        down.kind = HostInputEventKind::TouchUp;
        GetHostInput().Inject(down);
        KestoDeliverInjectedTouches();
        CommitTouchFrame();
        CommitTouchFrame();
    }
    ResetScreenState();
}

TEST(ShellKeyboardDeathTest, ASecondControllerFailsTheAssertion)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            // The shell's assertion prints to the console; here it goes to the error stream.
            SetConsolePrintHook([](ConsoleLevel, const char* format, va_list arguments) {
                std::vfprintf(stderr, format, arguments);
                return 0;
            });
            KeyboardDelegate first;
            KeyboardDelegate second;
        },
        "You can have only one instance of KeyboardDelegate");
}
} // namespace
