#pragma once

#include "Kits/Host/HostInput.h"

#include <cstdint>
#include <utility>
#include <string>
#include <string_view>
#include <vector>

// Scripted input for runs without a window: the events a user would make, each for the start
// of a numbered frame. They go into the host input queue as the window's events do, so the
// engine sees them the ordinary way.
//
// One event per line; "#" starts a comment, blank lines are skipped:
//   <frame> key down|up|press <key name>          press: down in the frame, up in the next
//   <frame> touch <finger> down|move <x> <y>
//   <frame> touch <finger> up [<x> <y>]
//   <frame> touch <finger> cancel
//   <frame> text <text>                           typed on the on-screen keyboard
//   <frame> keyboard return|done|cancel           Return, or a toolbar's Done or Cancel
//   <frame> keyboard move <y>                     the keyboard's top moves to window y
//   <frame> controller <slot> add [standard]      a pad joins (extended unless standard)
//   <frame> controller <slot> remove
//   <frame> controller <slot> axis <axis> <value>
//   <frame> controller <slot> button <button> down|up|press
//   <frame> controller <slot> pause               a press of the start button
//   <frame> accel <x> <y> <z>                     the accelerometer reads this from now on
//   <frame> tap <object path>                     finger 0 pressed in the frame and released in
//                                                 the next, at the centre of the object's screen
//                                                 rectangle (found when the frame comes)
//   <frame> locate <object path>                  says in the log where the tap of that object
//                                                 would land: "-input: locate <path> at <x> <y>"
//                                                 (a harness moving a real pointer reads it)
//   <frame> background                            the app goes to the background (the home
//                                                 button) after that frame and comes back at
//                                                 once: the scripts see a pause and a resume
//   <frame> quit                                  the run ends after that frame
//   wait scene <name> [within <frames>]           later lines wait for that scene
//   wait log <text> [within <frames>]             later lines wait for a log line holding the text
//   wait object <path> [within <frames>]          later lines wait for the object at that path (a
//                                                 panel the game opens in its own time)
// Key names are the input manager's ("space", "a", "left shift", "up"); touch positions are
// screen pixels from the bottom left; typed text, object paths, scene names and log texts are
// the rest of the line, words joined by single spaces. An object path names game objects from a
// scene root down, "/" between them ("UI Root/Play Button").
//
// Frame 1 is the first frame the player runs. A wait starts watching once every line before it
// is done; lines after it count frames from the first frame that starts after the scene is
// loaded (or the log line written), which is their frame 1. A wait not met within its frames
// (1000 unless given) ends the run with kKestoInputScriptExitStatus, naming the wait, and so
// does a tap on a path that names nothing, naming its line.
enum class KestoScriptAction
{
    Input,
    // A touch whose position is the centre of the object at tapPath.
    Tap,
    // The centre of the object at tapPath written to the log.
    Locate,
    Background,
    Quit,
};

struct KestoScriptedInput
{
    uint64_t frame = 0;
    HostInputEvent event;
    KestoScriptAction action = KestoScriptAction::Input;
    std::string tapPath;
    // The script's line, for messages.
    size_t line = 0;
};

struct KestoScriptWait
{
    enum class Kind
    {
        Scene,
        LogLine,
        Object,
    };

    Kind kind = Kind::Scene;
    std::string text;
    uint64_t frameLimit = 0;
    size_t line = 0;

    // "wait scene Start (line 1)".
    std::string Describe() const;
};

// A wait and the lines after it, their frames counted from the wait's frame 1; the first part
// waits for nothing.
struct KestoInputScriptPart
{
    bool waits = false;
    KestoScriptWait wait;
    // In frame order (lines of the same frame keep their order).
    std::vector<KestoScriptedInput> events;
};

struct KestoInputScript
{
    std::vector<KestoInputScriptPart> parts;

    bool Empty() const { return parts.empty(); }
    size_t EventCount() const;
};

constexpr uint64_t kKestoInputScriptMaxFrame = 1000000000;
constexpr int32_t kKestoInputScriptMaxFinger = 31;
constexpr size_t kKestoInputScriptMaxBytes = 1 << 20;
constexpr int32_t kKestoInputScriptMaxController = 10;
constexpr uint64_t kKestoInputScriptDefaultWaitFrames = 1000;
// The exit status of a run whose script could not go on.
constexpr int kKestoInputScriptExitStatus = 4;

// The script's parts. False with a message naming the line on the first bad line; the script
// is then left empty.
bool ParseKestoInputScript(std::string_view text, KestoInputScript& script, std::string& error);
// The same for a file; the message names the file.
bool LoadKestoInputScript(const std::string& path, KestoInputScript& script, std::string& error);

// What a script asks of the running player.
class KestoScriptWorld
{
public:
    virtual ~KestoScriptWorld() = default;
    // The name of the scene loaded last.
    virtual std::string LoadedScene() = 0;
    // From now on (until the next call) watch the log for a line holding the text.
    virtual void WatchLog(const std::string& text) = 0;
    virtual bool LogLineSeen() = 0;
    // The centre of the object's screen rectangle, in screen pixels from the bottom left;
    // false when the path names no object.
    virtual bool FindTapPoint(const std::string& path, float& x, float& y) = 0;
};

// Plays a script frame by frame: each frame's due events go into the host input, waits are
// checked, taps are aimed.
class KestoInputScriptRunner
{
public:
    enum class State
    {
        Running,
        // Every line is done; nothing more will come.
        Done,
        // A "quit" line was reached.
        Quit,
        // A wait ran out or a tap found nothing; Failure() says which.
        Failed,
    };

    KestoInputScriptRunner() = default;
    explicit KestoInputScriptRunner(KestoInputScript script) : m_Script(std::move(script)) {}

    // At the start of each frame (numbered from 1, without gaps or with: a frame that never ran
    // loses no events), stamping the events with `now`.
    State Advance(uint64_t frame, KestoScriptWorld& world, HostInput& input, double now);
    State GetState() const { return m_State; }
    const std::string& Failure() const { return m_Failure; }
    // Empty when nothing was left to wait for; otherwise the first wait not met, for a run that
    // ended before it.
    std::string Unmet() const;
    bool HasScript() const { return !m_Script.Empty(); }
    // Whether a "background" line came due since the last call.
    bool TakeBackgroundRequest() { return std::exchange(m_BackgroundAsked, false); }

private:
    bool InjectDue(uint64_t frame, KestoScriptWorld& world, HostInput& input, double now);

    KestoInputScript m_Script;
    State m_State = State::Running;
    std::string m_Failure;
    size_t m_Part = 0;
    size_t m_Next = 0;
    // The absolute frame that is the current part's frame 1 (0 while its wait is open), and the
    // frame its wait began watching in.
    uint64_t m_Anchor = 1;
    uint64_t m_WaitStart = 0;
    // The position each tap pressed at, for its release.
    float m_TapX = 0.0f;
    float m_TapY = 0.0f;
    bool m_BackgroundAsked = false;
};
