// The scripted input of headless runs: its lines become host input events in frame order, bad
// text is refused with the line and the reason, and each frame queues what is due by then.
#include "Classes/KestoInputScript.h"
#include "Classes/KestoShellOptions.h"
#include "Platform/iOS/KeyNames.h"
#include "Runtime/Foundation/Utilities/CommandLine.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Tests/Support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <map>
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

// A player whose scenes come at the frames given, whose log says its line at one frame, and
// whose objects stand at given screen points (some only from a given frame on).
struct PacedWorld : KestoScriptWorld
{
    uint64_t frame = 1;
    std::vector<std::pair<uint64_t, std::string>> scenes;
    uint64_t logLineFrame = 0;
    std::map<std::string, std::pair<float, float>> points;
    std::map<std::string, uint64_t> appears;
    std::string watched;
    float lastTapX = -1.0f;

    std::string LoadedScene() override
    {
        std::string loaded;
        for (const auto& [from, name] : scenes)
            if (frame >= from)
                loaded = name;
        return loaded;
    }
    void WatchLog(const std::string& text) override { watched = text; }
    // Said during the frame, so seen from the next one on.
    bool LogLineSeen() override { return logLineFrame != 0 && frame > logLineFrame; }
    bool FindTapPoint(const std::string& path, float& x, float& y) override
    {
        const auto found = points.find(path);
        if (found == points.end() || (appears.count(path) != 0 && frame < appears[path]))
            return false;
        x = lastTapX = found->second.first;
        y = found->second.second;
        return true;
    }
};

// The queued touches as the shell's handler gets them, in a game view 100 points high.
std::vector<HostWindowTouch> Dispatch(HostInput& input)
{
    std::vector<HostWindowTouch> touches;
    const HostTouchTracker::Handler collect = [](const HostWindowTouch& touch, void* context) {
        static_cast<std::vector<HostWindowTouch>*>(context)->push_back(touch);
    };
    input.DispatchTouches(100.0f, 100.0f, 100.0f, 100.0f, collect, &touches);
    return touches;
}

std::vector<std::string> Parse(const std::string& text)
{
    KestoInputScript script;
    std::string error;
    EXPECT_TRUE(ParseKestoInputScript(text, script, error)) << text << ": " << error;
    std::vector<std::string> described;
    for (const KestoInputScriptPart& part : script.parts)
        for (const KestoScriptedInput& scripted : part.events)
            described.push_back(Describe(scripted));
    return described;
}

// The events of a script without waits.
std::vector<KestoScriptedInput> Events(const std::string& text)
{
    KestoInputScript script;
    std::string error;
    EXPECT_TRUE(ParseKestoInputScript(text, script, error)) << error;
    EXPECT_LE(script.parts.size(), 1u);
    return script.parts.empty() ? std::vector<KestoScriptedInput>() : script.parts[0].events;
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
        {"1", "line 1: a frame number needs an event (key, touch, text, keyboard, controller, accel, tap, locate, background or quit)"},
        {"1 jump", "line 1: unknown event \"jump\" (key, touch, text, keyboard, controller, accel, tap, locate, background or quit)"},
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
        {"1 tap", "line 1: \"tap\" needs the path of an object"},
        {"1 locate", "line 1: \"locate\" needs the path of an object"},
        {"1 quit now", "line 1: \"quit\" takes nothing more"},
        {"1 background 5", "line 1: \"background\" takes nothing more"},
        {"wait", "line 1: \"wait\" needs scene and a scene name, log and a text, or object and a path"},
        {"1 key press a\nwait scene", "line 2: \"wait\" needs scene and a scene name"},
        {"wait forever Start", "\"wait\" needs scene and a scene name, log and a text, or object and a path"},
        {"wait scene Start within 0", "\"within\" needs a number of frames from 1 to 1000000000, not \"0\""},
        {"wait log Loaded level within soon", "not \"soon\""},
        {"wait scene Start\n2 tap", "line 2: \"tap\" needs the path"},
        {std::string(kKestoInputScriptMaxBytes + 1, '#'), "more than 1048576 bytes"},
    };
    for (const Case& entry : cases)
    {
        // A script read before is not left standing by a failed read.
        KestoInputScript script;
        std::string error;
        ParseKestoInputScript("1 key press a", script, error);
        EXPECT_FALSE(ParseKestoInputScript(entry.text, script, error)) << entry.text;
        EXPECT_NE(error.find(entry.error), std::string::npos) << entry.text.substr(0, 40) << " gave: " << error;
        EXPECT_TRUE(script.Empty()) << entry.text.substr(0, 40);
    }
}

