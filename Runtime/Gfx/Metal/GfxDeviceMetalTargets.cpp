// The Metal device's render surfaces and target operations.
#include "Runtime/Gfx/Metal/GfxDeviceMetal.h"

#include "Kits/Metal/MetalCommandBuffer.h"
#include "Kits/Metal/MetalCommandEncoders.h"
#include "Kits/Metal/MetalDevice.h"
#include "Kits/Metal/MetalTexture.h"
#include "Runtime/Gfx/Metal/RenderPassMetal.h"
#include "Runtime/Textures/Image/ImageOperations.h"
#include "Runtime/Textures/Image/ImageView.h"
#include "Runtime/Textures/Image/TextureFormat.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr uint32_t kSurfaceSRGB = 1u << 2;
constexpr int kMaxSurfaceSamples = 4;
constexpr int kDepthWithStencil = 2;

MTLPixelFormat RenderTextureFormatMetal(int format, bool sRGB)
{
    switch (format)
    {
    case 0:
    case 20: return sRGB ? MTLPixelFormatBGRA8Unorm_sRGB : MTLPixelFormatBGRA8Unorm;
    case 2: return MTLPixelFormatRGBA16Float;
    case 4: return MTLPixelFormatB5G6R5Unorm;
    case 5: return MTLPixelFormatABGR4Unorm;
    case 6: return MTLPixelFormatA1BGR5Unorm;
    case 7: return sRGB ? MTLPixelFormatRGBA8Unorm_sRGB : MTLPixelFormatRGBA8Unorm;
    case 8: return MTLPixelFormatRGB10A2Unorm;
    case 9: return MTLPixelFormatRG11B10Float;
    case 11: return MTLPixelFormatRGBA32Float;
    case 12: return MTLPixelFormatRG32Float;
    case 13: return MTLPixelFormatRG16Float;
    case 14: return MTLPixelFormatR32Float;
    case 15: return MTLPixelFormatR16Float;
    case 16: return sRGB ? MTLPixelFormatR8Unorm_sRGB : MTLPixelFormatR8Unorm;
    case 17: return MTLPixelFormatRGBA32Uint;
    case 18: return MTLPixelFormatRG32Uint;
    case 19: return MTLPixelFormatR32Uint;
    default: return MTLPixelFormatInvalid;            // depth and shadow-map formats have no colour
    }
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

MTLTexture* NewSurfaceTexture(MTLDevice& device, const MTLTextureSettings& settings)
{
    MTLTextureDescriptor* descriptor = MTLTextureDescriptor::texture2DDescriptorWithPixelFormat(
        settings.pixelFormat, settings.width, settings.height, false);
    descriptor->settings = settings;
    MTLTexture* texture = device.newTextureWithDescriptor(descriptor);
    MetalRelease(descriptor);
    return texture;
}

// The texture settings of a surface: cube for cube render textures, multisampled 2D for more
// than one sample, else 2D; a multisampled texture has one level, as Metal requires.
MTLTextureSettings SurfaceTextureSettings(const RenderSurfaceMetal& surface, MTLPixelFormat format,
                                          TextureDimension dimension)
{
    MTLTextureSettings settings;
    settings.textureType = dimension == TextureDimension::Cube ? MTLTextureType::TypeCube
                           : surface.samples > 1              ? MTLTextureType::Type2DMultisample
                                                               : MTLTextureType::Type2D;
    settings.width = static_cast<uint32_t>(surface.width);
    settings.height = static_cast<uint32_t>(surface.height);
    settings.depth = 1;
    settings.pixelFormat = format;
    settings.arrayLength = 1;
    const bool mipmapped = (surface.flags & kMetalSurfaceMipmapped) != 0 && surface.samples == 1;
    settings.mipmapLevelCount = static_cast<uint32_t>(mipmapped ? FullMipCount(surface.width, surface.height) : 1);
    settings.sampleCount = static_cast<uint32_t>(surface.samples);
    return settings;
}

// The texture the CPU reads or copies of a surface: the resolve of a multisampled colour
// surface, else its own.
MTLTexture* ReadableSurfaceTexture(const RenderSurfaceMetal& surface)
{
    return surface.secondTexture != nullptr && surface.colorSurface ? surface.secondTexture : surface.texture;
}
} // namespace

