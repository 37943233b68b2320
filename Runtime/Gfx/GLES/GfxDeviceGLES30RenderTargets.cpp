// Render surfaces, targets, resolves, screenshots, read-backs and grabs of the OpenGL ES 3.0 device.
#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Gfx/GLES/BackBufferGLES30.h"
#include "Runtime/Gfx/GLES/GLESDispatch.h"
#include "Runtime/Gfx/GLES/GfxDeviceGLES30.h"
#include "Runtime/Gfx/GraphicsCaps.h"
#include "Runtime/Textures/Image/ImageOperations.h"
#include "Runtime/Textures/Image/ImageView.h"
#include "Runtime/Textures/Image/TextureFormat.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <vector>

namespace
{
constexpr uint32_t kCreateDummy = 1u << 6;
constexpr uint32_t kCreateSRGB = 1u << 2;
constexpr uint32_t kCreateShadowMap = 1u << 3;

void ReportTargetError(const char* message)
{
    ReportLogMessage(message, 0, "", 0, kLogModeError, 0);
}

bool IsScreenshotFormat(uint32_t format)
{
    switch (format)
    {
    case GL_RGB8:
    case GL_RGBA4:
    case GL_RGB5_A1:
    case GL_RGBA8:
    case GL_RGB10_A2:
    case GL_RGB565:
    case GL_SRGB8:
    case GL_SRGB8_ALPHA8:
    case GL_R8:
    case GL_RG8: return true;
    default: return false;
    }
}

// The read buffer of a framebuffer: its colour attachment, or GL_BACK on framebuffer 0.
GLenum ReadBufferOf(const FramebufferGLES30* record, int attachment)
{
    if (record == nullptr || record->framebuffer == 0)
        return GL_BACK;
    return GL_COLOR_ATTACHMENT0 + static_cast<GLenum>(std::max(attachment, 0));
}
} // namespace

bool GfxDeviceGLES30::IsBoundFramebufferMultisampled()
{
    GLint sampleBuffers = 0, samples = 0;
    GLES().GetIntegerv(GL_SAMPLE_BUFFERS, &sampleBuffers);
    GLES().GetIntegerv(GL_SAMPLES, &samples);
    return sampleBuffers > 0 || samples > 1;
}

void GfxDeviceGLES30::BindDefaultFramebuffer()
{
    BindDefaultFramebufferGLES30();
    m_CurrentFramebuffer = GetDefaultFramebufferGLES30();
}

void GfxDeviceGLES30::RebindCurrentFramebuffer()
{
    GLES().BindFramebuffer(GL_FRAMEBUFFER, m_CurrentFramebuffer != nullptr ? m_CurrentFramebuffer->framebuffer : 0);
}

RenderSurfaceHandle GfxDeviceGLES30::CreateRenderColorSurface(TextureID texture, int width, int height, int samples,
                                                              int, TextureDimension dimension, int format,
                                                              uint32_t createFlags)
{
    if (createFlags & kCreateDummy)
        return NewSurfaceGLES30<DummyRenderSurfaceGLES30>(width, height, true);
    if (dimension != TextureDimension::Tex2D && dimension != TextureDimension::Cube)
        return nullptr;
    const uint32_t internal = (createFlags & kCreateSRGB) ? GL_SRGB8_ALPHA8 : ColorFormatToGLES30(format);
    RenderSurfaceGLES30* surface = nullptr;
    if (texture != 0 && samples < 2)
    {
        if (dimension == TextureDimension::Tex2D)
            surface = NewSurfaceGLES30<RenderTexture2DGLES30>(*this, texture, internal, width, height, false);
        else
            surface = NewSurfaceGLES30<RenderTextureCubeGLES30>(*this, texture, internal, width, height);
    }
    else
    {
        const int sampleCount = std::clamp(samples, 1, std::max(1, GetGraphicsCaps().gles.maxSamples));
        if (dimension == TextureDimension::Tex2D)
            surface = NewSurfaceGLES30<RenderBufferGLES30>(internal, width, height, sampleCount, 0u);
        else
            surface = NewSurfaceGLES30<RenderBufferCubeGLES30>(internal, width, height, sampleCount);
        surface->textureID = texture;
    }
    surface->flags = createFlags;
    surface->colorSurface = true;
    return surface;
}

