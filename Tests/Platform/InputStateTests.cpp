#include "Kits/Host/HostInput.h"
#include "Kits/Host/HostTextInput.h"
#include "Platform/iOS/InputEventQueue.h"
#include "Platform/iOS/InputManager.h"
#include "Platform/iOS/PlatformInput.h"
#include "Platform/iOS/TouchInput.h"
#include "Classes/KestoGameControllers.h"
#include "Platform/iOS/KeyNames.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <cstdio>

#include <string>
#include <vector>

namespace
{
constexpr int32_t kA = 'a';

struct Frames
{
    bool get;
    bool down;
    bool up;

    bool operator==(const Frames&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Frames& f)
{
    return out << "{get " << f.get << ", down " << f.down << ", up " << f.up << "}";
}

Frames Read(const InputManager& input, int32_t code)
{
    return {input.GetKey(code), input.GetKeyDown(code), input.GetKeyUp(code)};
}

EventRecord MakeEvent(EventType type, int32_t button = 0)
{
    EventRecord event;
    event.type = type;
    event.button = button;
    return event;
}
} // namespace

TEST(InputKeyState, TransitionsAcrossFrames)
{
    struct Step
    {
        std::vector<bool> reports;  // the key's reports during the frame, in order
        Frames expected;
    };
    struct Case
    {
        const char* name;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"pressed then released next frame",
         {{{true}, {true, true, false}}, {{false}, {false, false, true}}, {{}, {false, false, false}}}},
        {"pressed and released in one frame", {{{true, false}, {true, true, true}}, {{}, {false, false, false}}}},
        {"held for frames, reported again",
         {{{true}, {true, true, false}}, {{true}, {true, false, false}}, {{true, true}, {true, false, false}}}},
        {"released while not held", {{{false}, {false, false, false}}, {{false, false}, {false, false, false}}}},
    };
    for (const Case& c : cases)
    {
        InputManager input(kMemManager, ObjectCreationMode::Default);
        for (size_t i = 0; i < c.steps.size(); ++i)
        {
            for (const bool down : c.steps[i].reports)
                input.SetKeyState(kA, down);
            EXPECT_EQ(Read(input, kA), c.steps[i].expected) << c.name << ", frame " << i;
            input.ClearFrameState();
        }
    }
}

TEST(InputKeyState, OutOfRangeCodesAndJoystickSlotsReadNothingAndChangeNothing)
{
    InputManager input(kMemManager, ObjectCreationMode::Default);
    const ConsoleCapture capture;
    for (const int32_t code : {0, -1, -570, 570, 571, 1 << 30, INT32_MIN})
    {
        input.SetKeyState(code, true);
        EXPECT_EQ(Read(input, code), (Frames{false, false, false})) << code;
    }
    EXPECT_TRUE(input.GetHeldKeys().none());
    EXPECT_TRUE(input.GetKeysDownThisFrame().none());

    for (const auto& [row, index] : std::vector<std::pair<int32_t, int32_t>>{{12, 0}, {0, 20}, {-1, 0}, {0, -1}, {INT32_MAX, 3}})
    {
        input.SetJoystickAxisValue(row, index, 0.5f);
        EXPECT_EQ(input.GetJoystickAxisValue(row, index), 0.0f) << row << ", " << index;
    }
    for (int32_t row = 0; row < InputManager::kJoystickRowCount; ++row)
        for (int32_t index = 0; index < InputManager::kJoystickAxisCount; ++index)
            EXPECT_EQ(input.GetJoystickAxisValue(row, index), 0.0f);
    input.SetJoystickAxisValue(11, 19, -0.25f);
    EXPECT_EQ(input.GetJoystickAxisValue(11, 19), -0.25f);
    EXPECT_TRUE(capture.Prints().empty()) << "silently: " << capture.Text();
}

