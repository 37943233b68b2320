// The scripted input of headless runs: its lines become host input events in frame order, bad
// text is refused with the line and the reason, and each frame queues what is due by then.
#include "Classes/KestoInputScript.h"
#include "Classes/KestoShellOptions.h"
#include "Platform/iOS/KeyNames.h"
#include "Runtime/Foundation/Utilities/CommandLine.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Tests/Support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// "<frame> key <code> down|up" or "<frame> touch <finger> <kind> <x> <y>".
std::string Describe(const KestoScriptedInput& scripted)
{
    const HostInputEvent& event = scripted.event;
    if (event.kind == HostInputEventKind::Key)
        return std::to_string(scripted.frame) + " key " + std::to_string(event.code) + (event.down ? " down" : " up");
    const char* kinds[] = {"down", "move", "up", "cancel"};
    char position[64];
    std::snprintf(position, sizeof(position), " %g %g", event.x, event.y);
    return std::to_string(scripted.frame) + " touch " + std::to_string(event.id) + " " +
           kinds[static_cast<int>(event.kind)] + position;
}

std::vector<std::string> Parse(const std::string& text)
{
    std::vector<KestoScriptedInput> events;
    std::string error;
    EXPECT_TRUE(ParseKestoInputScript(text, events, error)) << text << ": " << error;
    std::vector<std::string> described;
    for (const KestoScriptedInput& scripted : events)
        described.push_back(Describe(scripted));
    return described;
}
} // namespace

TEST(SampleInputScript, LinesBecomeEventsInFrameOrder)
{
    BuildKeyNameTables();
    const std::string space = std::to_string(KeyCodeFromName("space"));
    const std::string shift = std::to_string(KeyCodeFromName("left shift"));
    struct Case
    {
        const char* text;
        std::vector<std::string> events;
    };
    const Case cases[] = {
        // A press releases the key in the next frame.
        {"3 key press space", {"3 key " + space + " down", "4 key " + space + " up"}},
        // Comments, blank lines, tabs, carriage returns and key names with spaces.
        {"# hold shift\n\n\t2 key down left shift   # comment\r\n9 key up left shift\r\n",
         {"2 key " + shift + " down", "9 key " + shift + " up"}},
        // Lines of the same frame keep their order; later frames may come first in the text.
        {"5 touch 1 down 10 20\n4 touch 2 down 1.5 -2\n5 touch 1 move 11 21",
         {"4 touch 2 down 1.5 -2", "5 touch 1 down 10 20", "5 touch 1 move 11 21"}},
        // An up without a position lifts the finger where it last was in frame order.
        {"7 touch 0 up\n5 touch 0 down 10 20\n6 touch 0 move 30 40\n8 touch 0 cancel",
         {"5 touch 0 down 10 20", "6 touch 0 move 30 40", "7 touch 0 up 30 40", "8 touch 0 cancel 0 0"}},
        {"1 touch 31 up 5 6", {"1 touch 31 up 5 6"}},
        {"", {}},
    };
    for (const Case& entry : cases)
        EXPECT_EQ(Parse(entry.text), entry.events) << entry.text;
}

