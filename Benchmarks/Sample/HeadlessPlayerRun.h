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

#include <sys/wait.h>
#include <unistd.h>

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