RenderSurfaceHandle GfxDeviceGLES30::CreateRenderDepthSurface(TextureID texture, int width, int height, int samples,
                                                              TextureDimension dimension, int depthFormat,
                                                              uint32_t createFlags)
{
    if (depthFormat == 0 || (createFlags & kCreateDummy))
        return NewSurfaceGLES30<DummyRenderSurfaceGLES30>(width, height, false);
    if (dimension != TextureDimension::Tex2D && dimension != TextureDimension::Cube)
        return nullptr;
    const bool shadowMap = (createFlags & kCreateShadowMap) != 0;
    const uint32_t internal =
        shadowMap ? DepthTextureFormatToGLES30(depthFormat) : DepthRenderbufferFormatToGLES30(depthFormat);
    RenderSurfaceGLES30* surface = nullptr;
    if (texture != 0 && samples < 2)
    {
        if (dimension == TextureDimension::Tex2D)
            surface = NewSurfaceGLES30<RenderTexture2DGLES30>(*this, texture, internal, width, height, false);
        else
            surface = NewSurfaceGLES30<RenderTextureCubeGLES30>(*this, texture, internal, width, height);
        if (shadowMap)
        {
            const GLenum target = dimension == TextureDimension::Cube ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D;
            GLES().TexParameteri(target, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
            GLES().TexParameteri(target, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        }
    }
    else
    {
        const int sampleCount = std::clamp(samples, 1, std::max(1, GetGraphicsCaps().gles.maxSamples));
        if (dimension == TextureDimension::Tex2D)
            surface = NewSurfaceGLES30<RenderBufferGLES30>(internal, width, height, sampleCount, 0u);
        else
            surface = NewSurfaceGLES30<RenderBufferCubeGLES30>(internal, width, height, sampleCount);
        surface->textureID = texture;
    }
    surface->flags = createFlags;
    surface->colorSurface = false;
    return surface;
}

void GfxDeviceGLES30::DestroyRenderSurface(RenderSurfaceHandle& handle)
{
    RenderSurfaceGLES30* surface = AsSurfaceGLES30(handle);
    if (surface == nullptr)
        return;
    if (m_CurrentFramebuffer != nullptr && m_CurrentFramebuffer->key.Uses(surface))
        BindDefaultFramebuffer();
    if (m_FramebufferCache != nullptr)
        m_FramebufferCache->RemoveSurface(surface);
    DeleteSurfaceGLES30(surface);
    handle = nullptr;
}

void GfxDeviceGLES30::SetRenderTargets(int count, RenderSurfaceHandle* colors, RenderSurfaceHandle depth, int,
                                       int cubeFace)
{
    FramebufferGLES30* record = nullptr;
    const bool backBuffer = colors != nullptr && count > 0 && colors[0] == GetBackBufferColorSurface() &&
                            depth == GetBackBufferDepthSurface();
    if (backBuffer)
        record = GetDefaultFramebufferGLES30();
    else
    {
        FramebufferKeyGLES30 key;
        key.colorCount = std::clamp(count, 0, 4);
        for (int i = 0; i < key.colorCount && colors != nullptr; ++i)
            key.colors[i] = AsSurfaceGLES30(colors[i]);
        key.depth = AsSurfaceGLES30(depth);
        key.face = cubeFace;
        record = GetFramebufferCache().GetOrCreate(key);
    }
    if (record == m_CurrentFramebuffer && record != nullptr)
        return;
    if (record != nullptr)
        BindFramebufferGLES30(*record);
    else
        BindDefaultFramebufferGLES30();
    m_CurrentFramebuffer = record;
    m_Stats.AddRenderTargetChange();
}

void GfxDeviceGLES30::ResolveColorSurface(RenderSurfaceHandle sourceHandle, RenderSurfaceHandle destinationHandle)
{
    RenderSurfaceGLES30* source = AsSurfaceGLES30(sourceHandle);
    RenderSurfaceGLES30* destination = AsSurfaceGLES30(destinationHandle);
    if (source == nullptr || destination == nullptr)
        return;
    FramebufferCacheGLES30& cache = GetFramebufferCache();
    FramebufferKeyGLES30 key;
    key.colorCount = 1;
    key.colors[0] = source;
    FramebufferGLES30* from = cache.GetOrCreate(key);
    key.colors[0] = destination;
    FramebufferGLES30* to = cache.GetOrCreate(key);
    const GLESDispatch& gl = GLES();
    gl.BindFramebuffer(GL_READ_FRAMEBUFFER, from->framebuffer);
    gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, to->framebuffer);
    gl.BlitFramebuffer(0, 0, destination->width, destination->height, 0, 0, destination->width, destination->height,
                       GL_COLOR_BUFFER_BIT, GL_NEAREST);
    RebindCurrentFramebuffer();
}

void GfxDeviceGLES30::ResolveDepthIntoTexture(RenderSurfaceHandle colorHandle, RenderSurfaceHandle depthHandle)
{
    RenderSurfaceGLES30* depth = AsSurfaceGLES30(depthHandle);
    if (m_CurrentFramebuffer == nullptr || depth == nullptr)
        return;
    FramebufferKeyGLES30 key;
    key.colorCount = 1;
    key.colors[0] = AsSurfaceGLES30(colorHandle);
    key.depth = depth;
    FramebufferGLES30* target = GetFramebufferCache().GetOrCreate(key);
    const GLESDispatch& gl = GLES();
    gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, target->framebuffer);
    gl.ReadBuffer(GL_NONE);
    gl.BindFramebuffer(GL_READ_FRAMEBUFFER, m_CurrentFramebuffer->framebuffer);
    gl.BlitFramebuffer(0, 0, depth->width, depth->height, 0, 0, depth->width, depth->height, GL_DEPTH_BUFFER_BIT,
                       GL_NEAREST);
    RebindCurrentFramebuffer();
}

