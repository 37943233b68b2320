#include "Runtime/Gfx/GLES/AppShellGLES.h"

#include "Kits/Host/HostGLContext.h"
#include "Kits/Host/HostPNGWriter.h"
#include "Runtime/Foundation/Log/FormatString.h"
#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Gfx/GfxDevice.h"
#include "Runtime/Gfx/GfxDeviceCreation.h"
#include "Runtime/Textures/Image/ImageBuffer.h"
#include "Runtime/Textures/Image/ImageOperations.h"
#include "Runtime/Textures/Image/TextureFormat.h"

#include <cstdlib>

namespace
{
struct HostSurface
{
    HostGLContext* context = nullptr;
    HostGLBackBuffer backBuffer;
    int width = 640;
    int height = 480;
    bool wantWindow = true;
};

HostSurface g_Surface;
AppShellGLESHooks g_Hooks;
AppShellDeviceQueries g_DeviceQueries;

void ReportShellError(const std::string& message)
{
    ReportLogMessage(message.c_str(), 0, "", 0, kLogModeError, 0);
}

bool OpenDisplay()
{
    if (HostGLOpenDisplay(g_Surface.wantWindow, g_Surface.width, g_Surface.height) != HostGLPlatform::NoDisplay)
        return true;
    ReportShellError("No EGL display: " + HostGLLastError());
    return false;
}

bool HostPrepareContext()
{
    if (g_Surface.context == nullptr)
    {
        const int api = GetSelectedRenderingAPI() == 3 ? 3 : 2;
        if (!OpenDisplay())
            return false;
        g_Surface.context = HostGLCreateContext(api, nullptr);
        if (g_Surface.context == nullptr)
        {
            ReportShellError(FormatString("Could not create an OpenGL ES %d context: %s", api,
                                          HostGLLastError().c_str()));
            return false;
        }
    }
    if (!HostGLMakeCurrent(g_Surface.context))
        return false;
    // A size asked for after the back buffer was built (a resized view) takes effect here.
    const bool resized = g_Surface.backBuffer.framebuffer != 0 &&
                         (g_Surface.backBuffer.width != g_Surface.width || g_Surface.backBuffer.height != g_Surface.height);
    if ((g_Surface.backBuffer.framebuffer == 0 || resized) &&
        !HostGLCreateBackBuffer(g_Surface.backBuffer, g_Surface.width, g_Surface.height))
    {
        ReportShellError("Could not build the back buffer: " + HostGLLastError());
        return false;
    }
    return true;
}

void HostPresent(const AppShellFrameStats&)
{
    PresentGLES();
}

bool HostMakeContextCurrent()
{
    return g_Surface.context != nullptr && HostGLMakeCurrent(g_Surface.context);
}

void HostClearCurrentContext()
{
    HostGLMakeCurrent(nullptr);
}

bool HostQueryContextLost(bool& outLost)
{
    outLost = false;
    return true;
}

uint32_t HostBackBufferFramebuffer()
{
    return g_Surface.backBuffer.framebuffer;
}
} // namespace

void SetAppShellGLESHooks(const AppShellGLESHooks& hooks)
{
    g_Hooks = hooks;
}

const AppShellGLESHooks& GetAppShellGLESHooks()
{
    return g_Hooks;
}

int SelectRenderingAPIGLES()
{
    if (!OpenDisplay())
    {
        SetSelectedRenderingAPI(0);
        return 0;
    }
    if (g_Surface.context != nullptr)
        return GetSelectedRenderingAPI();
    for (int api : {3, 2})
    {
        g_Surface.context = HostGLCreateContext(api, nullptr);
        if (g_Surface.context != nullptr)
        {
            SetSelectedRenderingAPI(api);
            return api;
        }
    }
    SetSelectedRenderingAPI(0);
    return 0;
}

void SetHostSurfaceSize(int width, int height)
{
    if (width > 0 && height > 0)
    {
        g_Surface.width = width;
        g_Surface.height = height;
    }
}

void SetHostSurfaceWantsWindow(bool wantWindow)
{
    g_Surface.wantWindow = wantWindow;
}

void ReleaseHostSurfaceGLES()
{
    if (g_Surface.context != nullptr && HostGLMakeCurrent(g_Surface.context))
        HostGLDestroyBackBuffer(g_Surface.backBuffer);
    HostGLDestroyContext(g_Surface.context);
    const int width = g_Surface.width, height = g_Surface.height;
    const bool wantWindow = g_Surface.wantWindow;
    g_Surface = HostSurface();
    g_Surface.width = width;
    g_Surface.height = height;
    g_Surface.wantWindow = wantWindow;
}

bool InitializeGLESContext(int)
{
    return g_Hooks.prepareContext ? g_Hooks.prepareContext() : HostPrepareContext();
}

