#pragma once
// The player run in this (child) process as the shell's main runs it: headless on a manual clock,
// so frames need no waiting, with an observer of the player loop. Writes what the console printed
// to `consoleFile` and ends the process (also when a script quits inside a frame): 0, 2 when the
// engine does not start, 3 when an asked-for frame (-png) cannot be saved, 4 when the input
// script (-input) could not be followed.
#include "Runtime/Player/PlayerLoop.h"
#include "Tests/Support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <utility>
#include <memory>
#include <string>
#include <vector>

class KestoAppController;
struct KestoShellOptions;

struct InProcessPlayerRun
{
    PlayerLoopObserver observer = nullptr;
    // A save file and preferences of the run's own beside the console file, so that the run
    // neither sees nor leaves a game state; otherwise the environment's.
    bool ownUserData = false;
    // The application delegate; a plain one when null.
    std::unique_ptr<KestoAppController> (*makeController)(const KestoShellOptions& options) = nullptr;
    // Called after the application's run, before the console is written.
    void (*afterRun)() = nullptr;
    // The save file the run starts from, in the run's own user data; none when empty.
    std::string savedPrefs;
    // In a window on the X display DISPLAY names, its events taken as a desktop run takes them;
    // otherwise headless.
    bool windowed = false;
};

// The graphics memory in megabytes of the device a run describes when neither its arguments nor
// the test describe one: the "Very High" tier, whose GUI atlas is the variant drawn at twice the
// size.
inline constexpr int kRunGraphicsMemoryMB = 1024;

[[noreturn]] void RunPlayerInThisProcess(const std::vector<std::string>& playerArguments,
                                         const std::string& consoleFile, const InProcessPlayerRun& run);

// The built game on a save file of its own.
[[noreturn]] inline void RunBuiltGame(const std::vector<std::string>& playerArguments, const std::string& consoleFile,
                                      PlayerLoopObserver observer)
{
    RunPlayerInThisProcess(playerArguments, consoleFile, InProcessPlayerRun{observer, true});
}

// The game's folder built from Data/ (or another folder of the sources, as "Data/Sample") by the
// content builder once for a test process and the run children it forks, which find their
// parent's folder through `variable`: built below `folder` and the variable set when it is not
// set yet. Empty when the build fails.
inline constexpr char kGameSources[] = "Data";
std::string BuiltGameForRuns(const char* variable, const std::string& folder, const char* sources = kGameSources);

// The game built by the content builder from a copy of Data/ in `folder` + "/Data", which
// `edit(sources)` changes first (fixture files, a damaged scene), into `folder` + "/Game"; that
// application's folder, or empty (the failure added) when the build fails.
std::string BuildEditedGame(const std::string& folder, const std::function<void(const std::string& sources)>& edit);
// A scene text of the copied sources with each pair's first text replaced by its second (the
// first must stand in it).
void EditSceneText(const std::string& sources, const std::string& scene,
                   const std::vector<std::pair<std::string, std::string>>& edits);

// A test suite whose runs share the game (or the application of `kSources`) built once for the
// process (BuiltGameForRuns), found by the run children through the environment variable
// `kVariable`.
template <const char* kVariable, const char* kSources = kGameSources>
class BuiltGameSuite : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_Folder = new TemporaryDirectory();
        s_Application = BuiltGameForRuns(kVariable, s_Folder->Path(), kSources);
        ASSERT_FALSE(s_Application.empty()) << "the content builder could not build the game";
        GTEST_FLAG_SET(death_test_style, "threadsafe");
    }

    static void TearDownTestSuite()
    {
        unsetenv(kVariable);
        delete s_Folder;
        s_Folder = nullptr;
    }

    static inline TemporaryDirectory* s_Folder = nullptr;
    static inline std::string s_Application;
};
// For a run's observer, at each frame's start (the time update): counts the frame and says
// "Scene <name> from frame <n>" when the loaded scene is another than at the last frame's start.
// False at every other step.
bool NoteFrameAndScene(PlayerLoopStep step, int& frame, std::string& scene);

// The frame a run's observer says a scene was first seen in ("Scene <name> from frame <n>"), or -1.
int FrameOfScene(const std::vector<std::string>& lines, const std::string& scene);
// The save file a run with its own user data wrote, whole; empty when there is none.
std::string SavedPrefs(const std::string& consoleFile);

// A run's console file line by line, and whether some line holds the text.
std::vector<std::string> ConsoleLines(const std::string& consoleFile);
bool AnyLineHolds(const std::vector<std::string>& lines, const std::string& text);