TEST(InputKeyState, ClearingAFrameKeepsWhatPersistsAndAResetForgetsTheRest)
{
    InputManager input(kMemManager, ObjectCreationMode::Default);
    input.SetKeyState(kA, true);
    input.mousePosition = Vector2f(5.0f, 6.0f);
    input.mouseDelta = Vector2f(1.0f, 1.0f);
    input.mouseScrollDelta = Vector2f(0.0f, 2.0f);
    input.inputString = "typed";
    input.compositionString = "composing";
    input.SetJoystickAxisValue(1, 0, 0.7f);
    input.m_Axes[0].value = 0.4f;

    input.ClearFrameState();
    EXPECT_EQ(Read(input, kA), (Frames{true, false, false}));
    EXPECT_EQ(input.mousePosition.x, 5.0f);
    EXPECT_EQ(input.mouseDelta.x, 0.0f);
    EXPECT_EQ(input.mouseScrollDelta.y, 0.0f);
    EXPECT_EQ(input.inputString, "");
    EXPECT_EQ(input.compositionString, "composing");
    EXPECT_EQ(input.GetJoystickAxisValue(1, 0), 0.7f);
    EXPECT_EQ(input.m_Axes[0].value, 0.4f);

    input.SetKeyState('b', true);
    input.mouseDelta = Vector2f(3.0f, 3.0f);
    input.CheckConsistency();
    EXPECT_TRUE(input.GetHeldKeys().none());
    EXPECT_TRUE(input.GetKeysDownThisFrame().none());
    EXPECT_EQ(input.GetJoystickAxisValue(1, 0), 0.0f);
    EXPECT_EQ(input.m_Axes[0].value, 0.0f);
    EXPECT_EQ(input.mouseDelta.x, 0.0f);
    EXPECT_EQ(input.mousePosition.x, 5.0f);
    EXPECT_EQ(input.compositionString, "composing");
}

TEST(InputEventQueueTest, KeepsOrderDropsIgnoredEventsAndErasesInPlace)
{
    InputEventQueue queue;
    queue.Push(EventRecord());
    EXPECT_EQ(queue.Count(), 0);

    EventRecord command = MakeEvent(EventType::ExecuteCommand);
    command.commandName = "Copy";
    queue.Push(MakeEvent(EventType::MouseDown));
    queue.Push(MakeEvent(EventType::MouseMove));
    queue.Push(command);
    queue.Push(MakeEvent(EventType::MouseUp));
    command.commandName = "changed after the push";
    ASSERT_EQ(queue.Count(), 4);
    EXPECT_EQ(queue.At(2).commandName, "Copy");

    queue.EraseAt(2);
    queue.EraseAt(7);
    queue.EraseAt(-1);
    EventRecord popped = MakeEvent(EventType::Repaint);
    for (const EventType expected : {EventType::MouseDown, EventType::MouseMove, EventType::MouseUp})
    {
        ASSERT_TRUE(queue.PopFront(popped));
        EXPECT_EQ(popped.type, expected);
    }
    popped = MakeEvent(EventType::Repaint);
    EXPECT_FALSE(queue.PopFront(popped));
    EXPECT_EQ(popped.type, EventType::Repaint) << "an empty pop leaves the record untouched";
}

TEST(InputEndOfFrame, EmptiesTheQueueAndResetsOnlyOnANewRequest)
{
    InputManager input(kMemManager, ObjectCreationMode::Default);
    InputEventQueue queue;
    struct Case
    {
        bool sampled;
        bool now;
        bool resets;
    };
    for (const Case c : {Case{false, false, false}, Case{false, true, true}, Case{true, true, false}, Case{true, false, false}})
    {
        input.SetKeyState(kA, true);
        queue.Push(MakeEvent(EventType::MouseDown));
        queue.Push(MakeEvent(EventType::Used));
        input.resetRequested = c.now;
        InputEndOfFrame(c.sampled, input, queue);
        EXPECT_EQ(queue.Count(), 0);
        EXPECT_FALSE(input.GetKeyDown(kA));
        EXPECT_EQ(input.GetKey(kA), !c.resets) << c.sampled << c.now;
        input.SetKeyState(kA, false);
        input.ClearFrameState();
    }
}