TEST(SampleInputScript, KeyboardControllerAndSensorLines)
{
    const std::string longText = "a  longer text than one event carries: \xC3\xA4\xC3\xB6";
    const std::vector<KestoScriptedInput> events = Events("3 keyboard move 480\n2 text " + longText +
                                                          "\n1 controller 2 add standard\n1 controller 2 button 5 press\n"
                                                          "1 controller 2 pause\n4 accel 0.5 -0.25 -1\n");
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
    KestoInputScript script;
    std::string error;
    ASSERT_TRUE(ParseKestoInputScript("2 touch 0 down 1 2\n2 touch 0 move 3 4\n5 touch 0 up", script, error));
    KestoInputScriptRunner runner(script);
    PacedWorld world;
    HostInput input;
    EXPECT_EQ(runner.Advance(1, world, input, 0.5), KestoInputScriptRunner::State::Running);
    EXPECT_EQ(input.GetQueuedEventCount(), 0u);
    // Frame 2 never ran (the player was paused): its events come with frame 3.
    runner.Advance(3, world, input, 1.5);
    EXPECT_EQ(input.GetQueuedEventCount(), 2u);
    // Touches reach the shell's handler measured in the game view (here 1:1, 100 points high).
    std::vector<HostWindowTouch> touches = Dispatch(input);
    ASSERT_EQ(touches.size(), 2u);
    EXPECT_EQ(touches[0].phase, HostTouchPhase::Began);
    EXPECT_EQ(touches[1].phase, HostTouchPhase::Moved);
    EXPECT_FLOAT_EQ(touches[1].x, 3.0f);
    EXPECT_FLOAT_EQ(touches[1].y, 96.0f);
    EXPECT_EQ(runner.Advance(9, world, input, 2.0), KestoInputScriptRunner::State::Done);
    EXPECT_EQ(runner.Advance(10, world, input, 2.5), KestoInputScriptRunner::State::Done);
    EXPECT_EQ(input.GetQueuedEventCount(), 1u);
    touches = Dispatch(input);
    ASSERT_EQ(touches.size(), 1u);
    EXPECT_EQ(touches[0].phase, HostTouchPhase::Ended);
    // An up without a position lifts the finger where it last was.
    EXPECT_FLOAT_EQ(touches[0].y, 96.0f);
    EXPECT_DOUBLE_EQ(touches[0].time, 2.0) << "stamped when frame 9 queued it";
    EXPECT_EQ(runner.Unmet(), "");
}

TEST(SampleInputScript, ABackgroundLineIsAskedOnceInItsFrameAndTheFramesEventsStillCome)
{
    KestoInputScript script;
    std::string error;
    ASSERT_TRUE(ParseKestoInputScript("2 background\n2 key press a\n4 key press b", script, error)) << error;
    KestoInputScriptRunner runner(script);
    PacedWorld world;
    HostInput input;
    runner.Advance(1, world, input, 0.0);
    EXPECT_FALSE(runner.TakeBackgroundRequest());
    EXPECT_EQ(runner.Advance(2, world, input, 0.1), KestoInputScriptRunner::State::Running);
    EXPECT_EQ(input.GetQueuedEventCount(), 1u);
    EXPECT_TRUE(runner.TakeBackgroundRequest());
    EXPECT_FALSE(runner.TakeBackgroundRequest());
    runner.Advance(3, world, input, 0.2);
    EXPECT_FALSE(runner.TakeBackgroundRequest());
}

TEST(SampleInputScript, WaitsAndTapsReadWithTheirLinesAndLimits)
{
    KestoInputScript script;
    std::string error;
    ASSERT_TRUE(ParseKestoInputScript("# start\nwait scene Start\n3 tap UI Root/Play   Button  # the button\n"
                                      "wait log Loaded level: Reversi-NewUI within 2500\n1 quit\n",
                                      script, error))
        << error;
    ASSERT_EQ(script.parts.size(), 3u);
    EXPECT_FALSE(script.parts[0].waits);
    EXPECT_TRUE(script.parts[0].events.empty());
    const KestoScriptWait& scene = script.parts[1].wait;
    EXPECT_EQ(scene.kind, KestoScriptWait::Kind::Scene);
    EXPECT_EQ(scene.text, "Start");
    EXPECT_EQ(scene.frameLimit, kKestoInputScriptDefaultWaitFrames);
    EXPECT_EQ(scene.Describe(), "wait scene Start (line 2)");
    // A tap presses in its frame and lets go in the next, aimed when it comes.
    ASSERT_EQ(script.parts[1].events.size(), 2u);
    EXPECT_EQ(script.parts[1].events[0].tapPath, "UI Root/Play Button");
    EXPECT_EQ(script.parts[1].events[0].event.kind, HostInputEventKind::TouchDown);
    EXPECT_EQ(script.parts[1].events[1].frame, 4u);
    EXPECT_EQ(script.parts[1].events[1].event.kind, HostInputEventKind::TouchUp);
    EXPECT_EQ(script.parts[1].events[1].line, 3u);
    const KestoScriptWait& log = script.parts[2].wait;
    EXPECT_EQ(log.kind, KestoScriptWait::Kind::LogLine);
    EXPECT_EQ(log.text, "Loaded level: Reversi-NewUI");
    EXPECT_EQ(log.frameLimit, 2500u);
    EXPECT_EQ(script.parts[2].events.at(0).action, KestoScriptAction::Quit);
}

