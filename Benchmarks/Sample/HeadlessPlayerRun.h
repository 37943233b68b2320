#pragma once
// The whole program run headless in a child process of a benchmark, as a run of the program ends
// its process: the player on a manual clock (frames follow each other without waiting) with an
// observer of its loop, and the figures the child measured handed back through a pipe.
#include "Classes/KestoAppController.h"
#include "Classes/KestoEngineInterface.h"
#include "Classes/KestoShell.h"
#include "Classes/KestoShellOptions.h"
#include "Kits/Host/HostApplication.h"
#include "Kits/Host/HostDevice.h"
#include "Kits/Host/HostDisplayLink.h"
#include "Kits/Host/HostGLContext.h"
#include "Kits/Host/HostNotificationCenter.h"
#include "Kits/Host/HostRunLoop.h"
#include "Runtime/Gfx/GLES/AppShellGLES.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Tests/Sample/SampleApplicationData.h"

#include <gc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

// Runs the program of these arguments (argv[0] its name) to its end; false when the engine
// does not start.
inline bool RunHeadlessPlayer(std::vector<const char*> argv, PlayerLoopObserver observer)
{
    SetKestoPlayerInterface(MakeKestoEnginePlayerInterface());
    UpdateKestoOSVersionFlags();
    if (!GetKestoPlayerInterface().engineEntry(static_cast<int>(argv.size()), argv.data()))
        return false;
    StartSampleScriptRuntime();
    KestoShellOptions options = ReadKestoShellOptions();
    options.windowWidth = HostCurrentDevice().screenWidth;
    options.windowHeight = HostCurrentDevice().screenHeight;
    SetHostSurfaceWantsWindow(false);
    SetHostSurfaceSize(options.windowWidth, options.windowHeight);
    // As the program does without -png: no frame is read back.
    HostGLSetKeepPresentedFrames(false);
    HostManualClock clock;
    HostRunLoop loop(clock);
    HostNotificationCenter center;
    HostApplication application(loop, center);
    application.SetWindowed(false);
    KestoAppController controller(options);
    SetPlayerLoopObserver(observer);
    application.Run(controller);
    return true;
}

// The player headless and without rendering in the game at `folder` for `frames` frames of
// `frameTime` seconds each, `observer` seeing every step.
inline bool RunHeadlessPlayerFrames(const std::string& folder, int frames, const char* frameTime,
                                    PlayerLoopObserver observer)
{
    const std::string count = std::to_string(frames);
    return RunHeadlessPlayer({"kesto-player", "-app", folder.c_str(), "-headless", "-batchmode", "-frames", count.c_str(),
                              "-frametime", frameTime},
                             observer);
}

// `measure()` in a child process, its figures (plain data) handed back; false when the child
// gave none.
template <class Figures, class Measure>
bool MeasureInChildProcess(Measure measure, Figures& figures)
{
    int channel[2];
    if (pipe(channel) != 0)
        return false;
    const pid_t child = fork();
    if (child == 0)
    {
        close(channel[0]);
        const Figures measured = measure();
        [[maybe_unused]] const ssize_t written = write(channel[1], &measured, sizeof(measured));
        _exit(0);
    }
    close(channel[1]);
    const bool read = ::read(channel[0], &figures, sizeof(figures)) == static_cast<ssize_t>(sizeof(figures));
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return read;
}

// The calling thread's processor time, in milliseconds.
inline double ThreadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
}

inline double Median(std::vector<double> values)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Frames of a scene in blocks that take turns, the even blocks with the part measured on and
// the odd ones with it off: each frame's main-thread processor time and managed bytes filed
// under its block's side. Taking turns spreads the machine's drift over both sides.
struct AlternatingFrameBlocks
{
    AlternatingFrameBlocks(int framesPerBlock, int blockCount) : blockFrames(framesPerBlock), blocks(blockCount) {}

    int blockFrames;
    int blocks;
    std::vector<double> cpu[2];
    size_t bytes[2] = {0, 0};
    double lastCpu = 0.0;
    size_t lastBytes = 0;

    // At a frame's start, `into` frames after the warm-up (negative before it): files the frame
    // that just ended and says which block starts with this frame; -1 when none starts, `blocks`
    // when all are done. The caller sets its block up, then calls Restart.
    int Step(int into)
    {
        const double now = ThreadCpuMs();
        const size_t allocated = GC_get_total_bytes();
        if (into > 0)
        {
            const int block = (into - 1) / blockFrames;
            cpu[block % 2].push_back(now - lastCpu);
            bytes[block % 2] += allocated - lastBytes;
        }
        return into >= 0 && into % blockFrames == 0 ? into / blockFrames : -1;
    }
    // The next frame's figures start here, after the caller's set-up.
    void Restart()
    {
        lastCpu = ThreadCpuMs();
        lastBytes = GC_get_total_bytes();
    }
    double MedianMs(bool on) const { return Median(cpu[on ? 0 : 1]); }
    double BytesPerFrame(bool on) const
    {
        return static_cast<double>(bytes[on ? 0 : 1]) / static_cast<double>(std::max<size_t>(1, cpu[on ? 0 : 1].size()));
    }
};

// What a run of alternating blocks gives: each side's median frame time and managed bytes a frame.
struct OnOffFigures
{
    double onMs = 0.0, offMs = 0.0;
    double onBytesPerFrame = 0.0, offBytesPerFrame = 0.0;
};

inline OnOffFigures OnOffFiguresOf(const AlternatingFrameBlocks& blocks)
{
    return {blocks.MedianMs(true), blocks.MedianMs(false), blocks.BytesPerFrame(true), blocks.BytesPerFrame(false)};
}

// kesto-content's game built from Data/ into "<a new temporary folder>/Game", the runs' save and
// preferences kept in that folder too; empty when it cannot be built. `temporary` is the folder
// to remove afterwards.
inline std::string BuildGameForBenchmark(const char* name, std::string& temporary)
{
    std::string pattern = std::string("/tmp/kesto-") + name + "-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr)
        return std::string();
    temporary = pattern;
    const std::string folder = pattern + "/Game";
    const std::string build = std::string("\"") + KESTO_CONTENT_PROGRAM + "\" build \"" KESTO_SOURCE_DIR "/Data\" \"" +
                              folder + "\" > /dev/null 2>&1";
    if (std::system(build.c_str()) != 0)
        return std::string();
    setenv("KESTO_DATA_HOME", (pattern + "/home").c_str(), 1);
    return folder;
}
