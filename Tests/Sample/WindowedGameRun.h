#pragma once
// The built game in a desktop window on a private X server, run in this (child) process by the
// player's own frame loop, with a mouse that a test moves and presses at chosen frames through
// the server's test extension, as a hand on a desktop would. The frame loop is what a click is
// timed by: one sent in a frame is waited for until SDL has it queued, so the next frame's input
// takes it, as it takes an input script's touch for that frame; nothing waits for real time.
#include "Tests/Sample/BuiltGameRun.h"

#include <string>
#include <vector>

// One change of the mouse. Its frame is counted as an input script counts the lines after a
// wait: frame 1 is the first frame after the step's anchor was met (a scene loaded, an object
// there), and the game takes the change at the start of that frame, as a script's touch. A
// step's anchor is watched for once the steps before it are done; a step without one keeps the
// previous step's (the run's first frame before any).
struct WindowMouseStep
{
    enum class Kind
    {
        // The pointer goes to the point, the button held or not.
        Move,
        // The pointer goes to the point and the left button goes down.
        Press,
        // The pointer goes to the point (when it is elsewhere) and the left button comes up.
        Release,
    };
    Kind kind = Kind::Press;
    // At least 2 after an anchor: the anchor is seen in its frame 1, too late for that frame.
    int frame = 0;
    // Screen pixels from the bottom left, as a script's touch; or, when `object` names one (a
    // script's tap path), the centre of that object as the frame before the step finds it.
    float x = 0.0f;
    float y = 0.0f;
    std::string object;
    // The anchor: a scene's name, or the path of an object the game makes in its own time.
    std::string waitScene;
    std::string waitObject;
};

// The X display (":N") the runs of this test process show their windows on: a private server
// started for the process and named to its run children by `variable`; empty with a reason in
// `error` when the server cannot start (not installed: the caller skips). The process has one
// server: every suite names it by the same variable.
std::string VirtualDisplayForRuns(const char* variable, const std::string& logPath, std::string& error);
constexpr char kWindowedRunDisplayVariable[] = "KESTO_WINDOWED_RUN_DISPLAY";

// RunPlayerInThisProcess in a window on `display`, the mouse making the steps in order (a step
// whose frame has passed when its turn comes is made at once). A step whose anchor never comes
// is never made; a frame under 2, a tap path that names nothing or a change SDL does not report
// within ten seconds ends the run with status 5, naming the step.
[[noreturn]] void RunPlayerInAWindow(const std::vector<std::string>& playerArguments, const std::string& consoleFile,
                                     InProcessPlayerRun run, const std::string& display,
                                     const std::vector<WindowMouseStep>& steps);

constexpr int kWindowMouseExitStatus = 5;