void GfxDeviceGLES30::DiscardContents(RenderSurfaceHandle& handle)
{
    RenderSurfaceGLES30* surface = AsSurfaceGLES30(handle);
    if (surface == nullptr)
        return;
    GLenum attachments[5];
    int count = 0;
    if (m_CurrentFramebuffer != nullptr)
    {
        const FramebufferKeyGLES30& key = m_CurrentFramebuffer->key;
        for (int i = 0; i < key.colorCount && i < 4; ++i)
            if (key.colors[i] == surface)
                attachments[count++] = GL_COLOR_ATTACHMENT0 + static_cast<GLenum>(i);
        if (key.depth == surface)
            attachments[count++] = GL_DEPTH_STENCIL_ATTACHMENT;
    }
    // The bound framebuffer takes the invalidation now; any other waits for its next bind.
    if (count > 0 && m_CurrentFramebuffer->framebuffer != 0)
        GLES().InvalidateFramebuffer(GL_FRAMEBUFFER, count, attachments);
    else
        surface->shouldDiscard = true;
}

RenderSurfaceHandle GfxDeviceGLES30::GetActiveRenderColorSurface(int index)
{
    if (m_CurrentFramebuffer == nullptr || index < 0 || index >= 4)
        return nullptr;
    return m_CurrentFramebuffer->key.colors[index];
}

RenderSurfaceHandle GfxDeviceGLES30::GetActiveRenderDepthSurface()
{
    return m_CurrentFramebuffer != nullptr ? m_CurrentFramebuffer->key.depth : nullptr;
}

