// Program entry: prepares the process, starts the engine's run-time and the managed runtime,
// then hands control to the application, which drives the shell's life cycle and frames.
#include "Classes/KestoAppController.h"
#include "Classes/KestoLastFrameCapture.h"
#include "Classes/KestoCameraPreview.h"
#include "Classes/KestoMetalSurface.h"
#include "Classes/KestoRenderingAPI.h"
#include "Classes/KestoPlayerInterface.h"
#include "Classes/KestoShell.h"
#include "Classes/KestoShellOptions.h"
#include "Classes/KestoSampleFrame.h"
#include "Classes/KestoTestCard.h"
#include "Game/Sample/RegisterSample.h"
#include "Kits/Host/HostApplication.h"
#include "Kits/Host/HostDevice.h"
#include "Kits/Host/HostGLContext.h"
#include "Kits/Host/HostQuitSignals.h"
#include "Runtime/Foundation/Log/Console.h"
#include "Runtime/Foundation/Memory/BaseAllocator.h"
#include "Runtime/Foundation/Memory/MemoryHub.h"
#include "Runtime/Gfx/GLES/AppShellGLES.h"
#include "Runtime/Bindings/InternalCallRegistry.h"
#include "Runtime/Mono/InternalCallRegistration.h"
#include "Runtime/Mono/ScriptingBackend.h"

#include <csignal>
#include <cstdio>
#include <syslog.h>

namespace
{
constexpr const char* kEngineVersion = "4.6.3f1";

void PrintAllocators(const MemoryHub& hub)
{
    for (int i = 0; i < hub.GetAllocatorCount(); ++i)
    {
        const BaseAllocator* allocator = hub.GetAllocator(i);
        ConsolePrintf("  %-18s used %10zu B  peak %10zu B  reserved %10zu B\n", allocator->GetName(),
                      allocator->GetAllocatedMemorySize(), allocator->GetPeakAllocatedMemorySize(),
                      allocator->GetReservedSizeTotal());
    }
}
}

int main(int argc, char** argv)
{
    // Before anything starts: asking for the options, or a wrong argument, needs no engine.
    const KestoCommandLineCheck check = CheckKestoCommandLine(argc, argv);
    if (check.request == KestoCommandLineRequest::Help)
    {
        std::fputs(KestoShellUsage().c_str(), stdout);
        return kKestoHelpExitStatus;
    }
    if (check.request == KestoCommandLineRequest::Misuse)
    {
        std::fprintf(stderr, "kesto-player: %s\n%s", check.problem.c_str(), KestoShellUsage().c_str());
        return kKestoMisuseExitStatus;
    }
    KestoPrepareShell();
    if (!GetKestoPlayerInterface().engineEntry(argc, const_cast<const char**>(argv)))
        return -1;
    // Every binding enters the internal-call table before the runtime exists.
    AddInternalCallRegistration(&RegisterAllInternalCallsAndModules);
    RegisterSample();
    CreateRootScriptingDomain();
    ConsolePrintf("Kesto engine %s: run-time started\n", kEngineVersion);
    ConsolePrintf("Memory allocators:\n");
    PrintAllocators(GetMemoryHub());
    ConsolePrintf("Managed runtime: root domain started\n");
    syslog(LOG_NOTICE, "-> registered mono modules %p\n", static_cast<void*>(&GetMemoryHub()));
    std::signal(SIGPIPE, SIG_IGN);

    KestoShellOptions options = ReadKestoShellOptions();
    // The window and the rendering surface take the device's screen unless told otherwise.
    if (options.windowWidth <= 0 || options.windowHeight <= 0)
    {
        options.windowWidth = HostCurrentDevice().screenWidth;
        options.windowHeight = HostCurrentDevice().screenHeight;
    }
    const bool windowed = KestoShellRunsWindowed(options);
    // With a fixed number of frames the run ends by itself; otherwise there is nothing to play.
    SetStandInQuitsAfterFirstFrame(options.frames <= 0);
    SetHostSurfaceWantsWindow(windowed);
    SetHostSurfaceSize(options.windowWidth, options.windowHeight);
    KestoSaveLastFrameAtExit(options.framePNGPath);
    if (options.testCard)
        KestoInstallTestCard();
    if (options.sampleFrame)
        KestoInstallSampleFrame();
    if (options.cameraPreview)
        KestoInstallCameraPreview();
    if (options.refuseGLES3)
        HostGLSetRefusedContextVersion(3);
    if (options.metal)
        SetKestoMetalLayer(KestoCreateSystemMetalDevice);

    HostInstallQuitSignalHandlers();
    HostApplication& application = HostSharedApplication();
    application.SetWindowed(windowed);
    KestoAppController controller(options);
    application.Run(controller);
    const bool frameSaved = KestoSaveLastFrameIfAsked();
    // A scripted run that could not follow its script says so in its status.
    if (const int scriptStatus = controller.GetScriptExitStatus())
        return scriptStatus;
    return frameSaved ? 0 : 1;
}
