// The Metal device's render surfaces and target operations.
#include "Runtime/Gfx/Metal/GfxDeviceMetal.h"

#include "Kits/Metal/MetalDevice.h"
#include "Kits/Metal/MetalTexture.h"
#include "Runtime/Gfx/Metal/RenderPassMetal.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr uint32_t kSurfaceSRGB = 1u << 2;

MTLPixelFormat RenderTextureFormatMetal(int format, bool sRGB)
{
    switch (format)
    {
    case 2: return MTLPixelFormatRGBA16Float;
    case 4: return MTLPixelFormatB5G6R5Unorm;
    case 5: return MTLPixelFormatABGR4Unorm;
    case 6: return MTLPixelFormatA1BGR5Unorm;
    case 11: return MTLPixelFormatRGBA32Float;
    case 12: return MTLPixelFormatRG32Float;
    case 13: return MTLPixelFormatRG16Float;
    case 14: return MTLPixelFormatR32Float;
    case 15: return MTLPixelFormatR16Float;
    case 16: return MTLPixelFormatR8Unorm;
    default: return sRGB ? MTLPixelFormatBGRA8Unorm_sRGB : MTLPixelFormatBGRA8Unorm;
    }
}

MTLTexture* MakeSurfaceTexture(MTLDevice* device, MTLPixelFormat format, int width, int height, int samples,
                               int mipCount, bool cube)
{
    if (device == nullptr)
        return nullptr;
    MTLTextureDescriptor* descriptor = MTLTextureDescriptor::texture2DDescriptorWithPixelFormat(
        format, static_cast<uint32_t>(width), static_cast<uint32_t>(height), false);
    descriptor->setMipmapLevelCount(static_cast<uint32_t>(samples > 1 ? 1 : mipCount));
    descriptor->setSampleCount(static_cast<uint32_t>(samples > 1 ? samples : 1));
    descriptor->setTextureType(samples > 1 ? MTLTextureType::Type2DMultisample
                                           : (cube ? MTLTextureType::TypeCube : MTLTextureType::Type2D));
    MTLTexture* texture = device->newTextureWithDescriptor(descriptor);
    MetalRelease(descriptor);
    return texture;
}

int FullMipCount(int width, int height)
{
    int levels = 1;
    for (int size = std::max(width, height); size > 1; size /= 2)
        ++levels;
    return levels;
}

bool IsActiveTarget(const RenderSurfaceMetal* surface)
{
    const MetalTargetSet& set = MetalActiveTargetSet();
    return surface != nullptr &&
           (set.depth == surface || std::find(std::begin(set.colors), std::end(set.colors), surface) != std::end(set.colors));
}
} // namespace

RenderSurfaceHandle GfxDeviceMetal::CreateRenderColorSurface(TextureID texture, int width, int height, int samples,
                                                             int, TextureDimension dimension, int format,
                                                             uint32_t createFlags)
{
    RenderSurfaceMetal* surface = new RenderSurfaceMetal();
    surface->textureID = texture;
    surface->width = width;
    surface->height = height;
    surface->samples = std::max(samples, 1);
    surface->flags = createFlags;
    surface->colorSurface = true;
    if ((createFlags & kMetalSurfaceNoStorage) != 0 || width <= 0 || height <= 0)
        return surface;
    const MTLPixelFormat pixelFormat = RenderTextureFormatMetal(format, (createFlags & kSurfaceSRGB) != 0);
    const int mipCount = (createFlags & kMetalSurfaceMipmapped) != 0 ? FullMipCount(width, height) : 1;
    const bool cube = dimension == TextureDimension::Cube;
    surface->texture = MakeSurfaceTexture(m_Device, pixelFormat, width, height, surface->samples, mipCount, cube);
    if (surface->samples > 1)
        surface->secondTexture = MakeSurfaceTexture(m_Device, pixelFormat, width, height, 1, mipCount, cube);
    MTLTexture* sampled = surface->samples > 1 ? surface->secondTexture : surface->texture;
    if (texture != 0 && sampled != nullptr)
        m_Textures->SetMetalTextureForID(texture, sampled, true);
    return surface;
}