RenderSurfaceMetal* InitRenderSurfaceMetal(RenderSurfaceMetal* surface, bool color, TextureID texture, uint32_t flags,
                                           const RenderSurfaceDescriptionMetal& description)
{
    if (surface == nullptr)
        surface = new RenderSurfaceMetal();
    MTLTexture* kept[2] = {surface->texture, surface->secondTexture};
    *surface = RenderSurfaceMetal();
    surface->texture = kept[0];
    surface->secondTexture = kept[1];
    surface->colorSurface = color;
    if ((flags & kMetalSurfaceNoStorage) != 0)
    {
        surface->flags = kMetalSurfaceNoStorage;
        surface->samples = 1;
        surface->textureID = 0;
        surface->width = description.width;
        surface->height = description.height;
        surface->backBuffer = description.backBuffer != 0;
        return surface;
    }
    surface->width = description.width;
    surface->height = description.height;
    surface->flags = flags;
    surface->samples = std::clamp(description.samples, 1, kMaxSurfaceSamples);
    surface->backBuffer = description.backBuffer != 0;
    surface->textureID = texture;
    return surface;
}

void FreeRenderSurfaceMetal(RenderSurfaceMetal* surface)
{
    if (surface == nullptr)
        return;
    MetalRelease(surface->texture);
    MetalRelease(surface->secondTexture);
    delete surface;
}

bool IsStorageLessSurface(const RenderSurfaceMetal* surface)
{
    return surface != nullptr && (surface->flags & kMetalSurfaceNoStorage) != 0;
}

TextureID GfxDeviceMetal::AssignRenderSurfaceTextureID(RenderSurfaceMetal* surface, MTLTexture* texture)
{
    TextureID id = surface != nullptr ? surface->textureID : 0;
    if (surface == nullptr && texture != nullptr)
        id = CreateTextureID();
    if (id != 0)
        m_Textures->SetMetalTextureForID(id, texture, true);
    return id;
}

RenderSurfaceHandle GfxDeviceMetal::CreateRenderColorSurface(TextureID texture, int width, int height, int samples,
                                                             int, TextureDimension dimension, int format,
                                                             uint32_t createFlags)
{
    RenderSurfaceMetal* surface =
        InitRenderSurfaceMetal(nullptr, true, texture, createFlags, RenderSurfaceDescriptionMetal{width, height, samples, 0});
    if (IsStorageLessSurface(surface) || m_Device == nullptr || width <= 0 || height <= 0)
        return surface;
    const MTLPixelFormat pixelFormat = RenderTextureFormatMetal(format, (createFlags & kSurfaceSRGB) != 0);
    // Formats without a colour equivalent keep no texture rather than asking for pixel format 0.
    if (pixelFormat == MTLPixelFormatInvalid)
        return surface;
    MTLTextureSettings settings = SurfaceTextureSettings(*surface, pixelFormat, dimension);
    surface->texture = NewSurfaceTexture(*m_Device, settings);
    if (surface->samples > 1 && surface->texture != nullptr)
    {
        settings.sampleCount = 1;
        settings.textureType = MTLTextureType::Type2D;
        if ((createFlags & kMetalSurfaceMipmapped) != 0)
            settings.mipmapLevelCount = static_cast<uint32_t>(FullMipCount(width, height));
        surface->secondTexture = NewSurfaceTexture(*m_Device, settings);
    }
    MTLTexture* sampled = ReadableSurfaceTexture(*surface);
    if (texture != 0 && sampled != nullptr)
        m_Textures->SetMetalTextureForID(texture, sampled, true);
    return surface;
}

RenderSurfaceHandle GfxDeviceMetal::CreateRenderDepthSurface(TextureID texture, int width, int height, int samples,
                                                             TextureDimension dimension, int depthFormat,
                                                             uint32_t createFlags)
{
    RenderSurfaceMetal* surface = InitRenderSurfaceMetal(nullptr, false, texture, createFlags,
                                                         RenderSurfaceDescriptionMetal{width, height, samples, 0});
    // Depth format 0 asks for no depth buffer.
    if (IsStorageLessSurface(surface) || depthFormat == 0 || m_Device == nullptr || width <= 0 || height <= 0)
        return surface;
    MTLTextureSettings settings = SurfaceTextureSettings(*surface, MTLPixelFormatDepth32Float, dimension);
    settings.mipmapLevelCount = 1;
    surface->texture = NewSurfaceTexture(*m_Device, settings);
    // Metal keeps the stencil part in a texture of its own.
    if (depthFormat == kDepthWithStencil && surface->texture != nullptr)
    {
        settings.pixelFormat = MTLPixelFormatStencil8;
        surface->secondTexture = NewSurfaceTexture(*m_Device, settings);
    }
    if (texture != 0 && surface->texture != nullptr && surface->samples == 1)
        m_Textures->SetMetalTextureForID(texture, surface->texture, true);
    return surface;
}

