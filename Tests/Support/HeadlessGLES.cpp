#include "Tests/Support/HeadlessGLES.h"

#include "Tests/Support/DrawingRequirement.h"

#include "Kits/Host/HostGLContext.h"
#include "Runtime/Gfx/GLES/AppShellGLES.h"
#include "Runtime/Gfx/GLES/GfxDeviceGLES20.h"
#include "Runtime/Gfx/GLES/GfxDeviceGLES30.h"
#include "Runtime/Gfx/GfxDeviceCreation.h"

bool OpenHeadlessGLDisplay(int width, int height)
{
    SetHostSurfaceWantsWindow(false);
    SetHostSurfaceSize(width, height);
    return !HostGLDisplayMissing();
}

bool HostGLDisplayMissing()
{
    if (HostGLOpenDisplay(false, 0, 0) != HostGLPlatform::NoDisplay)
        return false;
    ReportNoDrawing(std::string("no EGL display can be had: ") + HostGLLastError());
    return true;
}

namespace headless_gles
{
void SetPlainDeviceState(GfxDeviceGLES20* device)
{
    SetCurrentGfxDevice(device);
    const Matrix4x4f identity;
    device->SetProjectionMatrix(identity);
    device->SetViewMatrix(identity);
    device->SetWorldMatrix(identity);
    device->DisableFog();
    device->SetBlendState(device->CreateBlendState(GfxBlendState{}), 0.0f);
    device->SetRasterState(device->CreateRasterState(GfxRasterState{0, 0, 0.0f}));
    device->SetDepthState(device->CreateDepthState(GfxDepthState{}));
}
} // namespace headless_gles

GfxDeviceGLES20* CreatePlainDeviceGLES20()
{
    SetSelectedRenderingAPI(2);
    RegisterGfxDeviceGLES20();
    auto* device = static_cast<GfxDeviceGLES20*>(CreateGfxDeviceGLES20());
    if (device == nullptr)
        return nullptr;
    headless_gles::SetPlainDeviceState(device);
    return device;
}

GfxDeviceGLES30* CreatePlainDeviceGLES30()
{
    SetSelectedRenderingAPI(3);
    RegisterGfxDeviceGLES30();
    auto* device = static_cast<GfxDeviceGLES30*>(CreateGfxDeviceGLES30());
    if (device == nullptr)
        return nullptr;
    headless_gles::SetPlainDeviceState(device);
    return device;
}

void DestroyPlainDeviceGLES20(GfxDeviceGLES20* device)
{
    DestroyGfxDeviceGLES20(device);
    SetCurrentGfxDevice(nullptr);
}