TEST(SampleInputScript, LinesAfterAWaitCountFromTheFrameItIsMetAtAnyLoadingPace)
{
    KestoInputScript script;
    std::string error;
    ASSERT_TRUE(ParseKestoInputScript("wait scene Start within 100\nwait object UI Root/Play Button within 20\n"
                                      "1 tap UI Root/Play Button\n"
                                      "wait scene Reversi-NewUI within 100\n2 key press space\n"
                                      "wait log level objective shown\n1 quit\n",
                                      script, error));
    // However many frames each scene takes to load, the tap comes in the first frame its button
    // is there (three frames into the start scene) and the key in the second of the next scene.
    for (const uint64_t loading : {uint64_t(1), uint64_t(5), uint64_t(60)})
    {
        KestoInputScriptRunner runner(script);
        PacedWorld world;
        world.scenes = {{loading, "Start"}, {loading + 10 + loading, "Reversi-NewUI"}};
        world.logLineFrame = loading + 10 + loading + 7;
        world.points["UI Root/Play Button"] = {40.0f, 60.0f};
        world.appears["UI Root/Play Button"] = loading + 3;
        HostInput input;
        std::vector<std::pair<uint64_t, std::string>> seen;
        KestoInputScriptRunner::State state = KestoInputScriptRunner::State::Running;
        for (uint64_t frame = 1; frame < 400 && state == KestoInputScriptRunner::State::Running; ++frame)
        {
            world.frame = frame;
            state = runner.Advance(frame, world, input, static_cast<double>(frame));
            for (const HostWindowTouch& touch : Dispatch(input))
                seen.emplace_back(frame, touch.phase == HostTouchPhase::Began ? "press" : "release");
            const size_t keys = input.GetQueuedEventCount();
            for (size_t i = 0; i < keys; ++i)
                seen.emplace_back(frame, "key");
            input.BeginFrame(static_cast<double>(frame));
            if (state == KestoInputScriptRunner::State::Quit)
                seen.emplace_back(frame, "quit");
        }
        const uint64_t next = loading + 10 + loading;
        const std::vector<std::pair<uint64_t, std::string>> expected = {
            {loading + 3, "press"}, {loading + 4, "release"}, {next + 1, "key"}, {next + 2, "key"}, {next + 7 + 1, "quit"}};
        EXPECT_EQ(seen, expected) << "loading for " << loading << " frames";
        EXPECT_EQ(world.watched, "level objective shown");
        EXPECT_FLOAT_EQ(world.lastTapX, 40.0f);
    }
}

TEST(SampleInputScript, AWaitThatRunsOutOrATapOnNothingEndsTheScriptNamingIt)
{
    struct Case
    {
        const char* script;
        uint64_t failsAt;
        const char* failure;
    };
    const Case cases[] = {
        {"wait scene Nowhere within 5\n1 key press a", 6, "wait scene Nowhere (line 1) was not met within 5 frames"},
        {"2 key press a\nwait log never said within 3", 6, "wait log never said (line 2) was not met within 3 frames"},
        {"wait object UI Root/Gone within 4\n1 quit", 5, "wait object UI Root/Gone (line 1) was not met within 4 frames"},
        {"wait scene Start\n2 tap UI Root/No Such Button", 2, "line 2: tap \"UI Root/No Such Button\" names no object"},
        {"wait scene Start\n3 locate UI Root/No Such Button", 3, "line 2: locate \"UI Root/No Such Button\" names no object"},
    };
    for (const Case& entry : cases)
    {
        KestoInputScript script;
        std::string error;
        ASSERT_TRUE(ParseKestoInputScript(entry.script, script, error)) << error;
        KestoInputScriptRunner runner(script);
        PacedWorld world;
        world.scenes = {{1, "Start"}};
        HostInput input;
        uint64_t frame = 1;
        for (; frame < 100 && runner.Advance(frame, world, input, 0.0) == KestoInputScriptRunner::State::Running; ++frame)
            world.frame = frame + 1;
        EXPECT_EQ(runner.GetState(), KestoInputScriptRunner::State::Failed) << entry.script;
        EXPECT_EQ(frame, entry.failsAt) << entry.script;
        EXPECT_EQ(runner.Failure(), entry.failure);
    }
    // A run that ends while a wait is still open names it.
    KestoInputScript script;
    std::string error;
    ASSERT_TRUE(ParseKestoInputScript("1 key press a\nwait scene Later\n1 quit", script, error));
    KestoInputScriptRunner runner(script);
    PacedWorld world;
    HostInput input;
    runner.Advance(1, world, input, 0.0);
    EXPECT_EQ(runner.Unmet(), "wait scene Later (line 2)");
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
        EXPECT_EQ(options.inputScript.EventCount(), entry.events) << entry.file;
        if (entry.console.empty())
            EXPECT_EQ(console.Text(), "") << entry.file;
        else
            EXPECT_TRUE(console.Contains(entry.console)) << console.Text();
    }
    const char* none[] = {"kesto-player"};
    ParseCommandLine(1, none);
}