TEST(SampleInputScript, BadTextIsRefusedWithTheLineAndTheReason)
{
    struct Case
    {
        std::string text;
        const char* error;
    };
    const Case cases[] = {
        {"0 key down space", "line 1: a line starts with a frame number from 1 to 1000000000, not \"0\""},
        {"1000000001 key down space", "line 1: a line starts with a frame number"},
        {"x key down space", "not \"x\""},
        {"-3 key down space", "not \"-3\""},
        {"1", "line 1: a frame number needs an event (key, touch, text, keyboard, controller or accel)"},
        {"1 jump", "line 1: unknown event \"jump\" (key, touch, text, keyboard, controller or accel)"},
        {"\n# fine\n1 key down", "line 3: \"key\" needs down, up or press and a key name"},
        {"1 key hold space", "\"key\" needs down, up or press, not \"hold\""},
        {"1 key down spac", "unknown key name \"spac\""},
        {"1 touch", "\"touch\" needs a finger and down, move, up or cancel"},
        {"1 touch 32 down 1 2", "the finger must be a number from 0 to 31, not \"32\""},
        {"1 touch -1 down 1 2", "not \"-1\""},
        {"1 touch 0 press 1 2", "\"touch\" needs down, move, up or cancel, not \"press\""},
        {"1 touch 0 down 1", "\"touch down\" needs x and y"},
        {"1 touch 0 move 1 2 3", "\"touch move\" needs x and y"},
        {"1 touch 0 up 5", "\"touch up\" takes no position or both x and y"},
        {"1 touch 0 cancel 1 2", "\"touch cancel\" takes nothing more"},
        {"1 touch 0 down nan 2", "a position needs two numbers"},
        {"1 touch 0 down 1 inf", "a position needs two numbers"},
        {"1 touch 0 down 1 2000001", "a position needs two numbers"},
        {"1 touch 0 down 1x 2", "a position needs two numbers"},
        {"1 text", "\"text\" needs the text typed"},
        {"1 keyboard jump", "\"keyboard\" needs return, done, cancel or move, not \"jump\""},
        {"1 keyboard done now", "\"keyboard done\" takes nothing more"},
        {"1 keyboard move nan", "\"keyboard move\" needs a y"},
        {"1 controller 11 add", "the controller slot must be a number from 0 to 10, not \"11\""},
        {"1 controller 0 add basic", "\"controller add\" takes only \"standard\""},
        {"1 controller 0 axis 4 0.5", "\"controller axis\" needs an axis from 0 to 3"},
        {"1 controller 0 axis 1 1.5", "\"controller axis\" needs an axis from 0 to 3 and a value from -1 to 1"},
        {"1 controller 0 button 0 down", "\"controller button\" needs a button from 1 to 15"},
        {"1 controller 0 shake", "needs add, remove, axis, button or pause, not \"shake\""},
        {"1 accel 1 2", "\"accel\" needs x, y and z"},
        {std::string(kKestoInputScriptMaxBytes + 1, '#'), "more than 1048576 bytes"},
    };
    for (const Case& entry : cases)
    {
        std::vector<KestoScriptedInput> events(1);
        std::string error;
        EXPECT_FALSE(ParseKestoInputScript(entry.text, events, error)) << entry.text;
        EXPECT_NE(error.find(entry.error), std::string::npos) << entry.text.substr(0, 40) << " gave: " << error;
        EXPECT_TRUE(events.empty()) << entry.text.substr(0, 40);
    }
}

TEST(SampleInputScript, KeyboardControllerAndSensorLines)
{
    std::vector<KestoScriptedInput> events;
    std::string error;
    const std::string longText = "a  longer text than one event carries: \xC3\xA4\xC3\xB6";
    ASSERT_TRUE(ParseKestoInputScript("3 keyboard move 480\n2 text " + longText +
                                          "\n1 controller 2 add standard\n1 controller 2 button 5 press\n"
                                          "1 controller 2 pause\n4 accel 0.5 -0.25 -1\n",
                                      events, error))
        << error;
    ASSERT_EQ(events.size(), 8u);
    EXPECT_EQ(events[0].event.kind, HostInputEventKind::ControllerAdded);
    EXPECT_EQ(events[0].event.code, 1);
    EXPECT_EQ(events[0].event.id, 2);
    EXPECT_EQ(events[2].event.kind, HostInputEventKind::ControllerButton);
    EXPECT_EQ(events[2].event.code, 0) << "pause is the start button";
    // The press lets go in the next frame, after frame 2's text.
    std::string typed;
    for (const KestoScriptedInput& scripted : events)
    {
        if (scripted.event.kind == HostInputEventKind::Text)
            typed += scripted.event.text;
    }
    EXPECT_EQ(typed, "a longer text than one event carries: \xC3\xA4\xC3\xB6") << "words joined by single spaces";
    EXPECT_EQ(events[5].frame, 2u);
    EXPECT_FALSE(events[5].event.down);
    EXPECT_EQ(events[6].event.kind, HostInputEventKind::KeyboardAction);
    EXPECT_EQ(events[6].event.code, 3);
    EXPECT_FLOAT_EQ(events[6].event.value, 480.0f);
    EXPECT_EQ(events[7].event.kind, HostInputEventKind::Acceleration);
    EXPECT_FLOAT_EQ(events[7].event.value, -1.0f);
}

