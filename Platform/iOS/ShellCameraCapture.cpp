#include "Platform/iOS/ShellCameraCapture.h"

namespace
{
KestoCameraCaptureFunctions g_CameraCapture;
}

void SetKestoCameraCaptureFunctions(const KestoCameraCaptureFunctions& functions)
{
    g_CameraCapture = functions;
}

const KestoCameraCaptureFunctions& GetKestoCameraCaptureFunctions()
{
    return g_CameraCapture;
}
