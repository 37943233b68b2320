#include "Classes/KestoEngineInterfaceMetal.h"

#include "Kits/Metal/MetalObject.h"
#include "Kits/Metal/MetalTexture.h"
#include "Runtime/Gfx/GfxDevice.h"
#include "Runtime/Gfx/Metal/GfxDeviceMetal.h"
#include "Runtime/Gfx/Metal/RenderSurfaceMetal.h"

namespace
{
GfxDeviceMetal* CurrentMetalDevice()
{
    GfxDevice* device = GetCurrentGfxDevice();
    return device != nullptr && device->GetRenderer() == GfxDeviceRenderer::Metal ? static_cast<GfxDeviceMetal*>(device)
                                                                                 : nullptr;
}

RenderSurfaceMetal* FillShellSurface(RenderSurfaceMetal* surface, bool color, MTLTexture* texture, int width,
                                     int height, int samples)
{
    TextureID id = surface != nullptr ? surface->textureID : 0;
    if (color && texture != nullptr)
        if (GfxDeviceMetal* device = CurrentMetalDevice())
            id = device->AssignRenderSurfaceTextureID(id != 0 ? surface : nullptr, texture);
    surface = InitRenderSurfaceMetal(surface, color, id, 0, RenderSurfaceDescriptionMetal{width, height, samples, 1});
    MetalAssign(surface->texture, texture);
    return surface;
}
} // namespace

RenderSurfaceMetal* KestoCreateColorSurfaceMTL(RenderSurfaceMetal* surface, MTLTexture* texture, int width,
                                               int height, int samples)
{
    return FillShellSurface(surface, true, texture, width, height, samples);
}

RenderSurfaceMetal* KestoCreateDepthSurfaceMTL(RenderSurfaceMetal* surface, MTLTexture* texture, int width,
                                               int height, int samples)
{
    return FillShellSurface(surface, false, texture, width, height, samples);
}

RenderSurfaceMetal* KestoCreateSurfaceWithoutTextureMTL(RenderSurfaceMetal* surface, bool color, int width,
                                                        int height)
{
    surface = InitRenderSurfaceMetal(surface, color, 0, kMetalSurfaceNoStorage,
                                     RenderSurfaceDescriptionMetal{width, height, 1, 1});
    MetalAssign(surface->texture, static_cast<MTLTexture*>(nullptr));
    MetalAssign(surface->secondTexture, static_cast<MTLTexture*>(nullptr));
    return surface;
}

void KestoDestroySurfaceMTL(RenderSurfaceMetal* surface)
{
    if (surface == nullptr)
        return;
    if (GfxDeviceMetal* device = CurrentMetalDevice(); device != nullptr && surface->textureID != 0)
        device->GetTextureManager().ForgetMetalTexture(surface->textureID);
    FreeRenderSurfaceMetal(surface);
}

bool KestoReadBackFrameMTL(int x, int y, int width, int height, uint8_t* rgba32)
{
    GfxDevice* device = GetCurrentGfxDevice();
    return device != nullptr && device->CaptureScreenshot(x, y, width, height, rgba32);
}