void GfxDeviceMetal::DestroyRenderSurface(RenderSurfaceHandle& handle)
{
    RenderSurfaceMetal* surface = static_cast<RenderSurfaceMetal*>(handle);
    // The shell's surfaces are the shell's to free.
    if (surface == nullptr || surface->backBuffer)
        return;
    if (IsActiveTarget(surface))
    {
        // The pass must not go on drawing into a surface that is gone.
        MetalSetRenderTargetsDirect(MakeMetalTargetSet(0, nullptr, nullptr, 0, 0));
    }
    // Only the texture the surface gave its ID is dropped; the ID may since name another.
    MTLTexture* sampled = surface->colorSurface ? ReadableSurfaceTexture(*surface) : surface->texture;
    if (surface->textureID != 0 && sampled != nullptr && m_Textures->GetMetalTexture(surface->textureID) == sampled)
        m_Textures->ForgetMetalTexture(surface->textureID);
    FreeRenderSurfaceMetal(surface);
    handle = nullptr;
}

bool GfxDeviceMetal::ReadRenderSurfacePixels(const RenderSurfaceMetal& surface, int x, int y, int width, int height,
                                             std::vector<uint8_t>& outPixels, ImageView& outImage)
{
    MetalEndPassKeepingTargets();
    MetalCommitAndWait();
    MTLTexture* texture = ReadableSurfaceTexture(surface);
    if (texture == nullptr || width <= 0 || height <= 0)
        return false;
    const MTLPixelFormat pixelFormat = texture->pixelFormat();
    const int format = pixelFormat == MTLPixelFormatRGBA8Unorm || pixelFormat == MTLPixelFormatRGBA8Unorm_sRGB
                           ? kTexFormatRGBA32
                           : kTexFormatBGRA32;
    // The region must lie in the texture; the engine's y counts from the bottom, Metal's from the top.
    const int top = surface.height - y - height;
    if (x < 0 || top < 0 || x + width > static_cast<int>(texture->width()) || top + height > static_cast<int>(texture->height()))
        return false;
    const int rowBytes = GetRowBytes(width, format);
    outPixels.assign(static_cast<size_t>(rowBytes) * static_cast<size_t>(height), 0);
    const MTLRegion region{{static_cast<uint32_t>(x), static_cast<uint32_t>(top), 0},
                           {static_cast<uint32_t>(width), static_cast<uint32_t>(height), 1}};
    texture->getBytes(outPixels.data(), static_cast<uint32_t>(rowBytes), region, 0);
    outImage = ImageView(width, height, rowBytes, format, outPixels.data());
    return true;
}

bool GfxDeviceMetal::CaptureScreenshot(int x, int y, int width, int height, uint8_t* rgba32)
{
    std::vector<uint8_t> pixels;
    ImageView read;
    const bool ok = rgba32 != nullptr && ReadRenderSurfacePixels(*MetalBackBufferColor(), x, y, width, height, pixels, read);
    if (ok)
        BlitImageAt(ImageView(width, height, width * 4, kTexFormatRGBA32, rgba32), 0, 0, read);
    // Like the other read-backs, the next draw opens a new pass with its state set afresh.
    InvalidateState();
    return ok;
}

bool GfxDeviceMetal::ReadbackImage(ImageView& image, int x, int y, int width, int height, int destinationX,
                                   int destinationY)
{
    const RenderSurfaceMetal* active = MetalActiveTargetSet().colors[0];
    if (active == nullptr)
        active = MetalBackBufferColor();
    std::vector<uint8_t> pixels;
    ImageView read;
    const bool ok = ReadRenderSurfacePixels(*active, x, y, width, height, pixels, read);
    if (ok)
        BlitImageAt(image, destinationX, destinationY, read);
    InvalidateState();
    return ok;
}

void GfxDeviceMetal::GrabIntoRenderTexture(RenderSurfaceHandle destination, RenderSurfaceHandle, int x, int y,
                                           int width, int height)
{
    if (MetalCurrentRenderEncoder() == nullptr)
        return;
    const RenderSurfaceMetal* active = MetalActiveTargetSet().colors[0];
    const auto* target = static_cast<const RenderSurfaceMetal*>(destination);
    MTLTexture* source = active != nullptr ? ReadableSurfaceTexture(*active) : nullptr;
    MTLTexture* copy = target != nullptr ? target->texture : nullptr;
    if (source != nullptr && copy != nullptr && source->pixelFormat() == copy->pixelFormat() && width > 0 &&
        height > 0)
    {
        MetalEndPassKeepingTargets();
        if (MTLCommandBuffer* buffer = MetalCurrentCommandBuffer())
            if (MTLBlitCommandEncoder* blit = buffer->blitCommandEncoder())
            {
                blit->copyFromTexture(source, 0, 0, MTLOrigin{static_cast<uint32_t>(std::max(x, 0)),
                                                              static_cast<uint32_t>(std::max(y, 0)), 0},
                                      MTLSize{static_cast<uint32_t>(width), static_cast<uint32_t>(height), 1}, copy, 0,
                                      0, MTLOrigin{0, 0, 0});
                blit->endEncoding();
                MetalRelease(blit);
            }
    }
    // The next draw opens a new pass either way.
    MetalEndPassKeepingTargets();
    InvalidateState();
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
