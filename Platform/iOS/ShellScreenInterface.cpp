// The shell's queries about rendering set-up, the screen and the rendering surfaces.
#include "Platform/iOS/ShellInterface.h"

#include "Kits/Host/HostBundle.h"
#include "Platform/iOS/ScreenManagerIPhone.h"
#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Gfx/GfxDevice.h"
#include "Runtime/Gfx/GfxDeviceCreation.h"
#include "Runtime/Gfx/GLES/BackBufferGLES30.h"
#include "Runtime/Gfx/GLES/GfxDeviceGLES20.h"
#include "Runtime/Gfx/GLES/RenderSurfaceGLES20.h"
#include "Runtime/Gfx/GraphicsCaps.h"
#include "Runtime/Player/QualitySettings.h"

#include <algorithm>
#include <optional>
#include <string>

namespace
{
constexpr int kMaxAntiAliasing = 4;
KestoDisplayFunctions g_DisplayFunctions;
void (*g_SurfacesForgetter)(RenderSurfaceHandle, RenderSurfaceHandle) = nullptr;

bool IsGLESAPI(int api)
{
    if (api >= 1 && api <= 3)
        return true;
    ReportLogMessage("OpenGL ES surface call with an unknown rendering API", 0, __FILE__, __LINE__, kLogModeError, 0);
    return false;
}

// Without an OpenGL ES device (tests of the interface alone) the surfaces are plain records of
// what the shell declared; with one they are the device's own, which it can draw into.
constexpr uint32_t kStandInSurfaceFlag = 0x80000000u;

GfxDeviceGLES20* CurrentDeviceGLES()
{
    GfxDevice* device = GetCurrentGfxDevice();
    if (device == nullptr)
        return nullptr;
    const GfxDeviceRenderer renderer = device->GetRenderer();
    return renderer == GfxDeviceRenderer::OpenGLES20 || renderer == GfxDeviceRenderer::OpenGLES30
               ? static_cast<GfxDeviceGLES20*>(device)
               : nullptr;
}

bool IsGLES30(const GfxDeviceGLES20* device)
{
    return device != nullptr && device->GetRenderer() == GfxDeviceRenderer::OpenGLES30;
}

bool IsStandIn(RenderSurfaceHandle surface)
{
    return surface != nullptr && (surface->flags & kStandInSurfaceFlag) != 0;
}

KestoSurfaceGLES* UpdateStandIn(int api, RenderSurfaceHandle existing, bool color, uint32_t textureName,
                                uint32_t renderbufferName, int width, int height, bool highPrecision, int samples,
                                bool alwaysSet)
{
    KestoSurfaceGLES* surface = static_cast<KestoSurfaceGLES*>(existing);
    if (surface == nullptr)
        surface = new KestoSurfaceGLES();
    surface->flags |= kStandInSurfaceFlag;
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

void DestroyDeviceSurface(GfxDeviceGLES20* device, RenderSurfaceHandle surface)
{
    if (IsGLES30(device))
        DestroyColorSurfaceGLES30(surface);
    else
        device->DestroyShellSurface(AsSurfaceGLES20(surface));
}

RenderSurfaceHandle UpdateSurface(int api, RenderSurfaceHandle existing, bool color, uint32_t textureName,
                                  uint32_t renderbufferName, int width, int height, bool highPrecision, int samples,
                                  bool alwaysSet)
{
    if (!IsGLESAPI(api))
        return nullptr;
    GfxDeviceGLES20* device = CurrentDeviceGLES();
    if (device == nullptr || IsStandIn(existing))
        return UpdateStandIn(api, existing, color, textureName, renderbufferName, width, height, highPrecision,
                             samples, alwaysSet);
    width = std::max(0, width);
    height = std::max(0, height);
    if (!IsGLES30(device))
    {
        RenderSurfaceGLES20* record = AsSurfaceGLES20(existing);
        return color ? CreateShellColorSurfaceGLES20(*device, record, textureName, renderbufferName, width, height,
                                                     highPrecision, samples, alwaysSet)
                     : CreateShellDepthSurfaceGLES20(*device, record, textureName, renderbufferName, width, height,
                                                     highPrecision, samples, alwaysSet);
    }
    // The 3.0 device makes a new surface under the old one's texture ID; the old one goes.
    RenderSurfaceHandle surface =
        color ? CreateExternalColorSurfaceGLES30(existing, textureName, renderbufferName, width, height, highPrecision,
                                                 samples, alwaysSet)
              : CreateExternalDepthSurfaceGLES30(existing, textureName, renderbufferName, width, height, highPrecision,
                                                 samples, alwaysSet);
    if (existing != nullptr && surface != existing)
    {
        ForgetBackBufferReferences(existing);
        DestroyColorSurfaceGLES30(existing);
    }
    return surface;
}

void DestroySurface(int api, RenderSurfaceHandle surface)
{
    if (surface == nullptr || !IsGLESAPI(api))
        return;
    ForgetBackBufferReferences(surface);
    if (IsStandIn(surface))
    {
        delete static_cast<KestoSurfaceGLES*>(surface);
        return;
    }
    if (GfxDeviceGLES20* device = CurrentDeviceGLES())
        DestroyDeviceSurface(device, surface);
}
} // namespace

void SetKestoDisplayFunctions(const KestoDisplayFunctions& functions)
{
    g_DisplayFunctions = functions;
}

const KestoDisplayFunctions& GetKestoDisplayFunctions()
{
    return g_DisplayFunctions;
}

void SetDisplaySurfacesForgetter(void (*forget)(RenderSurfaceHandle color, RenderSurfaceHandle depth))
{
    g_SurfacesForgetter = forget;
}

bool IsDisplaySurfacesForgetterInstalled()
{
    return g_SurfacesForgetter != nullptr;
}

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
    GfxDeviceGLES20* gles = CurrentDeviceGLES();
    if (gles != nullptr && !IsStandIn(color) && color != nullptr && depth != nullptr)
    {
        // The 3.0 device keeps its stand-ins as back buffer and draws them through the
        // shell's framebuffer record; the 2.0 device takes the shell's records themselves.
        if (IsGLES30(gles))
            SetBackBufferAndBindGLES30(color, depth);
        else
            gles->SetBackBufferSurfaces(AsSurfaceGLES20(color), AsSurfaceGLES20(depth), false);
    }
    else if (GfxDevice* device = GetCurrentGfxDevice())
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
    if (g_SurfacesForgetter != nullptr)
        g_SurfacesForgetter(color, depth);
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
    GfxDeviceGLES20* device = CurrentDeviceGLES();
    if (device == nullptr || IsStandIn(color) || IsStandIn(depth))
    {
        if (IsStandIn(color))
            static_cast<KestoSurfaceGLES*>(color)->framebufferName = framebufferName;
        if (IsStandIn(depth))
            static_cast<KestoSurfaceGLES*>(depth)->framebufferName = framebufferName;
        return;
    }
    if (IsGLES30(device))
        SetExternalFramebufferGLES30(color, depth, framebufferName);
    else
        device->SetShellSurfacesFramebuffer(AsSurfaceGLES20(color), AsSurfaceGLES20(depth), framebufferName);
}

void KestoSetRenderTargetGLES(int api, RenderSurfaceHandle color, RenderSurfaceHandle depth)
{
    if (!IsGLESAPI(api))
        return;
    GfxDevice* device = GetCurrentGfxDevice();
    if (device == nullptr || IsStandIn(color) || IsStandIn(depth))
        return;
    device->SetRenderTargets(1, &color, depth, 0, 0);
    device->InvalidateState();
}
}