TEST(PlatformInputFeed, KeysControllersAndTheCInterfaceReachTheInstalledManager)
{
    InputManager* input =
        static_cast<InputManager*>(ClassRegistry::CreateObject(InputManager::kClassID, 0, kMemManager, ObjectCreationMode::Default));
    ASSERT_NE(input, nullptr);
    SetGlobalManager(kInputManagerSlot, input);
    EXPECT_EQ(&GetInputManager(), input);

    // The player's input step: the touch commit, which feeds the host's keys and ends with
    // the shell's controller poll.
    InitTouchInput();
    KestoResetGameControllers();
    KestoLookUpGameControllerClass();
    SetGameControllerPoll(KestoPollGameControllers);
    HostInput& host = GetHostInput();
    HostInputEvent event;
    event.kind = HostInputEventKind::Key;
    event.code = 'w';
    event.down = true;
    host.Inject(event);
    event.kind = HostInputEventKind::ControllerAdded;
    event.id = 1;
    event.code = 0;
    host.Inject(event);
    event.kind = HostInputEventKind::ControllerAxis;
    event.code = 1;
    event.value = -0.8f;
    host.Inject(event);
    event.kind = HostInputEventKind::ControllerButton;
    event.code = 14;
    event.down = true;
    host.Inject(event);

    CommitTouchFrame();
    EXPECT_TRUE(input->GetKeyDown('w'));
    // The only controller is joystick 1, whatever its slot; its buttons carry the names of
    // joystick 1 and of any joystick.
    EXPECT_EQ(input->GetJoystickAxisValue(1, 1), -0.8f);
    EXPECT_TRUE(input->GetKeyDown(KeyCodeFromName("joystick 1 button 14")));
    EXPECT_TRUE(input->GetKeyDown(KeyCodeFromName("joystick button 14")));
    EXPECT_FALSE(input->GetKey(KeyCodeFromName("joystick 2 button 14")));
    input->UpdateAxes(0.1f);
    // The inverted joystick axis turns the stick pulled down into up, stronger than 'w' held.
    EXPECT_FLOAT_EQ(input->GetAxis("Vertical"), (0.8f - 0.19f) / (1.0f - 0.19f));

    // The controller goes away: its row and buttons are cleared in the next frame.
    event.kind = HostInputEventKind::ControllerRemoved;
    event.id = 1;
    host.Inject(event);
    InputEndOfFrame(false);
    CommitTouchFrame();
    EXPECT_EQ(input->GetJoystickAxisValue(1, 1), 0.0f);
    EXPECT_TRUE(input->GetKeyUp(KeyCodeFromName("joystick button 14")));
    EXPECT_TRUE(input->GetKey('w'));

    // Two controllers, the second holding a button: the button of every joystick stays held.
    for (const int32_t slot : {0, 3})
    {
        event.kind = HostInputEventKind::ControllerAdded;
        event.id = slot;
        event.code = 0;
        host.Inject(event);
    }
    event.kind = HostInputEventKind::ControllerButton;
    event.id = 3;
    event.code = 8;
    event.down = true;
    host.Inject(event);
    const int32_t anyShoulder = KeyCodeFromName("joystick button 8");
    for (int frame = 0; frame < 3; ++frame)
    {
        InputEndOfFrame(false);
        CommitTouchFrame();
        EXPECT_TRUE(input->GetKey(anyShoulder)) << frame;
        EXPECT_EQ(input->GetKeyDown(anyShoulder), frame == 0) << frame;
        EXPECT_FALSE(input->GetKeyUp(anyShoulder)) << frame;
        EXPECT_TRUE(input->GetKey(KeyCodeFromName("joystick 2 button 8")));
        EXPECT_FALSE(input->GetKey(KeyCodeFromName("joystick 1 button 8")));
    }
    SetGameControllerPoll(nullptr);
    KestoResetGameControllers();

    KestoInputSetKeyState('q', true);
    EXPECT_TRUE(input->GetKeyDown('q'));
    KestoInputSetKeyState(9999, true);
    KestoInputSetJoystickPosition(4, 2, 0.5f);
    KestoInputSetJoystickPosition(40, 2, 0.5f);
    EXPECT_EQ(input->GetJoystickAxisValue(4, 2), 0.5f);
    EXPECT_EQ(KestoInputKeyCodeForName("joystick 3 button 1"), 391);
    EXPECT_EQ(KestoInputKeyCodeForName(nullptr), 0);
    EXPECT_EQ(KestoInputKeyCodeForName("Joystick 3 button 1"), 0);

    // A committed touch is what scripts' touch queries read, and it presses the emulated mouse.
    KestoTouch touch;
    touch.touch = &touch;
    touch.x = touch.previousX = 30.0f;
    touch.y = touch.previousY = 40.0f;
    const void* const all[] = {&touch};
    KestoTouchesBegan(nullptr, &touch, 1, all, 1);
    CommitTouchFrame();
    EXPECT_EQ(GetActiveTouchCount(), 1u);
    EXPECT_EQ(GetTouchCount(), 1u);
    Touch seen;
    ASSERT_TRUE(GetTouch(0, seen));
    EXPECT_EQ(seen.m_Position.y, 40.0f);
    EXPECT_FALSE(GetTouch(1, seen));
    EXPECT_TRUE(input->GetKeyDown(323));
    ResetTouchInput();

    DeleteObject(input);
    EXPECT_EQ(GetInputManagerIfExists(), nullptr);
}

