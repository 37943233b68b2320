// The shell's queries about rendering set-up, the screen and the rendering surfaces.
#include "Platform/iOS/ShellInterface.h"

#include "Kits/Host/HostBundle.h"
#include "Platform/iOS/ScreenManagerIPhone.h"
#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Gfx/GfxDevice.h"
#include "Runtime/Gfx/GfxDeviceCreation.h"
#include "Runtime/Gfx/GraphicsCaps.h"
#include "Runtime/Player/QualitySettings.h"

#include <algorithm>
#include <optional>
#include <string>

namespace
{
constexpr int kMaxAntiAliasing = 4;

bool IsGLESAPI(int api)
{
    if (api >= 1 && api <= 3)
        return true;
    ReportLogMessage("OpenGL ES surface call with an unknown rendering API", 0, __FILE__, __LINE__, kLogModeError, 0);
    return false;
}

KestoSurfaceGLES* UpdateSurface(int api, RenderSurfaceHandle existing, bool color, uint32_t textureName,
                                uint32_t renderbufferName, int width, int height, bool highPrecision, int samples,
                                bool alwaysSet)
{
    if (!IsGLESAPI(api))
        return nullptr;
    KestoSurfaceGLES* surface = static_cast<KestoSurfaceGLES*>(existing);
    if (surface == nullptr)
        surface = new KestoSurfaceGLES();
    surface->api = api;
    surface->colorSurface = color;
    surface->textureName = textureName;
    surface->renderbufferName = renderbufferName;
    surface->width = std::max(0, width);
    surface->height = std::max(0, height);
    surface->samples = std::max(1, samples);
    surface->highPrecision = highPrecision;
    surface->backBuffer = alwaysSet;
    return surface;
}

// A surface the device still names as its back buffer must not outlive that reference.
void ForgetBackBufferReferences(RenderSurfaceHandle surface)
{
    GfxDevice* device = GetCurrentGfxDevice();
    if (device == nullptr || surface == nullptr)
        return;
    if (device->GetBackBufferColorSurface() == surface)
        device->SetBackBufferColorSurface(nullptr);
    if (device->GetBackBufferDepthSurface() == surface)
        device->SetBackBufferDepthSurface(nullptr);
}

void DestroySurface(int api, RenderSurfaceHandle surface)
{
    if (surface == nullptr || !IsGLESAPI(api))
        return;
    ForgetBackBufferReferences(surface);
    delete static_cast<KestoSurfaceGLES*>(surface);
}
} // namespace

extern "C" {
int KestoSelectedRenderingAPI()
{
    return GetSelectedRenderingAPI();
}

bool KestoHasGLExtension(const char* name)
{
    return HasGLExtension(name);
}

void KestoFinishRendering()
{
    if (GfxDevice* device = GetCurrentGfxDevice())
        device->FinishRendering();
}

int KestoQualityAntiAliasing(int defaultSampleCount)
{
    int samples = defaultSampleCount;
    const QualitySettings* quality = GetQualitySettingsIfExists();
    if (quality != nullptr && quality->GetCurrentIndex() >= 0 &&
        static_cast<size_t>(quality->GetCurrentIndex()) < quality->GetLevels().size())
        samples = quality->GetCurrent().antiAliasing;
    return std::clamp(samples, 0, kMaxAntiAliasing);
}

bool KestoIsAutorotationEnabled(int orientationBit)
{
    return GetScreenManagerIPhone().IsOrientationEnabled(orientationBit);
}

const char* KestoGetLaunchStoryboardName()
{
    static std::optional<std::string> s_Name;
    static bool s_Read = false;
    if (!s_Read)
    {
        s_Read = true;
        const HostPropertyListValue* value = HostMainBundle().GetInfoValue("UILaunchStoryboardName");
        if (value != nullptr && value->kind == HostPropertyListValue::Kind::String)
            s_Name = value->text;
    }
    return s_Name ? s_Name->c_str() : nullptr;
}

void KestoGetRenderingSize(int* outWidth, int* outHeight)
{
    const ScreenState& screen = GetScreenState();
    if (outWidth != nullptr)
        *outWidth = screen.requestedWidth >= 1 ? screen.requestedWidth : screen.width;
    if (outHeight != nullptr)
        *outHeight = screen.requestedHeight >= 1 ? screen.requestedHeight : screen.height;
}

void KestoGetSystemScreenSize(int* outWidth, int* outHeight)
{
    const ScreenState& screen = GetScreenState();
    if (outWidth != nullptr)
        *outWidth = screen.systemWidth;
    if (outHeight != nullptr)
        *outHeight = screen.systemHeight;
}

void KestoSetSystemScreenSize(int width, int height, int orientation)
{
    if (width < 0 || height < 0)
    {
        ReportLogMessage("Negative system screen size ignored", 0, __FILE__, __LINE__, kLogModeError, 0);
        return;
    }
    const ScreenOrientation known = orientation >= 1 && orientation <= 4 ? static_cast<ScreenOrientation>(orientation)
                                                                         : ScreenOrientation::Unknown;
    SetScreenSizeAndOrientation(width, height, known);
}

void KestoSetBackBuffer(RenderSurfaceHandle color, RenderSurfaceHandle depth)
{
    if (GfxDevice* device = GetCurrentGfxDevice())
    {
        device->SetBackBufferColorSurface(color);
        device->SetBackBufferDepthSurface(depth);
    }
    if (color != nullptr)
        SetRenderingSize(color->width, color->height);
}

void KestoForgetDisplaySurfaces(RenderSurfaceHandle color, RenderSurfaceHandle depth)
{
    KestoFinishRendering();
    ForgetBackBufferReferences(color);
    ForgetBackBufferReferences(depth);
}

RenderSurfaceHandle KestoCreateColorSurfaceGLES(int api, RenderSurfaceHandle existing, uint32_t textureName,
                                                uint32_t renderbufferName, int width, int height, bool is32Bit,
                                                int samples, bool alwaysSet)
{
    return UpdateSurface(api, existing, true, textureName, renderbufferName, width, height, is32Bit, samples,
                         alwaysSet);
}

RenderSurfaceHandle KestoCreateDepthSurfaceGLES(int api, RenderSurfaceHandle existing, uint32_t,
                                                uint32_t renderbufferName, int width, int height, bool is24Bit,
                                                int samples, bool alwaysSet)
{
    return UpdateSurface(api, existing, false, 0, renderbufferName, width, height, is24Bit, samples, alwaysSet);
}

void KestoDestroyColorSurfaceGLES(int api, RenderSurfaceHandle surface)
{
    DestroySurface(api, surface);
}

void KestoDestroyDepthSurfaceGLES(int api, RenderSurfaceHandle surface)
{
    DestroySurface(api, surface);
}

void KestoBindSurfacesToFramebufferGLES(int api, RenderSurfaceHandle color, RenderSurfaceHandle depth,
                                        uint32_t framebufferName)
{
    if (!IsGLESAPI(api))
        return;
    if (color != nullptr)
        static_cast<KestoSurfaceGLES*>(color)->framebufferName = framebufferName;
    if (depth != nullptr)
        static_cast<KestoSurfaceGLES*>(depth)->framebufferName = framebufferName;
}

void KestoSetRenderTargetGLES(int api, RenderSurfaceHandle color, RenderSurfaceHandle depth)
{
    if (!IsGLESAPI(api))
        return;
    GfxDevice* device = GetCurrentGfxDevice();
    if (device == nullptr)
        return;
    device->SetRenderTargets(1, &color, depth, 0, 0);
    device->InvalidateState();
}
}
