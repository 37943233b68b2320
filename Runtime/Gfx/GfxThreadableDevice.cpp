#include "Runtime/Gfx/GfxThreadableDevice.h"

#include "Runtime/Foundation/Log/LogSink.h"

void GfxThreadableDevice::SetShadersMainThread(GpuProgram* const*, const ShaderPropertySheet*)
{
    ReportLogMessage("Don't call SetShadersMainThread on threadable device! Use GraphicsHelper instead", 0, "",
                     __LINE__, kLogModeError, 0);
}
