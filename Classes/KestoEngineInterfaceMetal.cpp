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

RenderSurfaceMetal* FillShellSurface(RenderSurfaceMetal* surface, bool color, MTLTexture* texture, MTLTexture* second,
                                     const RenderSurfaceDescriptionMetal& description)
{
    TextureID id = surface != nullptr ? surface->textureID : 0;
    MTLTexture* bindable = second != nullptr ? second : texture;
    if (color && bindable != nullptr)
        if (GfxDeviceMetal* device = CurrentMetalDevice())
            id = device->AssignRenderSurfaceTextureID(id != 0 ? surface : nullptr, bindable);
    surface = InitRenderSurfaceMetal(surface, color, id, 0, description);
    MetalAssign(surface->texture, texture);
    MetalAssign(surface->secondTexture, second);
    return surface;
}
} // namespace

RenderSurfaceMetal* KestoCreateColorSurfaceMTL(RenderSurfaceMetal* surface, MTLTexture* texture,
                                               MTLTexture* resolveTexture,
                                               const RenderSurfaceDescriptionMetal& description)
{
    return FillShellSurface(surface, true, texture, resolveTexture, description);
}

RenderSurfaceMetal* KestoCreateDepthSurfaceMTL(RenderSurfaceMetal* surface, MTLTexture* depthTexture,
                                               MTLTexture* stencilTexture,
                                               const RenderSurfaceDescriptionMetal& description)
{
    return FillShellSurface(surface, false, depthTexture, stencilTexture, description);
}

RenderSurfaceMetal* KestoCreateSurfaceWithoutTextureMTL(RenderSurfaceMetal* surface, bool color,
                                                        const RenderSurfaceDescriptionMetal& description)
{
    RenderSurfaceDescriptionMetal storageLess = description;
    storageLess.samples = 1;
    surface = InitRenderSurfaceMetal(surface, color, 0, kMetalSurfaceNoStorage, storageLess);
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
