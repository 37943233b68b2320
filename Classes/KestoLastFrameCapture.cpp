#include "Classes/KestoLastFrameCapture.h"

#include "Classes/KestoMetalSurface.h"

#include "Kits/Host/HostGLContext.h"
#include "Kits/Host/HostProcessExit.h"
#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Gfx/GLES/AppShellGLES.h"

namespace
{
std::string g_FramePath;
HostExitFunction g_ExitAfterSave = nullptr;

// Only a normal end saves: after a start-up failure or an assertion there is no frame worth
// keeping, and the status already tells what went wrong. A frame that could not be saved turns a
// normal end into a failure, so a caller waiting for the file learns why it is missing.
void SaveThenExit(int status)
{
    if (status == 0 && !KestoSaveLastFrameIfAsked())
        status = 1;
    g_ExitAfterSave(status);
}
} // namespace

void KestoSaveLastFrameAtExit(const std::string& path)
{
    g_FramePath = path;
    HostGLSetKeepPresentedFrames(!path.empty());
    KestoKeepMetalFrames(!path.empty());
    if (path.empty())
        return;
    if (GetHostExitFunction() != SaveThenExit)
    {
        g_ExitAfterSave = GetHostExitFunction();
        SetHostExitFunction(SaveThenExit);
    }
}

bool KestoSaveLastFrameIfAsked()
{
    if (g_FramePath.empty())
        return true;
    const std::string path = std::move(g_FramePath);
    g_FramePath.clear();
    // On Metal the frames were read back through the device's screenshot.
    if (KestoHasKeptMetalFrame())
    {
        std::string error;
        if (KestoSaveLastMetalFramePNG(path, error))
            return true;
        const std::string message = "Could not save the frame to " + path + ": " + error;
        ReportLogMessage(message.c_str(), 0, "", 0, kLogModeError, 0);
        return false;
    }
    return SaveLastPresentedFramePNG(path);
}
