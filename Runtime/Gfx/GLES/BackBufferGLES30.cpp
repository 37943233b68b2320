#include "Runtime/Gfx/GLES/BackBufferGLES30.h"

#include "Runtime/Gfx/GLES/AppShellGLES.h"
#include "Runtime/Gfx/GLES/GfxDeviceGLES30.h"

#include <GLES3/gl3.h>

namespace
{
// Only the thread that owns the GL context uses these.
GfxDeviceGLES30* g_Device = nullptr;
FramebufferGLES30* g_DefaultFramebuffer = nullptr;
RenderSurfaceGLES30* g_DummyColor = nullptr;
RenderSurfaceGLES30* g_DummyDepth = nullptr;

RenderSurfaceGLES30* CreateDummyBackBuffer(RenderSurfaceGLES30*& slot, bool color)
{
    DeleteSurfaceGLES30(slot);
    slot = NewSurfaceGLES30<DummyRenderSurfaceGLES30>(0, 0, color);
    slot->backBuffer = true;
    return slot;
}

RenderSurfaceBase* CreateExternalSurface(RenderSurfaceBase* previous, bool color, uint32_t format,
                                         uint32_t textureName, uint32_t renderbufferName, int width, int height,
                                         int samples, bool backBuffer)
{
    GfxDeviceGLES30* device = g_Device;
    if (device == nullptr)
        return nullptr;
    const TextureID texture = previous != nullptr ? previous->textureID : device->CreateTextureID();
    device->RegisterNativeTexture(texture, textureName);
    RenderSurfaceGLES30* surface = nullptr;
    if (!color && textureName == 0 && renderbufferName == 0)
    {
        // A depth the shell pairs with a framebuffer of its own that has none: nothing to make.
        surface = NewSurfaceGLES30<DummyRenderSurfaceGLES30>(width, height, false);
        surface->textureID = texture;
    }
    else if (textureName != 0)
        surface = NewSurfaceGLES30<RenderTexture2DGLES30>(*device, texture, format, width, height, true);
    else
    {
        surface = NewSurfaceGLES30<RenderBufferGLES30>(format, width, height, samples, renderbufferName);
        surface->textureID = texture;
    }
    surface->colorSurface = color;
    surface->backBuffer = backBuffer;
    return surface;
}

FramebufferKeyGLES30 BackBufferKey(RenderSurfaceBase* color, RenderSurfaceBase* depth)
{
    FramebufferKeyGLES30 key;
    key.colorCount = 1;
    key.colors[0] = AsSurfaceGLES30(color);
    key.depth = AsSurfaceGLES30(depth);
    return key;
}

void CopySize(RenderSurfaceGLES30* to, const RenderSurfaceBase* from)
{
    if (to != nullptr && from != nullptr)
    {
        to->width = from->width;
        to->height = from->height;
    }
}

void MakeDefault(FramebufferGLES30* record, RenderSurfaceBase* color, RenderSurfaceBase* depth)
{
    g_DefaultFramebuffer = record;
    CopySize(g_DummyColor, color);
    CopySize(g_DummyDepth, depth);
}

void BindDefaultAndMakeCurrent()
{
    BindDefaultFramebufferGLES30();
    if (g_Device != nullptr)
        g_Device->SetCurrentFramebuffer(g_DefaultFramebuffer);
}
} // namespace

GfxDeviceGLES30* GetCurrentDeviceGLES30()
{
    return g_Device;
}

void SetCurrentDeviceGLES30(GfxDeviceGLES30* device)
{
    g_Device = device;
}

FramebufferGLES30* GetDefaultFramebufferGLES30()
{
    return g_DefaultFramebuffer;
}

void SetDefaultFramebufferGLES30(FramebufferGLES30* record)
{
    g_DefaultFramebuffer = record;
}

RenderSurfaceGLES30* CreateDummyBackBufferColorGLES30()
{
    return CreateDummyBackBuffer(g_DummyColor, true);
}

RenderSurfaceGLES30* CreateDummyBackBufferDepthGLES30()
{
    return CreateDummyBackBuffer(g_DummyDepth, false);
}

RenderSurfaceGLES30* GetDummyBackBufferColorGLES30()
{
    return g_DummyColor;
}

RenderSurfaceGLES30* GetDummyBackBufferDepthGLES30()
{
    return g_DummyDepth;
}