namespace
{
HostInputEvent KeyEvent(int32_t code, bool down)
{
    HostInputEvent event;
    event.kind = HostInputEventKind::Key;
    event.code = code;
    event.down = down;
    return event;
}

HostInputEvent TextEvent(const char* text)
{
    HostInputEvent event;
    event.kind = HostInputEventKind::Text;
    std::snprintf(event.text, sizeof(event.text), "%s", text);
    return event;
}
} // namespace

// With the machine's keyboard (a desktop window) the frame's keys and typed text reach the GUI's
// queue as key events in the order they came, each typed character a key-down of its own (code 0,
// one UTF-16 unit each), with the modifiers held at that moment; without it the queue gets none
// and the keys only reach the key state, as on a touch screen.
TEST(InputKeyEvents, TheMachinesKeyboardQueuesKeysAndTypedCharactersInOrder)
{
    struct Expected
    {
        EventType type;
        int32_t keyCode;
        uint16_t character;
        int32_t modifiers;
    };
    const std::vector<Expected> expected = {
        {EventType::KeyDown, 304, 0, 1},    {EventType::KeyDown, 0, 'K', 1},   {EventType::KeyUp, 304, 0, 0},
        {EventType::KeyDown, 0, 0x00E9, 0}, {EventType::KeyDown, 0, 'x', 0},   {EventType::KeyDown, 306, 0, 2},
        {EventType::KeyDown, 'a', 0, 2},    {EventType::KeyUp, 'a', 0, 2},     {EventType::KeyUp, 306, 0, 0},
        {EventType::KeyDown, 8, 0, 0},
    };
    for (const bool hardwareKeyboard : {true, false})
    {
        SCOPED_TRACE(hardwareKeyboard ? "a desktop window" : "a touch screen");
        HostSetHardwareKeyboard(hardwareKeyboard);
        HostInput host;
        InputManager input(kMemManager, ObjectCreationMode::Default);
        InputEventQueue queue;
        for (const HostInputEvent& event :
             {KeyEvent(304, true), TextEvent("K"), KeyEvent(304, false), TextEvent("\xC3\xA9x"), KeyEvent(306, true),
              KeyEvent('a', true), KeyEvent('a', false), KeyEvent(306, false), KeyEvent(8, true)})
            host.Inject(event);
        FeedPlatformInput(host, 0.0, 480, input, queue);
        EXPECT_TRUE(input.GetKeyDown(8)) << "the keys reach the key state either way";
        // The emulated mouse adds its own events beside them.
        std::vector<EventRecord> keys;
        for (int32_t i = 0; i < queue.Count(); ++i)
            if (queue.At(i).type == EventType::KeyDown || queue.At(i).type == EventType::KeyUp)
                keys.push_back(queue.At(i));
        if (!hardwareKeyboard)
        {
            EXPECT_TRUE(keys.empty());
            continue;
        }
        ASSERT_EQ(keys.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i)
        {
            SCOPED_TRACE(i);
            const EventRecord& event = keys[i];
            EXPECT_EQ(event.type, expected[i].type);
            EXPECT_EQ(event.keyCode, expected[i].keyCode);
            EXPECT_EQ(event.character, expected[i].character);
            EXPECT_EQ(event.modifiers, expected[i].modifiers);
        }
    }
    HostSetHardwareKeyboard(false);
}