void PresentFrameToAppShell()
{
    AppShellFrameStats stats;
    if (GfxDevice* device = GetCurrentGfxDevice())
    {
        const GfxDeviceStats& frame = device->GetFrameStats();
        constexpr double kTicksPerSecond = 1e9;
        stats.renderTime = frame.renderTime;
        stats.drawTime = static_cast<float>(frame.drawTicks / kTicksPerSecond);
        stats.drawCalls = frame.drawCalls;
        stats.triangles = frame.triangles;
        stats.vertices = frame.vertexCount;
        stats.batchTime = static_cast<float>(frame.batchTicks / kTicksPerSecond);
        stats.batchedDrawCalls = frame.batchedDrawCalls;
        stats.batchedTriangles = frame.batchedTriangles;
        stats.batchedVertices = frame.batchedVertices;
        stats.clearTime = static_cast<float>(frame.clearTicks / kTicksPerSecond);
    }
    if (g_Hooks.present)
        g_Hooks.present(stats);
    else
        HostPresent(stats);
}

bool MakeGLESContextCurrent()
{
    return g_Hooks.makeContextCurrent ? g_Hooks.makeContextCurrent() : HostMakeContextCurrent();
}

void ClearCurrentGLESContext()
{
    if (g_Hooks.clearCurrentContext)
        g_Hooks.clearCurrentContext();
    else
        HostClearCurrentContext();
}

bool CheckGLESContextLost(bool& outLost)
{
    return g_Hooks.queryContextLost ? g_Hooks.queryContextLost(outLost) : HostQueryContextLost(outLost);
}

void GetBackBufferSizeGLES(int& outWidth, int& outHeight)
{
    if (g_Hooks.backBufferSize)
    {
        g_Hooks.backBufferSize(outWidth, outHeight);
        return;
    }
    outWidth = g_Surface.backBuffer.width;
    outHeight = g_Surface.backBuffer.height;
}

uint32_t GetBackBufferFramebufferGLES()
{
    return g_Hooks.backBufferFramebuffer ? g_Hooks.backBufferFramebuffer() : HostBackBufferFramebuffer();
}

void GetBackBufferRenderbuffersGLES(uint32_t& outColor, uint32_t& outDepth)
{
    const bool hooked = g_Hooks.backBufferFramebuffer != nullptr;
    outColor = hooked ? 0 : g_Surface.backBuffer.colorRenderbuffer;
    outDepth = hooked ? 0 : g_Surface.backBuffer.depthStencilRenderbuffer;
}

int QueryDeviceGeneration()
{
    return g_DeviceQueries.deviceGeneration ? g_DeviceQueries.deviceGeneration() : 0;
}

bool IsSystemVersionInRange(const char* lower, const char* upper)
{
    if (lower == nullptr || upper == nullptr)
        return false;
    return g_DeviceQueries.isSystemVersionInRange ? g_DeviceQueries.isSystemVersionInRange(lower, upper) : false;
}

void SetAppShellDeviceQueries(const AppShellDeviceQueries& queries)
{
    g_DeviceQueries = queries;
}

void StartSurfaceFrameGLES() {}
void EndSurfaceFrameGLES() {}

bool PresentGLES()
{
    if (g_Surface.context == nullptr || g_Surface.backBuffer.framebuffer == 0)
        return false;
    return HostGLPresentBackBuffer(g_Surface.backBuffer);
}

const uint8_t* GetLastPresentedFrame(int& outWidth, int& outHeight)
{
    const HostGLFrame& frame = HostGLLastPresentedFrame();
    outWidth = frame.width;
    outHeight = frame.height;
    return frame.pixels.empty() ? nullptr : frame.pixels.data();
}

bool SaveLastPresentedFramePNG(const std::string& path)
{
    int width = 0, height = 0;
    const uint8_t* pixels = GetLastPresentedFrame(width, height);
    std::string error = "no frame was presented";
    if (pixels != nullptr)
    {
        // PNG rows run from the top, the frame's from the bottom: write a flipped copy.
        const ImageView frame(width, height, GetRowBytes(width, kTexFormatRGBA32), kTexFormatRGBA32,
                              const_cast<uint8_t*>(pixels));
        ImageBuffer topDown;
        topDown.ConvertFrom(frame, width, height, kTexFormatRGBA32, kBlitModeCopy);
        FlipImageY(topDown.GetView());
        if (topDown.GetPixels() == nullptr)
            error = "no memory for the flipped frame";
        else if (HostWritePNG(path, width, height, topDown.GetPixels(), error))
            return true;
    }
    ReportShellError("Could not save the frame to " + path + ": " + error);
    return false;
}