void DestroyDummyBackBuffersGLES30()
{
    DeleteSurfaceGLES30(g_DummyColor);
    DeleteSurfaceGLES30(g_DummyDepth);
    g_DummyColor = g_DummyDepth = nullptr;
}

RenderSurfaceBase* CreateExternalColorSurfaceGLES30(RenderSurfaceBase* previous, uint32_t textureName,
                                                    uint32_t renderbufferName, int width, int height, bool color32,
                                                    int samples, bool backBuffer)
{
    return CreateExternalSurface(previous, true, color32 ? GL_RGBA8 : GL_RGB565, textureName, renderbufferName, width,
                                 height, samples, backBuffer);
}

RenderSurfaceBase* CreateExternalDepthSurfaceGLES30(RenderSurfaceBase* previous, uint32_t textureName,
                                                    uint32_t renderbufferName, int width, int height, bool,
                                                    int samples, bool backBuffer)
{
    return CreateExternalSurface(previous, false, GL_DEPTH24_STENCIL8, textureName, renderbufferName, width, height,
                                 samples, backBuffer);
}

void DestroyColorSurfaceGLES30(RenderSurfaceBase* surface)
{
    if (surface == nullptr)
        return;
    // Framebuffers of the surface go with it, so none is left naming a freed surface.
    RenderSurfaceGLES30* record = AsSurfaceGLES30(surface);
    if (g_DefaultFramebuffer != nullptr && g_DefaultFramebuffer->key.Uses(record))
        g_DefaultFramebuffer = nullptr;
    if (g_Device != nullptr && g_Device->GetCurrentFramebuffer() != nullptr &&
        g_Device->GetCurrentFramebuffer()->key.Uses(record))
        g_Device->SetCurrentFramebuffer(nullptr);
    if (g_Device != nullptr && g_Device->GetFramebufferCacheIfCreated() != nullptr)
        g_Device->GetFramebufferCacheIfCreated()->RemoveSurface(record);
    DeleteSurfaceGLES30(AsSurfaceGLES30(surface));
}

void DestroyDepthSurfaceGLES30(RenderSurfaceBase* surface)
{
    DestroyColorSurfaceGLES30(surface);
}

void SetExternalFramebufferGLES30(RenderSurfaceBase* color, RenderSurfaceBase* depth, uint32_t framebuffer)
{
    if (g_Device != nullptr)
        g_Device->GetFramebufferCache().GetOrCreate(BackBufferKey(color, depth), framebuffer);
}

void SetBackBufferGLES30(RenderSurfaceBase* color, RenderSurfaceBase* depth)
{
    if (g_Device == nullptr)
        return;
    MakeDefault(g_Device->GetFramebufferCache().GetOrCreate(BackBufferKey(color, depth)), color, depth);
}

void SetBackBufferAndBindGLES30(RenderSurfaceBase* color, RenderSurfaceBase* depth)
{
    SetBackBufferGLES30(color, depth);
    BindDefaultAndMakeCurrent();
}

void DeclareHostSurfacesGLES30(GfxDeviceGLES30& device)
{
    int width = 0, height = 0;
    GetBackBufferSizeGLES(width, height);
    uint32_t colorRenderbuffer = 0, depthRenderbuffer = 0;
    GetBackBufferRenderbuffersGLES(colorRenderbuffer, depthRenderbuffer);
    RenderSurfaceBase* color =
        CreateExternalColorSurfaceGLES30(nullptr, 0, colorRenderbuffer, width, height, true, 1, true);
    RenderSurfaceBase* depth =
        CreateExternalDepthSurfaceGLES30(nullptr, 0, depthRenderbuffer, width, height, true, 1, true);
    device.AdoptHostSurfaces(color, depth);
    if (colorRenderbuffer != 0)
    {
        SetBackBufferAndBindGLES30(color, depth);
        return;
    }
    // A shell's hooks stand in for the drawable and give only their framebuffer: it is drawn
    // into as it is.
    const FramebufferKeyGLES30 key = BackBufferKey(color, depth);
    device.GetFramebufferCache().GetOrCreate(key, GetBackBufferFramebufferGLES());
    MakeDefault(device.GetFramebufferCache().GetOrCreate(key), color, depth);
    BindDefaultAndMakeCurrent();
}