int GfxDeviceGLES30::GetCurrentTargetWidth() const
{
    const RenderSurfaceBase* color =
        m_CurrentFramebuffer != nullptr ? m_CurrentFramebuffer->key.colors[0] : nullptr;
    if (color == nullptr && m_CurrentFramebuffer != nullptr)
        color = m_CurrentFramebuffer->key.depth;
    return color != nullptr ? color->width : GetDummyBackBufferColorGLES30() ? GetDummyBackBufferColorGLES30()->width : 0;
}

int GfxDeviceGLES30::GetCurrentTargetHeight() const
{
    const RenderSurfaceBase* color =
        m_CurrentFramebuffer != nullptr ? m_CurrentFramebuffer->key.colors[0] : nullptr;
    if (color == nullptr && m_CurrentFramebuffer != nullptr)
        color = m_CurrentFramebuffer->key.depth;
    return color != nullptr ? color->height : GetDummyBackBufferColorGLES30() ? GetDummyBackBufferColorGLES30()->height : 0;
}

bool GfxDeviceGLES30::CaptureScreenshot(int x, int y, int width, int height, uint8_t* rgba)
{
    if (rgba == nullptr || width <= 0 || height <= 0)
        return false;
    const GLESDispatch& gl = GLES();
    gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
    const auto resolveAndRead = [&](uint32_t format, int resolveWidth, int resolveHeight, GLenum readBuffer) {
        FramebufferGLES30* auxiliary = GetFramebufferCache().GetOrCreateForFormats(format, 0, resolveWidth, resolveHeight);
        const GLenum attachment0 = GL_COLOR_ATTACHMENT0;
        gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, auxiliary->framebuffer);
        gl.DrawBuffers(1, &attachment0);
        gl.ReadBuffer(readBuffer);
        gl.BlitFramebuffer(0, 0, x + width, y + height, 0, 0, x + width, y + height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        gl.BindFramebuffer(GL_READ_FRAMEBUFFER, auxiliary->framebuffer);
        gl.ReadBuffer(GL_COLOR_ATTACHMENT0);
        gl.ReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    };
    if (m_CurrentFramebuffer != nullptr)
    {
        const int index = m_CurrentFramebuffer->FirstColorAttachmentIndex();
        const RenderSurfaceGLES30* color = index >= 0 ? m_CurrentFramebuffer->key.colors[index] : nullptr;
        if (color == nullptr || !IsScreenshotFormat(color->internalFormat))
        {
            ReportTargetError("Active FBO is not compatible with screenshots");
            return false;
        }
        const GLenum readBuffer = ReadBufferOf(m_CurrentFramebuffer, index);
        if (color->samples > 1)
        {
            resolveAndRead(color->internalFormat, color->width, color->height, readBuffer);
            BindFramebufferGLES30(*m_CurrentFramebuffer);
            return true;
        }
        gl.ReadBuffer(readBuffer);
    }
    else if (IsBoundFramebufferMultisampled())
    {
        resolveAndRead(QueryDefaultFramebufferFormatGLES30(), x + width, y + height, GL_BACK);
        BindDefaultFramebufferGLES30();
        gl.ReadBuffer(ReadBufferOf(GetDefaultFramebufferGLES30(), 0));
        return true;
    }
    gl.ReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return true;
}

bool GfxDeviceGLES30::ReadbackImage(ImageView& image, int left, int bottom, int width, int height, int destX,
                                    int destY)
{
    if (!image.HasPixels() || width <= 0 || height <= 0)
        return false;
    if (image.GetFormat() == kTexFormatRGBA32 && destX == 0 && image.GetRowBytes() == 4 * width &&
        destY >= 0 && destY + height <= image.GetHeight())
        return CaptureScreenshot(left, bottom, width, height,
                                 static_cast<uint8_t*>(image.GetPixels()) + static_cast<size_t>(destY) * 4 * width);
    std::vector<uint8_t> scratch(static_cast<size_t>(width) * height * 4, 0);
    const bool read = CaptureScreenshot(left, bottom, width, height, scratch.data());
    const ImageView source(width, height, width * 4, kTexFormatRGBA32, scratch.data());
    BlitImageAt(image, destX, destY, source);
    return read;
}