RenderSurfaceHandle GfxDeviceMetal::CreateRenderDepthSurface(TextureID texture, int width, int height, int samples,
                                                             TextureDimension dimension, int depthFormat,
                                                             uint32_t createFlags)
{
    RenderSurfaceMetal* surface = new RenderSurfaceMetal();
    surface->textureID = texture;
    surface->width = width;
    surface->height = height;
    surface->samples = std::max(samples, 1);
    surface->flags = createFlags;
    surface->colorSurface = false;
    if (depthFormat == 0 || (createFlags & kMetalSurfaceNoStorage) != 0 || width <= 0 || height <= 0)
        return surface;
    const bool cube = dimension == TextureDimension::Cube;
    surface->texture = MakeSurfaceTexture(m_Device, MTLPixelFormatDepth32Float, width, height, surface->samples, 1, cube);
    // Format 2 has a stencil part, which Metal keeps in a texture of its own.
    if (depthFormat == 2)
        surface->secondTexture = MakeSurfaceTexture(m_Device, MTLPixelFormatStencil8, width, height, surface->samples, 1, cube);
    if (texture != 0 && surface->texture != nullptr && surface->samples == 1)
        m_Textures->SetMetalTextureForID(texture, surface->texture, true);
    return surface;
}

void GfxDeviceMetal::DestroyRenderSurface(RenderSurfaceHandle& handle)
{
    RenderSurfaceMetal* surface = static_cast<RenderSurfaceMetal*>(handle);
    if (surface == nullptr || surface->backBuffer)
        return;
    if (IsActiveTarget(surface))
    {
        // The pass must not go on drawing into a surface that is gone.
        MetalSetRenderTargetsDirect(MakeMetalTargetSet(0, nullptr, nullptr, 0, 0));
    }
    MTLTexture* sampled = surface->samples > 1 && surface->colorSurface ? surface->secondTexture : surface->texture;
    if (surface->textureID != 0 && sampled != nullptr && m_Textures->GetMetalTexture(surface->textureID) == sampled)
        m_Textures->ForgetMetalTexture(surface->textureID);
    MetalRelease(surface->texture);
    MetalRelease(surface->secondTexture);
    delete surface;
    handle = nullptr;
}

void GfxDeviceMetal::SetRenderTargets(int count, RenderSurfaceHandle* colors, RenderSurfaceHandle depth, int mipLevel,
                                      int cubeFace)
{
    RenderSurfaceMetal* colorSurfaces[kMetalMaxColorTargets] = {};
    for (int i = 0; i < std::min(count, kMetalMaxColorTargets); ++i)
        colorSurfaces[i] = static_cast<RenderSurfaceMetal*>(colors[i]);
    const MetalTargetSet set =
        MakeMetalTargetSet(count, colorSurfaces, static_cast<RenderSurfaceMetal*>(depth), mipLevel, cubeFace);
    if (std::memcmp(&set, &MetalActiveTargetSet(), sizeof(set)) == 0)
        return;
    m_Stats.AddRenderTargetChange();
    InvalidateState();
    MetalSetRenderTargetsDirect(set);
}

void GfxDeviceMetal::ResolveColorSurface(RenderSurfaceHandle source, RenderSurfaceHandle destination)
{
    RenderSurfaceMetal* from = static_cast<RenderSurfaceMetal*>(source);
    RenderSurfaceMetal* to = static_cast<RenderSurfaceMetal*>(destination);
    if (from == nullptr || to == nullptr || from->secondTexture == nullptr || from == to)
        return;
    MetalAssign(to->texture, from->secondTexture);
    if (to->textureID != 0)
        m_Textures->SetMetalTextureForID(to->textureID, to->texture, true);
}

void GfxDeviceMetal::DiscardContents(RenderSurfaceHandle& surface)
{
    if (surface != nullptr)
        static_cast<RenderSurfaceMetal*>(surface)->loadAction = kMetalLoadDontCare;
}

RenderSurfaceHandle GfxDeviceMetal::GetActiveRenderColorSurface(int index)
{
    return index >= 0 && index < kMetalMaxColorTargets ? MetalActiveTargetSet().colors[index] : nullptr;
}

RenderSurfaceHandle GfxDeviceMetal::GetActiveRenderDepthSurface()
{
    return MetalActiveTargetSet().depth;
}