TEST(SampleInputScript, EachFrameQueuesWhatIsDueByThen)
{
    std::vector<KestoScriptedInput> events;
    std::string error;
    ASSERT_TRUE(ParseKestoInputScript("2 touch 0 down 1 2\n2 touch 0 move 3 4\n5 touch 0 up", events, error));
    HostInput input;
    size_t next = 0;
    InjectScriptedInput(events, next, 1, input, 0.5);
    EXPECT_EQ(input.GetQueuedEventCount(), 0u);
    // Frame 2 never ran (the player was paused): its events come with frame 3.
    InjectScriptedInput(events, next, 3, input, 1.5);
    EXPECT_EQ(input.GetQueuedEventCount(), 2u);
    EXPECT_EQ(next, 2u);
    // Touches reach the shell's handler measured in the game view (here 1:1, 100 points high).
    std::vector<HostWindowTouch> touches;
    const HostTouchTracker::Handler collect = [](const HostWindowTouch& touch, void* context) {
        static_cast<std::vector<HostWindowTouch>*>(context)->push_back(touch);
    };
    input.DispatchTouches(100.0f, 100.0f, 100.0f, 100.0f, collect, &touches);
    ASSERT_EQ(touches.size(), 2u);
    EXPECT_EQ(touches[0].phase, HostTouchPhase::Began);
    EXPECT_EQ(touches[1].phase, HostTouchPhase::Moved);
    EXPECT_FLOAT_EQ(touches[1].x, 3.0f);
    EXPECT_FLOAT_EQ(touches[1].y, 96.0f);
    InjectScriptedInput(events, next, 9, input, 2.0);
    InjectScriptedInput(events, next, 10, input, 2.5);
    EXPECT_EQ(input.GetQueuedEventCount(), 1u);
    touches.clear();
    input.DispatchTouches(100.0f, 100.0f, 100.0f, 100.0f, collect, &touches);
    ASSERT_EQ(touches.size(), 1u);
    EXPECT_EQ(touches[0].phase, HostTouchPhase::Ended);
    // An up without a position lifts the finger where it last was.
    EXPECT_FLOAT_EQ(touches[0].y, 96.0f);
    EXPECT_DOUBLE_EQ(touches[0].time, 2.0) << "stamped when frame 9 queued it";
}

TEST(SampleInputScript, TheShellOptionReportsAnUnusableScriptAndRunsWithoutIt)
{
    TemporaryDirectory folder;
    folder.WriteFile("good.txt", "2 key press space\n");
    folder.WriteFile("bad.txt", "2 key press space\n3 key press spac\n");
    struct Case
    {
        std::string file;
        size_t events;
        std::string console;
    };
    const Case cases[] = {
        {folder / "good.txt", 2, ""},
        {folder / "bad.txt", 0, "-input: input script \"" + (folder / "bad.txt") + "\", line 2: unknown key name \"spac\""},
        {folder / "missing.txt", 0, "-input: cannot read the input script \"" + (folder / "missing.txt") + "\""},
    };
    for (const Case& entry : cases)
    {
        const char* argv[] = {"kesto-player", "-headless", "-input", entry.file.c_str()};
        ParseCommandLine(4, argv);
        ConsoleCapture console;
        const KestoShellOptions options = ReadKestoShellOptions();
        EXPECT_EQ(options.inputScript.size(), entry.events) << entry.file;
        if (entry.console.empty())
            EXPECT_EQ(console.Text(), "") << entry.file;
        else
            EXPECT_TRUE(console.Contains(entry.console)) << console.Text();
    }
    const char* none[] = {"kesto-player"};
    ParseCommandLine(1, none);
}