void GfxDeviceGLES30::GrabIntoRenderTexture(RenderSurfaceHandle colorHandle, RenderSurfaceHandle, int x, int y,
                                            int width, int height)
{
    RenderSurfaceGLES30* target = AsSurfaceGLES30(colorHandle);
    if (target == nullptr)
        return;
    if (target->samples > 1)
    {
        ReportTargetError("GrabIntoRenderTexture(): Grabbing to MSAA RenderSurfaces is not supported");
        return;
    }
    const GLESDispatch& gl = GLES();
    if (target->kind == SurfaceKindGLES30::Texture2D && m_CurrentFramebuffer == nullptr &&
        !IsBoundFramebufferMultisampled())
    {
        SetTexture(0, 0, 0, target->textureID, TextureDimension::Tex2D, 0.0f);
        gl.CopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, x, y, width, height);
        return;
    }
    FramebufferCacheGLES30& cache = GetFramebufferCache();
    FramebufferKeyGLES30 key;
    key.colorCount = 1;
    key.colors[0] = target;
    FramebufferGLES30* destination = cache.GetOrCreate(key);

    uint32_t sourceFormat = 0;
    int sourceWidth = x + width, sourceHeight = y + height;
    GLenum sourceAttachment = GL_COLOR_ATTACHMENT0;
    GLuint sourceFramebuffer = 0;
    if (m_CurrentFramebuffer != nullptr)
    {
        const int index = m_CurrentFramebuffer->FirstColorAttachmentIndex();
        if (index < 0)
            return;
        const RenderSurfaceGLES30* color = m_CurrentFramebuffer->key.colors[index];
        sourceFormat = color->internalFormat;
        sourceWidth = color->width;
        sourceHeight = color->height;
        sourceAttachment = ReadBufferOf(m_CurrentFramebuffer, index);
        sourceFramebuffer = m_CurrentFramebuffer->framebuffer;
    }
    else
    {
        sourceFormat = QueryDefaultFramebufferFormatGLES30();
        sourceAttachment = GL_BACK;
    }
    gl.BindFramebuffer(GL_READ_FRAMEBUFFER, sourceFramebuffer);
    gl.ReadBuffer(sourceAttachment);
    if (sourceFormat != target->internalFormat || x != 0 || y != 0)
    {
        // A copy of the whole source in its own format, from which the rectangle is blitted.
        FramebufferGLES30* auxiliary = cache.GetOrCreateForFormats(sourceFormat, 0, sourceWidth, sourceHeight);
        const GLenum attachment0 = GL_COLOR_ATTACHMENT0;
        gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, auxiliary->framebuffer);
        gl.DrawBuffers(1, &attachment0);
        gl.BlitFramebuffer(0, 0, sourceWidth, sourceHeight, 0, 0, sourceWidth, sourceHeight, GL_COLOR_BUFFER_BIT,
                           GL_NEAREST);
        gl.BindFramebuffer(GL_READ_FRAMEBUFFER, auxiliary->framebuffer);
        gl.ReadBuffer(GL_COLOR_ATTACHMENT0);
    }
    gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, destination->framebuffer);
    gl.BlitFramebuffer(x, y, x + width, y + height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    if (m_CurrentFramebuffer != nullptr)
        BindFramebufferGLES30(*m_CurrentFramebuffer);
    else
        BindDefaultFramebufferGLES30();
    gl.ReadBuffer(ReadBufferOf(m_CurrentFramebuffer != nullptr ? m_CurrentFramebuffer : GetDefaultFramebufferGLES30(), 0));
}
